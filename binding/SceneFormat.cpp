/*
 * Reads and writes scenes, which are lists of fields with the objects placed in them.
 * LoadSceneDocument and ParseSceneText obtain a document in their own way and meet in
 * ReadSceneElement, which limits the counts, reads into a local record, checks the values and only
 * then hands the scene over. What went wrong or was left out is told through SceneReadNotes. The
 * user-scene functions take a separate path without those limits and notes.
 */
#include "SceneFormat.h"

#include <cmath>
#include <cstdio>

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<THOObject>& schema)
{
    // Declaration order is the order in which the reader expects the elements. Name, position,
    // rotation, hide and type are required; an object may lack any of the others.
    schema.AddMember("name", &THOObject::name);
    schema.AddMember("click_type", &THOObject::click_type).SetOptional();
    schema.AddMember("sub_object", &THOObject::sub_object).SetOptional();
    schema.AddMember("layer", &THOObject::layer).SetOptional();
    schema.AddMember("loop", &THOObject::loop).SetOptional();
    schema.AddMember("position", &THOObject::position);
    schema.AddMember("rotation", &THOObject::rotation);
    schema.AddMember("hide", &THOObject::hide);
    schema.AddMember("type", &THOObject::type);
    schema.AddMember("anim_idle", &THOObject::anim_idle).SetOptional();
    schema.AddMember("anim_begin", &THOObject::anim_begin).SetOptional();
    schema.AddMember("hide_type", &THOObject::hide_type).SetOptional();
    schema.AddMember("receiver_mutex", &THOObject::receiver_mutex).SetOptional();
    schema.AddMember("combi_mutex", &THOObject::combi_mutex).SetOptional();
    schema.AddMember("hide_mutex_secret", &THOObject::hide_mutex_secret).SetOptional();
    schema.AddMember("hide_object_mutex", &THOObject::hide_object_mutex).SetOptional();
    schema.AddMember("time_secret_last", &THOObject::time_secret_last).SetOptional();
    schema.AddMember("bonus_score", &THOObject::bonus_score).SetOptional();
    schema.AddMember("inventory_obj", &THOObject::inventory_obj).SetOptional();
    schema.AddMember("manual_render", &THOObject::manual_render).SetOptional();
    schema.AddMember("under_gui", &THOObject::under_gui).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TWorldField>& schema)
{
    // A field with an index and a rect but no objects element is complete.
    schema.AddMember("index", &TWorldField::index);
    schema.AddMember("rect", &TWorldField::rect);
    schema.AddMember("objects", &TWorldField::objects).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<THOScene>& schema)
{
    schema.AddMember("fields", &THOScene::fields);
}

namespace {

// Returns the first match only, ignoring case, or null when there is none.
const TiXmlElement* ChildNamed(const TiXmlElement& parent, const char* name)
{
    for (const TiXmlElement* child = parent.FirstChildElement(); child; child = child->NextSiblingElement())
        if (EqualsNoCase(child->ValueStr(), name)) return child;
    return nullptr;
}

// The object elements of the document.
size_t CountObjects(const TiXmlElement& root, size_t* fields)
{
    // Counts child elements whatever their names, so the figure is what the document holds rather
    // than what the reader will accept. A field without an objects element still counts as a
    // field.
    size_t objects = 0;
    *fields = 0;
    if (const TiXmlElement* list = ChildNamed(root, "fields"))
        for (const TiXmlElement* field = list->FirstChildElement(); field; field = field->NextSiblingElement()) {
            ++*fields;
            if (const TiXmlElement* placed = ChildNamed(*field, "objects"))
                for (const TiXmlElement* o = placed->FirstChildElement(); o; o = o->NextSiblingElement()) ++objects;
        }
    return objects;
}

// Counted in the document, before a record is made of any of them.
bool CountFits(const TiXmlElement& root, std::string* problem)
{
    // The result is read off `problem`, which must therefore be empty on entry; ReadSceneElement
    // clears the notes beforehand. Reaching a limit exactly is allowed. A document over both
    // limits is reported for its fields only.
    size_t fields = 0;
    const size_t objects = CountObjects(root, &fields);
    if (fields > kMaxSceneFields)
        *problem = "it holds " + std::to_string(fields) + " fields, more than the " +
                   std::to_string(kMaxSceneFields) + " a scene may hold";
    else if (objects > kMaxSceneObjects)
        *problem = "it holds " + std::to_string(objects) + " objects, more than the " +
                   std::to_string(kMaxSceneObjects) + " a scene may hold";
    return problem->empty();
}

bool InsideWorld(float v)
{
    // The limit itself is inside, on either side of zero; infinities and NaN are outside.
    return std::isfinite(v) && std::fabs(v) <= kMaxSceneCoordinate;
}

// Stops at the first value that does not fit and names its object and field, so `problem`
// describes one fault even if there are more.
bool ValuesFit(const THOScene& scene, std::string* problem)
{
    for (const TWorldField& field : scene.fields)
        for (const THOObject& o : field.objects) {
            if (!InsideWorld(o.position.x) || !InsideWorld(o.position.y)) {
                char where[96];
                std::snprintf(where, sizeof where, "(%g, %g)", o.position.x, o.position.y);
                *problem = "object \"" + o.name + "\" of field " + std::to_string(field.index) + " stands at " +
                           where + ", outside the world";
                return false;
            }
            // These only have to be finite; no limit is set on their size.
            for (float v : {o.rotation, o.anim_idle, o.anim_begin, o.time_secret_last})
                if (!std::isfinite(v)) {
                    *problem = "object \"" + o.name + "\" of field " + std::to_string(field.index) +
                               " holds a value that is not a number";
                    return false;
                }
        }
    return true;
}

}  // namespace

bool ReadSceneElement(TiXmlElement* root, THOScene* scene, SceneReadNotes* notes)
{
    // Stands in when the caller wants no notes, so the steps below can write through `n` without
    // testing for null.
    SceneReadNotes own;
    SceneReadNotes& n = notes ? *notes : own;
    n = SceneReadNotes();
    // This failure leaves `problem` empty. It also catches a document that has no root element.
    if (!root || !scene) return false;
    // The root name is compared with case, unlike the child names in ChildNamed.
    if (root->ValueStr() != kSceneRoot) {
        n.problem = "its root element is \"" + root->ValueStr() + "\", not \"" + kSceneRoot + "\"";
        return false;
    }
    // Must come before the read, so that an oversized document is refused before memory is spent
    // on its records.
    if (!CountFits(*root, &n.problem)) return false;
    SkipUnknownElements<THOScene>(root, &n.skipped);
    // Read into a local record, so the caller's scene stays as it was on every failure below.
    THOScene read;
    if (!ReadXmlInto(*root, &read)) {
        n.problem = "a field lacks a member it needs, or holds one out of order";
        return false;
    }
    if (!ValuesFit(read, &n.problem)) return false;
    size_t fields = 0;
    size_t placed = 0;
    for (const TWorldField& field : read.fields) placed += field.objects.size();
    // Compares the object elements in the tree with the objects that reached a record: 12 in the
    // tree and 10 placed leave 2 unread. The counts are unsigned, so the comparison keeps the
    // subtraction from wrapping.
    const size_t written = CountObjects(*root, &fields);
    n.unreadObjects = written > placed ? written - placed : 0;
    *scene = std::move(read);
    return true;
}

bool LoadSceneDocument(const char* path, THOScene* scene, SceneReadNotes* notes)
{
    // Cleared before the arguments are checked, so an early return cannot leave the notes of an
    // earlier load behind.
    if (notes) *notes = SceneReadNotes();
    if (!path || !scene) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(path, &document)) {
        if (notes) notes->problem = "it is missing, not XML or cut short";
        return false;
    }
    return ReadSceneElement(document.RootElement(), scene, notes);
}

bool ParseSceneText(const char* text, THOScene* scene, SceneReadNotes* notes)
{
    if (notes) *notes = SceneReadNotes();
    TiXmlDocument document;
    if (!ParseXmlText(text, &document)) {
        if (notes) notes->problem = "it is not XML or cut short";
        return false;
    }
    return ReadSceneElement(document.RootElement(), scene, notes);
}

bool SaveSceneDocument(const char* path, const THOScene& scene)
{
    return SaveXmlDocument(path, kSceneRoot, scene);
}

// Reads straight into the caller's scene, with neither the count nor the value checks of
// ReadSceneElement. True means that the file was loaded and the root found; the outcome of reading
// the members is not passed on.
bool LoadUserSceneDocument(const char* path, THOScene* scene)
{
    if (!scene) return false;
    TiXmlDocument document;
    if (!LoadUserXmlFile(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kSceneRoot);
    if (!root) return false;
    ReadDataFileInto(path, *root, scene);
    return true;
}

// Builds the whole document in memory first and then writes it in one call, whose result is
// returned.
bool SaveUserSceneDocument(const std::string& path, const THOScene& scene)
{
    TiXmlDocument document;
    BuildXmlDocument(&document, kSceneRoot, scene);
    return SaveXmlFileAt(document, path);
}
