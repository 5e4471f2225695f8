#pragma once
// The two global maps of the adventure: "Data/Scripts/Game/GlobalMap.xml" (root "Global_Map_Desc"), whose lists
// pick the location map's background, arrow, level text and movie by the player's level; a player block's
// rooms file (root "map"); and the room of the global map of locations, "Data/Maps/Global_Map_Locations.xml"
// (root "Room"). A room holds its markers and its passages to other rooms.
#include <optional>
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

class BitmapFont;
class ParticleSystem;
class hgeSprite;

inline constexpr const char* kGlobalMapPath = "Data/Scripts/Game/GlobalMap.xml";
inline constexpr const char* kGlobalMapRoot = "Global_Map_Desc";
inline constexpr const char* kGlobalMapLocationsPath = "Data/Maps/Global_Map_Locations.xml";

// Where the arrow stands when no element places it: off the screen.
inline const hgeVector kGlobalMapArrowHidden{-1000.0f, -1000.0f};

// One element of the level-chosen lists; each list uses one of the value members.
struct TElementGlobalMap {
    int min_level = 0;  // inclusive
    int max_level = 0;  // inclusive
    std::string back_spt;
    hgeVector pos = kGlobalMapArrowHidden;
    std::string text;  // the level text, or a movie's name

    bool operator==(const TElementGlobalMap&) const = default;
};

// The first element, in list order, whose range holds the level; with no saved progress (no level) element 0.
// Null when none applies.
const TElementGlobalMap* SelectGlobalMapElement(const std::vector<TElementGlobalMap>& list, std::optional<int> level);

// "GlobalMap.xml". The level is the game index saved for the sub-location being played, none without progress.
struct TGlobalMapAdvanced {
    std::vector<TElementGlobalMap> BackGrounds;
    std::vector<TElementGlobalMap> Arrow_Pos;
    std::vector<TElementGlobalMap> Level_Text;
    std::vector<TElementGlobalMap> Movies;

    // The background sprite's name; the room's own one when no element applies.
    std::string GetGlobalMapBackground(std::optional<int> level, const std::string& roomBackSprite) const;
    hgeVector GetGlobalMapArrowPos(std::optional<int> level) const;
    std::string GetGlobalMapStageText(std::optional<int> level) const;
    // A movie of the movie library; empty for none.
    std::string GetGlobalMapMovie(std::optional<int> level) const;

    bool operator==(const TGlobalMapAdvanced&) const = default;
};

// The look of a marker in one state.
struct TStateGlobalSub {
    std::string sprite;  // drawn by the maps at the marker's corner over the room's picture
    hgeSprite* looked_up_sprite = nullptr;
    std::string font;  // of the marker's description text, in the main resource set
    BitmapFont* looked_up_font = nullptr;

    bool operator==(const TStateGlobalSub&) const = default;
};

// A passage to another room (an item of a room's "transitions") or the particle effect of a marker.
struct TTransitionGlobalMap {
    std::string particle;  // of the particle registry
    hgeVector position;    // passage: centre of its click circle; marker: where its effect stands
    float click_radius = 0.0f;
    int dst_room = -1;  // index in the block's rooms
    ParticleSystem* effect = nullptr;
    bool destination_open = true;
    std::string sprite_select;  // a marker's: drawn over it once its sub-location is done
    hgeVector sprite_position;  // kept, unused
    hgeSprite* looked_up_sprite = nullptr;

    // Strictly inside the click circle, so a radius of 0 never takes a click.
    bool IsInClickCircle(const hgeVector& point) const;

    bool operator==(const TTransitionGlobalMap&) const = default;
};

// A marker: a sub-location on a location's map, a location on the map of locations.
struct TGlobalMapSub {
    int n = -1;        // location's map: the sub-location number
    std::string name;  // map of locations: the location's folder name
    TStateGlobalSub state_general;
    TStateGlobalSub state_over;
    TStateGlobalSub state_inactive;
    hgeVector position;  // top-left corner of the click box
    hgeVector text_position;
    // Set each time a room of the location's map is set up; the map of locations uses only the first.
    bool open = true;
    bool not_stopped_by_emotion = true;
    bool finished = false;
    TRECT rect;  // only right (the width) and bottom (the height) count
    std::string default_name_desc;
    std::string disable_text;     // kept, unused
    std::string disable_caption;  // kept, unused
    std::string finish_caption;   // the map's caption while the place is done and no place is left to play
    std::string finish_text;      // kept, unused
    TTransitionGlobalMap transition;
    int sub_location = -1;  // map of locations: the sub-location a click starts
    int start_game = -1;    // map of locations: the game index a click starts

    // The click box from position to position + (rect.right, rect.bottom), both edges included.
    bool IsUnderMouse(const hgeVector& mouse) const;
    // The state whose font draws the description: inactive when closed, over for an open unfinished marker
    // under the mouse, general otherwise.
    const TStateGlobalSub& StateForText(bool mouseInside) const;

    bool operator==(const TGlobalMapSub&) const = default;
};

// One room; also the whole document "Global_Map_Locations.xml".
struct TGlobalMapDesc {
    std::string back_sprite;
    std::string map_desc;
    hgeSprite* looked_up_background = nullptr;
    std::vector<TGlobalMapSub> location;
    int room_id = -1;  // kept; rooms are addressed by their place in the list
    std::vector<TTransitionGlobalMap> transitions;

    // The standard loader with the root "Room"; false for a null path.
    bool LoadRoomFile(const char* path);

    bool operator==(const TGlobalMapDesc&) const = default;
};

// A player block's rooms file.
struct TGlobalRoomDesc {
    std::vector<TGlobalMapDesc> Rooms;

    // The standard loader with the root "map"; false for a null path.
    bool LoadMapRoomsFile(const char* path);

    // The room the map opens on: the remembered one, room 0 when that is outside the list, null without rooms.
    const TGlobalMapDesc* RoomToOpen(int rememberedIndex) const;

    bool operator==(const TGlobalRoomDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TElementGlobalMap>& schema);
void DeclareSchema(MemberTiXmlBinding<TGlobalMapAdvanced>& schema);
void DeclareSchema(MemberTiXmlBinding<TStateGlobalSub>& schema);
void DeclareSchema(MemberTiXmlBinding<TTransitionGlobalMap>& schema);
void DeclareSchema(MemberTiXmlBinding<TGlobalMapSub>& schema);
void DeclareSchema(MemberTiXmlBinding<TGlobalMapDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TGlobalRoomDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TElementGlobalMap>)
{
    return "element";
}
constexpr const char* VectorItemTag(VectorItem<TTransitionGlobalMap>)
{
    return "tranisition";
}
constexpr const char* VectorItemTag(VectorItem<TGlobalMapSub>)
{
    return "sub";
}
constexpr const char* VectorItemTag(VectorItem<TGlobalMapDesc>)
{
    return "room";
}

// "GlobalMap.xml" with the standard loader (disk, then the file-system module; root "Global_Map_Desc"). The
// level texts stay UTF-8: the dialog converts them for display.
bool LoadGlobalMapAdvanced(const char* path, TGlobalMapAdvanced* map);
