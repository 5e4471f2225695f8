#pragma once
// The garden of the shop dialog ("Data/Scripts/Shoping/Garden.xml", root "garden"): the fields in which bought
// items are planted.
#include <cstdint>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

inline constexpr const char* kGardenPath = "Data/Scripts/Shoping/Garden.xml";
inline constexpr const char* kGardenRoot = "garden";

// The item that removes a placement instead of planting.
inline constexpr const char* kGardenRemovalItem = "killer";
// The dragged picture where a drop is allowed and where it is not: half-transparent green and red.
inline constexpr uint32_t kGardenDropAllowedColor = 0x8000FF00;
inline constexpr uint32_t kGardenDropRefusedColor = 0x80FF0000;

struct TGardenField {
    int n = 0;   // the dialog uses the field numbered 0
    TRECT rect;  // screen units

    // Whether a picture of that size with its top-left corner at (x, y) lies wholly inside the field.
    bool HoldsPicture(float x, float y, float width, float height) const;

    bool operator==(const TGardenField&) const = default;
};

struct TGardenDesc {
    std::vector<TGardenField> fields;

    bool operator==(const TGardenDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TGardenField>& schema);
void DeclareSchema(MemberTiXmlBinding<TGardenDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TGardenField>)
{
    return "field";
}

// The standard loader (disk, then the file-system module; root "garden"). On failure the garden is untouched.
bool LoadGardenDesc(const char* path, TGardenDesc* garden);

// The first field of that number, null when there is none.
const TGardenField* FindGardenField(const TGardenDesc& garden, int n);
