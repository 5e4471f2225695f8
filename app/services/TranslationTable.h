#pragma once
// Texts the code itself shows, by key, from the translation file (UTF-8), held in the fonts' code page.
// Loaded first thing at start-up and kept for the run.
#include <string>
#include <string_view>

constexpr const char* kTranslationPath = "Data/Scripts/System/Translate.xml";

class TranslationTable {
public:
    // Load of the translation file.
    static bool LoadDefault();
    // Adds the file's texts through the file-system module; a key given again takes the later text and
    // nothing is removed. False for a null path, a missing file or one without "Translates".
    static bool Load(const char* path);
    // The text of the key (compared exactly, letter case included); an empty text for an unknown key. The
    // reference stays valid until the table is cleared.
    static const std::string& Translate(std::string_view key);
    // A text the code writes as a literal (UTF-8, as a key of the file is): its translation when the file
    // gives one, else the literal itself in the fonts' code page.
    static std::string TranslateLiteral(std::string_view literal);
    // Forgets every text (tests).
    static void Clear();
};
