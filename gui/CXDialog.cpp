/*
 * Runs a dialog from opening to closing. Init links the OK and cancel children to Close and
 * creates the particle systems; Open starts the animation, which Update steps through growing and
 * settling and Render turns into scale and alpha. Close ends it at once from any state and then
 * reports the result. Update also walks an anchor point around the frame, and Render draws all the
 * particle systems at that point.
 */
#include "CXDialog.h"

#include "CursorSet.h"
#include "EngineGlobal.h"
#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HintReports.h"
#include "ModalDialogStack.h"
#include "Motion.h"
#include "ParticleRegistry.h"
#include "ParticleSystem.h"
#include "ScalarText.h"
#include "ViewTransform.h"
#include "hgeVector.h"

namespace {

constexpr const char* kOpenSound = "splash_apear";
constexpr const char* kCloseSound = "splash_disapear";

void CloseWithOk(void*, void* listener)
{
    // The listener must have been subscribed as a CXDialog pointer, since the cast from void can't
    // adjust it. Close is virtual, so a derived dialog's own close runs.
    if (listener) static_cast<CXDialog*>(listener)->Close(true);
}

void CloseWithCancel(void*, void* listener)
{
    if (listener) static_cast<CXDialog*>(listener)->Close(false);
}

// Hides and shows every visible control again, and goes through the child layouts of all of them, so that
// controls that restart something when shown (labels replay their reveal) start afresh.
void ReshowControls(GuiLayout& layout)
{
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        CBaseGui* control = layout.controls[i].get();
        if (!control) continue;
        if (control->IsVisible()) {
            control->SetVisible(false);
            control->SetVisible(true);
        }
        if (GuiLayout* child = control->GetChildLayout()) ReshowControls(*child);
    }
}

// The first one in layout order; Update takes the frame size from it and Render the frame
// position, so both mean the same picture.
CBaseGui* FirstBackGround(GuiLayout* layout)
{
    if (!layout) return nullptr;
    for (auto& control : layout->controls)
        if (control && control->GetType() == kGuiTypeBackGround) return control.get();
    return nullptr;
}

bool Usable(const CBaseGui* control)
{
    return control && control->IsEnabled() && control->IsVisible();
}

}  // namespace

CXDialog::~CXDialog()
{
    for (ParticleSystem* system : particles_) ParticleRegistry::ReleaseParticleEffect(system);
    particles_.clear();
    // Leaves no pointer to the destroyed dialog behind on the stack.
    ForgetModalDialog(this);
}

bool CXDialog::Init()
{
    if (!CBaseGui::Init()) return false;
    // Decided before the push further down, which is only for dialogs that the layout shows from
    // the start.
    if (visible_ && enabled_) state_ = kStateShown;
    // Without the key the id stays -1, which GetOkControl and GetCancelControl take as no such
    // child.
    if (const std::string ok = GetParam("ok_id"); !ok.empty()) TextToValue(ok.c_str(), &okId_);
    if (const std::string cancel = GetParam("cancel_id"); !cancel.empty()) TextToValue(cancel.c_str(), &cancelId_);
    if (CBaseGui* ok = GetOkControl()) GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, ok, this, CloseWithOk);
    if (CBaseGui* cancel = GetCancelControl())
        GuiEventRegistry::Subscribe(kControlEventChannel, kGuiClick, cancel, this, CloseWithCancel);

    // This one text is read twice: here as a switch and at the end as the duration in seconds. A
    // "2" turns the animation on and sets the particle timer to 2.
    const std::string effect = GetParam("effect_active");
    int effectOn = 0;
    TextToValue(effect.c_str(), &effectOn);
    effectActive_ = effectOn != 0;
    const std::string particle = GetParam("particle");
    int density = 0;
    TextToValue(GetParam("density_particle").c_str(), &density);
    // A missing or non-positive density still gives one system when a particle is named.
    if (density <= 0) density = 1;
    for (int i = 0; i < density && !particle.empty(); ++i) {
        ParticleSystem* system = ParticleRegistry::CreateParticleEffect(particle.c_str(), this, i, true);
        if (!system) continue;
        if (system->info.sprite) system->info.sprite->SetBlendMode(0);
        system->Fire();
        particles_.push_back(system);
    }
    if (state_ == kStateShown) PushModalDialog(this);
    // The walk starts at the top left corner and, with frameCorner_ at 0, heads for the top right
    // one.
    anchorX_ = x_;
    anchorY_ = y_;
    TextToValue(effect.c_str(), &effectDuration_);
    return true;
}

void CXDialog::Open()
{
    const ModalDialogStack& stack = GetModalDialogStack();
    // Tested before the cursor is touched, so a dialog blocked here leaves the cursor as it is.
    if (stack.size() == 1 && stack.front()->GetName() == kSubSubLocationDialogName) return;
    CursorSet::SelectCursor(kCursorDefault);
    if (state_ == kStateShown || state_ == kStateGrowing || state_ == kStateSettling) return;
    // Without its layout the dialog would be an invisible wall over the screen that nothing can close.
    if (IsChildLayoutMissing()) {
        if (g_Hge) g_Hge->System_Log("Dialog \"%s\" is not opened: its layout could not be loaded", GetName().c_str());
        // The exit dialog only asks to confirm the exit: the player still leaves without it.
        if (GetName() == kExitDialogName && g_Hge) g_Hge->System_PostQuit();
        return;
    }
    PushModalDialog(this);
    if (g_Hge) g_Hge->System_Trace("dialog-opened", GetName().c_str());
    particleAlpha_ = 0;
    if (effectActive_) {
        animValue_ = 1.0f;
        dialogAlpha_ = 0;
        // Only kStateIdle gets past the checks above, so this is the state the dialog returns to
        // after settling. Idle therefore doesn't tell a closed dialog from one that is open and
        // done animating.
        previousState_ = state_;
        state_ = kStateGrowing;
    }
    if (GuiLayout* child = GetChildLayout()) ReshowControls(*child);
    // Fired again because Update stops the systems of an idle dialog once the timer has run out.
    for (ParticleSystem* system : particles_) system->Fire();
    ReportDialogShown(uniqueName_);
    particleTimer_ = effectDuration_;
    PlayGuiSound(kOpenSound);
}

void CXDialog::Close(bool ok)
{
    const bool wasOpen = visible_;
    // The dialog is already closed, off the stack and idle when the event goes out, so a
    // subscriber finds it in its final state. The event fires even if the dialog wasn't visible.
    state_ = kStateIdle;
    visible_ = false;
    enabled_ = false;
    RemoveModalDialog(this);
    particleAlpha_ = 0;
    if (wasOpen && g_Hge) g_Hge->System_Trace("dialog-closed", (GetName() + (ok ? " ok" : " cancel")).c_str());
    // A subscriber may reach further than this dialog; what follows needs only the name.
    const std::string uniqueName = uniqueName_;
    FireEvent(ok ? kGuiDialogOk : kGuiDialogCancel);
    ReportDialogClosed(uniqueName);
    PlayGuiSound(kCloseSound);
}

bool CXDialog::IsModeless()
{
    return false;
}

void CXDialog::GetFrameRect(GuiRect* out)
{
    if (!out) return;
    // Without a background the caller's value stands; Update relies on this by filling in the
    // dialog's own rectangle first.
    if (CBaseGui* back = FirstBackGround(GetChildLayout())) *out = back->GetRect();
}

CBaseGui* CXDialog::GetOkControl() const
{
    return okId_ == -1 ? nullptr : GetChildById(okId_);
}

CBaseGui* CXDialog::GetCancelControl() const
{
    return cancelId_ == -1 ? nullptr : GetChildById(cancelId_);
}

void CXDialog::Update(float dt)
{
    // Holding the button anywhere inside the dialog gives it the focus, which OnChar needs before
    // it accepts Enter.
    if (g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON)) {
        float mx = 0, my = 0;
        GetVirtualMousePos(&mx, &my);
        if (HitTest(mx, my)) SetFocusedControl(this);
    }
    CBaseGui::Update(dt);
    for (ParticleSystem* system : particles_) system->Update(dt);

    switch (state_) {
    case kStateIdle:
        // The timer starts at zero, so the systems fired by Init stop at the first update of a
        // dialog that is not shown. In kStateShown they are never stopped here.
        if (particleTimer_ <= 0)
            for (ParticleSystem* system : particles_) system->Stop(false);
        break;
    case kStateGrowing: {
        const float target = kDialogGrowPercent;
        if (!MoveToward(&animValue_, &target, kDialogScaleSpeed)) {
            state_ = kStateSettling;
            // Started anew, so the duration counts from the end of the growth and not from Open.
            particleTimer_ = effectDuration_;
        }
        // Opacity follows the growth: 60 percent gives 127.5, and 120 percent gives the full 255,
        // which then stays during settling.
        dialogAlpha_ = animValue_ / kDialogGrowPercent * 255.0f;
        break;
    }
    case kStateSettling: {
        const float target = 100.0f;
        // Going back to growing or settling would run the animation again, so those two are
        // replaced by shown.
        if (!MoveToward(&animValue_, &target, kDialogScaleSpeed))
            state_ = previousState_ == kStateGrowing || previousState_ == kStateSettling ? kStateShown : previousState_;
        break;
    }
    default:
        break;
    }

    const float opaque = 255.0f;
    MoveToward(&particleAlpha_, &opaque, kDialogParticleAlphaSpeed);

    // Only the width and height are used from here on; the background's own offset is added in
    // Render.
    GuiRect frame = rect_;
    GetFrameRect(&frame);
    const float w = static_cast<float>(frame.right), h = static_cast<float>(frame.bottom);
    hgeVector target;
    // Clockwise from the top right. For a frame of 400 by 300 at 100, 50 the corners are 500, 50,
    // then 500, 350, then 100, 350, then 100, 50.
    switch (frameCorner_) {
    case 0: target = hgeVector(x_ + w, y_); break;
    case 1: target = hgeVector(x_ + w, y_ + h); break;
    case 2: target = hgeVector(x_, y_ + h); break;
    default: target = hgeVector(x_, y_); break;
    }
    hgeVector anchor(anchorX_, anchorY_);
    if (!MovePointToward(&anchor, &target, kDialogFrameWalkSpeed)) frameCorner_ = (frameCorner_ + 1) % 4;
    anchorX_ = anchor.x;
    anchorY_ = anchor.y;

    particleTimer_ -= dt;
}

void CXDialog::Render()
{
    const float scale = animValue_ / 100.0f;
    SetScale(scale);
    SetAlpha(static_cast<int>(dialogAlpha_));
    const float x = x_, y = y_;
    // Shifts the dialog so that it scales about its centre: a width of 400 moves right by 100 at
    // half size and left by 40 at 120 percent.
    Place(x + (1.0f - scale) * static_cast<float>(rect_.right) / 2.0f,
          y + (1.0f - scale) * static_cast<float>(rect_.bottom) / 2.0f);
    CBaseGui::Render();
    // Without this the shift would add up from draw to draw, and Update would aim the anchor at
    // the wrong corners.
    Place(x, y);

    if (particles_.empty()) return;
    float ox = 0, oy = 0;
    if (GuiLayout* child = GetChildLayout()) {
        ox = child->offsetX;
        oy = child->offsetY;
        if (CBaseGui* back = FirstBackGround(child)) {
            ox += back->GetX();
            oy += back->GetY();
        }
    }
    for (ParticleSystem* system : particles_) {
        system->MoveTo(anchorX_ + ox, anchorY_ + oy, false);
        // The particles fade in by their own alpha, which Open sets to 0 and Update raises to 255
        // in about half a second.
        system->Render(static_cast<int>(particleAlpha_));
    }
}

void CXDialog::OnChar(char c)
{
    CBaseGui::OnChar(c);
    if (!IsFocusedControl(this) || c != '\r') return;
    // OK comes first. When neither child is both enabled and visible, Enter does nothing.
    if (CBaseGui* ok = GetOkControl(); Usable(ok))
        Close(true);
    else if (CBaseGui* cancel = GetCancelControl(); Usable(cancel))
        Close(false);
}

// Having the signature of an event callback, it gets the dialog as its listener. The OK event
// still fires, since the base close sends it.
void CloseDialogOnFadeBlack(void*, void* listener)
{
    // The dialog part itself: a dialog whose own close starts the fade would fade again.
    if (listener) static_cast<CXDialog*>(listener)->CXDialog::Close(true);
}
