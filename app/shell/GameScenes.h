#pragma once
// The scene class of each kind.
#include <memory>

class CBaseScene;

// Null outside 1..5.
std::unique_ptr<CBaseScene> MakeGameScene(int kind);
