#pragma once
// The entry points of the XML binding layer.
//
// Declaring a record type (in the record's header, beside the struct):
//     void DeclareSchema(MemberTiXmlBinding<TGame>& schema);       // the members, in file order
//     constexpr const char* VectorItemTag(VectorItem<TGame>) { return "Game"; }  // only if vectors of it are bound
// and in a .cpp:
//     void DeclareSchema(MemberTiXmlBinding<TGame>& schema)
//     {
//         schema.AddMember("name", &TGame::name);
//         schema.AddMember("game_time", &TGame::game_time).SetOptional();
//     }
// A record bound as a member also needs operator== (the empty test of optional members).
#include <string>
#include <type_traits>
#include <vector>

#include "GenericTiXmlBinding.h"
#include "MemberTiXmlBinding.h"
#include "ScalarText.h"
#include "StlContainerTiXmlBinding.h"
#include "TiXmlBinding.h"

// The argument type of the item-tag hook; being a template of this namespace it lets the hook be found for item
// types of any namespace.
template <class T>
struct VectorItem {};

// Item tags of the built-in item types: every list of ints and of strings, whatever it means.
constexpr const char* VectorItemTag(VectorItem<int>)
{
    return "param";
}
constexpr const char* VectorItemTag(VectorItem<std::string>)
{
    return "action";
}

// The one binding of each type. Function-local statics make the first use safe from any thread: the schema is
// declared once, under the language's initialisation guard, and nothing is locked afterwards.
template <class T>
const TiXmlBinding<T>& GetBinding()
{
    if constexpr (kIsScalarText<T>) {
        static const GenericTiXmlBinding<T> binding;
        return binding;
    } else if constexpr (IsStdVector<T>::value) {
        using Item = typename T::value_type;
        static const StlContainerTiXmlBinding<Item> binding(VectorItemTag(VectorItem<Item>{}), "size");
        return binding;
    } else {
        static_assert(std::is_class_v<T> && !std::is_arithmetic_v<T>,
                      "only the listed scalars, strings, enumerations, pointers, vectors and records bind");
        static const MemberTiXmlBinding<T> binding = [] {
            MemberTiXmlBinding<T> schema;
            DeclareSchema(schema);
            return schema;
        }();
        return binding;
    }
}

// The record schema of T, for code that inspects it (tests, tools).
template <class T>
const MemberTiXmlBinding<T>& GetRecordBinding()
{
    return static_cast<const MemberTiXmlBinding<T>&>(GetBinding<T>());
}

template <class T>
void SkipUnknownElements(TiXmlElement* element, std::vector<std::string>* skipped)
{
    if (!element) return;
    if constexpr (kIsScalarText<T>) {
        return;
    } else if constexpr (IsStdVector<T>::value) {
        using Item = typename T::value_type;
        const char* tag = VectorItemTag(VectorItem<Item>{});
        for (TiXmlElement* child = element->FirstChildElement(); child;) {
            TiXmlElement* next = child->NextSiblingElement();
            if (EqualsNoCase(child->ValueStr(), tag)) {
                SkipUnknownElements<Item>(child, skipped);
            } else {
                if (skipped) skipped->push_back("<" + child->ValueStr() + "> at line " + std::to_string(child->Row()));
                element->RemoveChild(child);
            }
            child = next;
        }
    } else {
        GetRecordBinding<T>().SkipUnknownChildren(element, skipped);
    }
}

// Fills a record or vector from an element; the element's own name is the caller's to check.
template <class T>
bool ReadXmlInto(const TiXmlElement& element, T* record)
{
    return record && GetBinding<T>().LoadFromElement(element, record);
}

// Writes a record's members (or a vector's items) into an element the caller has created and named.
template <class T>
bool WriteXmlFrom(TiXmlElement* element, const T& record)
{
    return element && GetBinding<T>().StoreToElement(element, record);
}
