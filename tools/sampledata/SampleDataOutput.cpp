/*
 * Handles a generator's run from argument to exit code: the folder comes first, each file then
 * goes through WriteOutput, and FinishRun turns the combined result into the process's status.
 */
#include "SampleDataOutput.h"

#include <cstdio>
#include <fstream>

std::optional<std::filesystem::path> SampleDataFolder(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <sample-data folder>\n", argv[0]);
        return std::nullopt;
    }
    return std::filesystem::path(argv[1]);
}

bool WriteFileBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state and makes the write do nothing, so this
    // one test covers it too.
    return static_cast<bool>(f);
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes)
{
    return WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool WriteOutput(const std::filesystem::path& path, const std::function<bool(const std::filesystem::path&)>& write)
{
    // Must come before write, since opening an output stream does not create folders.
    std::filesystem::create_directories(path.parent_path());
    if (write(path)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

int FinishRun(bool ok)
{
    std::printf(ok ? "done\n" : "failed\n");
    return ok ? 0 : 1;
}
