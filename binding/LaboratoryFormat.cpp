/*
 * Reads the inventions of the laboratory and decides which count as bought and which are on offer.
 * Ownership is not kept here: both tests ask the caller's owned function by name, and IsOfferedTo
 * builds on IsBoughtBy. The schemas carry sprite and particle names only, not the pointers or the
 * purchase flags.
 */
#include "LaboratoryFormat.h"

#include <algorithm>

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TParticleConst>& schema)
{
    schema.AddMember("particle_constantly", &TParticleConst::particle_constantly);
    schema.AddMember("particle_constantly_pos", &TParticleConst::particle_constantly_pos);
}

void DeclareSchema(MemberTiXmlBinding<TLabDesc>& schema)
{
    schema.AddMember("name", &TLabDesc::name);
    schema.AddMember("icon_spt", &TLabDesc::icon_spt);
    schema.AddMember("element_spt", &TLabDesc::element_spt);
    schema.AddMember("position", &TLabDesc::position);
    schema.AddMember("particle", &TLabDesc::particle);
    schema.AddMember("particle_delta", &TLabDesc::particle_delta).SetOptional();
    schema.AddMember("money", &TLabDesc::money);
    schema.AddMember("dependes_objects", &TLabDesc::dependes_objects).SetOptional();
    schema.AddMember("artefact", &TLabDesc::artefact).SetOptional();
    schema.AddMember("const_particles", &TLabDesc::const_particles).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TLaboratoryDesc>& schema)
{
    schema.AddMember("Resources", &TLaboratoryDesc::Resources);
    schema.AddMember("Objects_Descs", &TLaboratoryDesc::Objects_Descs);
}

bool TLabDesc::IsBoughtBy(const std::function<bool(std::string_view)>& owned) const
{
    // An empty function counts as owning nothing; calling it would throw std::bad_function_call.
    return !artefact && owned && owned(name);
}

bool TLabDesc::IsOfferedTo(const std::function<bool(std::string_view)>& owned) const
{
    if (IsBoughtBy(owned)) return false;
    // With no dependencies all_of is true, so such an invention is on offer until bought. An
    // artefact never counts as bought and stays on offer even when owned.
    return std::all_of(dependes_objects.begin(), dependes_objects.end(),
                       [&owned](const std::string& needed) { return owned && owned(needed); });
}

bool LoadLaboratoryDesc(const char* path, TLaboratoryDesc* laboratory)
{
    if (!path || !laboratory) return false;
    TiXmlDocument document;
    if (!LoadXmlFile(path, &document) || !document.RootElement()) return false;
    ReadDataFileInto(path, *document.RootElement(), laboratory);
    return true;
}
