/*
 * Reads and writes a vector by handing each child element to the binding of the item type, so
 * nested records and vectors recurse through GetBinding. Both directions stop at the first item
 * that fails and leave the work done so far in place.
 */
#pragma once
// A vector held as one element with a count attribute and one child element per item.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "RecordReadNotes.h"
#include "ScalarText.h"
#include "TiXmlBinding.h"

template <class T>
class StlContainerTiXmlBinding final : public TiXmlBinding<std::vector<T>> {
    // A vector of bool packs its bits, so back() gives no bool that a binding could be pointed at.
    static_assert(!std::is_same_v<T, bool>, "vectors of bool are not bound");

public:
    StlContainerTiXmlBinding(const char* itemTag, const char* countAttribute)
        : itemTag_(itemTag), countAttribute_(countAttribute)
    {
    }

    const char* ItemTag() const { return itemTag_; }
    const char* CountAttribute() const { return countAttribute_; }

    // Every child element is an item, whatever its name and whatever the count attribute says.
    bool LoadFromElement(const TiXmlElement& element, std::vector<T>* value) const override
    {
        value->clear();
        for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement()) {
            value->emplace_back();
            if (!GetBinding<T>().LoadFromElement(*child, &value->back())) {
                if (RecordReadNotes* notes = RecordReadNotes::Active()) notes->NoteListItem(element, *child);
                // The vector keeps the items read so far and, as its last one, the item that
                // failed.
                return false;
            }
        }
        return true;
    }

    bool StoreToElement(TiXmlElement* element, const std::vector<T>& value) const override
    {
        if (countAttribute_) {
            const unsigned int count = static_cast<unsigned int>(value.size());
            element->SetAttribute(countAttribute_, ValueToText(count));
        }
        for (const T& item : value) {
            // The unique_ptr frees the child if storing fails; LinkEndChild takes ownership, hence
            // the release.
            auto child = std::make_unique<TiXmlElement>(itemTag_);
            if (!GetBinding<T>().StoreToElement(child.get(), item)) return false;
            element->LinkEndChild(child.release());
        }
        return true;
    }

private:
    // Both pointers are kept without copying the text, so they must outlive the binding.
    const char* itemTag_;
    const char* countAttribute_;
};
