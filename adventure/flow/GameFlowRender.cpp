// The game flow's drawing: the running game's passes, the time bar with its sparks, the hint gauge, the circle
// lights and the flow's fade.
#include <algorithm>

#include "CBaseGame.h"
#include "CSubSubLocationDialog.h"
#include "CXDialog.h"
#include "EngineGlobal.h"
#include "GameFlow.h"
#include "GameFlowGlobals.h"
#include "GameParamsFormat.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "ModalDialogStack.h"
#include "Motion.h"
#include "ParticleSystem.h"
#include "PlayerProfile.h"
#include "ProfileManager.h"
#include "SpriteDrawing.h"
#include "hgeSprite.h"

namespace {

constexpr float kGaugeRotation = -0.11f;
constexpr float kGaugeDx = -1.0f, kGaugeDy = 15.0f;
constexpr float kGaugeGreenFrom = 3.0f;  // seconds of charge before the green part shows
constexpr float kSparkPause = 0.815f;
constexpr int kSparksAtMost = 4;
constexpr float kSparkSlowest = 0.05f, kSparkFastest = 0.2f;
constexpr float kSparkFadeIn = 700.0f, kSparkFadeOut = 850.0f;
constexpr float kYellowExtraPixels = 6.0f;

bool GameShown()
{
    return CurrentGame && !EditingModeFlag;
}

// Without the engine the lower bound is returned. For RandomInteger below this means no sparks and
// index 0, which stays within a non-empty list.
float Random(float min, float max)
{
    return g_Hge ? g_Hge->Random_Float(min, max) : min;
}

int RandomInteger(int min, int max)
{
    return g_Hge ? g_Hge->Random_Int(min, max) : min;
}

// The sprite's part below the cut, drawn where it lies in the full sprite.
void DrawSpriteBottomPart(hgeSprite* sprite, float x, float y, float percent, float extra)
{
    if (!sprite) return;
    float tx = 0, ty = 0, tw = 0, th = 0;
    sprite->GetTextureRect(&tx, &ty, &tw, &th);
    // The cut counts texture rows from the top: 25 percent of an 80 pixel sprite with 6 extra
    // gives 60 - 6 = 54, so the lowest 26 rows are drawn. The lower limit of 0 stops the extra
    // pixels from reaching above the sprite.
    const float cut = std::max(0.0f, (100.0f - percent) * th / 100.0f - extra);
    sprite->SetTextureRect(tx, ty + cut, tw, th - cut, true);
    DrawSprite(sprite, x, y + cut, 0.0f, 1.0f, 1.0f);
    // The sprite is shared between frames, so its full rectangle is put back; otherwise the next
    // call would cut an already cut part.
    sprite->SetTextureRect(tx, ty, tw, th, true);
}

}  // namespace

void GameFlow::RenderCurrentGameBack()
{
    if (GameShown()) CurrentGame->RenderBack();
}

void GameFlow::RenderCurrentGame()
{
    if (PendingSceneAction == 1) ModalBackdropAlpha = blender_.GetAlpha();
    if (GameShown()) CurrentGame->Render();
}

void GameFlow::RenderGameFlowFade()
{
    blender_.Render();
}

void GameFlow::RenderGameFlow()
{
    if (GameShown()) CurrentGame->RenderOverlay();
    // While the charge is incomplete the gauge takes the button's place. UpdatePlaying shows the
    // button again once the charge is full.
    if (hintButton_ && HintCharge < kHintRecharge) hintButton_->SetVisible(false);
    RenderHintGauge();
    RenderTimeBar();
    circles_.Render();
}

// Draws the charge in layers: grey base, green part, then text. It stays away for skippable games,
// on the map, and under any modal dialog other than the close-up window. A full charge needs no
// gauge, because the button itself is back.
void GameFlow::RenderHintGauge()
{
    if (!CurrentGame || CurrentGame->IsSkippable()) return;
    if (!IsModalDialogStackEmpty() && !FindActiveSubSubLocationDialog()) return;
    if (!hintGray_ || !hintGreen_ || !hintText_ || !hintButton_) return;
    if (HintCharge >= kHintRecharge || currentStep_ == GameStep::GlobalMap) return;
    auto* button = dynamic_cast<CAnimObject*>(hintButton_);
    if (!button) return;
    // Where the button was last drawn: a HUD child's own place is relative to the panel.
    const float x = button->GetDrawnX() + kGaugeDx, y = button->GetDrawnY() + kGaugeDy;
    DrawSprite(hintGray_, x, y, kGaugeRotation, 1.0f, 1.0f);
    if (HintCharge >= kGaugeGreenFrom) {
        float tx = 0, ty = 0, tw = 0, th = 0;
        hintGreen_->GetTextureRect(&tx, &ty, &tw, &th);
        // The green width grows from nothing at 3 seconds to the full sprite at kHintRecharge, so
        // a charge halfway between them shows half. The check above keeps the fraction below 1.
        hintGreen_->SetTextureRect(tx, ty, tw * (HintCharge - kGaugeGreenFrom) / (kHintRecharge - kGaugeGreenFrom),
                                   th, true);
        DrawSprite(hintGreen_, x, y, kGaugeRotation, 1.0f, 1.0f);
        hintGreen_->SetTextureRect(tx, ty, tw, th, true);
    }
    DrawSprite(hintText_, x, y, kGaugeRotation, 1.0f, 1.0f);
}

// Gives the share of time left, from 0 to 100: 50 seconds used of 200 makes 75. Relax mode, no
// game and no time limit all count as full, which also keeps the division from a zero total.
float GameFlow::TimeBarPercent() const
{
    const PlayerProfile* profile = ProfileManager::GetCurrentProfile();
    if (!CurrentGame || (profile && profile->settings.relax_mode)) return 100.0f;
    // A game of no time of its own shows the player's time budget.
    const float total = CurrentGame->levelTime > 0.0f ? CurrentGame->levelTime
                                                       : static_cast<float>(CurrentGame->timeBudget);
    if (total <= 0.0f) return 100.0f;
    // A budget is the time left when this game started, so it is measured against elapsed. The
    // flowElapsed value may include seconds of an earlier session, taken from the saved result.
    const float used = CurrentGame->levelTime > 0.0f ? CurrentGame->flowElapsed : CurrentGame->elapsed;
    return std::clamp(100.0f - used / total * 100.0f, 0.0f, 100.0f);
}

void GameFlow::RenderTimeBar()
{
    if (!timeGreen_ || !timeYellow_) return;
    const float p = TimeBarPercent();
    const float x0 = GameParams.time_pos.x, y0 = GameParams.time_pos.y;
    const float h = timeGreen_->GetHeight(), w = timeGreen_->GetWidth();
    const float bottom = y0 + h, centre = x0 + w / 2.0f;
    // The sparks' range is widest at half: a 40 pixel bar gives 20 to each side at 50 percent, 4
    // at 90, and none when full or empty.
    const float spread = w * std::min(p, 100.0f - p) / 100.0f;
    if (sparkTimer_ <= 0.0f) {
        sparkTimer_ = Random(0.0f, kSparkPause);
        // The inner draw sets a limit from 0 to 4 and the outer one a count up to it, so small
        // groups come more often than large ones.
        const int n = bubbleSprites_.empty() ? 0 : RandomInteger(0, RandomInteger(0, kSparksAtMost));
        for (int k = 0; k < n; ++k) {
            TimeBarSpark spark;
            spark.sprite = bubbleSprites_[static_cast<size_t>(RandomInteger(0, static_cast<int>(bubbleSprites_.size()) - 1))];
            spark.speed = Random(kSparkSlowest, kSparkFastest);
            spark.position = hgeVector(centre + Random(-spread, spread), bottom);
            sparks_.push_back(spark);
        }
    }
    CBaseGui* splash = FindGuiControl(kLayoutHiding, "exit_splash");
    const bool shown = state_ == FlowState::Playing || state_ == FlowState::PlayingAfterEnd ||
                       state_ == FlowState::LevelEnd || (splash && splash->IsVisible());
    // The sparks above are made even while the bar is hidden; this check concerns drawing alone.
    if (!shown) return;
    // Yellow goes first and reaches 6 pixels higher, leaving a yellow edge above the green. At 100
    // percent both cuts are 0 and the edge disappears.
    DrawSpriteBottomPart(timeYellow_, x0, y0, p, kYellowExtraPixels);
    DrawSpriteBottomPart(timeGreen_, x0, y0, p, 0.0f);
    if (timeParticle_) {
        timeParticle_->MoveTo(GameParams.time_particle_pos.x, GameParams.time_particle_pos.y, true);
        timeParticle_->Render();
    }
    RenderTimeBarSparks();
    DrawSpriteBottomPart(timeOver_, x0, y0, 100.0f, 0.0f);
}

void GameFlow::UpdateTimeBarSparks(float /*dt*/)
{
    if (!timeGreen_) return;
    const float p = TimeBarPercent();
    const float y0 = GameParams.time_pos.y;
    // The height of the fill's surface on the screen: a 200 pixel bar at y 10 with 25 percent left
    // has it at 160.
    const float fillTop = y0 + timeGreen_->GetHeight() - timeGreen_->GetHeight() * p / 100.0f;
    for (TimeBarSpark& spark : sparks_) {
        // Reaching the surface switches a spark from fading in to fading out for good, even if the
        // fill's surface moves afterwards.
        if (spark.position.y <= fillTop) spark.phase = 1;
        const hgeVector target(spark.position.x, y0);
        MovePointToward(&spark.position, &target, spark.speed);
        if (spark.phase == 0) {
            MoveTowardValue(&spark.alpha, 255.0f, kSparkFadeIn);
        } else if (!MoveTowardValue(&spark.alpha, 0.0f, kSparkFadeOut)) {
            spark.dead = true;
        }
    }
    // Removal waits until the loop has ended, since erasing inside it would invalidate the
    // iteration.
    std::erase_if(sparks_, [](const TimeBarSpark& s) { return s.dead; });
}

void GameFlow::RenderTimeBarSparks()
{
    // Alpha goes into the top byte over white: 128 gives 0x80FFFFFF. It stays within 0 to 255
    // because both fades end at those bounds.
    for (const TimeBarSpark& spark : sparks_)
        DrawSprite(spark.sprite, spark.position.x, spark.position.y, 0.0f, 1.0f, 1.0f,
                   (static_cast<DWORD>(spark.alpha) << 24) | 0x00FFFFFFu);
}
