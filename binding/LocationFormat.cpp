/*
 * Reads a location's XML description into a TLocation and splits opening-rule strings into typed
 * rules. LoadLocationDescription builds the path, parses the file, and lets the member order of
 * the DeclareSchema functions steer the read before it adjusts the finished record. The Find
 * methods scan or index the record's own vectors, so their pointers last only until those vectors
 * change. ParseOpeningRules is a separate step that loading doesn't run.
 */
#include "LocationFormat.h"

#include <iterator>

#include <tinyxml.h>

#include "XmlDocument.h"

std::string LocationFilePath(std::string_view location, std::string_view file)
{
    // "Forest" and "main.xml" give "data/Maps/Forest/main.xml"; the parts are joined as they come,
    // with no check for empty names or extra slashes.
    std::string path(kMapsFolder);
    path += location;
    path += '/';
    path += file;
    return path;
}

const TGame* TSubLocation::FindGame(int index) const
{
    // With three games, indices 0 to 2 pass; an empty list gives null for every index.
    if (index < 0 || static_cast<size_t>(index) >= Games.size()) return nullptr;
    return &Games[static_cast<size_t>(index)];
}

TGame* TSubLocation::FindGame(int index)
{
    // The cast to const selects the const overload; without it this method would call itself
    // without end. Casting the result back is sound because this object isn't const here.
    return const_cast<TGame*>(static_cast<const TSubLocation*>(this)->FindGame(index));
}

void TLocation::DisableDependentSubLocations()
{
    // The flag is only ever cleared: a sub-location with an empty list keeps the value it had, so
    // a second run changes nothing.
    for (TSubLocation& sub : Location)
        if (!sub.enable_dependes.empty()) sub.enable_default = false;
}

const TPlayerBlockDesc* TLocation::FindPlayerBlock(int playerIndex) const
{
    for (const TPlayerBlockDesc& block : Players_Desc_Blocks)
        if (block.player_index == playerIndex) return &block;
    return nullptr;
}

TPlayerBlockDesc* TLocation::FindPlayerBlock(int playerIndex)
{
    return const_cast<TPlayerBlockDesc*>(static_cast<const TLocation*>(this)->FindPlayerBlock(playerIndex));
}

const TSubLocation* TLocation::FindSubLocation(int n) const
{
    // Compares the n field, not the position in the vector.
    for (const TSubLocation& sub : Location)
        if (sub.n == n) return &sub;
    return nullptr;
}

TSubLocation* TLocation::FindSubLocation(int n)
{
    return const_cast<TSubLocation*>(static_cast<const TLocation*>(this)->FindSubLocation(n));
}

void DeclareSchema(MemberTiXmlBinding<TPlayerBlockDesc>& schema)
{
    // The read is one forward pass, so this order is the file's order. Name and player_index are
    // required, and a block without either fails to load.
    schema.AddMember("Name", &TPlayerBlockDesc::Name);
    schema.AddMember("player_index", &TPlayerBlockDesc::player_index);
    schema.AddMember("global_map", &TPlayerBlockDesc::global_map).SetOptional();
    schema.AddMember("Promts", &TPlayerBlockDesc::Promts).SetOptional();
    schema.AddMember("game_time", &TPlayerBlockDesc::game_time).SetOptional();
    schema.AddMember("comics", &TPlayerBlockDesc::comics).SetOptional();
    schema.AddMember("comics_end", &TPlayerBlockDesc::comics_end).SetOptional();
    schema.AddMember("splash_title", &TPlayerBlockDesc::splash_title).SetOptional();
    schema.AddMember("splash_desc", &TPlayerBlockDesc::splash_desc).SetOptional();
    schema.AddMember("splash_time", &TPlayerBlockDesc::splash_time).SetOptional();
    schema.AddMember("Default_SubLocation", &TPlayerBlockDesc::Default_SubLocation).SetOptional();
    schema.AddMember("Default_Game", &TPlayerBlockDesc::Default_Game).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TSubLocation>& schema)
{
    schema.AddMember("n", &TSubLocation::n);
    schema.AddMember("player_index", &TSubLocation::player_index).SetOptional();
    // If this element is left out and another stands in its place, the reset gives false, not the
    // true of the field's declaration.
    schema.AddMember("enable_default", &TSubLocation::enable_default).SetOptional();
    schema.AddMember("enable_dependes", &TSubLocation::enable_dependes).SetOptional();
    schema.AddMember("enable_work_dependes", &TSubLocation::enable_work_dependes).SetOptional();
    schema.AddMember("Games", &TSubLocation::Games).SetOptional();
    schema.AddMember("game_data", &TSubLocation::game_data).SetOptional();
}

void DeclareSchema(MemberTiXmlBinding<TLocation>& schema)
{
    // Required in the file even though loading replaces its value afterwards; without it the pass
    // stops at this first member.
    schema.AddMember("TechName", &TLocation::TechName);
    schema.AddMember("Resources", &TLocation::Resources);
    schema.AddMember("Players_Desc_Blocks", &TLocation::Players_Desc_Blocks);
    schema.AddMember("Location", &TLocation::Location);
}

bool LoadLocationDescription(const char* locationName, TLocation* location)
{
    // A null record is the only failure that changes nothing. The reset comes before the name
    // check, so a null name still empties the record; locationName must not point into *location,
    // whose old text the reset discards.
    if (!location) return false;
    *location = TLocation();
    if (!locationName) return false;
    TiXmlDocument document;
    const std::string path = LocationFilePath(locationName, kLocationMainFile);
    if (!LoadXmlFromVfs(path.c_str(), &document)) return false;
    const TiXmlElement* root = document.RootElement();
    if (!root) return false;
    // The outcome isn't tested here, so true can come with a partly filled record.
    ReadDataFileInto(path.c_str(), *root, location);
    // Must follow the read, which would otherwise overwrite the cleared flags with the file's
    // values.
    location->DisableDependentSubLocations();
    location->TechName = locationName;
    return true;
}

std::vector<SubLocationRule> ParseOpeningRules(const std::vector<std::string>& entries)
{
    std::vector<SubLocationRule> rules;
    for (const std::string& entry : entries) {
        // The keyword's index becomes the rule's kind, so the table and the OpeningRuleKind values
        // must keep the same order.
        for (int kind = 0; kind < static_cast<int>(std::size(kOpeningRuleKeywords)); ++kind) {
            // Only the keyword's first place counts. "finish_window:Map" gives a Window rule
            // (found at 7) and a FinishWindow rule (found at 0), both with the value "Map".
            const size_t at = entry.find(kOpeningRuleKeywords[kind]);
            if (at == std::string::npos) continue;
            // Searching from the keyword on drops keywords that occur only in the value:
            // "window:subloc" has no ':' after "subloc".
            const size_t colon = entry.find(':', at);
            if (colon == std::string::npos) continue;
            SubLocationRule rule;
            rule.kind = kind;
            rule.value = entry.substr(colon + 1);
            // An empty value names nothing a profile could ever hold: such a rule would close for good.
            if (rule.value.empty()) continue;
            // This also drops the by-catch of "subloc:3", where "sub" matches too but the value
            // "3" has no '|'.
            if (kind == OpeningRuleKind::Game || kind == OpeningRuleKind::SubGame) {
                // "game:2|5" gives first "2" and second "5". Later bars stay in second, and either
                // half may be empty.
                const size_t bar = rule.value.find('|');
                if (bar == std::string::npos) continue;
                rule.first = rule.value.substr(0, bar);
                rule.second = rule.value.substr(bar + 1);
            }
            rules.push_back(std::move(rule));
        }
    }
    return rules;
}
