#pragma once
// The shell's globals: what start-up sets up and the frame and render functions share with the scenes.
#include <atomic>
#include <mutex>


class CBaseGui;
class hgeSprite;

extern bool WindowFocused;           // the engine window has the input focus
extern bool RenderActive;            // the render function draws only while set
extern CBaseGui* LayoutAidControl;   // the control the layout aid moves, or none
extern int PendingCursorIndex;       // a cursor a control asked for during the frame; 0 none
extern float ModalBackdropAlpha;     // 0..255, the black behind open modal dialogs
extern std::recursive_mutex FrameLock;  // around the GUI update and the dialog layer
extern hgeSprite* BlackSprite;       // "spt_black" of the main resource set
extern hgeSprite* WideScreenSprite;  // "spt_wide_scr" of the main resource set
extern int CursorAnimation;           // the animation handle of "cursor_anim", drawn at the mouse
extern bool FastAcceptEnabled;       // the command line asked for "fast_accept"
extern bool FreePlayMode;            // set by the main menu; progress is neither loaded nor saved
// 0 none, 1 go to the main menu after the fade, 2 open the global map, 3 the story is finished.
extern std::atomic<int> PendingSceneAction;
