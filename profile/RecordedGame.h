#pragma once
// What recording a game's result asks of the running game. The games lie above the profiles, so the game flow
// hands the running game to PlayerProfile::RecordGameResult behind this interface.
#include <cstdint>
#include <map>
#include <set>
#include <string>

struct GameResult;

class RecordedGame {
public:
    virtual ~RecordedGame() = default;

    virtual const std::map<std::string, int32_t>& FoundCounts() const = 0;  // finds per object type
    virtual std::string ProgressText() = 0;
    virtual const std::set<std::string>& AwardedAchievements() const = 0;  // during this game
    virtual bool ResumeFlag() const = 0;
    virtual int32_t Attentiveness() const = 0;
    virtual int32_t ExtraValue() const = 0;  // the counter the flow gives back when it resumes the game
    // The score accumulator's points of the game.
    virtual int32_t Score() const = 0;
    // The game writes its state into the result.
    virtual bool SaveState(GameResult* result) = 0;
    virtual bool SaveExtraState(GameResult* result) = 0;
    virtual bool KeepsSceneState() = 0;
};
