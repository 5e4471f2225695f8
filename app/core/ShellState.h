#pragma once
// The shell's globals: what start-up sets up and the frame and render functions share with the scenes, the
// GUI toolkit and the loading code above it.
#include <atomic>
#include <mutex>

class BitmapFont;
class CBaseGui;
class hgeSprite;

// True while the program window has the input focus (the focus callbacks set it); sounds play silent while
// it is false.
extern std::atomic<bool> WindowFocused;
extern bool RenderActive;            // the render function draws only while set
extern CBaseGui* LayoutAidControl;   // the control the layout aid moves, or none
extern int PendingCursorIndex;       // a cursor a control asked for during the frame; 0 none
extern float ModalBackdropAlpha;     // 0..255, the black behind open modal dialogs
extern std::recursive_mutex FrameLock;  // around the GUI update and the dialog layer
extern hgeSprite* BlackSprite;       // "spt_black" of the main resource set
extern hgeSprite* WideScreenSprite;  // "spt_wide_scr" of the main resource set
extern int CursorAnimation;          // the animation handle of "cursor_anim", drawn at the mouse
extern bool FastAcceptEnabled;       // the command line asked for "fast_accept"
extern bool FreePlayMode;            // set by the main menu; progress is neither loaded nor saved
// 0 none, 1 go to the main menu after the fade, 2 open the global map, 3 the story is finished.
extern std::atomic<int> PendingSceneAction;

// The hidden-object scene editor is on (the scene's key E sets it with unpacked data); the game flow then
// neither updates nor draws the running game.
extern bool EditingModeFlag;

// Percent shown by the hidden-object loading view; written by the layout loader and the level loader thread.
extern std::atomic<float> LoadingProgress;

// The font of the controls' developer overlay, set at start-up; no overlay while it is null.
extern BitmapFont* GuiDebugFont;
