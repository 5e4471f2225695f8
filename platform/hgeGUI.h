/*
 * Defines the control base class and the container that drives it through virtual calls. Controls
 * carry their own list links and state flags, which the container reads directly. Boolean input
 * handlers return true to report an action, and the container's Update then returns that control's
 * id.
 */
#pragma once
// The engine's GUI container: a list of controls with mouse and keyboard navigation, and a sprite cursor
// drawn at the mouse after the controls.
#include "Engine.h"
#include "hgeRect.h"
#include "hgeSprite.h"

constexpr int HGEGUI_NONAVKEYS = 0;
constexpr int HGEGUI_LEFTRIGHT = 1;
constexpr int HGEGUI_UPDOWN = 2;
constexpr int HGEGUI_CYCLED = 4;

class hgeGUI;

class hgeGUIObject {
public:
    hgeGUIObject();
    // Virtual because the container deletes controls through this base type.
    virtual ~hgeGUIObject();

    virtual void Render() = 0;
    virtual void Update(float) {}
    virtual void Enter() {}
    virtual void Leave() {}
    virtual void Reset() {}
    // Defaults to true so that a control without an animation never holds up an enter or leave
    // transition.
    virtual bool IsDone() { return true; }
    virtual void Focus(bool) {}
    virtual void MouseOver(bool) {}
    virtual bool MouseMove(float, float) { return false; }
    virtual bool MouseLButton(bool) { return false; }
    virtual bool MouseRButton(bool) { return false; }
    virtual bool MouseWheel(int) { return false; }
    virtual bool KeyClick(int, int) { return false; }
    virtual void SetColor(DWORD) {}

    // 0 also means "no control" in SetFocus, GetFocus and Update, so a control needs a nonzero id
    // to be told apart.
    int id = 0;
    bool bStatic = false;
    bool bVisible = true;
    bool bEnabled = true;
    hgeRect rect;
    hgeGUI* gui = nullptr;
    // AddCtrl overwrites both links, so a control can belong to one container at a time.
    hgeGUIObject* next = nullptr;
    hgeGUIObject* prev = nullptr;

protected:
    hgeEngine* hge;
};

class hgeGUI {
public:
    hgeGUI();
    ~hgeGUI();
    // Copying is disabled because two containers sharing one list would each delete the same
    // controls.
    hgeGUI(const hgeGUI&) = delete;
    hgeGUI& operator=(const hgeGUI&) = delete;

    // The container owns its controls.
    void AddCtrl(hgeGUIObject* ctrl);
    void DelCtrl(int id);
    hgeGUIObject* GetCtrl(int id) const;
    void MoveCtrl(int id, float x, float y);
    void ShowCtrl(int id, bool visible);
    void EnableCtrl(int id, bool enabled);

    void SetNavMode(int mode) { navmode = mode; }
    // The sprite is only borrowed: the destructor does not delete it, so it must outlive its use
    // as the cursor.
    void SetCursor(hgeSprite* spr) { sprCursor = spr; }
    hgeSprite* GetCursor() const { return sprCursor; }
    void SetColor(DWORD color);
    void SetFocus(int id);
    int GetFocus() const;

    void Enter();
    void Leave();
    void Reset();
    void Move(float dx, float dy);

    // The id of the control that reported an action in this update, -1 while leaving ends, 0 none.
    int Update(float dt);
    void Render();

private:
    bool ProcessCtrl(hgeGUIObject* ctrl);

    hgeEngine* hge;
    hgeGUIObject* ctrls = nullptr;
    // Set by a button press, so the matching release reaches the same control.
    hgeGUIObject* ctrlLock = nullptr;
    hgeGUIObject* ctrlFocus = nullptr;
    hgeGUIObject* ctrlOver = nullptr;
    int navmode = HGEGUI_NONAVKEYS;
    // 0 when idle, 1 while leaving, 2 while entering.
    int nEnterLeave = 0;
    hgeSprite* sprCursor = nullptr;
    float mx = 0, my = 0;
    int nWheel = 0;
    bool bLPressed = false, bLReleased = false, bRPressed = false, bRReleased = false;
};
