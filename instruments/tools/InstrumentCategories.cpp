/*
 * Rebuilds the map of category numbers to names from an XML document, converting each name from
 * UTF-8 on the way.
 */
#include "InstrumentCategories.h"

#include <cstdlib>

#include "TextHelpers.h"
#include "XmlDocument.h"

std::map<int, std::string> InstrumentCategories;

namespace {

const char* ChildText(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* child = parent.FirstChildElement(name);
    return child ? child->GetText() : nullptr;
}

}  // namespace

bool LoadInstrumentCategories(const char* path)
{
    // Cleared before the checks, so a failed load leaves an empty map and not the old entries.
    InstrumentCategories.clear();
    TiXmlDocument document;
    if (!path || !LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kInstrumentCategoriesRoot);
    if (!root) return false;
    for (const TiXmlElement* category = root->FirstChildElement("Category"); category;
         category = category->NextSiblingElement("Category")) {
        const char* name = ChildText(*category, "name");
        const char* number = ChildText(*category, "n");
        if (!name || !number) continue;
        std::string display;
        Utf8ToAnsi(name, &display);
        // atoi gives 0 for text that is not a number, so such a category lands on key 0.
        InstrumentCategories[std::atoi(number)] = display;
    }
    return true;
}
