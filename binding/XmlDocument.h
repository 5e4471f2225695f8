#pragma once
// Data documents: loaded from the data folder on disk, else from the file-system module, with the root element's
// name compared exactly; written with a declaration and one root element.
#include <string_view>

#include <tinyxml.h>

#include "RecordReadNotes.h"
#include "XmlBinding.h"

// Fills the document from the file on disk (found without regard to letter case) or, when that is missing or
// not well-formed, from the file-system module. False when neither gives a document with a root element.
bool LoadXmlFile(const char* path, TiXmlDocument* document);

// Whether the data holds the file: on disk (found without regard to letter case) or in the file-system module.
// For a file the game does without: one that is missing is no fault, one that is there and broken is.
bool DataFilePresent(const char* path);

// Fills the document from the file-system module only. False for a null path or when the module has no such
// file; a text that does not parse leaves the document without a root.
bool LoadXmlFromVfs(const char* path, TiXmlDocument* document);

// Fills the document from a text in memory (a saved state); false for a null text, one that does not parse or
// one without a root element, which leave the document empty.
bool ParseXmlText(const char* text, TiXmlDocument* document);

// The root element when it has exactly the expected name, else null.
const TiXmlElement* FindDocumentRoot(const TiXmlDocument& document, std::string_view rootName);

// Reads a data file's root into the record as ReadXmlInto does, and writes one line to the data log naming the
// file and what the read passed over (elements out of order or of no member, records it could not read).
template <class T>
bool ReadDataFileInto(const char* path, const TiXmlElement& root, T* record)
{
    RecordReadNotes notes;
    const bool read = ReadXmlInto(root, record);
    notes.LogFor(path);
    return read;
}

// The standard loader: true once the root name matched; the record then holds whatever its schema read. On
// every failure the record is untouched.
template <class T>
bool LoadXmlDocument(const char* path, const char* rootName, T* record)
{
    if (!path || !rootName || !record) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, rootName);
    if (!root) return false;
    ReadDataFileInto(path, *root, record);
    return true;
}

// An empty document with the declaration <?xml version="1.0" ?> and a root element of that name; returns the
// root for the caller to fill.
TiXmlElement* StartXmlDocument(TiXmlDocument* document, const char* rootName);

// A document holding the record (or vector) under a root of that name.
template <class T>
void BuildXmlDocument(TiXmlDocument* document, const char* rootName, const T& record)
{
    WriteXmlFrom(StartXmlDocument(document, rootName), record);
}

// Saves the document as a data file: a new file beside the target, renamed over it once complete, so a crash
// mid-write leaves the old file. False when the file cannot be written.
bool SaveXmlFile(const TiXmlDocument& document, const char* path);

// The same at a path of the file system as it stands (a file of the player's user folder, absolute or relative
// to the working folder): no data-folder rule, no letter-case search.
bool SaveXmlFileAt(const TiXmlDocument& document, const std::string& path);
// A document of the player's user folder, read at the path as it stands; never the data folder's rule or the
// pack. False when the file is missing, not a regular file or not a document with a root element.
bool LoadUserXmlFile(const char* path, TiXmlDocument* document);

template <class T>
bool SaveXmlDocument(const char* path, const char* rootName, const T& record)
{
    if (!path || !rootName) return false;
    TiXmlDocument document;
    BuildXmlDocument(&document, rootName, record);
    return SaveXmlFile(document, path);
}

// The document's text exactly as saving it to a file would write it, made in memory. The text is a new[] array
// of *length + 1 bytes ending in a zero that the caller deletes with delete[]; on failure *text is unchanged.
bool SaveDocumentToBuffer(TiXmlDocument& document, char** text, int* length);

// The game parameters document, root "Game_Params".
template <class T>
bool LoadGameParams(const char* path, T* params)
{
    return LoadXmlDocument(path, "Game_Params", params);
}

// A global-map room description, root "Room".
template <class T>
bool LoadRoomFile(const char* path, T* room)
{
    return path && LoadXmlDocument(path, "Room", room);
}

// A location's list of global-map rooms, root "map".
template <class T>
bool LoadMapRoomsFile(const char* path, T* rooms)
{
    return path && LoadXmlDocument(path, "map", rooms);
}
