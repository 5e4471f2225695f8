#pragma once
// The files of tests/fixtures, read whole.
#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadFixture(const std::string& relative)
{
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/tests/fixtures/" + relative, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
