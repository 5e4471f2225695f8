#pragma once
// The level editor's names and paths: the map files "data/Maps/N/N.xml", which names a map may have, and the
// decimal names the editor gives nameless bodies. The editor itself is the instrument placement with its editing
// flag set (InstrumentPlacement.h; its code in LevelEditor.cpp).
#include <string>
#include <string_view>

struct b2Body;

inline constexpr const char* kMapFolder = "data/Maps/";
inline constexpr const char* kMapFolderFormat = "%s%s";
inline constexpr const char* kMapFileFormat = "%s%s/%s.xml";
inline constexpr const char* kSaveSceneDialogName = "save_scene_dialog";
inline constexpr const char* kBodyDialogName = "body_dialog";
inline constexpr const char* kEditTemplateFieldName = "edit_template";
// The name dialog's titles (optional children) for the modes save, load and count.
inline constexpr const char* kNameDialogTitles[] = {"title_save", "title_load", "title_count"};

// While editing the panel lists every group: its rows lie closer than the layout's (group rows 20, instrument
// rows 48 instead of 24 and 52), so that the ten groups with the largest (six instruments) open end above Go.
inline constexpr float kEditingGroupRowStep = 20.0f;
inline constexpr float kEditingInstrumentRowStep = 48.0f;

// A map name becomes a folder and a file name: only letters, digits, '_' and '-', at least one of them.
bool IsValidMapName(std::string_view name);
std::string MapFolderPath(const std::string& name);
std::string MapFilePath(const std::string& name);
// A decimal name for the body that no other live body has: its serial, or the next number free.
std::string UniqueBodyName(const b2Body* body);
// The file-system module reports unpacked data: the editor's keys and dialogs work only then.
bool LevelEditorAvailable();
