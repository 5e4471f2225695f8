#pragma once
// What the scene editor's save dialog asks of a location's files: the create command writes the current world as
// the scene of one game of a location, making the location's folders as needed; the open command loads one
// game's resources, backgrounds and scene into the world for editing. Only names of letters, digits, '_' and '-'
// and plain numbers are taken, so nothing is written outside the location folders of the data folder.
#include <memory>
#include <string>

class hgeResourceManager;

inline constexpr int kEditorCreateCommand = 2;
inline constexpr int kEditorOpenCommand = 3;

// The resource set of the last open command; freed by the next one and when the editor is released.
extern std::unique_ptr<hgeResourceManager> EditorResources;

// Whether a location name typed into the save dialog may name a folder of the data folder.
bool IsEditorLocationName(const std::string& name);
// Whether a sub-location number or game index typed into the save dialog is a plain decimal number.
bool IsEditorNumber(const std::string& text);
// The scene file the create command writes for sub-location n and game index i of the location.
std::string EditorScenePath(const std::string& location, int n, int gameIndex);

// The command (kEditorCreateCommand or kEditorOpenCommand) for the location, the sub-location number text and the
// game index; false, with a line in the log, when a name or number is refused, the scene cannot be written, or
// the game to open does not exist.
bool OpenEditorLocationFiles(int command, const std::string& location, const std::string& numberText,
                             const std::string& gameIndexText);
