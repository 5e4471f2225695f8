/*
 * Registers the fields of three test records with their XML schemas, each under the tag or
 * attribute name used for reading and writing. The order of the AddMember calls is the order in
 * which child elements are expected, so moving a line changes which documents load. A member
 * without SetOptional is required, and a read fails when its element is absent.
 */
#include "TestRecords.h"

void DeclareSchema(MemberTiXmlBinding<TThreeOptional>& schema)
{
    schema.AddMember("a", &TThreeOptional::a).SetOptional();
    schema.AddMember("b", &TThreeOptional::b).SetOptional();
    schema.AddMember("c", &TThreeOptional::c).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TRequiredMiddle>& schema)
{
    schema.AddMember("a", &TRequiredMiddle::a).SetOptional();
    // Required: a record with only "a" fails, while one with only "b" loads, with a emptied to 0
    // and c left at 3.
    schema.AddMember("b", &TRequiredMiddle::b);
    schema.AddMember("c", &TRequiredMiddle::c).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TSample>& schema)
{
    schema.AddAttribute("id", &TSample::id);
    schema.AddMember("name", &TSample::name);
    schema.AddMember("count", &TSample::count);
    schema.AddMember("scale", &TSample::scale).SetOptional();
    schema.AddMember("visible", &TSample::visible).SetOptional();
    schema.AddMember("mask", &TSample::mask).SetOptional();
    schema.AddMember("delta", &TSample::delta).SetOptional();
    schema.AddMember("level", &TSample::level).SetOptional();
    schema.AddMember("kind", &TSample::kind).SetOptional();
    schema.AddMember("ref", &TSample::ref).SetOptional();
    schema.AddMember("pos", &TSample::pos).SetOptional();
    schema.AddMember("Rect", &TSample::rect);
    schema.AddMember("params", &TSample::params).SetOptional();
    schema.AddMember("actions", &TSample::actions).SetOptional();
    schema.AddMember("items", &TSample::items).SetOptional();
    schema.AddMember("anchor", &TSample::anchor).SetOptional();
    schema.AddAttribute("weight", &TSample::weight).SetOptional();
    schema.AddAttribute("shape", &TSample::shape);
}
