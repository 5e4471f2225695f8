#pragma once
// The shop's catalogue: "Data/Scripts/Shoping/Purchases.xml" lists one item document per path, each a
// TShopingObjectDesc read through the file-system module with any root; "data/scripts/game/Categories.xml"
// names the categories the items are listed under. The sprites come from "Data/Scripts/Shoping/Purchases.res".
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "XmlBinding.h"

class hgeSprite;

inline constexpr const char* kPurchasesPath = "Data/Scripts/Shoping/Purchases.xml";
inline constexpr const char* kShopCategoriesPath = "data/scripts/game/Categories.xml";
inline constexpr const char* kShopResourcesPath = "Data/Scripts/Shoping/Purchases.res";

// One shop item; every member is required.
struct TShopingObjectDesc {
    std::string name;  // the key of the catalogue, the inventory and the garden placements
    std::string name_desc;
    std::string sprite;       // the picture in the garden
    std::string sprite_icon;  // the icon in the shop's list
    hgeSprite* picture = nullptr;
    hgeSprite* icon = nullptr;
    int price = 0;
    int shop_cnt = 0;  // carried, unused
    int category = 0;  // an "n" of the categories document

    bool operator==(const TShopingObjectDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TShopingObjectDesc>& schema);

// The paths of a list document: its root must be "Objects", each child "Object" holds one path as its text and
// one without text is skipped. Read through the file-system module only; empty when it is not there.
std::vector<std::string> ReadPurchaseList(const char* path);

// An item document through the file-system module only, with any root. True when the document gave a root
// element; the item then holds whatever its members read, also when a required one was missing.
bool LoadShopItem(const char* path, TShopingObjectDesc* item);

// Category numbers to display names, from a "Categories" root whose "Category" children each hold "name" and
// "n"; one lacking either is skipped and a later number replaces an earlier one. File-system module only.
std::map<int, std::string> ReadShopCategories(const char* path);

// A sprite of the shop's resource set by name, null when it has none.
using ShopSpriteLookup = std::function<hgeSprite*(const std::string& name)>;

// The items of the list document by name: an item is kept when its document was read, its name is not empty,
// it names at least one sprite and both its sprites are found; a later item of a name replaces the earlier one.
std::map<std::string, TShopingObjectDesc> ReadShopCatalogue(const char* listPath, const ShopSpriteLookup& findSprite);
