// gen_sample_art <sample-data folder>: draws every picture of the sample game. The output is deterministic,
// so the committed files can be checked against a fresh run.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace {

struct Picture {
    const char* path;
    std::function<Canvas()> draw;
};

Canvas Splash(uint32_t top, uint32_t bottom, uint32_t mark)
{
    Canvas c(1024, 768);
    c.Gradient(top, bottom);
    c.Disc(512, 330, 150, mark);
    c.Ring(512, 330, 190, 12, 0xFFFFFFFF);
    c.FillRect(312, 560, 400, 24, 0xFFFFFFFF);
    c.FillRect(362, 600, 300, 12, 0xC0FFFFFF);
    return c;
}

const std::vector<Picture>& Pictures()
{
    static const std::vector<Picture> list = {
        {"branding/01_studio.png", [] { return Splash(0xFF1B2A49, 0xFF3E5C8A, 0xFFE0A030); }},
        {"branding/02_engine.png", [] { return Splash(0xFF2B1B3A, 0xFF6A3E7A, 0xFF40C0A0); }},
    };
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <sample-data folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    int failures = 0;
    for (const Picture& p : Pictures()) {
        fs::path out = fs::path(argv[1]) / p.path;
        fs::create_directories(out.parent_path());
        if (!p.draw().SavePng(out.string())) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            ++failures;
        }
    }
    std::printf("%zu pictures\n", Pictures().size() - failures);
    return failures ? 1 : 0;
}
