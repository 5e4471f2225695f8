#pragma once
// The pictures of the sample game's physics part: the instruments and level bodies, the level pictures, and
// the physics layout's panels, buttons and dialogs.
#include <filesystem>

bool WritePhysicsArt(const std::filesystem::path& root);
