/*
 * Loads the two letter-rows documents and splits a letter entry into its text and sprite names.
 */
#include "LetterRowsFormat.h"

#include "XmlDocument.h"

void DeclareSchema(MemberTiXmlBinding<TReadWordsDesc>& schema)
{
    schema.AddMember("Letters", &TReadWordsDesc::Letters);
    schema.AddMember("position", &TReadWordsDesc::position);
    schema.AddMember("width", &TReadWordsDesc::width);
    schema.AddMember("height", &TReadWordsDesc::height);
    schema.AddMember("words", &TReadWordsDesc::words);
}

void DeclareSchema(MemberTiXmlBinding<TLettersDesc>& schema)
{
    schema.AddMember("Resources", &TLettersDesc::Resources);
    schema.AddMember("Letters", &TLettersDesc::Letters);
}

bool LoadReadWordsDesc(const char* path, TReadWordsDesc* desc)
{
    return LoadXmlDocument(path, kReadWordsDescRoot, desc);
}

bool LoadLettersDesc(const char* path, TLettersDesc* desc)
{
    return LoadXmlDocument(path, kLettersDescRoot, desc);
}

bool SplitLetterEntry(std::string_view entry, TLetterEntry* letter)
{
    if (!letter || entry.find(kLetterEntrySeparator) == std::string_view::npos) return false;
    std::string* parts[] = {&letter->letter_text, &letter->normal_sprite, &letter->second_sprite,
                            &letter->selected_sprite};
    // Clearing first keeps a short entry from showing parts of an earlier letter. It also means
    // that entry must not view one of these strings.
    for (std::string* part : parts) part->clear();
    size_t start = 0;
    for (std::string* part : parts) {
        if (start > entry.size()) break;
        const size_t end = entry.find(kLetterEntrySeparator, start);
        const size_t stop = end == std::string_view::npos ? entry.size() : end;
        part->assign(entry.substr(start, stop - start));
        // One past the size marks the end: "a|b" has size 3, so after "b" start is 4 and the loop
        // stops. After "a|" start is 2, equal to the size, and one empty part is still taken.
        start = end == std::string_view::npos ? entry.size() + 1 : end + 1;
    }
    return true;
}
