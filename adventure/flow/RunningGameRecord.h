/*
 * Lets code that works with a RecordedGame read and save a CBaseGame, by wrapping a pointer to the
 * game in the overrides below.
 */
#pragma once
// The running game as the profile's recording of results sees it.
#include "RecordedGame.h"

class CBaseGame;

class RunningGameRecord final : public RecordedGame {
public:
    explicit RunningGameRecord(CBaseGame* game) : game_(game) {}

    const std::map<std::string, int32_t>& FoundCounts() const override;
    std::string ProgressText() override;
    const std::set<std::string>& AwardedAchievements() const override;
    bool ResumeFlag() const override;
    int32_t Attentiveness() const override;
    int32_t ExtraValue() const override;
    int32_t Score() const override;
    bool SaveState(GameResult* result) override;
    bool SaveExtraState(GameResult* result) override;
    bool KeepsSceneState() override;

private:
    // Held as a plain pointer and not deleted here, so the game has to outlive its use through
    // this object.
    CBaseGame* game_;
};
