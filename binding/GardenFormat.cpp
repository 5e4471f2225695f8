/*
 * Loads the garden's fields from XML, finds one by number and tests whether a dragged picture fits
 * in it.
 */
#include "GardenFormat.h"

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TGardenField>& schema)
{
    schema.AddMember("n", &TGardenField::n);
    schema.AddMember("rect", &TGardenField::rect);
}

void DeclareSchema(MemberTiXmlBinding<TGardenDesc>& schema)
{
    schema.AddMember("fields", &TGardenDesc::fields);
}

// Touching an edge counts as inside: with left 0 and right 100, a picture 40 wide fits at x 60 but
// not at 61.
bool TGardenField::HoldsPicture(float x, float y, float width, float height) const
{
    return static_cast<float>(rect.left) <= x && static_cast<float>(rect.top) <= y &&
           x + width <= static_cast<float>(rect.right) && y + height <= static_cast<float>(rect.bottom);
}

bool LoadGardenDesc(const char* path, TGardenDesc* garden)
{
    return LoadXmlDocument(path, kGardenRoot, garden);
}

const TGardenField* FindGardenField(const TGardenDesc& garden, int n)
{
    for (const TGardenField& field : garden.fields)
        if (field.n == n) return &field;
    return nullptr;
}
