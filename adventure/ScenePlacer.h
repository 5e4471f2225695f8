#pragma once
// Hidden-object scene documents (root "Scene") and the hidden-object world: a document's fields and objects
// placed into the world, and the world captured back into a document.
#include "SceneFormat.h"

class CWorldObject;

// Reads the document from disk, else through the file-system module. With a record it only fills the
// record; without one it clears the world's fields and places the scene. False when the document is missing
// or its root is not "Scene".
bool LoadSceneStateFile(const char* path, THOScene* scene = nullptr);
// A saved scene text placed into the world without clearing it first.
bool LoadSceneStateFromBuffer(const char* text);
// Adds each field to the world and creates its objects there; an object that cannot be made is skipped.
void ApplySceneState(const THOScene& scene);
THOObject CaptureObjectState(const CWorldObject& object);
// The placed objects of the world, field by field.
THOScene CaptureSceneState();
bool SaveSceneStateFile(const char* path);
