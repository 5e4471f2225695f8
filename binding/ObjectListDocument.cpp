#include "ObjectListDocument.h"

#include <tinyxml.h>

#include "XmlDocument.h"

bool ReadObjectList(const char* path, std::vector<std::string>* paths)
{
    if (!paths) return false;
    paths->clear();
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kObjectListRoot);
    if (!root) return false;
    // Item names compare exactly, like the root's: this is no bound record.
    for (const TiXmlElement* item = root->FirstChildElement(kObjectListItem); item;
         item = item->NextSiblingElement(kObjectListItem)) {
        const char* text = item->GetText();
        if (text && *text) paths->emplace_back(text);
    }
    return true;
}
