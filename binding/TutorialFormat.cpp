/*
 * Binds the tutorial pages to their document and finds a page by a linear search in file order, so
 * the first of several matching pages wins. The pointers returned point into the caller's Array
 * and hold until that vector changes or goes away.
 */
#include "TutorialFormat.h"

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TTutorial>& schema)
{
    schema.AddMember("game_type", &TTutorial::game_type).SetOptional();
    schema.AddMember("inventory_obj", &TTutorial::inventory_obj).SetOptional();
    schema.AddMember("text_caption", &TTutorial::text_caption).SetOptional();
    schema.AddMember("text_description", &TTutorial::text_description).SetOptional();
    schema.AddMember("sprite_back", &TTutorial::sprite_back).SetOptional();
    schema.AddMember("anim_name", &TTutorial::anim_name).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TTutorialDesc>& schema)
{
    schema.AddMember("Array", &TTutorialDesc::Array);
}

bool LoadTutorialDesc(const char* path, TTutorialDesc* tutorial)
{
    return LoadXmlDocument(path, kTutorialRoot, tutorial);
}

const TTutorial* FindTutorialPageByType(const TTutorialDesc& tutorial, int gameType)
{
    // A gameType of -1 matches the first page that has no game type.
    for (const TTutorial& page : tutorial.Array)
        if (page.game_type == gameType) return &page;
    return nullptr;
}

const TTutorial* FindTutorialPageByName(const TTutorialDesc& tutorial, std::string_view inventoryObject)
{
    // An empty name matches the first page without an inventory object.
    for (const TTutorial& page : tutorial.Array)
        if (page.inventory_obj == inventoryObject) return &page;
    return nullptr;
}
