/*
 * Ties the components of the basic vector, rectangle, matrix and box types to their names in XML.
 * The matrix and box schemas build on the b2Vec2 one, so their parts carry x and y as attributes.
 */
#include "BasicTypeBindings.h"

void DeclareSchema(MemberTiXmlBinding<hgeVector>& schema)
{
    schema.AddMember("x", &hgeVector::x);
    schema.AddMember("y", &hgeVector::y);
}

// The physics vector keeps its components as attributes of its own element.
void DeclareSchema(MemberTiXmlBinding<b2Vec2>& schema)
{
    schema.AddAttribute("x", &b2Vec2::x);
    schema.AddAttribute("y", &b2Vec2::y);
}

void DeclareSchema(MemberTiXmlBinding<TRECT>& schema)
{
    schema.AddMember("left", &TRECT::left);
    schema.AddMember("top", &TRECT::top);
    schema.AddMember("right", &TRECT::right);
    schema.AddMember("bottom", &TRECT::bottom);
}

// The XML names differ from the field names; data files depend on the strings.
void DeclareSchema(MemberTiXmlBinding<b2Mat22>& schema)
{
    schema.AddMember("clmn1", &b2Mat22::col1);
    schema.AddMember("clmn2", &b2Mat22::col2);
}

void DeclareSchema(MemberTiXmlBinding<b2AABB>& schema)
{
    schema.AddMember("min", &b2AABB::minVertex);
    schema.AddMember("max", &b2AABB::maxVertex);
}
