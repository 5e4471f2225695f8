#pragma once
// The one description of the word search, the memory game, the open-safe game and match-3 (root "TWordsDesc"),
// named by the "path" of the game's record. Each game uses its own subset; most members serve match-3 alone.
// Sprite, animation, particle and object names are looked up by the game that reads the record. Nothing writes
// this document.
#include <string>
#include <vector>

#include "BasicTypeBindings.h"
#include "PuzzleFormat.h"
#include "XmlBinding.h"

class hgeSprite;

inline constexpr const char* kWordsDescRoot = "TWordsDesc";

// The memory field: "cnt" pairs of the named object.
struct TMemoryDesc {
    std::string name;
    int cnt = 0;

    bool operator==(const TMemoryDesc&) const = default;
};

// One dial of the safe.
struct TSpriteStates {
    std::vector<std::string> States;  // sprite names, state 0 first
    hgeVector position;
    int need_state = 0;  // the state that opens the safe
    // Filled by the game, not part of the document: the sprites of States in order, and the state shown.
    std::vector<hgeSprite*> sprites;
    int current_state = 0;

    bool operator==(const TSpriteStates&) const = default;
};

// A piece kind put on a fixed cell whenever that cell is filled.
struct TSpecialCounter {
    std::string type_name;
    int x = -1;
    int y = -1;
    bool random = false;  // whether the kind is also drawn at random for other cells

    bool operator==(const TSpecialCounter&) const = default;
};

// A progress gauge of a collected piece kind.
struct TCellCounterGui {
    hgeVector position;
    std::string counter_type;
    int index = -1;  // not -1: placed on the circle light of this number instead of position
    // Found by the game, not part of the document.
    hgeSprite* back_sprite = nullptr;
    hgeSprite* fill_sprite = nullptr;

    bool operator==(const TCellCounterGui&) const = default;
};

// A special object that "spec_obj_matrix" puts on the cells that carry its index.
struct TSpecialObjectUp {
    std::string name;
    int index = -1;

    bool operator==(const TSpecialObjectUp&) const = default;
};

// The values of TBonusDesc::type.
namespace Match3BonusType {
enum : int {
    Points = 0,     // param1 holds the points as decimal text
    Inventory = 1,  // object_name goes to the inventory
};
}

// A bonus that "bonus_matrix" puts on the cells that carry its index.
struct TBonusDesc {
    int index = -1;
    int type = -1;
    std::string animation;
    std::string object_name;
    std::string param1;

    bool operator==(const TBonusDesc&) const = default;
};

struct TWordsDesc {
    TPuzzleDesc Puzzle;  // the cell field and its three images
    std::string border_spt;
    hgeVector border_local_position;
    std::vector<TMemoryDesc> Memory_Desc;
    std::vector<TSpriteStates> Sprites_Desc_States;
    std::string words;  // word search: one letter per cell; match-3: the cell codes (UTF-8 in the file)
    std::string iterations_matrix;
    std::string alpha_matrix;
    std::vector<TSpecialCounter> special_counters_pos;
    std::vector<TCellCounterGui> find_counters_interface_pos;
    std::vector<TBonusDesc> bonuses_desc_array;
    std::string bonus_matrix;
    std::string spec_obj_matrix;
    std::vector<TSpecialObjectUp> special_objects_up;
    std::string hint_anim;
    std::string divide_anim_arroy;
    std::string gun_anim;
    std::string trap_anim;
    hgeVector arroy_pos;
    hgeVector gun_delta_pos;
    hgeVector gun_delta_pos_kernel;
    int gun_default_strings = 0;
    float time_spawn_period = 0.0f;
    float time_gun_spawn = 0.0f;
    float arroy_rotation = 0.0f;
    float divide_min_lim = 0.0f;
    float divide_max_lim = 0.0f;
    float divide_life_Time = 0.0f;
    std::string accept_particle;
    int width = 0;   // columns of the memory and match-3 grid
    int height = 0;  // rows
    float step = 0.0f;  // kept, unused
    int width_segment = 0;   // pixels
    int height_segment = 0;  // pixels
    std::vector<std::string> random_objects;  // a piece kind is its position here
    float min_time_limit = 0.0f;
    float max_time_limit = 0.0f;
    float prompt_time_min_limit = 0.0f;
    float prompt_time_max_limit = 0.0f;
    float prompt_life_time = 3.0f;
    std::string back_counter_spt;
    std::string wall_spt;  // kept, unused
    std::string back_counter_check_spt1;
    std::string back_counter_check_spt2;
    std::string back_counter_check_spt3;
    std::string back_counter_check_spt4;
    std::string back_counter_check_spt5;
    std::string back_translate_1;
    std::string back_translate_2;
    std::string back_translate_3;
    std::string back_translate_4;  // kept, unused
    std::string back_translate_5;  // kept, unused

    bool operator==(const TWordsDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TMemoryDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TSpriteStates>& schema);
void DeclareSchema(MemberTiXmlBinding<TSpecialCounter>& schema);
void DeclareSchema(MemberTiXmlBinding<TCellCounterGui>& schema);
void DeclareSchema(MemberTiXmlBinding<TSpecialObjectUp>& schema);
void DeclareSchema(MemberTiXmlBinding<TBonusDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TWordsDesc>& schema);

constexpr const char* VectorItemTag(VectorItem<TMemoryDesc>)
{
    return "object_pair";
}
constexpr const char* VectorItemTag(VectorItem<TSpriteStates>)
{
    return "Sprite";
}
constexpr const char* VectorItemTag(VectorItem<TSpecialCounter>)
{
    return "special_counter";
}
constexpr const char* VectorItemTag(VectorItem<TCellCounterGui>)
{
    return "counter";
}
constexpr const char* VectorItemTag(VectorItem<TSpecialObjectUp>)
{
    return "object";
}
constexpr const char* VectorItemTag(VectorItem<TBonusDesc>)
{
    return "promt";
}

// The standard loader (disk, then the file-system module; root "TWordsDesc" exactly). True once the root
// matched, whether or not every member read; on false the record is untouched. The UTF-8 texts are the
// game's to convert.
bool LoadWordsDesc(const char* path, TWordsDesc* desc);

// The five values of one match-3 cell, read at the cell's place in each of the five per-cell texts.
struct TMatch3CellCodes {
    int code = 0;        // "words": 0 no cell, 1 ordinary, 2-5 layered, 6 a gap, 7-9 as 1
    int iterations = 0;  // "iterations_matrix": the layers of the cell
    int bonus = 0;       // "bonus_matrix": the index of the cell's bonus, 0 none
    int alpha = 0;       // "alpha_matrix": non-zero locks the cell
    int special = 0;     // "spec_obj_matrix": the index of the special object put into the cell
};

// The match-3 cells in cell order (row * width + column): every character of words other than white space starts
// a cell, so a board may be written one row a line, and each value is the decimal number read from that position
// of its text. A text shorter than words gives 0 for the cells past its end.
std::vector<TMatch3CellCodes> BuildMatch3Cells(const TWordsDesc& desc);

// The board of width x height cells, the first that many of BuildMatch3Cells. False, and the list emptied, for a
// board of no cell, when words gives fewer cells, or when a per-cell text that is present (not empty) stops before
// the place of the board's last cell: such a text has no value for some cell. An absent text reads as zeros.
bool ReadMatch3Board(const TWordsDesc& desc, std::vector<TMatch3CellCodes>* cells);
