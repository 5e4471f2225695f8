#pragma once
// The instrument files, which both the physics mode (their bodies) and the hidden-object world (their
// descriptions) read.
inline constexpr const char* kInstrumentListPath = "Data/Scripts/Objects/Instruments.xml";
inline constexpr const char* kInstrumentResourcesPath = "Data/Scripts/Objects/Instruments.res";
