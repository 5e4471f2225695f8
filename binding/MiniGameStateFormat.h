#pragma once
// The mini-games' saved states: small texts of root "Serialize", kept as strings in the games' result records
// of the player's profile beside the path of the game's description. One format per game family; they share the
// root, so a text is told apart only by its content.
#include <string>
#include <vector>

#include <tinyxml.h>

#include "XmlBinding.h"
#include "XmlDocument.h"

inline constexpr const char* kMiniGameStateRoot = "Serialize";

// One cell of a cell field and the piece in it.
struct TMiniGameFieldSerialize {
    int x = -1;  // column
    int y = -1;  // row
    int i = -1;  // the piece, as the index of its home cell (row * columns + column)

    bool operator==(const TMiniGameFieldSerialize&) const = default;
};

// The swap puzzle's and the 15-puzzle's state: the list itself is the root, one item per cell.
using TMiniGameFieldState = std::vector<TMiniGameFieldSerialize>;

// A memory cell that still holds an object.
struct TMemoryCellSave {
    std::string type_obj;  // object name
    int index = -1;        // the cell's number

    bool operator==(const TMemoryCellSave&) const = default;
};

// The memory game's state: the list itself is the root.
using TMemoryGameState = std::vector<TMemoryCellSave>;

// A jigsaw piece placed on the board, by the top-left corner of its region in the mask.
struct TPairStr {
    int first = 0;
    int second = 0;

    bool operator==(const TPairStr&) const = default;
};

// The jigsaw's state.
struct TPairStrExVec {
    int mode = 0;  // the difficulty setting the pieces were cut at; the state applies only at the same setting
    std::vector<TPairStr> vector;

    bool operator==(const TPairStrExVec&) const = default;
};

// The cells that spell one found word, ascending.
struct TIndiciesWords {
    std::vector<int> indicies;

    bool operator==(const TIndiciesWords&) const = default;
};

// The word search's state; "indicies" pairs with "findings" by position.
struct TMiniGameWordsSerialize {
    std::vector<TMiniGameFieldSerialize> fields;
    std::vector<std::string> findings;  // UTF-8
    std::vector<TIndiciesWords> indicies;

    bool operator==(const TMiniGameWordsSerialize&) const = default;
};

// The match-3 state; the per-cell lists run in cell order (row * width + column).
struct TMatch3Serialize {
    std::vector<int> iteration_matrix;        // layers cleared
    std::vector<int> bonus_iteration_matrix;  // 1 once the cell's bonus is taken
    std::vector<int> objects_matrix;          // piece kind, or -1
    std::vector<std::string> counters_finding;
    std::vector<int> counters_finding_int;  // the count of the kind at the same position
    int current_clicks = 0;
    int accepted_counters = 0;
    std::vector<int> open_hints;  // always written empty, unused when read

    bool operator==(const TMatch3Serialize&) const = default;
};

// The letter rows' state: the target words of the rows solved, UTF-8.
struct TSVecStringSerialize {
    std::vector<std::string> serialize_string;

    bool operator==(const TSVecStringSerialize&) const = default;
};

// The open-safe state: each dial's state, in the order of the dials.
struct TSerializeIntArray {
    std::vector<int> int_array;

    bool operator==(const TSerializeIntArray&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TMiniGameFieldSerialize>& schema);
void DeclareSchema(MemberTiXmlBinding<TMemoryCellSave>& schema);
void DeclareSchema(MemberTiXmlBinding<TPairStr>& schema);
void DeclareSchema(MemberTiXmlBinding<TPairStrExVec>& schema);
void DeclareSchema(MemberTiXmlBinding<TIndiciesWords>& schema);
void DeclareSchema(MemberTiXmlBinding<TMiniGameWordsSerialize>& schema);
void DeclareSchema(MemberTiXmlBinding<TMatch3Serialize>& schema);
void DeclareSchema(MemberTiXmlBinding<TSVecStringSerialize>& schema);
void DeclareSchema(MemberTiXmlBinding<TSerializeIntArray>& schema);

constexpr const char* VectorItemTag(VectorItem<TMiniGameFieldSerialize>)
{
    return "coords";
}
constexpr const char* VectorItemTag(VectorItem<TMemoryCellSave>)
{
    return "block";
}
constexpr const char* VectorItemTag(VectorItem<TPairStr>)
{
    return "pairs";
}
constexpr const char* VectorItemTag(VectorItem<TIndiciesWords>)
{
    return "iv";
}

// The state as the text of a document with the root "Serialize" (a list state is the root itself). False, and
// the text untouched, when no text could be made.
template <class T>
bool WriteMiniGameState(const T& state, std::string* text)
{
    if (!text) return false;
    TiXmlDocument document;
    BuildXmlDocument(&document, kMiniGameStateRoot, state);
    char* buffer = nullptr;
    int length = 0;
    SaveDocumentToBuffer(document, &buffer, &length);
    // The text, not the save's result, says whether there is a state.
    if (!buffer) return false;
    text->assign(buffer, static_cast<size_t>(length));
    delete[] buffer;
    return true;
}

// Reads a state text (ParseXmlText is the first step alone, for the letter rows, which forget their solved
// words once the text parses): false when it does not parse, when its root is not "Serialize" exactly, or when the
// record or list fails to load; the state is then to be applied by nobody (it may hold what was read).
template <class T>
bool ReadMiniGameState(const char* text, T* state)
{
    if (!state) return false;
    TiXmlDocument document;
    if (!ParseXmlText(text, &document)) return false;
    const TiXmlElement* root = FindDocumentRoot(document, kMiniGameStateRoot);
    return root && ReadXmlInto(*root, state);
}

// The word search's state is refused as well when fewer cell lists than found words are given: the writer
// always pairs them, so such a text is not one of its own.
template <>
bool ReadMiniGameState(const char* text, TMiniGameWordsSerialize* state);
