#include "ShellState.h"

bool WindowFocused = true;
bool RenderActive = true;
CBaseGui* LayoutAidControl = nullptr;
int PendingCursorIndex = 0;
float ModalBackdropAlpha = 0.0f;
std::recursive_mutex FrameLock;
hgeSprite* BlackSprite = nullptr;
hgeSprite* WideScreenSprite = nullptr;
AnimationHandle CursorAnimation = kNoAnimation;
bool FastAcceptEnabled = false;
bool FreePlayMode = false;
std::atomic<int> PendingSceneAction{0};
