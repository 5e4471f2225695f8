#pragma once
// The letter-rows game's two documents: its description (root "TReadWordsDesc", named by the "path" of the
// game's record) gives the words and the rows' area and names a letter set (root "Letters_Desc"), which gives
// the resource script of the letter pictures and each letter's sprites. Nothing writes these documents.
#include <string>
#include <string_view>
#include <vector>

#include "BasicTypeBindings.h"
#include "XmlBinding.h"

inline constexpr const char* kReadWordsDescRoot = "TReadWordsDesc";
inline constexpr const char* kLettersDescRoot = "Letters_Desc";

// The character that separates the parts of a letter entry.
inline constexpr char kLetterEntrySeparator = '|';

struct TReadWordsDesc {
    std::string Letters;  // path of the letter-set document
    hgeVector position;   // top-left corner of the rows' area
    float width = 0.0f;   // each row is centred in it
    float height = 0.0f;
    std::vector<std::string> words;  // one row each, top to bottom, UTF-8

    bool operator==(const TReadWordsDesc&) const = default;
};

struct TLettersDesc {
    std::string Resources;             // the engine resource script of the letter sprites
    std::vector<std::string> Letters;  // "letter|normal|unused|selected"

    bool operator==(const TLettersDesc&) const = default;
};

void DeclareSchema(MemberTiXmlBinding<TReadWordsDesc>& schema);
void DeclareSchema(MemberTiXmlBinding<TLettersDesc>& schema);

// The standard loaders (disk, then the file-system module; the root compared exactly). True once the root
// matched, whether or not every member read; on false the record is untouched.
bool LoadReadWordsDesc(const char* path, TReadWordsDesc* desc);
bool LoadLettersDesc(const char* path, TLettersDesc* desc);

// One letter entry split into its parts. The letter is the first character of letter_text once converted to the
// display code page, which is the game's to do.
struct TLetterEntry {
    std::string letter_text;      // UTF-8
    std::string normal_sprite;    // the tile drawn normally
    std::string second_sprite;    // looked up, not drawn
    std::string selected_sprite;  // the tile drawn while selected; its size is the cell size
};

// False for an entry without a separator, which is skipped. Parts past the fourth are ignored; an entry of two
// or three parts leaves the missing sprite names empty, so those pictures stay empty.
bool SplitLetterEntry(std::string_view entry, TLetterEntry* letter);
