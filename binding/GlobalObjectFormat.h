#pragma once
// Global objects, assembled from parts found across locations (one document each, root "global_object", listed
// by "Data/Scripts/Objects/global_objects.xml"), and the collection dialog's picture board of the parts
// ("Data/Scripts/Global_Object/Global_Object.xml", root "Global_Object").
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

class hgeSprite;

inline constexpr const char* kGlobalObjectListPath = "Data/Scripts/Objects/global_objects.xml";
inline constexpr const char* kGlobalObjectRoot = "global_object";
inline constexpr const char* kGlobalObjectBoardPath = "Data/Scripts/Global_Object/Global_Object.xml";
inline constexpr const char* kGlobalObjectBoardRoot = "Global_Object";

// One picture: of the collection board, or of a dialogue phrase. The file holds the members in the schema's
// order, not in this one.
struct TImage {
    std::string sprite;
    hgeVector pos;
    std::string part_name;  // on the board: the collected part (a description "type") it shows
    // Looked up by "sprite" where the picture is shown; not part of the document.
    hgeSprite* sprite_object = nullptr;

    bool operator==(const TImage&) const = default;
};

struct TGlobalObject {
    std::string name;  // the player's progress keeps the collected parts under it
    std::string name_desc;
    std::vector<std::string> parts;  // names of the object descriptions that are its parts
    std::string sprite;              // the picture shown when the object is complete
    std::string desc;                // the text shown then
    int scores = 0;                  // added once when the object is complete
    // Set to 0 by the reader and used by nothing.
    int reserved1 = 0;
    int reserved2 = 0;

    bool operator==(const TGlobalObject&) const = default;
};

struct TGlobalObjectStr {
    std::vector<TImage> Images;

    bool operator==(const TGlobalObjectStr&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TImage>& schema);
void DeclareSchema(MemberTiXmlBinding<TGlobalObject>& schema);
void DeclareSchema(MemberTiXmlBinding<TGlobalObjectStr>& schema);

constexpr const char* VectorItemTag(VectorItem<TImage>)
{
    return "image";
}

// One global-object document with the standard loader (root "global_object").
bool LoadGlobalObjectDocument(const char* path, TGlobalObject* object);

// The global objects of a list document, in list order, in place of what *objects held: a document that cannot be read or whose root is not
// exactly "global_object" is skipped; one whose record fails part-way is kept with what was read. False when
// the list itself cannot be read.
bool LoadGlobalObjectList(const char* listPath, std::vector<TGlobalObject>* objects);

// The picture board with the standard loader (root "Global_Object").
bool LoadGlobalObjectBoard(const char* path, TGlobalObjectStr* board);
