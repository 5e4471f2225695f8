#pragma once
// The jigsaw's description and the cell-field description of the swap puzzle and the 15-puzzle, both documents
// of root "Puzzle" named by the "path" of the game's record; which of the two a document holds follows only from
// the game type of that record. The cell-field description is also the first member of the word-game
// description. Nothing writes these documents.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

inline constexpr const char* kPuzzleRoot = "Puzzle";

// The jigsaw's difficulty slots: the profile's setting 0 to 3 picks the mask and shading images of one slot.
inline constexpr int kJigsawDifficultySlots = 4;

// The jigsaw. Image members are file paths, read whole through the file-system module when the pieces are cut.
struct TClassicPuzzleDesc {
    std::string back;  // drawn behind the board at position + back_delta
    hgeVector back_delta;
    std::string Name_Puzzle;  // the picture cut into pieces; also the guide picture and the preview
    std::string mask_alghorithm1;
    std::string mask_blur1;
    std::string mask_alghorithm2;
    std::string mask_blur2;
    std::string mask_alghorithm3;
    std::string mask_blur3;
    std::string mask_alghorithm4;
    std::string mask_blur4;
    hgeVector position;  // top-left corner of the board
    float width = 0.0f;   // kept, unused
    float height = 0.0f;  // kept, unused
    hgeVector position_mini;
    float scale_mini = 1.0f;
    int alpha_back = 10;    // of the guide picture, 0 to 255
    std::string particle;   // started where a piece snaps home
    float particle_time = 0.0f;
    std::vector<TRECT> rects;  // where the loose pieces are scattered

    bool operator==(const TClassicPuzzleDesc&) const = default;
};

// The geometry of a cell field. The file may leave out any member; zero stands for a missing size.
struct TMiniGameField {
    int width = 0;     // pixels
    int height = 0;    // pixels
    int segments = 0;  // cells
    hgeVector position;
    float length_between_segments = 0.0f;  // kept, unused

    bool operator==(const TMiniGameField&) const = default;
};

// The swap puzzle and 15-puzzle: the field and the three sprites of the location's object resource set that
// its cells are cut from.
struct TPuzzleDesc {
    TMiniGameField field_data;
    std::string inactive_image;  // a piece away from its home cell
    std::string active_image;    // a piece on its home cell
    std::string over_image;      // the selected piece and the piece under the mouse

    bool operator==(const TPuzzleDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TClassicPuzzleDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TMiniGameField>& schema);
void DeclareSchema(MemberTiXmlBinding<TPuzzleDesc>& schema);

// The standard loader (disk, then the file-system module; root "Puzzle" exactly). True once the root matched,
// whether or not every member read; on false the record is untouched.
bool LoadClassicPuzzleDesc(const char* path, TClassicPuzzleDesc* desc);
bool LoadPuzzleDesc(const char* path, TPuzzleDesc* desc);

// The mask and shading image paths of the slot of a jigsaw difficulty setting; false (and both null) for a
// setting outside 0 to 3, which cuts no pieces.
bool JigsawDifficultyImages(const TClassicPuzzleDesc& desc, int setting, const std::string** mask,
                            const std::string** shading);

// The square grid a cell field is divided into: cells of side sqrt(width * height / segments), truncated,
// numbered row by row from 0; cell (c, r) is drawn at position + (c * side, r * side).
struct TMiniGameGrid {
    int side = 0;
    int columns = 0;
    int rows = 0;
};

// False for a field that makes no grid (a size or the segment count zero or negative, or a side that truncates
// to 0); the grid is then left as it was.
bool ComputeFieldGrid(const TMiniGameField& field, TMiniGameGrid* grid);
