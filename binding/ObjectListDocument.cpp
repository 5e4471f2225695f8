/*
 * Collects the paths held by a list document, telling an unreadable file apart from a document of
 * another kind.
 */
#include "ObjectListDocument.h"

#include <tinyxml.h>

#include "XmlDocument.h"

ObjectListStatus ReadObjectListStatus(const char* path, std::vector<std::string>* paths)
{
    if (!paths) return ObjectListStatus::Unreadable;
    // Emptied before the load can fail, so a failed read leaves no paths from an earlier call.
    paths->clear();
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document) || !document.RootElement()) return ObjectListStatus::Unreadable;
    const TiXmlElement* root = FindDocumentRoot(document, kObjectListRoot);
    if (!root) return ObjectListStatus::OtherRoot;
    // Item names compare exactly, like the root's: this is no bound record.
    for (const TiXmlElement* item = root->FirstChildElement(kObjectListItem); item;
         item = item->NextSiblingElement(kObjectListItem)) {
        // GetText gives null for an item that does not begin with text, hence the test before the
        // dereference.
        const char* text = item->GetText();
        if (text && *text) paths->emplace_back(text);
    }
    return ObjectListStatus::Listed;
}

bool ReadObjectList(const char* path, std::vector<std::string>* paths)
{
    return ReadObjectListStatus(path, paths) == ObjectListStatus::Listed;
}
