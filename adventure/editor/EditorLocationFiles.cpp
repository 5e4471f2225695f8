/*
 * Turns three typed texts and a command number into a scene saved to disk or loaded into the
 * world. OpenEditorLocationFiles checks the texts first, and both branches rely on that check when
 * they build paths and convert numbers. Creating makes the folders and then writes the current
 * scene state into them. Opening switches the world's descriptions, replaces the shared resource
 * set, sets the background and the world size, and reads the scene last.
 */
#include "EditorLocationFiles.h"

#include <cstdlib>
#include <vector>

#include "DataPath.h"
#include "EngineGlobal.h"
#include "TextHelpers.h"
#include "HiddenObjectWorld.h"
#include "LocationFormat.h"
#include "SceneBackground.h"
#include "ScenePlacer.h"
#include "ViewTransform.h"
#include "hgeResourceManager.h"

std::unique_ptr<hgeResourceManager> EditorResources;

namespace {

constexpr const char* kSubsFolder = "Subs";
constexpr const char* kDialogsFolder = "Dialogs";

void Log(const char* what, const std::string& detail)
{
    if (g_Hge) g_Hge->System_Log("Scene editor: %s %s", what, detail.c_str());
}

void Trace(const char* event, const std::string& details)
{
    if (g_Hge) g_Hge->System_Trace(event, details.c_str());
}

// The location's folders, in the order the data has them: its own, its sub-locations', the one of this
// sub-location, its dialogues'.
bool CreateLocationFolders(const std::string& location, const std::string& numberText)
{
    // Parents stand before their children in the list, so each folder has somewhere to go. The
    // first failure ends the loop, and folders made before it stay.
    const std::string base = std::string(kMapsFolder) + location;
    for (const std::string& folder : {base, base + "/" + kSubsFolder, base + "/" + kSubsFolder + "/Sub" + numberText,
                                      base + "/" + kDialogsFolder})
        if (CreateDataFolder(folder).empty()) {
            Log("cannot make the folder", folder);
            return false;
        }
    return true;
}

bool CreateScene(const std::string& location, const std::string& numberText, int gameIndex)
{
    if (!CreateLocationFolders(location, numberText)) return false;
    const std::string path = EditorScenePath(location, std::atoi(numberText.c_str()), gameIndex);
    if (!SaveSceneStateFile(path.c_str())) {
        Log("cannot write the scene", path);
        return false;
    }
    Trace("scene-saved", path);
    return true;
}

// The scene is read from the path in the location's description, not from one built by
// EditorScenePath.
bool OpenScene(const TLocation& read, const std::string& location, int n, int gameIndex)
{
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    // The scene's objects are the location's: its descriptions come first, or none of them could be made.
    world.SwitchLocation(LocationFilePath(location, kLocationObjectsFile).c_str(),
                         LocationFilePath(location, kLocationObjectsResources).c_str());
    const TSubLocation* sub = read.FindSubLocation(n);
    if (!sub) {
        Log("no such sub-location in", location + " " + std::to_string(n));
        return false;
    }
    EditorResources.reset();
    // Backgrounds come from the resource set, so they are cleared along with it and set again only
    // when the new game yields a sprite.
    SceneBackground::SetSprites(nullptr, nullptr);
    SceneBackground::ClearExtraSprites();
    EditorResources = std::make_unique<hgeResourceManager>(read.Resources.c_str());
    const TGame* game = sub->FindGame(gameIndex);
    if (!game) {
        Log("no such game in", location + " " + std::to_string(n) + " " + std::to_string(gameIndex));
        return false;
    }
    std::vector<hgeSprite*> backgrounds;
    // A name without a sprite is skipped, so the main background is the first one found. With
    // names a, b, c and no sprite for a, b becomes the main one and c the only extra.
    for (const std::string& name : game->Backgrounds)
        if (hgeSprite* sprite = EditorResources->GetSprite(name.c_str())) backgrounds.push_back(sprite);
    if (!backgrounds.empty()) {
        const std::vector<hgeSprite*> extras(backgrounds.begin() + 1, backgrounds.end());
        SceneBackground::SetSprites(backgrounds.front(), &extras);
    }
    ViewTransform::worldWidth = ViewTransform::widthCopy = game->back_width;
    ViewTransform::worldHeight = game->back_height;
    LoadSceneStateFile(game->path.c_str());
    Trace("scene-opened", game->path);
    return true;
}

}  // namespace

// The name becomes part of a path, so dots, slashes and spaces are refused along with the empty
// name: "Old_Mill-2" passes, "../x" does not.
bool IsEditorLocationName(const std::string& name)
{
    if (name.empty()) return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// Nine digits at most keep the later atoi within int: 999999999 fits, while ten digits could
// exceed 2147483647. A sign is refused too, so the value cannot be negative.
bool IsEditorNumber(const std::string& text)
{
    if (text.empty() || text.size() > 9) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// For location "Attic", sub-location 2 and game 0 this gives "Attic/Subs/sub2/game0.xml" behind
// the maps folder.
std::string EditorScenePath(const std::string& location, int n, int gameIndex)
{
    return FormatString("%s%s/%s/sub%d/game%d.xml", kMapsFolder, location.c_str(), kSubsFolder, n, gameIndex);
}

bool OpenEditorLocationFiles(int command, const std::string& location, const std::string& numberText,
                             const std::string& gameIndexText)
{
    // A refusal comes before any folder is made or the world is touched.
    if (!IsEditorLocationName(location) || !IsEditorNumber(numberText) || !IsEditorNumber(gameIndexText)) {
        Log("refuses the location", location + " " + numberText + " " + gameIndexText);
        Trace("scene-refused", location);
        return false;
    }
    const int gameIndex = std::atoi(gameIndexText.c_str());
    if (command == kEditorCreateCommand) return CreateScene(location, numberText, gameIndex);
    if (command != kEditorOpenCommand) return false;
    TLocation read;
    // A location without its file has no sub-locations: there is nothing to open.
    LoadLocationDescription(location.c_str(), &read);
    return OpenScene(read, location, std::atoi(numberText.c_str()), gameIndex);
}
