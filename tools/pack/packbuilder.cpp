// packbuilder <data folder> [<pack file>]: writes the folder's files into a pack (default <folder>/Packs/pack.dat).
// The "Packs" folder itself is left out.
#include "PackWriter.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <data folder> [<pack file>]\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    std::string pack = argc > 2 ? argv[2] : folder + "/Packs/pack.dat";
    std::vector<PackEntry> entries;
    for (PackEntry& e : CollectFolder(folder)) {
        if (e.name.rfind("Packs/", 0) == 0) continue;
        entries.push_back(std::move(e));
    }
    std::filesystem::create_directories(std::filesystem::path(pack).parent_path());
    if (!WritePack(pack, entries)) {
        std::fprintf(stderr, "cannot write %s\n", pack.c_str());
        return 1;
    }
    std::printf("%s: %zu files\n", pack.c_str(), entries.size());
    return 0;
}
