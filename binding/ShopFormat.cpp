/*
 * Turns the shop's documents into lookup maps. ReadShopCatalogue drives the item side:
 * ReadPurchaseList gives the paths, LoadShopItem fills one record per path, and the caller's
 * lookup turns sprite names into pointers before the record is stored under its name.
 * ReadShopCategories stands apart with its own map. Unreadable input yields fewer entries or an
 * empty container, not an error.
 */
#include "ShopFormat.h"

#include <cstdlib>
#include <string_view>

#include "ObjectListDocument.h"
#include "XmlDocument.h"

// picture and icon are left out because they are pointers that ReadShopCatalogue fills after the
// read.
void DeclareSchema(MemberTiXmlBinding<TShopingObjectDesc>& schema)
{
    schema.AddMember("name", &TShopingObjectDesc::name);
    schema.AddMember("name_desc", &TShopingObjectDesc::name_desc);
    schema.AddMember("sprite", &TShopingObjectDesc::sprite);
    schema.AddMember("sprite_icon", &TShopingObjectDesc::sprite_icon);
    schema.AddMember("price", &TShopingObjectDesc::price);
    schema.AddMember("category", &TShopingObjectDesc::category);
    schema.AddMember("shop_cnt", &TShopingObjectDesc::shop_cnt);
}

namespace {

// The root of a document from the file-system module when it has that name; null otherwise.
const TiXmlElement* VfsDocumentRoot(const char* path, std::string_view rootName, TiXmlDocument* document)
{
    // The returned root belongs to *document, so the caller keeps that document alive while
    // walking it.
    if (!LoadXmlFromVfs(path, document)) return nullptr;
    return FindDocumentRoot(*document, rootName);
}

}  // namespace

std::vector<std::string> ReadPurchaseList(const char* path)
{
    std::vector<std::string> paths;
    ReadObjectList(path, &paths);
    return paths;
}

bool LoadShopItem(const char* path, TShopingObjectDesc* item)
{
    if (!item) return false;
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document) || !document.RootElement()) return false;
    // The outcome is not passed on, so a caller checks the fields it needs, as ReadShopCatalogue
    // does with the name and the sprites.
    ReadDataFileInto(path, *document.RootElement(), item);
    return true;
}

std::map<int, std::string> ReadShopCategories(const char* path)
{
    std::map<int, std::string> categories;
    TiXmlDocument document;
    const TiXmlElement* root = VfsDocumentRoot(path, "Categories", &document);
    if (!root) return categories;
    for (const TiXmlElement* e = root->FirstChildElement("Category"); e; e = e->NextSiblingElement("Category")) {
        const TiXmlElement* name = e->FirstChildElement("name");
        const TiXmlElement* number = e->FirstChildElement("n");
        if (!name || !number) continue;
        const char* nameText = name->GetText();
        const char* numberText = number->GetText();
        // A number without text, or with text that atoi finds no number in, becomes 0, so two such
        // categories share key 0 and the later name stays.
        categories[numberText ? std::atoi(numberText) : 0] = nameText ? nameText : "";
    }
    return categories;
}

std::map<std::string, TShopingObjectDesc> ReadShopCatalogue(const char* listPath, const ShopSpriteLookup& findSprite)
{
    std::map<std::string, TShopingObjectDesc> catalogue;
    for (const std::string& path : ReadPurchaseList(listPath)) {
        TShopingObjectDesc item;
        if (!LoadShopItem(path.c_str(), &item)) continue;
        if (item.name.empty() || (item.sprite.empty() && item.sprite_icon.empty())) continue;
        // Both sprites must exist, even the one whose name is empty.
        item.picture = findSprite ? findSprite(item.sprite) : nullptr;
        item.icon = findSprite ? findSprite(item.sprite_icon) : nullptr;
        // Without a lookup both pointers are null here, and the catalogue comes out empty.
        if (!item.picture || !item.icon) continue;
        // std::move is just a cast: the name is still whole when it is copied as the key, and the
        // assignment empties the item afterwards.
        catalogue[item.name] = std::move(item);
    }
    return catalogue;
}
