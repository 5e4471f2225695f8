/*
 * Plays a script of dialogues phrase by phrase, with the pictures of the current dialogue behind
 * the text. Open loads the script and shows the first phrase; Update ends a phrase by time or
 * click and lets NextPhrase move the two indices on. When the script is over, Close covers the
 * screen, and the covered report leads to Finish, which frees the script. The state decides which
 * of these steps may run, so its changes have to keep their order.
 */
#include "CDialogsDialog.h"

#include "CText.h"
#include "EngineGlobal.h"
#include "GuiEventHook.h"
#include "GuiEventRegistry.h"
#include "Motion.h"
#include "SpriteDrawing.h"
#include "TextHelpers.h"
#include "hgeResourceManager.h"

namespace {

void OnBlack(void*, void* listener)
{
    if (listener) static_cast<CDialogsDialog*>(listener)->OnDialogsBlack();
}

}  // namespace

CDialogsDialog::CDialogsDialog() = default;
CDialogsDialog::~CDialogsDialog() = default;

bool CDialogsDialog::Init()
{
    CXDialog::Init();
    CBlackBlender::Init();
    narrationText_ = dynamic_cast<CText*>(GetChild(kNarrationTextName));
    speechText_ = dynamic_cast<CText*>(GetChild(kSpeechTextName));
    GuiEventRegistry::Subscribe(kFadeEventChannel, kFadeCoveredEvent, static_cast<CBlackBlender*>(this), this, OnBlack);
    return true;
}

void CDialogsDialog::Open()
{
    CXDialog::Open();
    script_ = TPersDialogs();
    if (!LoadPersDialogs(scriptPath_.c_str(), &script_)) {
        Finish();
        return;
    }
    if (script_.Dialogs.empty() || script_.Dialogs.front().Conversations.empty()) {
        Finish();
        return;
    }
    scriptResources_ = std::make_unique<hgeResourceManager>(script_.Resources.c_str());
    CBlackBlender::Stop();
    // The state is set before the pictures and the phrase are loaded, because both calls may
    // replace it with kOver or kAdvance.
    dialogsState_ = kShowing;
    dialogIndex_ = 0;
    conversationIndex_ = 0;
    LoadDialogImages();
    ShowPhrase();
    // The covered report of this start finds a phrase showing and is passed over.
    CBlackBlender::Start(true, false);
}

void CDialogsDialog::LoadDialogImages()
{
    pictures_.clear();
    if (PastLastDialog()) {
        dialogsState_ = kOver;
        return;
    }
    for (const TConversation& c : script_.Dialogs[static_cast<size_t>(dialogIndex_)].Conversations) {
        hgeSprite* sprite = scriptResources_ ? scriptResources_->GetSprite(c.image.sprite.c_str()) : nullptr;
        // A phrase whose sprite is not found adds no picture but is still shown as text.
        if (!sprite) continue;
        pictures_.push_back(c.image);
        pictures_.back().sprite_object = sprite;
    }
}

void CDialogsDialog::ShowPhrase()
{
    const bool bothTexts = narrationText_ && speechText_;
    if (PastLastDialog()) {
        dialogsState_ = kOver;
        if (bothTexts) {
            for (CText* text : {narrationText_, speechText_}) {
                text->SetText("");
                text->SetVisible(false);
            }
        }
        return;
    }
    const auto& conversations = script_.Dialogs[static_cast<size_t>(dialogIndex_)].Conversations;
    if (conversationIndex_ >= static_cast<int>(conversations.size())) {
        // A dialogue without phrases is not shown: the next update calls NextPhrase, which moves
        // on to the dialogue after it.
        dialogsState_ = kAdvance;
        return;
    }
    // Without both texts no timer is set either, so the phrase ends at the next update.
    if (!bothTexts) return;
    const TConversation& c = conversations[static_cast<size_t>(conversationIndex_)];
    narrationText_->SetVisible(c.type == ConversationType::All);
    speechText_->SetVisible(c.type == ConversationType::Character);
    // Both texts are emptied, so the one that is not used keeps nothing of the phrase before.
    for (CText* text : {narrationText_, speechText_}) {
        text->SetText("");
        text->SetAlign(c.align);
    }
    timer_ = static_cast<float>(c.time);
    CText* shown = c.type == ConversationType::All ? narrationText_
                   : c.type == ConversationType::Character ? speechText_
                                                           : nullptr;
    if (!shown) return;
    std::string ansi;
    Utf8ToAnsi(c.speech, &ansi);
    shown->SetText(ansi.c_str());
    shown->SetPos2(c.talk_pos.x, c.talk_pos.y);
}

void CDialogsDialog::NextPhrase()
{
    if (PastLastDialog()) {
        dialogsState_ = kOver;
        return;
    }
    ++conversationIndex_;
    dialogsState_ = kShowing;
    // With two phrases in dialogue 0, leaving phrase 1 makes the index 2, which wraps to phrase 0
    // of dialogue 1. After the last dialogue dialogIndex_ equals the number of dialogues, and the
    // two calls below set kOver.
    if (conversationIndex_ >= static_cast<int>(script_.Dialogs[static_cast<size_t>(dialogIndex_)].Conversations.size())) {
        ++dialogIndex_;
        conversationIndex_ = 0;
    }
    LoadDialogImages();
    ShowPhrase();
}

void CDialogsDialog::Update(float dt)
{
    CXDialog::Update(dt);
    CBlackBlender::Update(dt);
    const bool down = g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    if (dialogsState_ == kShowing) {
        const float zero = 0;
        if (!MoveToward(&timer_, &zero, 1.0f) || (buttonWasDown_ && !down)) dialogsState_ = kAdvance;
    }
    // These tests run one after another on the live state, so a click on the last phrase goes
    // through kAdvance and kOver to the closing fade within one update.
    if (dialogsState_ == kAdvance) NextPhrase();
    if (dialogsState_ == kOver) Close(true);
    buttonWasDown_ = down;
}

void CDialogsDialog::Close(bool)
{
    // A second close must not start the fade again.
    if (dialogsState_ == kClosing) return;
    CBlackBlender::Start(false, false);
    dialogsState_ = kClosing;
}

void CDialogsDialog::OnDialogsBlack()
{
    if (dialogsState_ == kClosing) Finish();
}

void CDialogsDialog::Finish()
{
    // A showing script is never torn down here; the paths that end one leave kShowing first.
    if (dialogsState_ == kShowing) return;
    CXDialog::Close(true);
    // The pictures hold plain pointers to sprites of these resources, so both go together and
    // nothing may draw in between.
    scriptResources_.reset();
    pictures_.clear();
    script_.Dialogs.clear();
    dialogsState_ = kIdle;
}

void CDialogsDialog::Render()
{
    for (const TImage& picture : pictures_) DrawSprite(picture.sprite_object, picture.pos.x, picture.pos.y, 0, 1, 1);
    CXDialog::Render();
    CBlackBlender::Render();
}
