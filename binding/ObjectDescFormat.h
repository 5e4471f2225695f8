#pragma once
// Object descriptions: the pictures, animations and find rules of the objects placed in hidden-object scenes,
// one description per document, listed by a location's "Objects.xml" or by the instrument list. Their documents
// come from the file-system module only, and their root element may have any name.
#include <string>
#include <vector>

#include "InstrumentFiles.h"
#include "XmlBinding.h"

class hgeSprite;


// One animation state of an animated description.
struct TWorldAnimBind {
    std::string name;                        // "idle" (exactly) is started when the object is made
    std::vector<std::string> states;         // animation declarations of the first layer
    std::vector<std::string> states_second;  // of the second layer, drawn with the first

    bool operator==(const TWorldAnimBind&) const = default;
};

// One object description. The file holds the members in the schema's order, not in this one.
struct THidingObjectDesc {
    std::string name;       // must not be empty
    std::string name_desc;  // the entry in the list of objects to find
    std::string sprite;     // required unless "animation" is given
    std::string to_image_anim;
    std::string to_shirt_anim;
    std::string animation_base_default;
    std::string animation_base_block;
    std::string animation_base_block_ni;
    std::string left_gui_norm_spt;
    std::string left_gui_back_spt;
    // Looked up by the two names above when the description is loaded; not part of the document.
    hgeSprite* left_gui_norm_sprite = nullptr;
    hgeSprite* left_gui_back_sprite = nullptr;
    std::string animation;  // non-empty: an animated description, which needs no sprite
    std::string animation_selected;
    std::string animation_block;
    std::string animation_block_free;
    std::string animation_no_image;
    std::string animation_no_image_free;
    std::string animation_accepted;
    std::string sprite_silhouette;
    std::string sprite_desc;  // the part's picture in the global-object dialog
    std::string sprite_icon;  // the inventory slot's picture
    std::vector<std::string> parts_names;  // a composite inventory object's parts
    std::string general_object_name;       // a part's composite object
    std::string sprite_path;               // must not be empty unless "animation" is given
    std::string global_desc;
    bool clickable = false;  // set when the world registers the description
    // Looked up by "sprite" and "sprite_silhouette"; not part of the document.
    hgeSprite* sprite_object = nullptr;
    hgeSprite* silhouette_object = nullptr;
    int layer = 1;  // drawing order, ascending
    int hide_alpha = 255;
    bool search_magnifier = false;
    bool part_of_global_obj = false;
    std::string type;  // the entry of the list of objects to find; finds are counted per type
    bool decor = true;  // a click does not find it
    int min_emotion = 0;  // findable while the location's emotion lies in [min_emotion, max_emotion]
    int max_emotion = 100;
    int money = 0;
    // Match-3 cells.
    bool fallen_down = false;
    bool artefact = false;
    bool wall = false;
    bool blocked = false;
    bool hard_blocked = false;
    int mutex = 0;
    int radius_effect = 0;
    std::string move_particle;
    std::vector<TWorldAnimBind> animation_descs;

    bool operator==(const THidingObjectDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TWorldAnimBind>& schema);
void DeclareSchema(MemberTiXmlBinding<THidingObjectDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TWorldAnimBind>)
{
    return "animation";
}

// Whether the description may be kept: a name, a sprite or an animation, and a sprite path or an animation.
// The sprite lookups that follow are the hidden-object world's.
bool IsKeptObjectDesc(const THidingObjectDesc& desc);

// Whether the description's sprite must be found in its resource set: unless it is animated and has no sprite.
bool NeedsObjectSprite(const THidingObjectDesc& desc);

// One description document from the file-system module only; the root element is read whatever its name.
// False when the module has no such file or it does not parse; the record is then untouched.
bool LoadObjectDescDocument(const char* path, THidingObjectDesc* desc);

// One description that may be kept: the document read into the record, then IsKeptObjectDesc.
bool LoadKeptObjectDesc(const char* path, THidingObjectDesc* desc);

// The descriptions of the files that pass LoadKeptObjectDesc, each from the defaults, in order, in place of
// what *descs held.
void LoadObjectDescFiles(const std::vector<std::string>& paths, std::vector<THidingObjectDesc>* descs);

