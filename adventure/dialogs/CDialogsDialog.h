#pragma once
// A character dialogue: a script of dialogues, each a list of phrases shown one after another as narration
// ("all_text") or as a character's speech ("pers_text"), each for its time or until the player clicks, with
// the pictures of the running dialogue drawn behind. It comes in from black, covers the screen when the script
// is over and closes with OK at black, never with cancel; a script that cannot be played closes it at once.
#include <memory>
#include <string>
#include <vector>

#include "BlackBlender.h"
#include "CXDialog.h"
#include "DialogueFormat.h"

class CText;
class hgeResourceManager;

class CDialogsDialog : public CXDialog, public CBlackBlender {
public:
    static constexpr int kIdle = 0;
    static constexpr int kShowing = 1;
    static constexpr int kAdvance = 3;
    static constexpr int kOver = 4;
    static constexpr int kClosing = 5;

    CDialogsDialog();
    ~CDialogsDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Covers the screen, whatever the flag; the dialog closes with OK at black.
    void Close(bool ok) override;
    // Loads the script path's script and shows its first phrase, uncovering from black.
    void Open() override;

    void SetScriptPath(const std::string& path) { scriptPath_ = path; }
    // At black, while closing: the dialog part closes with OK and the script is freed.
    void OnDialogsBlack();

    int GetDialogsState() const { return dialogsState_; }
    int GetDialogIndex() const { return dialogIndex_; }
    int GetConversationIndex() const { return conversationIndex_; }
    float GetTimer() const { return timer_; }
    const std::vector<TImage>& GetPictures() const { return pictures_; }

protected:
    void Finish();
    void LoadDialogImages();
    void ShowPhrase();
    void NextPhrase();
    bool PastLastDialog() const { return dialogIndex_ >= static_cast<int>(script_.Dialogs.size()); }

    TPersDialogs script_;
    std::string scriptPath_;
    CText* narrationText_ = nullptr;
    CText* speechText_ = nullptr;
    int dialogsState_ = kIdle;
    int dialogIndex_ = 0;
    int conversationIndex_ = 0;
    std::vector<TImage> pictures_;  // with their sprites, of the script resources
    std::unique_ptr<hgeResourceManager> scriptResources_;
    float timer_ = 0;
    bool buttonWasDown_ = false;
};

inline constexpr const char* kNarrationTextName = "all_text";
inline constexpr const char* kSpeechTextName = "pers_text";
