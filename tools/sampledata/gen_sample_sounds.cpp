// gen_sample_sounds <sample-data folder>: writes every sound of the sample game as a WAV file. The output is
// deterministic, so the committed files can be checked against a fresh run.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "SampleDataOutput.h"
#include "ToneWav.h"

namespace {

struct Sound {
    const char* path;
    std::vector<ToneNote> notes;
    ToneShape shape;
};

ToneShape Shape(float amplitude, float decay)
{
    ToneShape shape;
    shape.amplitude = amplitude;
    shape.decay = decay;
    return shape;
}

const std::vector<Sound>& Sounds()
{
    // Notes in Hz: C4 262, E4 330, G4 392, A4 440, C5 523.
    static const std::vector<Sound> list = {
        // The background music: a slow arpeggio that loops without a seam (every note fades to silence).
        {"Data/Sounds/back_music.wav",
         {{262, 0.3f}, {330, 0.3f}, {392, 0.3f}, {523, 0.3f}, {440, 0.3f}, {392, 0.3f}, {330, 0.3f}, {392, 0.3f}},
         Shape(0.35f, 2.5f)},
        // A button press: two quick rising notes.
        {"Data/Sounds/menu_btn_press.wav", {{660, 0.05f}, {880, 0.08f}}, Shape(0.5f, 15.0f)},
        // The mouse entering a button: one short high blip.
        {"Data/Sounds/menu_btn_rollover.wav", {{1200, 0.05f}}, Shape(0.3f, 30.0f)},
        // A plain button's click: one dry tick.
        {"Data/Sounds/button_click.wav", {{990, 0.04f}}, Shape(0.4f, 40.0f)},
        // A dialog opening: three notes going up.
        {"Data/Sounds/splash_apear.wav", {{392, 0.06f}, {523, 0.06f}, {659, 0.1f}}, Shape(0.35f, 12.0f)},
        // A dialog closing: two notes going down.
        {"Data/Sounds/splash_disapear.wav", {{523, 0.06f}, {392, 0.1f}}, Shape(0.35f, 14.0f)},
        // The gadgets of the physics levels.
        // A lever flips: a low click and a higher one.
        {"Data/Sounds/Gadgets/lever_change.wav", {{330, 0.04f}, {660, 0.05f}}, Shape(0.4f, 30.0f)},
        // A body is taken by a teleport: a quick sweep up.
        {"Data/Sounds/Gadgets/teleportation.wav", {{523, 0.05f}, {784, 0.05f}, {1047, 0.08f}}, Shape(0.3f, 8.0f)},
        // The black hole swallows: a sweep down.
        {"Data/Sounds/Gadgets/black_hole_absorption.wav", {{392, 0.08f}, {196, 0.08f}, {98, 0.15f}},
         Shape(0.4f, 6.0f)},
        // A blast: low notes dying fast.
        {"Data/Sounds/Gadgets/explosion_of_bomp.wav", {{60, 0.1f}, {45, 0.25f}}, Shape(0.6f, 9.0f)},
        // The rocket's engine and the fan's hum loop: held notes without decay.
        {"Data/Sounds/Gadgets/rocket_flight.wav", {{110, 0.4f}}, Shape(0.2f, 0.0f)},
        {"Data/Sounds/Gadgets/fan.wav", {{147, 0.4f}}, Shape(0.15f, 0.0f)},
        // Power arrives: a buzz.
        {"Data/Sounds/Gadgets/electricity.wav", {{880, 0.03f}, {0, 0.02f}, {880, 0.06f}}, Shape(0.25f, 10.0f)},
        // A laser shot and its cannon's report.
        {"Data/Sounds/Gadgets/laser_shot.wav", {{1568, 0.05f}, {1175, 0.08f}}, Shape(0.3f, 12.0f)},
        {"Data/Sounds/Gadgets/laser_canon.wav", {{220, 0.06f}, {165, 0.1f}}, Shape(0.4f, 14.0f)},
        // A mini-game's move (a swap, a found word): a soft wooden knock and a higher echo.
        {"Data/Sounds/mini_games_operations.wav", {{330, 0.04f}, {660, 0.06f}}, Shape(0.4f, 25.0f)},
        // The safe's wrong try: two low, falling buzzes.
        {"Data/Sounds/safe_wrong.wav", {{196, 0.09f}, {0, 0.03f}, {147, 0.14f}}, Shape(0.45f, 10.0f)},
    };
    return list;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const std::optional<fs::path> root = SampleDataFolder(argc, argv);
    if (!root) return 2;
    int failures = 0;
    for (const Sound& s : Sounds()) {
        const auto write = [&](const fs::path& out) { return WriteFileBytes(out, MakeToneWav(s.notes, s.shape)); };
        if (!WriteOutput(*root / s.path, write)) ++failures;
    }
    std::printf("%zu sounds\n", Sounds().size() - failures);
    return failures ? 1 : 0;
}
