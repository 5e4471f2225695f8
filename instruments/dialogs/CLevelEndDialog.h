#pragma once
// The result of a finished level ("exit_splash"): score, bonus and their sum, the player's rank, the time, and a
// row of circles for how far the player has come in the current fifth of the physics levels. The caller sets
// score, bonus and time and shows the buttons it wants; the dialog places "button_ok" by whether "button_bonus"
// is shown.
#include "CXDialog.h"
#include "LevelEndValues.h"

class hgeSprite;

class CLevelEndDialog : public CXDialog, public LevelEndValues {
public:
    void SetLevelEndValues(int bonusPoints, int score, float seconds) override
    {
        bonus = bonusPoints;
        scores = score;
        time = seconds;
    }
    // Circles stand this far apart, the first at this offset from the dialog's position.
    static constexpr float kCircleX = 148.0f, kCircleY = 125.0f, kCircleStep = 30.0f;
    // Circles of a whole part of the levels.
    static constexpr float kCirclesPerPart = 14.0f;

    void Render() override;
    void Update(float dt) override;
    // Only the control base's release: the dialog base's would leave the stack twice.
    void Release() override;
    bool Init() override;
    void Open() override;

    // The circles for the running level; kept as they were when no level runs. With fewer than five plain
    // levels there are no parts, and no circles.
    void CountCircles();

    int bonus = 0;
    int scores = 0;
    float time = 0.0f;  // seconds

    hgeSprite* GetCircleSprite() const { return circleSprite_; }
    int GetCircleCount() const { return circleCount_; }

protected:
    hgeSprite* circleSprite_ = nullptr;
    int circleCount_ = 0;
};
