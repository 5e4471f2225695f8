#pragma once
// The running physics level as the text of a physics "Scene" document, for the player's level save: the
// capture of the description conversion (the view, the holder's world with the game side of its saved bodies
// and joints, the instruments still to place). Nothing reads it back.
#include "DescriptionConversion.h"

// The captured scene as document text, a new[] array of *length + 1 bytes the caller deletes with delete[].
// False, with *text unchanged, for a null text or length or when no text can be made.
bool SavePhysicsSceneToBuffer(char** text, int* length);
