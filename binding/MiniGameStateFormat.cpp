/*
 * Fixes the element names and order of the mini-games' saved states, and reads the word search's
 * state with an additional check. No member here is optional, so empty lists and zeros are passed
 * to the writer too, and a record lacking an element fails to load. Renaming or reordering members
 * makes texts already saved in profiles unreadable.
 */
#include "MiniGameStateFormat.h"

void DeclareSchema(MemberTiXmlBinding<TMiniGameFieldSerialize>& schema)
{
    // A cell with y before x fails at once, because the x member looks only at the current child.
    schema.AddMember("x", &TMiniGameFieldSerialize::x);
    schema.AddMember("y", &TMiniGameFieldSerialize::y);
    schema.AddMember("i", &TMiniGameFieldSerialize::i);
}

void DeclareSchema(MemberTiXmlBinding<TMemoryCellSave>& schema)
{
    schema.AddMember("type_obj", &TMemoryCellSave::type_obj);
    schema.AddMember("index", &TMemoryCellSave::index);
}

void DeclareSchema(MemberTiXmlBinding<TPairStr>& schema)
{
    schema.AddMember("first", &TPairStr::first);
    schema.AddMember("second", &TPairStr::second);
}

void DeclareSchema(MemberTiXmlBinding<TPairStrExVec>& schema)
{
    schema.AddMember("mode", &TPairStrExVec::mode);
    schema.AddMember("vector", &TPairStrExVec::vector);
}

void DeclareSchema(MemberTiXmlBinding<TIndiciesWords>& schema)
{
    // The record gives each word's cells an "iv" element of their own, so the word search has
    // "indicies" at two levels: the outer list and the cells inside each item.
    schema.AddMember("indicies", &TIndiciesWords::indicies);
}

void DeclareSchema(MemberTiXmlBinding<TMiniGameWordsSerialize>& schema)
{
    schema.AddMember("fields", &TMiniGameWordsSerialize::fields);
    schema.AddMember("findings", &TMiniGameWordsSerialize::findings);
    schema.AddMember("indicies", &TMiniGameWordsSerialize::indicies);
}

void DeclareSchema(MemberTiXmlBinding<TMatch3Serialize>& schema)
{
    // A text lacking only open_hints, the last member, still fails, with the seven earlier fields
    // already filled.
    schema.AddMember("iteration_matrix", &TMatch3Serialize::iteration_matrix);
    schema.AddMember("bonus_iteration_matrix", &TMatch3Serialize::bonus_iteration_matrix);
    schema.AddMember("objects_matrix", &TMatch3Serialize::objects_matrix);
    schema.AddMember("counters_finding", &TMatch3Serialize::counters_finding);
    schema.AddMember("counters_finding_int", &TMatch3Serialize::counters_finding_int);
    schema.AddMember("current_clicks", &TMatch3Serialize::current_clicks);
    schema.AddMember("accepted_counters", &TMatch3Serialize::accepted_counters);
    schema.AddMember("open_hints", &TMatch3Serialize::open_hints);
}

void DeclareSchema(MemberTiXmlBinding<TSVecStringSerialize>& schema)
{
    schema.AddMember("serialize_string", &TSVecStringSerialize::serialize_string);
}

void DeclareSchema(MemberTiXmlBinding<TSerializeIntArray>& schema)
{
    schema.AddMember("int_array", &TSerializeIntArray::int_array);
}

// Repeats the general template's steps, so a change to those steps must be made here as well.
template <>
bool ReadMiniGameState(const char* text, TMiniGameWordsSerialize* state)
{
    if (!state) return false;
    TiXmlDocument document;
    if (!ParseXmlText(text, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kMiniGameStateRoot);
    // The sizes are compared only after a successful load. Three findings with two cell lists are
    // refused, while four lists pass, so each finding's position is valid in indicies.
    return root && ReadXmlInto(*root, state) && state->indicies.size() >= state->findings.size();
}
