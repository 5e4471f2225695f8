/*
 * Binds the puzzle records to the element names of their files and derives two things from a
 * record once it is read. Each DeclareSchema overload lists a record's members for the XML reader,
 * and the two loaders hand that reader the shared root name and the record to fill.
 * JigsawDifficultyImages and ComputeFieldGrid then work on the filled record alone, with no file
 * access.
 */
#include "PuzzleFormat.h"

#include <cmath>
#include <cstdint>

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TClassicPuzzleDesc>& schema)
{
    // The reader goes by the order of these calls, so a new member must be declared where the
    // files carry its element. The tag spellings are part of the file format and have to stay as
    // they are.
    schema.AddMember("back", &TClassicPuzzleDesc::back);
    schema.AddMember("back_delta", &TClassicPuzzleDesc::back_delta);
    schema.AddMember("Name_Puzzle", &TClassicPuzzleDesc::Name_Puzzle);
    schema.AddMember("mask_alghorithm1", &TClassicPuzzleDesc::mask_alghorithm1);
    schema.AddMember("mask_blur1", &TClassicPuzzleDesc::mask_blur1);
    // Only the first slot is required; a file may stop after it.
    schema.AddMember("mask_alghorithm2", &TClassicPuzzleDesc::mask_alghorithm2).SetOptional();
    schema.AddMember("mask_blur2", &TClassicPuzzleDesc::mask_blur2).SetOptional();
    schema.AddMember("mask_alghorithm3", &TClassicPuzzleDesc::mask_alghorithm3).SetOptional();
    schema.AddMember("mask_blur3", &TClassicPuzzleDesc::mask_blur3).SetOptional();
    schema.AddMember("mask_alghorithm4", &TClassicPuzzleDesc::mask_alghorithm4).SetOptional();
    schema.AddMember("mask_blur4", &TClassicPuzzleDesc::mask_blur4).SetOptional();
    schema.AddMember("position", &TClassicPuzzleDesc::position);
    schema.AddMember("width", &TClassicPuzzleDesc::width);
    schema.AddMember("height", &TClassicPuzzleDesc::height);
    schema.AddMember("position_mini", &TClassicPuzzleDesc::position_mini);
    schema.AddMember("scale_mini", &TClassicPuzzleDesc::scale_mini);
    schema.AddMember("alpha_back", &TClassicPuzzleDesc::alpha_back);
    schema.AddMember("particle", &TClassicPuzzleDesc::particle);
    schema.AddMember("particle_time", &TClassicPuzzleDesc::particle_time);
    schema.AddMember("rects", &TClassicPuzzleDesc::rects);
}

void DeclareSchema(MemberTiXmlBinding<TMiniGameField>& schema)
{
    schema.AddMember("width", &TMiniGameField::width).SetOptional();
    schema.AddMember("height", &TMiniGameField::height).SetOptional();
    schema.AddMember("segments", &TMiniGameField::segments).SetOptional();
    schema.AddMember("position", &TMiniGameField::position).SetOptional();
    schema.AddMember("length_between_segments", &TMiniGameField::length_between_segments).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TPuzzleDesc>& schema)
{
    // The field element itself is required, although every member inside it may be left out.
    schema.AddMember("field_data", &TPuzzleDesc::field_data);
    schema.AddMember("inactive_image", &TPuzzleDesc::inactive_image).SetOptional();
    schema.AddMember("active_image", &TPuzzleDesc::active_image).SetOptional();
    schema.AddMember("over_image", &TPuzzleDesc::over_image).SetOptional();
}

bool LoadClassicPuzzleDesc(const char* path, TClassicPuzzleDesc* desc)
{
    return LoadXmlDocument(path, kPuzzleRoot, desc);
}

bool LoadPuzzleDesc(const char* path, TPuzzleDesc* desc)
{
    return LoadXmlDocument(path, kPuzzleRoot, desc);
}

// Setting 0 picks the members ending in 1, and setting 3 those ending in 4. Either output pointer
// may be null when the caller wants one image only. The results point into `desc`, so they last no
// longer than it does. True says that the setting is in range, not that the file named an image
// for that slot.
bool JigsawDifficultyImages(const TClassicPuzzleDesc& desc, int setting, const std::string** mask,
                            const std::string** shading)
{
    const std::string* masks[kJigsawDifficultySlots] = {&desc.mask_alghorithm1, &desc.mask_alghorithm2,
                                                        &desc.mask_alghorithm3, &desc.mask_alghorithm4};
    const std::string* shadings[kJigsawDifficultySlots] = {&desc.mask_blur1, &desc.mask_blur2, &desc.mask_blur3,
                                                           &desc.mask_blur4};
    const bool inRange = setting >= 0 && setting < kJigsawDifficultySlots;
    if (mask) *mask = inRange ? masks[setting] : nullptr;
    if (shading) *shading = inRange ? shadings[setting] : nullptr;
    return inRange;
}

bool ComputeFieldGrid(const TMiniGameField& field, TMiniGameGrid* grid)
{
    if (!grid || field.width <= 0 || field.height <= 0 || field.segments <= 0) return false;
    // The product of two ints fits in 64 bits; the cell area then fits an int again.
    const int64_t area = static_cast<int64_t>(field.width) * field.height / field.segments;
    // Truncation happens twice, in the area and in the root. A field of 500 by 300 with 7 segments
    // has area 21428 and side 146, which gives 3 columns and 2 rows: 6 cells, not 7. So columns *
    // rows may differ from `segments`.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(area)));
    // More segments than pixels make the area 0, and the divisions below would then divide by
    // zero.
    if (side <= 0) return false;
    grid->side = side;
    grid->columns = field.width / side;
    grid->rows = field.height / side;
    return true;
}
