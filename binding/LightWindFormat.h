#pragma once
// The flashing lights' list and light files, and the wind list and wind files. Read once at start-up.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

class hgeSprite;

// One light kind of the list: its name and the path of its "Light" document.
struct TLightManagerData {
    std::string name;
    std::string path;
    bool operator==(const TLightManagerData&) const = default;
};

// "data/Scripts/Lighting/Descritpion.xml", root "LightsManager".
struct TLightManagerDesc {
    std::string Resources;  // the resource script of the lights' sprites
    std::vector<TLightManagerData> Lights;
    bool operator==(const TLightManagerDesc&) const = default;
};

// A "Light" document: how one kind of light flashes.
struct TLightDesc {
    std::string Sprite;
    int Ability = -1;  // only 0 flashes
    int Receiver = 0;  // kept, unused
    int MaxLightDensity = 1;
    float TimeFrequency = 1.0f;  // kept, unused
    int Emission = 1;    // additive glow passes of a bright flash
    std::string Param1;  // shortest pause between bursts, seconds, as C float text
    std::string Param2;  // longest pause
    // Looked up by Sprite when the light is loaded; not part of the document.
    hgeSprite* sprite = nullptr;
    bool operator==(const TLightDesc&) const = default;
};

// One wind kind of the list: its name and the path of its "Wind" document.
struct TDeclaration {
    std::string Name;
    std::string Dir;
    bool operator==(const TDeclaration&) const = default;
};

// "Data/Scripts/Wind/Declaration.xml", root "Declarations".
struct TDeclarations {
    std::vector<TDeclaration> declaration_array;
    bool operator==(const TDeclarations&) const = default;
};

// A "Wind" document: the particles' pictures and motion.
struct TWindStruct {
    std::vector<std::string> Sprites;  // image files, one sprite each
    int density = 1;                   // particles per image
    float coeff_speed = 10.0f;         // kept, unused
    hgeVector gravity;                 // y: offset per frame; x: unused
    bool nostandart = false;           // start and wrap inside rect instead of the whole picture
    TRECT rect;                        // screen units
    float max_alpha = 255.0f;
    bool operator==(const TWindStruct&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TLightManagerData>& schema);
void DeclareSchema(MemberTiXmlBinding<TLightManagerDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TLightDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TDeclaration>& schema);
void DeclareSchema(MemberTiXmlBinding<TDeclarations>& schema);
void DeclareSchema(MemberTiXmlBinding<TWindStruct>& schema);

constexpr const char* VectorItemTag(VectorItem<TLightManagerData>)
{
    return "Light";
}
constexpr const char* VectorItemTag(VectorItem<TDeclaration>)
{
    return "declaration";
}
