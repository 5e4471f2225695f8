#pragma once
// The catalogue of achievements: each one's name, icon, places, score and texts, read once at start-up from one
// file with a resource script of its own that owns the icons. What a profile has earned lives in the profile.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class hgeResourceManager;
class hgeSprite;

struct AchievementRecord {
    std::string name;  // compared exactly
    hgeSprite* sprite = nullptr;  // of the list's resources
    float x = 0, y = 0;  // the icon's place in the achievements dialog
    float dlg_x = 0, dlg_y = 0;  // its place in the award dialog
    int score = 0;
    // The texts, in the single-byte code page.
    std::string description;  // tool-tip text
    std::string title;        // tool-tip title
    std::string award_text;   // the award dialog's text
    float radius = 0;  // reach of the icon for the mouse
};

class AchievementList {
public:
    static constexpr const char* kPath = "Data/Scripts/Game/Achievements/main.xml";

    static AchievementList& Instance();

    AchievementList();
    ~AchievementList();
    AchievementList(const AchievementList&) = delete;
    AchievementList& operator=(const AchievementList&) = delete;

    // LoadAchievements on kPath; start-up calls it.
    bool Load();
    // Reads the catalogue through the file-system module. False for a missing file, or without "Achievements"
    // or its "Resources" text; the records are then empty (unchanged for a null path).
    bool LoadAchievements(const char* path);
    // The first record of that name, or null.
    AchievementRecord* Find(std::string_view name);
    // Awards the first record of the name; false for an empty name or when there is none.
    bool AwardAchievement(std::string_view name);
    // False without a record or a current profile, or when the profile has earned it already; otherwise the
    // score goes to the score accumulator. Entering the name into the profile is the caller's part.
    bool AwardRecord(const AchievementRecord* record);
    // Frees the icons and empties the records; called at exit.
    void Release();

    const std::vector<AchievementRecord>& Records() const { return records_; }
    hgeResourceManager* Resources() const { return resources_.get(); }

private:
    std::unique_ptr<hgeResourceManager> resources_;
    std::vector<AchievementRecord> records_;
};
