#pragma once
// The laboratory ("Data/Scripts/Game/Laboratory/Laboratory.xml", any root): the inventions on sale, their
// pictures in the resource script that the document names, and the particle systems they run once bought.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

class ParticleSystem;
class hgeSprite;

inline constexpr const char* kLaboratoryPath = "Data/Scripts/Game/Laboratory/Laboratory.xml";

// The constant particle systems get identifiers from this one upward, in reading order.
inline constexpr int kLabConstParticleFirstId = 1000;

// A particle system that runs, at its position, once its invention is bought.
struct TParticleConst {
    std::string particle_constantly;  // of the particle registry
    ParticleSystem* system = nullptr;
    hgeVector particle_constantly_pos;

    bool operator==(const TParticleConst&) const = default;
};

// One invention. Its purchase effect is held by the laboratory dialog.
struct TLabDesc {
    std::string name;  // the key of the inventory count
    std::string icon_spt;
    hgeSprite* icon = nullptr;
    std::string element_spt;
    hgeSprite* picture = nullptr;
    hgeVector position;
    std::string particle;  // carried by the purchase effect
    int money = 0;         // the price
    bool bought = false;
    bool being_bought = false;
    std::vector<std::string> dependes_objects;  // inventions to own first
    bool artefact = false;  // goes to the location's inventory and stays on offer
    std::vector<TParticleConst> const_particles;
    hgeVector particle_delta;

    // Counts as bought: owned and not an artefact.
    bool IsBoughtBy(const std::function<bool(std::string_view)>& owned) const;
    // Listed for buying: not counted as bought, and every invention it depends on owned.
    bool IsOfferedTo(const std::function<bool(std::string_view)>& owned) const;

    bool operator==(const TLabDesc&) const = default;
};

struct TLaboratoryDesc {
    std::string Resources;  // the resource script of every icon and picture
    std::vector<TLabDesc> Objects_Descs;

    bool operator==(const TLaboratoryDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TParticleConst>& schema);
void DeclareSchema(MemberTiXmlBinding<TLabDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TLaboratoryDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TParticleConst>)
{
    return "particle";
}
constexpr const char* VectorItemTag(VectorItem<TLabDesc>)
{
    return "object";
}

// Disk, then the file-system module; the root's name is not compared. True when the document gave a root
// element; on failure the laboratory is untouched.
bool LoadLaboratoryDesc(const char* path, TLaboratoryDesc* laboratory);
