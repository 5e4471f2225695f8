/*
 * Plays three rows of animated lights placed by a document. The first two rows fade in and out on
 * random timers, each light on its own; the third waits for a common delay and then runs each
 * chosen light until its sequence ends. Load builds the rows, ApplyGameCircleSet then chooses
 * among the third, and Update and Render work on whatever rows exist.
 */
#include "CircleLights.h"

#include "EngineGlobal.h"
#include "Motion.h"
#include "Utilities.h"

CircleLights::~CircleLights()
{
    Release();
}

// The limits lose their fractions first, so 1.5 and 4.9 draw between 1 and 4, and the result is a
// whole number of seconds.
float CircleLights::RandomSeconds(float min, float max) const
{
    return static_cast<float>(EngineRandomInt(static_cast<int>(min), static_cast<int>(max)));
}

void CircleLights::MakeRow(std::vector<CircleLight>* row, const std::vector<hgeVector>& places,
                           const std::string& name)
{
    for (const hgeVector& at : places) {
        CircleLight light;
        light.x = at.x;
        light.y = at.y;
        light.animation = AnimationManager::CreateAnimation(name.c_str());
        AnimationManager::StartAnimation(light.animation, true, false, false);
        row->push_back(light);
    }
}

// The document is read into a local first, so a failed load keeps the old rows and description;
// only the opening delay starts over.
bool CircleLights::Load(const char* path)
{
    openDelay_ = kOpenDelay;
    TCirclesDesc read;
    if (!path || !LoadCirclesDocument(path, &read)) return false;
    desc_ = read;
    Release();
    MakeRow(&row1_, desc_.Circles1_pos, desc_.Circle_Light1);
    MakeRow(&row2_, desc_.Circles2_pos, desc_.Circle_Light2);
    MakeRow(&open_, desc_.Open_Pos, desc_.Circle_Open);
    waitsDrawn_ = false;
    return true;
}

void CircleLights::DrawFirstWaits()
{
    for (std::vector<CircleLight>* row : {&row1_, &row2_, &open_})
        for (CircleLight& light : *row)
            light.timer = RandomSeconds(desc_.min_random_limit_wait, desc_.max_random_limit_wait);
    waitsDrawn_ = true;
}

void CircleLights::Update(float dt, bool modalOpen)
{
    if (!waitsDrawn_) DrawFirstWaits();
    for (std::vector<CircleLight>* row : {&row1_, &row2_}) {
        for (CircleLight& light : *row) {
            AnimationManager::UpdateAnimation(light.animation, dt);
            light.timer -= dt;
            // Phase 0 is the lit one, heading for alpha 255 and lasting a "play" time; phase 1
            // heads for 0 and lasts a "wait" time.
            MoveTowardValue(&light.alpha, light.phase == 0 ? 255.0f : 0.0f, kAlphaSpeed);
            if (light.timer > 0.0f) continue;
            if (light.phase == 0) {
                light.phase = 1;
                light.timer = RandomSeconds(desc_.min_random_limit_wait, desc_.max_random_limit_wait);
            } else {
                light.phase = 0;
                light.timer = RandomSeconds(desc_.min_random_limit_play, desc_.max_random_limit_play);
            }
        }
    }
    // An open modal dialog holds back only the third row and its delay; the other two keep fading.
    if (modalOpen) return;
    openDelay_ -= dt;
    if (openDelay_ > 0.0f) return;
    for (CircleLight& light : open_) {
        if (!light.enabled || light.off) continue;
        AnimationManager::UpdateAnimation(light.animation, dt);
        // The question names no animation, so it has to follow directly on the update of the light
        // it is about.
        if (AnimationManager::SequenceFinished()) light.enabled = false;
    }
}

void CircleLights::Render()
{
    // The second row lies under the first, and the third is drawn over both.
    for (const std::vector<CircleLight>* row : {&row2_, &row1_})
        for (const CircleLight& light : *row)
            AnimationManager::RenderAnimation(light.animation, light.x, light.y, 0.0f, std::nullopt,
                                              static_cast<int>(light.alpha));
    // Only enabled is tested here, so a light that is off still shows, standing still because
    // Update passes it by.
    for (const CircleLight& light : open_)
        if (light.enabled) AnimationManager::RenderAnimation(light.animation, light.x, light.y, 0.0f);
}

// The rows are emptied too, so a second call finds nothing to delete; both Load and the destructor
// rely on this.
void CircleLights::Release()
{
    for (std::vector<CircleLight>* row : {&row1_, &row2_, &open_}) {
        for (CircleLight& light : *row) AnimationManager::DeleteAnimation(&light.animation);
        row->clear();
    }
}

// The set holds indexes into the third row. With three lights and the set {1}, all are enabled,
// but 0 and 2 are off and only 1 plays.
void CircleLights::ApplyGameCircleSet(const std::set<int>& lights)
{
    for (size_t i = 0; i < open_.size(); ++i) {
        open_[i].enabled = true;
        open_[i].off = lights.count(static_cast<int>(i)) == 0;
    }
}

// Gives the light's place shifted by counters_delta: (100, 200) with a delta of (5, -10) gives
// (105, 190). Either pointer may be null, and a bad index leaves both targets unchanged.
bool CircleLights::GetCirclePosition(int i, float* x, float* y) const
{
    if (i < 0 || static_cast<size_t>(i) >= open_.size()) return false;
    if (x) *x = open_[static_cast<size_t>(i)].x + desc_.counters_delta.x;
    if (y) *y = open_[static_cast<size_t>(i)].y + desc_.counters_delta.y;
    return true;
}
