#pragma once
// The files of tests/fixtures and of the sample game, read whole.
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

// A file of the sample game, by its path below sample-data/; empty when it is missing.
inline std::string ReadSampleFile(const std::string& path)
{
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/sample-data/" + path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
