// packbuilder <data folder> [<pack file> [<folder>...]]: writes the folder's files into a pack (default
// <folder>/Packs/pack.dat). The "Packs" folder itself is left out; with folders named, only the files below them
// go in (a release packs "Data" and ships the splash pictures beside the pack, where the game lists them).
#include "PackWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

bool Below(const std::string& name, const std::string& folder)
{
    return name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 && name[folder.size()] == '/';
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <data folder> [<pack file> [<folder>...]]\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    std::string pack = argc > 2 ? argv[2] : folder + "/Packs/pack.dat";
    std::vector<std::string> only(argv + std::min(argc, 3), argv + argc);
    std::vector<PackEntry> entries;
    for (PackEntry& e : CollectFolder(folder)) {
        if (Below(e.name, "Packs")) continue;
        bool wanted = only.empty();
        for (const std::string& f : only) wanted = wanted || Below(e.name, f);
        if (wanted) entries.push_back(std::move(e));
    }
    if (entries.empty()) {
        std::fprintf(stderr, "%s: nothing to pack\n", folder.c_str());
        return 1;
    }
    std::filesystem::create_directories(std::filesystem::path(pack).parent_path());
    if (!WritePack(pack, entries)) {
        std::fprintf(stderr, "cannot write %s\n", pack.c_str());
        return 1;
    }
    std::printf("%s: %zu files\n", pack.c_str(), entries.size());
    return 0;
}
