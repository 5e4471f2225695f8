#pragma once
// The running physics level captured for the player's level save: the view, the holder's world with the game
// side of its saved bodies and joints, and the instruments still to place, written as the text of a physics
// "Scene" document. Nothing reads it back.
// PLACEHOLDER: the instrument counts stay empty until the instrument library lists its templates, and a lost
// level ground is reported to the log, not in a message box, until the engine offers one.
#include "PhysicsSceneFormat.h"

class CBaseEntity;

// The message of a capture whose level ground the holder has lost.
inline constexpr const char* kLostGroundCaption = "Error";
inline constexpr const char* kLostGroundMessage = "Земля убита! Убить уровень и создать заново!!";

// The entity's looks, radius, render block, explosion, abilities, events and priority; a missing sprite name
// becomes "empty". A joint entity adds its slider offset.
void CaptureEntityDesc(const CBaseEntity& entity, TBaseEntityDesc* desc);
// Fills the scene from the view transform, the holder's world (one world, also without a live one) and the
// instrument library.
void CapturePhysicsScene(TB2Scene* scene);
// The captured scene as document text, a new[] array of *length + 1 bytes the caller deletes with delete[].
// False, with *text unchanged, for a null text or length or when no text can be made.
bool SavePhysicsSceneToBuffer(char** text, int* length);
