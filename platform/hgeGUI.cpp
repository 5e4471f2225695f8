/*
 * Keeps controls in a doubly linked list and routes each frame's input to them. Update samples the
 * mouse, lets every control advance, and holds input back while an enter or leave transition runs.
 * After that the focused control gets the keyboard first, then a locked control gets the mouse,
 * and otherwise the first eligible control under the pointer does. The lock, focus and hover
 * pointers refer to list members without owning them, so removing a control must clear them too.
 */
#include "hgeGUI.h"

hgeGUIObject::hgeGUIObject() : hge(hgeCreate(HGE_VERSION)) {}

hgeGUIObject::~hgeGUIObject()
{
    hge->Release();
}

hgeGUI::hgeGUI() : hge(hgeCreate(HGE_VERSION)) {}

hgeGUI::~hgeGUI()
{
    hgeGUIObject* c = ctrls;
    while (c) {
        // The link is read before the delete, because it lives inside the control being destroyed.
        hgeGUIObject* next = c->next;
        delete c;
        c = next;
    }
    hge->Release();
}

// Takes ownership and appends at the tail. List order matters: Render draws from the head, so
// later controls cover earlier ones, while Update's hit test stops at the first match from the
// head.
void hgeGUI::AddCtrl(hgeGUIObject* ctrl)
{
    if (!ctrl) return;
    ctrl->gui = this;
    ctrl->next = nullptr;
    ctrl->prev = nullptr;
    if (!ctrls) {
        ctrls = ctrl;
        return;
    }
    hgeGUIObject* last = ctrls;
    while (last->next) last = last->next;
    last->next = ctrl;
    ctrl->prev = last;
}

void hgeGUI::DelCtrl(int id)
{
    for (hgeGUIObject* c = ctrls; c; c = c->next) {
        if (c->id != id) continue;
        if (c->prev) c->prev->next = c->next;
        else ctrls = c->next;
        if (c->next) c->next->prev = c->prev;
        // The three shortcuts must be dropped before the delete, or the next Update would call
        // into a destroyed control.
        if (ctrlLock == c) ctrlLock = nullptr;
        if (ctrlFocus == c) ctrlFocus = nullptr;
        if (ctrlOver == c) ctrlOver = nullptr;
        delete c;
        return;
    }
}

hgeGUIObject* hgeGUI::GetCtrl(int id) const
{
    for (hgeGUIObject* c = ctrls; c; c = c->next)
        if (c->id == id) return c;
    return nullptr;
}

void hgeGUI::MoveCtrl(int id, float x, float y)
{
    if (hgeGUIObject* c = GetCtrl(id)) {
        // The size is taken before the rectangle is overwritten, so a 40 by 20 control moved to
        // (100, 50) ends at (140, 70).
        float w = c->rect.x2 - c->rect.x1, h = c->rect.y2 - c->rect.y1;
        c->rect.Set(x, y, x + w, y + h);
    }
}

void hgeGUI::ShowCtrl(int id, bool visible)
{
    if (hgeGUIObject* c = GetCtrl(id)) c->bVisible = visible;
}

void hgeGUI::EnableCtrl(int id, bool enabled)
{
    if (hgeGUIObject* c = GetCtrl(id)) c->bEnabled = enabled;
}

void hgeGUI::SetColor(DWORD color)
{
    for (hgeGUIObject* c = ctrls; c; c = c->next) c->SetColor(color);
}

void hgeGUI::SetFocus(int id)
{
    // Id 0 and an unknown id both give a null target, which clears the focus. The old control is
    // told it lost focus before the new one is told it gained it.
    hgeGUIObject* target = id ? GetCtrl(id) : nullptr;
    if (target == ctrlFocus) return;
    if (ctrlFocus) ctrlFocus->Focus(false);
    ctrlFocus = target;
    if (ctrlFocus) ctrlFocus->Focus(true);
}

int hgeGUI::GetFocus() const
{
    return ctrlFocus ? ctrlFocus->id : 0;
}

void hgeGUI::Enter()
{
    for (hgeGUIObject* c = ctrls; c; c = c->next) c->Enter();
    // 2 marks entering and 1 marks leaving; Update resets it to 0 once every control reports
    // IsDone.
    nEnterLeave = 2;
}

void hgeGUI::Leave()
{
    for (hgeGUIObject* c = ctrls; c; c = c->next) c->Leave();
    ctrlFocus = nullptr;
    ctrlOver = nullptr;
    ctrlLock = nullptr;
    nEnterLeave = 1;
}

void hgeGUI::Reset()
{
    for (hgeGUIObject* c = ctrls; c; c = c->next) c->Reset();
    ctrlLock = nullptr;
    ctrlOver = nullptr;
    ctrlFocus = nullptr;
}

void hgeGUI::Move(float dx, float dy)
{
    for (hgeGUIObject* c = ctrls; c; c = c->next) c->rect.Set(c->rect.x1 + dx, c->rect.y1 + dy, c->rect.x2 + dx,
                                                             c->rect.y2 + dy);
}

// Passes the sampled mouse events to one control. Because of the short-circuit, the first handler
// that returns true keeps the later ones from being called in this update.
bool hgeGUI::ProcessCtrl(hgeGUIObject* ctrl)
{
    bool result = false;
    if (bLPressed) {
        ctrlLock = ctrl;
        SetFocus(ctrl->id);
        result = result || ctrl->MouseLButton(true);
    }
    if (bRPressed) {
        ctrlLock = ctrl;
        SetFocus(ctrl->id);
        result = result || ctrl->MouseRButton(true);
    }
    if (bLReleased) result = result || ctrl->MouseLButton(false);
    if (bRReleased) result = result || ctrl->MouseRButton(false);
    if (nWheel) result = result || ctrl->MouseWheel(nWheel);
    // Handlers get the position relative to the control's top left corner: a pointer at x 130 over
    // a control starting at 100 arrives as 30.
    result = result || ctrl->MouseMove(mx - ctrl->rect.x1, my - ctrl->rect.y1);
    return result;
}

int hgeGUI::Update(float dt)
{
    hge->Input_GetMousePos(&mx, &my);
    bLPressed = hge->Input_KeyDown(HGEK_LBUTTON);
    bLReleased = hge->Input_KeyUp(HGEK_LBUTTON);
    bRPressed = hge->Input_KeyDown(HGEK_RBUTTON);
    bRReleased = hge->Input_KeyUp(HGEK_RBUTTON);
    nWheel = hge->Input_GetMouseWheel();

    for (hgeGUIObject* c = ctrls; c; c = c->next) c->Update(dt);

    if (nEnterLeave) {
        bool done = true;
        for (hgeGUIObject* c = ctrls; c; c = c->next)
            if (!c->IsDone()) done = false;
        // While any control is still in transition, neither keyboard nor mouse events are
        // dispatched.
        if (!done) return 0;
        int finished = nEnterLeave;
        nEnterLeave = 0;
        // Only a finished leave is reported; a finished enter falls through and handles input in
        // this same update.
        if (finished == 1) return -1;
    }

    if (ctrlFocus) {
        int key = hge->Input_GetKey(), chr = hge->Input_GetChar();
        // A key the control accepts ends the update, so mouse events are not dispatched in that
        // frame.
        if ((key || chr) && ctrlFocus->KeyClick(key, chr)) return ctrlFocus->id;
    }

    if (ctrlLock) {
        // The pointer is copied because the lock may be dropped on the next line, yet the control
        // must still receive the release. No hit test is made, so a drag continues outside the
        // rectangle.
        hgeGUIObject* c = ctrlLock;
        if (!bLPressed && !bRPressed && (bLReleased || bRReleased)) ctrlLock = nullptr;
        if (ProcessCtrl(c)) return c->id;
        return 0;
    }

    for (hgeGUIObject* c = ctrls; c; c = c->next) {
        if (!c->bVisible || !c->bEnabled || c->bStatic || !c->rect.TestPoint(mx, my)) continue;
        if (ctrlOver != c) {
            // The previous control hears that the pointer left before the new one hears that it
            // arrived.
            if (ctrlOver) ctrlOver->MouseOver(false);
            c->MouseOver(true);
            ctrlOver = c;
        }
        if (ProcessCtrl(c)) return c->id;
        // The search ends at the first hit even when the control reported nothing, so controls
        // behind it get no mouse events.
        return 0;
    }
    if (ctrlOver) {
        ctrlOver->MouseOver(false);
        ctrlOver = nullptr;
    }
    return 0;
}

void hgeGUI::Render()
{
    for (hgeGUIObject* c = ctrls; c; c = c->next)
        if (c->bVisible) c->Render();
    if (sprCursor && hge->Input_IsMouseOver()) {
        // The position is read again so that the cursor is drawn where the mouse is now, not where
        // Update last saw it.
        hge->Input_GetMousePos(&mx, &my);
        sprCursor->Render(mx, my);
    }
}
