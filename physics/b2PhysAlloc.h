#pragma once

#include "b2Settings.h"

// Counted heap allocation: every engine allocation that is not a block or stack allocation.
void* PhysAlloc(int32 size);
void PhysFree(void* mem);

// Bytes currently taken from the heap through PhysAlloc.
int32 PhysByteCount();
