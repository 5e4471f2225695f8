/*
 * Defines the two module pointers, which begin as null.
 */
#include "VfsInterface.h"

VfsInterface* g_Vfs = nullptr;
VideoInterface* g_Video = nullptr;
