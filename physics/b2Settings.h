#pragma once

#include <cstdint>

// Tuning constants and size limits of the physics engine. They are not scaled to the puzzle mode's
// units on purpose: the slops and tolerances act on 1000 units per metre as written.

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;

inline constexpr float b2_pi = 3.1415927f;
inline constexpr float b2_epsilon = 1.1920929e-7f;
inline constexpr float b2_maxFloat = 3.4028235e38f;

inline constexpr float b2_lengthUnitsPerMeter = 1.0f;
inline constexpr float b2_timeUnitsPerSecond = 1.0f;

inline constexpr float b2_linearSlop = 0.005f * b2_lengthUnitsPerMeter;
inline constexpr float b2_angularSlop = 2.0f / 180.0f * b2_pi;
inline constexpr float b2_velocityThreshold = 1.0f * b2_lengthUnitsPerMeter / b2_timeUnitsPerSecond;
inline constexpr float b2_maxLinearCorrection = 4.0f * b2_lengthUnitsPerMeter;
inline constexpr float b2_maxAngularCorrection = 160.0f / 180.0f * b2_pi;
inline constexpr float b2_contactBaumgarte = 0.2f;
inline constexpr float b2_timeToSleep = 0.5f * b2_timeUnitsPerSecond;
inline constexpr float b2_linearSleepTolerance = 0.01f * b2_lengthUnitsPerMeter / b2_timeUnitsPerSecond;
// No factor pi here, unlike the angular slop.
inline constexpr float b2_angularSleepTolerance = 2.0f / 180.0f / b2_timeUnitsPerSecond;
inline constexpr float b2_minPulleyLength = 1.0f * b2_lengthUnitsPerMeter;

inline constexpr int32 b2_enableWarmStarting = 1;
inline constexpr int32 b2_enablePositionCorrection = 1;

inline constexpr int32 b2_maxManifoldPoints = 2;
inline constexpr int32 b2_maxShapesPerBody = 64;
inline constexpr int32 b2_maxPolyVertices = 128;
inline constexpr int32 b2_maxProxies = 2048;
inline constexpr int32 b2_maxPairs = 16384;
inline constexpr uint16 b2_nullProxy = 0xFFFF;
inline constexpr uint16 b2_nullPair = 0xFFFF;
inline constexpr int32 b2_shapeTypeCount = 4;
