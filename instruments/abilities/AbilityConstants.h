#pragma once
// The fixed numbers and names of the gadget abilities, in one place.
#include <cstdint>

// Sounds, played by the ability sound rule.
inline constexpr const char* kLeverSound = "lever_change";
inline constexpr const char* kTeleportSound = "teleportation";
inline constexpr const char* kBlackHoleSound = "black_hole_absorption";
inline constexpr const char* kExplosionSound = "explosion_of_bomp";
inline constexpr const char* kRocketSound = "rocket_flight";
inline constexpr const char* kFanSound = "fan";
inline constexpr const char* kElectricitySound = "electricity";
inline constexpr const char* kLaserShotSound = "laser_shot";
inline constexpr const char* kLaserCanonSound = "laser_canon";

// Levers and switches: the collision masks that mark the two trigger shapes, the switch's release delay.
inline constexpr uint16_t kFirstTriggerMask = 10;
inline constexpr uint16_t kSecondTriggerMask = 11;
inline constexpr float kSwitchReleaseDelay = 0.4f;

// Teleports: the line sprite between linked gadgets and how far it reaches; the blinking highlight.
inline constexpr const char* kTeleportLineSprite = "spt_teleport_line";
inline constexpr float kTeleportLineReach = 1000.0f;
inline constexpr const char* kWagonTypeName = "vagon";
inline constexpr float kHighlightLowAlpha = 20.0f;
inline constexpr float kHighlightHighAlpha = 255.0f;
inline constexpr float kHighlightSpeed = 5000.0f;
inline constexpr uint32_t kEntranceOutlineColour = 0xFF00FF00;
inline constexpr uint32_t kBeamOutlineColour = 0xFFFF0000;

// Explosives.
inline constexpr float kDefaultBlastPower = 1000.0f;
inline constexpr float kBlastForceScale = 1000.0f;
inline constexpr float kShieldBandHalfWidth = 1.0f;
inline constexpr const char* kDebrisTemplate = "explode_template";
inline constexpr float kDebrisRadiusInset = 15.0f;
inline constexpr float kDebrisForceScale = 3.5f;
inline constexpr float kMineBlinkLowAlpha = 10.0f;
inline constexpr float kRocketDefaultThrust = 10.0f;
inline constexpr float kRocketImpulseScale = 10.0f;
inline constexpr float kRocketForceScale = 100.0f;

// Forces.
inline constexpr float kDefaultMagnetStrength = 1000.0f;
inline constexpr float kMagnetOnMagnetFactor = 100.0f;
inline constexpr float kFanForceScale = 10.0f;
inline constexpr uint16_t kStaticForDynamicCategory = 0x0008;
inline constexpr uint16_t kStaticForDynamicMask = 0x0004;
inline constexpr uint16_t kDynamicCategory = 0x0004;
inline constexpr uint16_t kDynamicMask = 0x03FD;
inline constexpr uint16_t kMouthCategoryBits = 0x0002;
inline constexpr uint16_t kMouthMaskBits = 0x0001;
inline constexpr uint32_t kChainLineColour = 0xFFFF0000;

// Energy.
inline constexpr float kCableHighlightLowAlpha = 50.0f;
inline constexpr float kSocketFadeSpeed = 1500.0f;

// Gears and the conveyor.
inline constexpr float kGearMovingSpeed = 0.1f;
inline constexpr uint32_t kGearAwakeFlags = 0x14;  // allowed to sleep, in an island: never asleep
inline constexpr uint32_t kGearKeptFlags = 0x23;   // static, frozen and waiting for removal
inline constexpr float kBeltStrandShortening = 6.0f;
inline constexpr const char* kDebugTextControl = "debug";
inline constexpr float kConveyorStep = 1.0f;  // world units per step

// Lasers and mirrors.
inline constexpr float kBeamTraceLength = 800.0f;
inline constexpr float kBeamHalfWidth = 2.0f;
inline constexpr float kBeamDebugHalfWidth = 1.0f;
inline constexpr float kBeamUnblockedLength = 2000.0f;
inline constexpr float kMirrorBeamLength = 500.0f;
inline constexpr float kLaserBeamStartLength = 100.0f;
inline constexpr float kLaserFireDelay = 0.1f;
inline constexpr float kLaserTurnSpeed = 10.0f;
inline constexpr float kLaserBlastReach = 500.0f;
inline constexpr float kLaserBlastBase = 90000.0f;
inline constexpr float kLaserBlastFalloff = 180.0f;
inline constexpr float kLaserNoHit = 999999.0f;
inline constexpr float kMirrorHitReach = 9999999.0f;
inline constexpr float kAutoAimNoAngle = 10.0f;
