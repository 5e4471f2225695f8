#pragma once
// The tutorial pages ("data/scripts/Game/tutorial.xml", root "Tutorial_Desc"): shown once per profile when a
// match-3 game of a type starts or an inventory object is first selected.
#include <string>
#include <string_view>
#include <vector>

#include "XmlBinding.h"

class hgeSprite;

inline constexpr const char* kTutorialPath = "data/scripts/Game/tutorial.xml";
inline constexpr const char* kTutorialRoot = "Tutorial_Desc";

struct TTutorial {
    int game_type = -1;  // -1: reached only by inventory_obj
    std::string text_caption;
    std::string text_description;
    std::string sprite_back;  // of the main resource set
    hgeSprite* looked_up_sprite = nullptr;
    std::string anim_name;  // an animation declaration
    std::string inventory_obj;
    int anim_handle = -1;

    bool operator==(const TTutorial&) const = default;
};

struct TTutorialDesc {
    std::vector<TTutorial> Array;

    bool operator==(const TTutorialDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TTutorial>& schema);
void DeclareSchema(MemberTiXmlBinding<TTutorialDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TTutorial>)
{
    return "tutorial";
}

// The standard loader (disk, then the file-system module; root "Tutorial_Desc").
bool LoadTutorialDesc(const char* path, TTutorialDesc* tutorial);

// The first page for that match-3 game type, or for that inventory object; null when none matches.
const TTutorial* FindTutorialPageByType(const TTutorialDesc& tutorial, int gameType);
const TTutorial* FindTutorialPageByName(const TTutorialDesc& tutorial, std::string_view inventoryObject);
