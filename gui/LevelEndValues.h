#pragma once
// The three values the level-end dialog "exit_splash" shows, set by whoever opens it (the game flow, the physics
// levels) before it opens. The dialog class implements it, so callers of either side need not know the class.
class LevelEndValues {
public:
    virtual ~LevelEndValues() = default;
    virtual void SetLevelEndValues(int bonus, int score, float seconds) = 0;
};
