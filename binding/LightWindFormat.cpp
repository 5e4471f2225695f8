/*
 * Ties XML element names to the fields of the light list, a single light, the declaration list and
 * the wind. There is no other logic here: the strings are the file format, so a field can be
 * renamed freely as long as its string stays.
 */
#include "LightWindFormat.h"

void DeclareSchema(MemberTiXmlBinding<TLightManagerData>& schema)
{
    schema.AddMember("name", &TLightManagerData::name);
    schema.AddMember("path", &TLightManagerData::path);
}

void DeclareSchema(MemberTiXmlBinding<TLightManagerDesc>& schema)
{
    schema.AddMember("Resources", &TLightManagerDesc::Resources);
    schema.AddMember("Lights", &TLightManagerDesc::Lights);
}

void DeclareSchema(MemberTiXmlBinding<TLightDesc>& schema)
{
    schema.AddMember("Sprite", &TLightDesc::Sprite);
    schema.AddMember("Ability", &TLightDesc::Ability);
    schema.AddMember("Receiver", &TLightDesc::Receiver);
    schema.AddMember("MaxLightDensity", &TLightDesc::MaxLightDensity);
    // The only member of a light that may be left out.
    schema.AddMember("TimeFrequency", &TLightDesc::TimeFrequency).SetOptional();
    schema.AddMember("Emission", &TLightDesc::Emission);
    schema.AddMember("Param1", &TLightDesc::Param1);
    schema.AddMember("Param2", &TLightDesc::Param2);
}

void DeclareSchema(MemberTiXmlBinding<TDeclaration>& schema)
{
    schema.AddMember("Name", &TDeclaration::Name);
    schema.AddMember("Dir", &TDeclaration::Dir);
}

void DeclareSchema(MemberTiXmlBinding<TDeclarations>& schema)
{
    schema.AddMember("declaration_array", &TDeclarations::declaration_array);
}

void DeclareSchema(MemberTiXmlBinding<TWindStruct>& schema)
{
    // Sprites, density and gravity are required; the other four are optional.
    schema.AddMember("Sprites", &TWindStruct::Sprites);
    schema.AddMember("density", &TWindStruct::density);
    schema.AddMember("coeff_speed", &TWindStruct::coeff_speed).SetOptional();
    schema.AddMember("gravity", &TWindStruct::gravity);
    // The spelling is part of the format; with another string, documents that carry this element
    // would no longer match.
    schema.AddMember("nostandart", &TWindStruct::nostandart).SetOptional();
    schema.AddMember("rect", &TWindStruct::rect).SetOptional();
    schema.AddMember("max_alpha", &TWindStruct::max_alpha).SetOptional();
}
