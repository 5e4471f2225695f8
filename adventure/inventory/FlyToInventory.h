#pragma once
// The flight of a found or bought item into the HUD's inventory strip: the item is counted in the active player
// block's inventory at once, and its icon grows, pulses and flies to the strip, which shows it on arrival. The
// flights live across games until the game flow is left, advanced by whichever game runs and drawn over the
// scene by the find kinds.
#include <string>
#include <vector>

#include "SpriteEffect.h"
#include "hgeVector.h"

class CBaseGame;

// In flight, in creation order; the laboratory adds its purchases here too. Owner: the game flow, which clears
// them when it is left, before the location whose icons they draw is released.
extern std::vector<CScaleFadeEffect> FlyToInventoryEffects;

// The icon's flight: the peak size, the growth speed, the second speed, the pulse depth and the start alpha.
inline constexpr float kFlightPeakScale = 1.4f;
inline constexpr float kFlightGrowthSpeed = 350.5f;
inline constexpr float kFlightSecondSpeed = 500.0f;
inline constexpr float kFlightPulseDepth = 10.0f;
inline constexpr float kFlightStartAlpha = 255.0f;

// Counts the item in the active block's inventory and, when its description and icon exist, starts its flight
// from the start point (in screen units; the screen's corner without one). Nothing for an empty name.
void FlyObjectToInventory(const std::string& itemName, CBaseGame* game, const hgeVector* start = nullptr);
// Draws every flight where it is now; the flights move as they are drawn.
void RenderFlyToInventoryEffects();
// The game flow drops every flight when it is left.
void ClearFlyToInventoryEffects();
