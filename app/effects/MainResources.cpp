/*
 * Defines the shared resource pointer, which starts out null.
 */
#include "MainResources.h"

hgeResourceManager* MainResources = nullptr;
