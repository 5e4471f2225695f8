#pragma once
// The main menu with the current profile: name and rank, lights and two winds over the menu background, the
// menu's dialogs, help, achievements and the history comics behind a black fade, and the intro movie before
// the first game of a new profile.
#include <memory>
#include <string>
#include <vector>

#include "BlackBlender.h"
#include "CBaseScene.h"

class CBaseGui;
class MoviePlayer;
class Wind;
struct LightInstance;

class CAuthorizeScene : public CBaseScene {
public:
    static constexpr int kActionNone = -1;
    static constexpr int kActionStartGame = 0;
    static constexpr int kActionHelp = 1;
    static constexpr int kActionAchievements = 2;
    static constexpr int kActionHistory = 3;

    CAuthorizeScene();
    ~CAuthorizeScene() override;

    bool Init(const char* resourceScript) override;
    void Update(float dt) override;
    void RenderBack() override;
    void RenderFront() override;
    void Release() override;

    void SetMenuLocked(bool locked);
    void StartPlay();
    void OnOfferClosed(bool ok);
    void OnFadeCovered();
    void OnSkipIntro();
    void OnProfileDialogClosed();
    void RefreshWelcome();
    void LoadHistory();
    void OpenHistoryComics();

    int PendingAction() const { return pendingAction_; }
    bool IntroPlaying() const { return introPlaying_; }
    const std::vector<std::string>& HistoryPages() const { return history_; }

private:
    void FadeToBlack(int action);
    void RefreshPlayButton();
    void EndIntro();

    CBlackBlender fade_;
    std::vector<std::string> history_;
    std::unique_ptr<MoviePlayer> intro_;
    bool introPlaying_ = false;
    bool introFinished_ = false;
    std::unique_ptr<Wind> leaves_, ice_;
    CBaseGui* skip_ = nullptr;
    std::vector<LightInstance*> lights_;
    int pendingAction_ = kActionNone;
};
