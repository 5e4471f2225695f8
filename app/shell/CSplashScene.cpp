/*
 * Init collects the pictures, and Update then walks state_ through them with phase_ as the inner
 * step for one picture. The render passes change nothing and draw from the index and alpha that
 * Update left. RenderBack draws the picture at alpha_ and RenderFront lays black over it at the
 * complement, so the two always add up to 255. Once the pictures run out, Update asks for the main
 * menu.
 */
#include "CSplashScene.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "DataPath.h"
#include "EngineGlobal.h"
#include "MainResources.h"
#include "Motion.h"
#include "SceneManager.h"
#include "ShellServices.h"
#include "ShellState.h"
#include "SpriteDrawing.h"
#include "hgeSprite.h"

namespace {
constexpr int kSplashLayout = 3;
}

CSplashScene::~CSplashScene()
{
    // Covers a scene destroyed without Release; after Release the list is already empty and this
    // does nothing.
    FreePictures();
}

bool CSplashScene::Init(const char* resourceScript)
{
    if (!CBaseScene::Init(resourceScript) || !MainResources) return false;
    ShellGui::LoadLayout(kSplashLayout);
    skip_ = ShellGui::Find(kSplashLayout, "ButtonSkip");
    if (skip_) ShellGui::Subscribe(kGuiChannelControls, kGuiCodeClick, skip_, this, OnSkipClicked);
    LoadBranding(kBrandingPattern);
    return true;
}

void CSplashScene::OnSkipClicked(void* source, void* listener)
{
    auto* scene = static_cast<CSplashScene*>(listener);
    scene->phase_ = kFadingOut;
    ShellGui::SetEnabled(static_cast<CBaseGui*>(source), false);
}

void CSplashScene::LoadBranding(const char* pattern)
{
    namespace fs = std::filesystem;
    std::string folder(pattern ? pattern : "");
    size_t slash = folder.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
    std::string real = ResolveDataPath(folder);
    if (real.empty()) return;
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(real, ec)) {
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    }
    // The listing of this platform is unordered: the pictures come in name order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::string path = folder + "/" + name;
        // The engine gets the unresolved path; the resolved one serves only for the listing.
        HTEXTURE tex = g_Hge->Texture_Load(path.c_str());
        if (!tex) continue;
        Picture p;
        p.texture = tex;
        p.sprite = std::make_unique<hgeSprite>(tex, 0.0f, 0.0f, static_cast<float>(g_Hge->Texture_GetWidth(tex, true)),
                                               static_cast<float>(g_Hge->Texture_GetHeight(tex, true)));
        pictures_.push_back(std::move(p));
    }
}

void CSplashScene::Update(float)
{
    ShellGui::SetVisible(skip_, false);
    ShellGui::SetEnabled(skip_, false);
    const float opaque = 255.0f, clear = 0.0f;
    // The steps run in order within one update: a state or phase that one step enters is handled by the later
    // steps of the same update, so no change of phase costs a frame of its own.
    if (state_ == kStart) {
        phase_ = kFadingIn;
        alpha_ = 0.0f;
        state_ = pictures_.empty() ? kDone : kShowing;
    }
    // MoveToward returns false once the value has arrived, so each of these conditions moves on in
    // the very step that reaches the target.
    if (state_ == kShowing && phase_ == kFadingIn && !MoveToward(&alpha_, &opaque, kFadeSpeed)) {
        phase_ = kHolding;
        hold_ = kHoldSeconds;
    }
    if (state_ == kShowing && phase_ == kHolding && !MoveToward(&hold_, &clear, 1.0f)) phase_ = kFadingOut;
    if (state_ == kShowing && phase_ == kFadingOut && !MoveToward(&alpha_, &clear, kFadeSpeed)) {
        ++index_;
        phase_ = kFadingIn;
        if (index_ >= static_cast<int>(pictures_.size())) state_ = kDone;
    }
    // Runs again on each update until the scene is switched.
    if (state_ == kDone) SceneManager::RequestScene(kSceneMainMenu, false);
}

void CSplashScene::RenderBack()
{
    if (state_ != kShowing || index_ >= static_cast<int>(pictures_.size())) return;
    hgeSprite* sprite = pictures_[static_cast<size_t>(index_)].sprite.get();
    // Fits the width to 1024 and keeps the proportions: a picture 2048 wide gets scale 0.5 both
    // ways.
    float scale = 1024.0f / sprite->GetWidth();
    DWORD alpha = static_cast<DWORD>(alpha_);
    DrawSprite(sprite, 0.0f, 0.0f, 0.0f, scale, scale, (alpha << 24) | 0xFFFFFF);
}

void CSplashScene::RenderFront()
{
    if (!BlackSprite) return;
    // At alpha_ 100 the black is 155. After the last picture alpha_ is 0, so full black covers the
    // wait for the menu.
    DWORD alpha = 255 - static_cast<DWORD>(alpha_);
    DrawSprite(BlackSprite, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, (alpha << 24) | 0xFFFFFF);
}

void CSplashScene::FreePictures()
{
    for (Picture& p : pictures_) {
        // The sprite goes before the texture it draws from.
        p.sprite.reset();
        if (p.texture && g_Hge) g_Hge->Texture_Free(p.texture);
    }
    pictures_.clear();
}

void CSplashScene::Release()
{
    CBaseScene::Release();
    FreePictures();
}
