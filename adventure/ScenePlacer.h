#pragma once
// Hidden-object scene documents (root "Scene") and the hidden-object world: a document's fields and objects
// placed into the world, and the world captured back into a document, as a file or as the text a find game
// keeps as its saved state.
#include "SceneFormat.h"

class CWorldObject;

// Reads the document from disk, else through the file-system module. With a record it only fills the
// record; without one it first clears the world's fields (also when the document then fails) and places the
// scene. False when the document is missing or its root is not "Scene".
bool LoadSceneStateFile(const char* path, THOScene* scene = nullptr);
// A saved scene text placed into the world without clearing it first: the fields it names get its objects
// only, the other fields keep theirs. False for a null text, one that does not parse or a root other than
// "Scene".
bool LoadSceneStateFromBuffer(const char* text);
// Adds each field to the world and creates its objects there; an object that cannot be made is skipped.
void ApplySceneState(const THOScene& scene);
// The record's members from one placed object ("under_gui" stays as it is); a null object changes nothing.
void CaptureObjectState(THOObject* record, const CWorldObject* object);
// Appends the world's fields in index order, each with its placed objects but the GUI ones.
void CaptureSceneState(THOScene* scene);
bool SaveSceneStateFile(const char* path);
// The captured world written to a file of the player's user folder, and such a file placed into the world (the
// world's fields cleared only once the file has been read). The path is taken as it stands, an absolute one
// too; the data folder's rules and the pack play no part. False when the file cannot be written or read.
bool SaveSceneStateToUserFile(const char* path);
bool LoadSceneStateFromUserFile(const char* path);
// The captured world as the text of a "Scene" document, a new[] array of *length + 1 bytes the caller deletes
// with delete[]. False, with *text unchanged, for a null text or length or when no text can be made.
bool SaveSceneStateToBuffer(char** text, int* length);
