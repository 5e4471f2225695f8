/*
 * Defines the shell's shared state with its starting values: focused, rendering, nothing pending.
 * FrameLock is recursive, so a thread already holding it can lock it again.
 */
#include "ShellState.h"

std::atomic<bool> WindowFocused{true};
bool RenderActive = true;
CBaseGui* LayoutAidControl = nullptr;
int PendingCursorIndex = 0;
float ModalBackdropAlpha = 0.0f;
std::recursive_mutex FrameLock;
hgeSprite* BlackSprite = nullptr;
hgeSprite* WideScreenSprite = nullptr;
int CursorAnimation = -1;
bool FastAcceptEnabled = false;
bool FreePlayMode = false;
std::atomic<int> PendingSceneAction{0};
std::atomic<float> LoadingProgress{0.0f};
bool EditingModeFlag = false;
BitmapFont* GuiDebugFont = nullptr;
