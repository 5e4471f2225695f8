/*
 * Reads the achievement catalogue from XML into a vector of records and serves lookups and awards
 * from it. Loading also makes the resource manager that supplies the sprites, so a record's sprite
 * pointer is good only while that manager lives. An award goes from a name through Find to
 * AwardRecord, which consults the current profile and adds the score but does not mark the
 * achievement as earned. Pointers returned by Find lead into the vector and dangle after the next
 * load or Release.
 */
#include "AchievementList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "ScoreAccumulator.h"
#include "TextHelpers.h"
#include "XmlDocument.h"
#include "hgeResourceManager.h"

namespace {

// The element's text, or null when it is missing or has none.
const char* TextOf(const TiXmlElement& parent, const char* name)
{
    const TiXmlElement* element = parent.FirstChildElement(name);
    return element ? element->GetText() : nullptr;
}

// The number is read in 64 bits and clamped before the cast, so "3000000000" gives 2147483647
// instead of wrapping. Text without a leading number gives 0.
int ParseInt(const char* text)
{
    const long long v = std::strtoll(text, nullptr, 10);
    return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

float ParseFloat(const char* text)
{
    return static_cast<float>(std::strtod(text, nullptr));
}

// Both coordinates, or neither when a child is missing.
void ReadPoint(const TiXmlElement& parent, const char* name, float* x, float* y)
{
    const TiXmlElement* point = parent.FirstChildElement(name);
    if (!point) return;
    const TiXmlElement* ex = point->FirstChildElement("x");
    const TiXmlElement* ey = point->FirstChildElement("y");
    // A child that exists but has no text passes this test and reads as 0.
    if (!ex || !ey) return;
    *x = ex->GetText() ? ParseFloat(ex->GetText()) : 0.0f;
    *y = ey->GetText() ? ParseFloat(ey->GetText()) : 0.0f;
}

void ReadText(const TiXmlElement& parent, const char* name, std::string* out)
{
    if (const char* text = TextOf(parent, name)) Utf8ToAnsi(text, out);
}

}  // namespace

AchievementList& AchievementList::Instance()
{
    static AchievementList list;
    return list;
}

AchievementList::AchievementList() = default;

AchievementList::~AchievementList() = default;

bool AchievementList::Load()
{
    return LoadAchievements(kPath);
}

bool AchievementList::LoadAchievements(const char* path)
{
    if (!path) return false;
    records_.clear();
    TiXmlDocument document;
    if (!LoadXmlFromVfs(path, &document)) return false;
    const TiXmlElement* root = document.FirstChildElement("Achievements");
    if (!root) return false;
    const char* script = TextOf(*root, "Resources");
    if (!script) return false;
    // An earlier manager is destroyed here, after the records that pointed to its sprites were
    // cleared.
    resources_ = std::make_unique<hgeResourceManager>(script);

    for (const TiXmlElement* e = root->FirstChildElement("achievement"); e; e = e->NextSiblingElement("achievement")) {
        // A missing child leaves the default in place, so an element without a name is still
        // stored, under an empty name.
        AchievementRecord record;
        if (const char* name = TextOf(*e, "name")) record.name = name;
        if (const char* sprite = TextOf(*e, "sprite")) record.sprite = resources_->GetSprite(sprite);
        if (const char* score = TextOf(*e, "score")) record.score = ParseInt(score);
        if (const char* radius = TextOf(*e, "radius")) record.radius = ParseFloat(radius);
        ReadText(*e, "desc", &record.description);
        ReadText(*e, "desc_name", &record.title);
        ReadText(*e, "desc_find", &record.award_text);
        ReadPoint(*e, "position", &record.x, &record.y);
        ReadPoint(*e, "dlg_position", &record.dlg_x, &record.dlg_y);
        records_.push_back(std::move(record));
    }
    return true;
}

AchievementRecord* AchievementList::Find(std::string_view name)
{
    for (AchievementRecord& record : records_)
        if (record.name == name) return &record;
    return nullptr;
}

bool AchievementList::AwardAchievement(std::string_view name)
{
    // Without this test an empty name would match a record that was read without one.
    if (name.empty() || records_.empty()) return false;
    AchievementRecord* record = Find(name);
    return record && AwardRecord(record);
}

bool AchievementList::AwardRecord(const AchievementRecord* record)
{
    if (!record) return false;
    PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!profile) return false;
    // Until the caller enters the name into the profile, a further call passes this test and adds
    // the score again.
    if (profile->progress.earned_achievements.count(record->name)) return false;
    AddScore(record->score, false);
    return true;
}

void AchievementList::Release()
{
    // The records go first because they hold raw pointers to sprites of the manager destroyed
    // next.
    records_.clear();
    resources_.reset();
}
