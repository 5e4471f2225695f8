/*
 * Loads global objects and the picture board of their parts. LoadGlobalObjectList reads the paths
 * from the list document, then runs LoadGlobalObjectDocument on each and gathers the results; the
 * board is loaded on its own.
 */
#include "GlobalObjectFormat.h"

#include "ObjectListDocument.h"
#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TImage>& schema)
{
    schema.AddMember("part_name", &TImage::part_name).SetOptional();
    schema.AddMember("sprite", &TImage::sprite).SetOptional();
    schema.AddMember("pos", &TImage::pos).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TGlobalObject>& schema)
{
    schema.AddMember("name", &TGlobalObject::name);
    schema.AddMember("name_desc", &TGlobalObject::name_desc);
    schema.AddMember("parts", &TGlobalObject::parts);
    schema.AddMember("sprite", &TGlobalObject::sprite);
    schema.AddMember("desc", &TGlobalObject::desc);
    schema.AddMember("scores", &TGlobalObject::scores);
}

void DeclareSchema(MemberTiXmlBinding<TGlobalObjectStr>& schema)
{
    schema.AddMember("Images", &TGlobalObjectStr::Images);
}

bool LoadGlobalObjectDocument(const char* path, TGlobalObject* object)
{
    return LoadXmlDocument(path, kGlobalObjectRoot, object);
}

bool LoadGlobalObjectList(const char* listPath, std::vector<TGlobalObject>* objects)
{
    if (!objects) return false;
    // Cleared before the list is read, so a list that fails to load leaves the vector empty, not
    // with its old contents.
    objects->clear();
    std::vector<std::string> paths;
    if (!ReadObjectList(listPath, &paths)) return false;
    for (const std::string& path : paths) {
        // A new object for each path keeps values read from one document out of the next.
        TGlobalObject object;
        if (LoadGlobalObjectDocument(path.c_str(), &object)) objects->push_back(std::move(object));
    }
    return true;
}

bool LoadGlobalObjectBoard(const char* path, TGlobalObjectStr* board)
{
    return LoadXmlDocument(path, kGlobalObjectBoardRoot, board);
}
