/*
 * Reads object descriptions from XML and decides which to keep. LoadObjectDescFiles takes each
 * path through LoadKeptObjectDesc, which parses the document into a record by the schemas and then
 * puts it to IsKeptObjectDesc. Loading reports success even when the schema could not read the
 * whole record, so the keep test is what turns down one left without a name or picture.
 * NeedsObjectSprite answers a separate question, for the sprite lookup that comes later.
 */
#include "ObjectDescFormat.h"

#include <tinyxml.h>

#include "ObjectListDocument.h"
#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TWorldAnimBind>& schema)
{
    schema.AddMember("name", &TWorldAnimBind::name).SetOptional();
    schema.AddMember("states", &TWorldAnimBind::states).SetOptional();
    schema.AddMember("states_second", &TWorldAnimBind::states_second).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<THidingObjectDesc>& schema)
{
    using D = THidingObjectDesc;
    // The two names, layer and hide_alpha lack SetOptional, so a document has to give them even
    // though the record has defaults for the last two. The sequence of calls is the sequence in
    // the document; moving a line changes which files read completely.
    schema.AddMember("name", &D::name);
    schema.AddMember("name_desc", &D::name_desc);
    schema.AddMember("type", &D::type).SetOptional();
    schema.AddMember("global_desc", &D::global_desc).SetOptional();
    schema.AddMember("sprite", &D::sprite).SetOptional();
    schema.AddMember("to_image_anim", &D::to_image_anim).SetOptional();
    schema.AddMember("to_shirt_anim", &D::to_shirt_anim).SetOptional();
    schema.AddMember("animation_descs", &D::animation_descs).SetOptional();
    schema.AddMember("left_gui_norm_spt", &D::left_gui_norm_spt).SetOptional();
    schema.AddMember("left_gui_back_spt", &D::left_gui_back_spt).SetOptional();
    schema.AddMember("animation_base_default", &D::animation_base_default).SetOptional();
    schema.AddMember("animation_base_block", &D::animation_base_block).SetOptional();
    schema.AddMember("animation_base_block_ni", &D::animation_base_block_ni).SetOptional();
    schema.AddMember("animation", &D::animation).SetOptional();
    schema.AddMember("animation_selected", &D::animation_selected).SetOptional();
    schema.AddMember("animation_block", &D::animation_block).SetOptional();
    schema.AddMember("animation_block_free", &D::animation_block_free).SetOptional();
    schema.AddMember("animation_no_image", &D::animation_no_image).SetOptional();
    schema.AddMember("animation_no_image_free", &D::animation_no_image_free).SetOptional();
    schema.AddMember("animation_accepted", &D::animation_accepted).SetOptional();
    schema.AddMember("sprite_silhouette", &D::sprite_silhouette).SetOptional();
    schema.AddMember("sprite_desc", &D::sprite_desc).SetOptional();
    schema.AddMember("sprite_path", &D::sprite_path).SetOptional();
    schema.AddMember("sprite_icon", &D::sprite_icon).SetOptional();
    schema.AddMember("parts_names", &D::parts_names).SetOptional();
    schema.AddMember("general_object_name", &D::general_object_name).SetOptional();
    schema.AddMember("layer", &D::layer);
    schema.AddMember("decor", &D::decor).SetOptional();
    schema.AddMember("hide_alpha", &D::hide_alpha);
    schema.AddMember("search_magnifier", &D::search_magnifier).SetOptional();
    schema.AddMember("part_of_global_obj", &D::part_of_global_obj).SetOptional();
    schema.AddMember("min_emotion", &D::min_emotion).SetOptional();
    schema.AddMember("max_emotion", &D::max_emotion).SetOptional();
    schema.AddMember("money", &D::money).SetOptional();
    schema.AddMember("fallen_down", &D::fallen_down).SetOptional();
    schema.AddMember("blocked", &D::blocked).SetOptional();
    schema.AddMember("hard_blocked", &D::hard_blocked).SetOptional();
    schema.AddMember("artefact", &D::artefact).SetOptional();
    schema.AddMember("wall", &D::wall).SetOptional();
    schema.AddMember("mutex", &D::mutex).SetOptional();
    schema.AddMember("radius_effect", &D::radius_effect).SetOptional();
    schema.AddMember("move_particle", &D::move_particle).SetOptional();
}

bool IsKeptObjectDesc(const THidingObjectDesc& desc)
{
    // An animation stands in for both the sprite and its path. With name "lamp", sprite "lamp_a"
    // and no path, the last test fails and the description is refused; add an animation and the
    // same record is kept.
    const bool animated = !desc.animation.empty();
    return !desc.name.empty() && (!desc.sprite.empty() || animated) && (!desc.sprite_path.empty() || animated);
}

bool NeedsObjectSprite(const THidingObjectDesc& desc)
{
    // An animated description that names a sprite all the same gives true: once named, the sprite
    // has to be found.
    return desc.animation.empty() || !desc.sprite.empty();
}

bool LoadObjectDescDocument(const char* path, THidingObjectDesc* desc)
{
    if (!desc) return false;
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = document.RootElement();
    if (!root) return false;
    ReadDataFileInto(path, *root, desc);
    return true;
}

bool LoadKeptObjectDesc(const char* path, THidingObjectDesc* desc)
{
    // The keep test runs only after a successful load, so a null desc is not dereferenced:
    // LoadObjectDescDocument has already returned false for it.
    return LoadObjectDescDocument(path, desc) && IsKeptObjectDesc(*desc);
}

void LoadObjectDescFiles(const std::vector<std::string>& paths, std::vector<THidingObjectDesc>* descs)
{
    if (!descs) return;
    descs->clear();
    for (const std::string& path : paths) {
        // Each document starts from the constructor's defaults.
        THidingObjectDesc desc;
        // A refused file is skipped without ending the loop, so positions in descs need not match
        // those in paths: with the second of three refused, the third lands at index 1.
        if (LoadKeptObjectDesc(path.c_str(), &desc)) descs->push_back(std::move(desc));
    }
}
