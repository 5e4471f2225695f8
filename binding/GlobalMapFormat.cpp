/*
 * Loads the global map data and answers the questions asked of it: what to show for a level, which
 * marker or passage the mouse is on, and which room to open. The four level getters share
 * SelectGlobalMapElement and differ in the list they search and in their fallback when it returns
 * null. The schemas cover what the documents hold; looked-up resources and the open and finished
 * flags are left out of them and are set at run time.
 */
#include "GlobalMapFormat.h"

#include "XmlDocument.h"

// The range is required, while the three values are optional because each list uses just one of
// them.
void DeclareSchema(MemberTiXmlBinding<TElementGlobalMap>& schema)
{
    schema.AddMember("min_level", &TElementGlobalMap::min_level);
    schema.AddMember("max_level", &TElementGlobalMap::max_level);
    schema.AddMember("back_spt", &TElementGlobalMap::back_spt).SetOptional();
    schema.AddMember("pos", &TElementGlobalMap::pos).SetOptional();
    schema.AddMember("text", &TElementGlobalMap::text).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TGlobalMapAdvanced>& schema)
{
    schema.AddMember("BackGrounds", &TGlobalMapAdvanced::BackGrounds);
    schema.AddMember("Arrow_Pos", &TGlobalMapAdvanced::Arrow_Pos);
    schema.AddMember("Level_Text", &TGlobalMapAdvanced::Level_Text);
    schema.AddMember("Movies", &TGlobalMapAdvanced::Movies);
}

void DeclareSchema(MemberTiXmlBinding<TStateGlobalSub>& schema)
{
    schema.AddMember("sprite", &TStateGlobalSub::sprite).SetOptional();
    schema.AddMember("font", &TStateGlobalSub::font).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TTransitionGlobalMap>& schema)
{
    schema.AddMember("particle", &TTransitionGlobalMap::particle).SetOptional();
    schema.AddMember("position", &TTransitionGlobalMap::position).SetOptional();
    schema.AddMember("click_radius", &TTransitionGlobalMap::click_radius).SetOptional();
    schema.AddMember("dst_room", &TTransitionGlobalMap::dst_room).SetOptional();
    schema.AddMember("sprite_select", &TTransitionGlobalMap::sprite_select).SetOptional();
    schema.AddMember("sprite_position", &TTransitionGlobalMap::sprite_position).SetOptional();
}

// The flags open, not_stopped_by_emotion and finished are not bound, so a marker's progress never
// comes from the document.
void DeclareSchema(MemberTiXmlBinding<TGlobalMapSub>& schema)
{
    schema.AddMember("name", &TGlobalMapSub::name).SetOptional();
    schema.AddMember("sub_location", &TGlobalMapSub::sub_location).SetOptional();
    schema.AddMember("start_game", &TGlobalMapSub::start_game).SetOptional();
    schema.AddMember("default_name_desc", &TGlobalMapSub::default_name_desc).SetOptional();
    schema.AddMember("n", &TGlobalMapSub::n).SetOptional();
    schema.AddMember("state_general", &TGlobalMapSub::state_general).SetOptional();
    schema.AddMember("state_over", &TGlobalMapSub::state_over).SetOptional();
    schema.AddMember("state_inactive", &TGlobalMapSub::state_inactive).SetOptional();
    schema.AddMember("position", &TGlobalMapSub::position).SetOptional();
    schema.AddMember("text_position", &TGlobalMapSub::text_position).SetOptional();
    schema.AddMember("rect", &TGlobalMapSub::rect).SetOptional();
    schema.AddMember("disable_caption", &TGlobalMapSub::disable_caption).SetOptional();
    schema.AddMember("disable_text", &TGlobalMapSub::disable_text).SetOptional();
    schema.AddMember("finish_caption", &TGlobalMapSub::finish_caption).SetOptional();
    schema.AddMember("finish_text", &TGlobalMapSub::finish_text).SetOptional();
    schema.AddMember("transition", &TGlobalMapSub::transition).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TGlobalMapDesc>& schema)
{
    schema.AddMember("room_id", &TGlobalMapDesc::room_id).SetOptional();
    schema.AddMember("transitions", &TGlobalMapDesc::transitions).SetOptional();
    schema.AddMember("map_desc", &TGlobalMapDesc::map_desc).SetOptional();
    schema.AddMember("back_sprite", &TGlobalMapDesc::back_sprite).SetOptional();
    schema.AddMember("location", &TGlobalMapDesc::location).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TGlobalRoomDesc>& schema)
{
    schema.AddMember("Rooms", &TGlobalRoomDesc::Rooms).SetOptional();
}

// With ranges 1 to 3 and 3 to 5, level 3 gives the first element, level 4 the second and level 9
// null, so list order settles overlaps. The pointer refers into the list and is valid only while
// the list is unchanged.
const TElementGlobalMap* SelectGlobalMapElement(const std::vector<TElementGlobalMap>& list, std::optional<int> level)
{
    if (list.empty()) return nullptr;
    // No level means no progress yet; the first element is taken whatever its range. The empty
    // check above must come first, since front() needs an element.
    if (!level) return &list.front();
    for (const TElementGlobalMap& element : list)
        if (element.min_level <= *level && *level <= element.max_level) return &element;
    return nullptr;
}

// The room's sprite is used only when no element is selected. A selected element with an empty
// back_spt gives an empty name, not the room's.
std::string TGlobalMapAdvanced::GetGlobalMapBackground(std::optional<int> level,
                                                       const std::string& roomBackSprite) const
{
    const TElementGlobalMap* element = SelectGlobalMapElement(BackGrounds, level);
    return element ? element->back_spt : roomBackSprite;
}

// With no element the arrow goes to (-1000, -1000), so callers get a usable position and need no
// separate test.
hgeVector TGlobalMapAdvanced::GetGlobalMapArrowPos(std::optional<int> level) const
{
    const TElementGlobalMap* element = SelectGlobalMapElement(Arrow_Pos, level);
    return element ? element->pos : kGlobalMapArrowHidden;
}

std::string TGlobalMapAdvanced::GetGlobalMapStageText(std::optional<int> level) const
{
    const TElementGlobalMap* element = SelectGlobalMapElement(Level_Text, level);
    return element ? element->text : std::string();
}

std::string TGlobalMapAdvanced::GetGlobalMapMovie(std::optional<int> level) const
{
    const TElementGlobalMap* element = SelectGlobalMapElement(Movies, level);
    return element ? element->text : std::string();
}

// With the centre at (100, 100) and a radius of 5, the point (103, 104) lies at distance 5 and
// misses, while (103, 103) at about 4.24 hits.
bool TTransitionGlobalMap::IsInClickCircle(const hgeVector& point) const
{
    return (point - position).Length() < click_radius;
}

// The rectangle's left and top are ignored. With position.x 50 and rect.right 30, x from 50 to 80
// hits.
bool TGlobalMapSub::IsUnderMouse(const hgeVector& mouse) const
{
    return mouse.x >= position.x && mouse.x <= position.x + static_cast<float>(rect.right) &&
           mouse.y >= position.y && mouse.y <= position.y + static_cast<float>(rect.bottom);
}

const TStateGlobalSub& TGlobalMapSub::StateForText(bool mouseInside) const
{
    // Closed is tested first, so a closed marker stays inactive even when it is finished or under
    // the mouse.
    if (!open) return state_inactive;
    if (!finished && mouseInside) return state_over;
    return state_general;
}

// The leading :: selects the free function; without it the name would find this one-argument
// member and the call would not compile.
bool TGlobalMapDesc::LoadRoomFile(const char* path)
{
    return ::LoadRoomFile(path, this);
}

bool TGlobalRoomDesc::LoadMapRoomsFile(const char* path)
{
    return ::LoadMapRoomsFile(path, this);
}

// With three rooms, index 2 gives the last one, while 3 and -1 both fall back to room 0. The
// pointer is valid until Rooms changes.
const TGlobalMapDesc* TGlobalRoomDesc::RoomToOpen(int rememberedIndex) const
{
    if (Rooms.empty()) return nullptr;
    if (rememberedIndex < 0 || static_cast<size_t>(rememberedIndex) >= Rooms.size()) return &Rooms.front();
    return &Rooms[static_cast<size_t>(rememberedIndex)];
}

bool LoadGlobalMapAdvanced(const char* path, TGlobalMapAdvanced* map)
{
    return LoadXmlDocument(path, kGlobalMapRoot, map);
}
