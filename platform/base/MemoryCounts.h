#pragma once
// What each owner of memory holds: bytes and objects, counted where the owner takes them and where it gives them
// back. The memory trace (GAME_MEMORY) reports them beside the process's own figures, and the tests check with
// them that leaving a scene gives back what entering it took. Counting is safe from any thread.
#include <cstdint>

enum class MemoryOwner : int {
    Pictures,   // decoded pixels the engine keeps on the CPU side: a picture until it is uploaded, a locked one
    HitMasks,   // the alpha of an uploaded picture, kept once a pixel-exact hit test has read it
    Textures,   // pictures handed to GL: the driver's copy, four bytes a texel
    Targets,    // render targets and the back buffer: colour and depth, four bytes a pixel each
    Sounds,     // decoded sound samples
    Fonts,      // bitmap fonts (their glyphs count as sprites, their pictures as pictures and textures)
    Particles,  // particle systems with their particle buffers
    Sprites,    // sprites
    Count
};

struct MemoryCount {
    int64_t bytes = 0;
    int64_t objects = 0;
    bool operator==(const MemoryCount&) const = default;
};

// Adds (or, negative, takes back) bytes and objects of an owner.
void CountMemory(MemoryOwner owner, int64_t bytes, int64_t objects = 0);
MemoryCount CountedMemory(MemoryOwner owner);
// The owner's name in the memory trace: "pictures", "hit-masks", ...
const char* MemoryOwnerName(MemoryOwner owner);

// The game's own heap: the bytes live through operator new, outside driver calls. Only a program that links the
// counting allocator (the game, not a sanitizer build) counts them; -1 otherwise.
int64_t GameHeapBytes();

// While one lives on a thread, what that thread allocates is the driver's, not the game's: the renderer opens one
// around its calls into GL, where the driver (and its shader compiler) allocate through the same operator new.
class DriverCall {
public:
    DriverCall();
    ~DriverCall();
    DriverCall(const DriverCall&) = delete;
    DriverCall& operator=(const DriverCall&) = delete;
};

// The counting allocator's side.
namespace memory_counts {
bool InDriverCall();
void NoteGameHeap(int64_t bytes);
void MarkGameHeapCounted();
}  // namespace memory_counts
