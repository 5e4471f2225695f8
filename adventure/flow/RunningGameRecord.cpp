/*
 * Presents a running game as a record by forwarding to the game object, so values are read live
 * rather than copied at creation. The found counts and achievements are references into the game
 * and must not outlive it.
 */
#include "RunningGameRecord.h"

#include "CBaseGame.h"
#include "ScoreAccumulator.h"

// Made only for a game that runs (the flow checks), so game_ is never null here.
const std::map<std::string, int32_t>& RunningGameRecord::FoundCounts() const
{
    return game_->foundCounts;
}

std::string RunningGameRecord::ProgressText()
{
    return game_->GetProgressText();
}

const std::set<std::string>& RunningGameRecord::AwardedAchievements() const
{
    return game_->awardedHere;
}

bool RunningGameRecord::ResumeFlag() const
{
    return game_->resumeFlag;
}

int32_t RunningGameRecord::Attentiveness() const
{
    return game_->attentiveness;
}

int32_t RunningGameRecord::ExtraValue() const
{
    // The extra value of this record is the game's hint step.
    return game_->hintStep;
}

int32_t RunningGameRecord::Score() const
{
    // Taken from the shared score counter, not from the game object like the other values.
    return ScoreCounter.total;
}

bool RunningGameRecord::SaveState(GameResult* result)
{
    return game_->SaveState(result);
}

bool RunningGameRecord::SaveExtraState(GameResult* result)
{
    return game_->SaveExtraState(result);
}

bool RunningGameRecord::KeepsSceneState()
{
    return game_->KeepsSceneState();
}
