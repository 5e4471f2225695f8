#pragma once
// Small records with schemas of their own, shaped to show the binding rules.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

// Three optional members with defaults that differ from the empty value.
struct TThreeOptional {
    int a = 1;
    int b = 2;
    int c = 3;
    bool operator==(const TThreeOptional&) const = default;
};
void DeclareSchema(MemberTiXmlBinding<TThreeOptional>& schema);

// A required member between two optional ones.
struct TRequiredMiddle {
    int a = 1;
    int b = 2;
    int c = 3;
    bool operator==(const TRequiredMiddle&) const = default;
};
void DeclareSchema(MemberTiXmlBinding<TRequiredMiddle>& schema);

enum class TSampleKind { None = 0, Plain = 1, Fancy = 7 };

// One member of every kind: scalars, nested records, vectors, attributes; required and optional.
struct TSample {
    std::string name;             // "name", required
    int count = 0;                // "count", required
    float scale = 1.5f;           // "scale", optional
    bool visible = true;          // "visible", optional
    unsigned int mask = 0;        // "mask", optional
    short delta = 0;              // "delta", optional
    unsigned short level = 0;     // "level", optional
    TSampleKind kind = TSampleKind::Plain;  // "kind", optional
    void* ref = nullptr;          // "ref", optional
    hgeVector pos{5.0f, 5.0f};    // "pos", optional
    TRECT rect;                   // "rect", required
    std::vector<int> params;      // "params", optional
    std::vector<std::string> actions;  // "actions", optional
    std::vector<TThreeOptional> items;  // "items", optional
    b2Vec2 anchor;                // "anchor", optional
    float weight = 0.0f;          // attribute "weight", optional
    void* id = nullptr;           // attribute "id", required
    TSampleKind shape = TSampleKind::None;  // attribute "shape", required
    bool operator==(const TSample&) const = default;
};
void DeclareSchema(MemberTiXmlBinding<TSample>& schema);

constexpr const char* VectorItemTag(VectorItem<TThreeOptional>)
{
    return "item";
}
constexpr const char* VectorItemTag(VectorItem<TRequiredMiddle>)
{
    return "entry";
}
