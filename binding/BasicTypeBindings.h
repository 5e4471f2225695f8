#pragma once
// Schemas and item tags of the basic compound types; every member is required.
#include "BasicTypes.h"
#include "XmlBinding.h"

void DeclareSchema(MemberTiXmlBinding<hgeVector>& schema);
void DeclareSchema(MemberTiXmlBinding<b2Vec2>& schema);
void DeclareSchema(MemberTiXmlBinding<TRECT>& schema);
void DeclareSchema(MemberTiXmlBinding<b2Mat22>& schema);
void DeclareSchema(MemberTiXmlBinding<b2AABB>& schema);

constexpr const char* VectorItemTag(VectorItem<hgeVector>)
{
    return "hge_vector";
}
constexpr const char* VectorItemTag(VectorItem<b2Vec2>)
{
    return "vertex";
}
constexpr const char* VectorItemTag(VectorItem<TRECT>)
{
    return "rect";
}
