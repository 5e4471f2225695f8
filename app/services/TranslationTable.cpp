/*
 * Fills one global map from the translation XML, converting each value from UTF-8 as it is read,
 * so that lookups return text ready for the fonts. Keys are stored as the file has them. The two
 * lookups differ for an unknown key: Translate gives an empty text, TranslateLiteral converts the
 * literal itself.
 */
#include "TranslationTable.h"

#include "EngineGlobal.h"

#include <exception>
#include <map>

#include <tinyxml.h>

#include "TextHelpers.h"
#include "XmlDocument.h"

namespace {

std::map<std::string, std::string, std::less<>> g_texts;
// Translate returns a reference, so its answer for an unknown key has to be an object that
// outlives the call.
const std::string kNoText;

constexpr int kTextLimit = 4096;

const char* ChildText(const TiXmlElement* parent, const char* name)
{
    const TiXmlElement* child = parent->FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text && *text ? text : nullptr;
}

}  // namespace

bool TranslationTable::LoadDefault()
{
    return Load(kTranslationPath);
}

bool TranslationTable::Load(const char* path)
{
    if (!path) return false;
    try {
        TiXmlDocument document;
        if (!LoadXmlFromVfs(path, &document)) {
            if (g_Hge) g_Hge->System_Log("Translation file %s cannot be read: the texts show their keys", path);
            return false;
        }
        const TiXmlElement* translates = document.FirstChildElement("Translates");
        if (!translates) {
            if (g_Hge)
                g_Hge->System_Log("Translation file %s is %s: the texts show their keys", path,
                                  document.RootElement() ? "no \"Translates\" document" : "not XML or cut short");
            return false;
        }
        for (const TiXmlElement* word = translates->FirstChildElement("Word"); word;
             word = word->NextSiblingElement("Word")) {
            const char* key = ChildText(word, "title");
            const char* value = ChildText(word, "value");
            if (!key || !value) continue;
            std::string text;
            // The entry is written only after a successful conversion; a value that fails it
            // leaves any earlier text of the key in place.
            if (Utf8CStringToAnsi(value, &text, kTextLimit)) g_texts[key] = std::move(text);
        }
        return true;
    } catch (const std::exception&) {
        // Words added before the exception stay in the table, so false does not mean that nothing
        // was loaded.
        return false;
    }
}

const std::string& TranslationTable::Translate(std::string_view key)
{
    auto it = g_texts.find(key);
    return it == g_texts.end() ? kNoText : it->second;
}

std::string TranslationTable::TranslateLiteral(std::string_view literal)
{
    if (auto it = g_texts.find(literal); it != g_texts.end()) return it->second;
    std::string text;
    Utf8ToAnsi(std::string(literal), &text);
    return text;
}

void TranslationTable::Clear()
{
    g_texts.clear();
}
