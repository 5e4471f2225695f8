/*
 * Defines the XML form of bodies and their shapes, loads body files and instrument lists, and
 * gives nested bodies template names. The schemas say which members are attributes and which may
 * be absent; LoadBodyFile checks the root element and then has the body filled from it.
 * NameChildTemplates works on a body whose type_name is already set, since the names of its nested
 * bodies begin with it.
 */
#include "BodyFormat.h"

#include <cstdio>

#include "SameBits.h"
#include "XmlDocument.h"

bool TCircleShapeDesc::operator==(const TCircleShapeDesc& other) const
{
    return SameBits(local_pos, other.local_pos) && SameBits(radius, other.radius);
}

void DeclareSchema(MemberTiXmlBinding<TCircleShapeDesc>& schema)
{
    schema.AddMember("local_pos", &TCircleShapeDesc::local_pos);
    schema.AddMember("radius", &TCircleShapeDesc::radius);
}

void DeclareSchema(MemberTiXmlBinding<TPolyShapeDesc>& schema)
{
    schema.AddMember("Vertices", &TPolyShapeDesc::Vertices);
}

void DeclareSchema(MemberTiXmlBinding<TShapeDesc>& schema)
{
    schema.AddAttribute("type", &TShapeDesc::type);
    schema.AddMember("pos", &TShapeDesc::pos);
    schema.AddMember("R", &TShapeDesc::R);
    schema.AddMember("friction", &TShapeDesc::friction);
    schema.AddMember("restitution", &TShapeDesc::restitution);
    schema.AddMember("max_radius", &TShapeDesc::max_radius);
    schema.AddMember("CBits", &TShapeDesc::CBits);
    schema.AddMember("MBits", &TShapeDesc::MBits);
    schema.AddMember("group_index", &TShapeDesc::group_index);
    schema.AddMember("user_data", &TShapeDesc::user_data);
    // Both are optional, so a shape can leave out the data of the kind it is not.
    schema.AddMember("data_circle", &TShapeDesc::data_circle).SetOptional();
    schema.AddMember("data_poly", &TShapeDesc::data_poly).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TBodyDesc>& schema)
{
    schema.AddAttribute("id", &TBodyDesc::id);
    schema.AddMember("type_name", &TBodyDesc::type_name).SetOptional();
    schema.AddMember("name", &TBodyDesc::name).SetOptional();
    schema.AddMember("ang_damping", &TBodyDesc::ang_damping);
    schema.AddMember("ang_velocity", &TBodyDesc::ang_velocity);
    schema.AddMember("center", &TBodyDesc::center);
    schema.AddMember("flags", &TBodyDesc::flags);
    schema.AddMember("force", &TBodyDesc::force);
    schema.AddMember("I", &TBodyDesc::I);
    schema.AddMember("invI", &TBodyDesc::invI);
    schema.AddMember("invMass", &TBodyDesc::invMass);
    schema.AddMember("lin_damping", &TBodyDesc::lin_damping);
    schema.AddMember("lin_velocity", &TBodyDesc::lin_velocity);
    schema.AddMember("mass", &TBodyDesc::mass);
    schema.AddMember("pos", &TBodyDesc::pos);
    schema.AddMember("pos0", &TBodyDesc::pos0);
    schema.AddMember("R", &TBodyDesc::R);
    schema.AddMember("rot", &TBodyDesc::rot);
    schema.AddMember("rot0", &TBodyDesc::rot0);
    schema.AddMember("sleep_time", &TBodyDesc::sleep_time);
    schema.AddMember("torque", &TBodyDesc::torque);
    schema.AddMember("material_id", &TBodyDesc::material_id);
    schema.AddMember("category", &TBodyDesc::category).SetOptional();
    schema.AddMember("enable", &TBodyDesc::enable).SetOptional();
    schema.AddMember("save_id", &TBodyDesc::save_id).SetOptional();
    schema.AddMember("save_parrent_id", &TBodyDesc::save_parrent_id).SetOptional();
    schema.AddMember("save_linker_body_id", &TBodyDesc::save_linker_body_id).SetOptional();
    schema.AddMember("body_static", &TBodyDesc::body_static).SetOptional();
    schema.AddMember("entity", &TBodyDesc::entity).SetOptional();
    schema.AddMember("Shapes", &TBodyDesc::Shapes).SetOptional();
    schema.AddMember("speed_calc", &TBodyDesc::speed_calc).SetOptional();
    // Nested bodies are TBodyDesc records too, so this same schema applies again at each level.
    schema.AddMember("bodies", &TBodyDesc::bodies).SetOptional();
    schema.AddMember("joints", &TBodyDesc::joints).SetOptional();
    schema.AddMember("actions", &TBodyDesc::actions).SetOptional();
    schema.AddMember("mirror", &TBodyDesc::mirror).SetOptional();
}

// Returns the position in kBodyActionNames, so reordering that table changes the results. The
// match is exact, including case, and an unknown name gives -1.
int FindBodyAction(std::string_view name)
{
    for (int index = 0; index < kBodyActionCount; ++index)
        if (name == kBodyActionNames[index]) return index;
    return -1;
}

// Fills paths in document order and keeps duplicates. On failure the caller's list is left as it
// was, because it is cleared only after the document has loaded.
bool LoadInstrumentList(const char* path, std::vector<std::string>* paths)
{
    if (!paths) return false;
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    paths->clear();
    // The list's root is not compared; its "body" children are walked by hand.
    const TiXmlElement* root = document.RootElement();
    // A document without a root element counts as an empty list, not as a failure.
    if (!root) return true;
    for (const TiXmlElement* item = root->FirstChildElement(); item; item = item->NextSiblingElement()) {
        if (item->ValueStr() != kInstrumentListItem) continue;
        const char* text = item->GetText();
        // GetText returns null for an element without leading text, so both missing and empty
        // entries are skipped.
        if (text && *text) paths->emplace_back(text);
    }
    return true;
}

// Returns false, with the body untouched, when the pointer is null, the file does not load or the
// root is not kBodyFileRoot.
bool LoadBodyFile(const char* path, TBodyDesc* body)
{
    if (!body) return false;
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kBodyFileRoot);
    if (!root) return false;
    ReadDataFileInto(path, *root, body);
    return true;
}

// For instrument "gear", position 2 and depth 0 this gives "gear_chield2_recur0".
std::string ChildTemplateName(const std::string& instrument, int position, int depth)
{
    return instrument + "_chield" + std::to_string(position) + "_recur" + std::to_string(depth);
}

namespace {

// Walks the tree depth first, so a parent comes before its children in templates. Position
// restarts at 0 under each parent, and depth grows by one per level.
void NameNestedBodies(const std::string& instrument, TBodyDesc* parent, int depth,
                      std::vector<std::pair<std::string, TBodyDesc>>* templates)
{
    for (size_t k = 0; k < parent->bodies.size(); ++k) {
        TBodyDesc& child = parent->bodies[k];
        child.type_name = ChildTemplateName(instrument, static_cast<int>(k), depth);
        // Stores a copy taken after the child is named but before its own children are. Inside the
        // copy, nested bodies therefore still have their earlier type_name, while the tree itself
        // ends up fully renamed.
        templates->emplace_back(child.type_name, child);
        NameNestedBodies(instrument, &child, depth + 1, templates);
    }
}

}  // namespace

// Renames the nested bodies in place and appends to templates without clearing it. The root keeps
// its name and is not added; if either pointer is null, nothing happens.
void NameChildTemplates(TBodyDesc* root, std::vector<std::pair<std::string, TBodyDesc>>* templates)
{
    if (!root || !templates) return;
    const std::string instrument = root->type_name;
    NameNestedBodies(instrument, root, 0, templates);
}
