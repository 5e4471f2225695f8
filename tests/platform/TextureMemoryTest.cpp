// Where the engine keeps a picture, read from the memory counts: decoded pixels only until the picture is first
// drawn, then the driver's copy alone; a lock reads it back and a hit test only its alpha; loads of one file share
// one picture until a lock writes to one of them; a picture nobody draws keeps only its file's bytes; a target
// gets its storage when it is first used. What is drawn stays what it was.
#include "Engine.h"
#include "ImageDecoder.h"
#include "MemoryCounts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The screen is kSize pixels square and the test picture kSide. At four bytes a texel the picture
// takes 8 * 8 * 4 = 256 bytes, the step the memory counts are expected to move by.
constexpr int kSize = 64;
constexpr int kSide = 8;

// A picture whose every texel differs: alpha falls from the left, the colour runs along the rows.
DWORD Texel(int x, int y)
{
    // Texel(2, 1) has alpha 195, red 30, green 40 and blue 64, that is 0xC31E2840. With x and y up
    // to 7 all parts fit their byte; a kSide above 9 would make alpha negative and let red spill
    // into it.
    return (static_cast<DWORD>(255 - x * 30) << 24) | (static_cast<DWORD>(y * 30) << 16) | (static_cast<DWORD>(x * 20) << 8) | 0x40u;
}

std::vector<uint32_t> Picture()
{
    std::vector<uint32_t> px(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) px[static_cast<size_t>(y) * kSide + x] = Texel(x, y);
    return px;
}

// The tests take a reading before they act and compare later ones with it, so whatever the engine
// already holds drops out.
int64_t Bytes(MemoryOwner owner)
{
    return CountedMemory(owner).bytes;
}

class TextureMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before hgeCreate, so the engine finds it however early it looks.
        setenv("GAME_HEADLESS", "1", 1);
        hge_ = hgeCreate(HGE_VERSION);
        ASSERT_NE(hge_, nullptr);
        hge_->System_SetState(HGE_SCREENWIDTH, kSize);
        hge_->System_SetState(HGE_SCREENHEIGHT, kSize);
        hge_->System_SetState(HGE_WINDOWED, true);
        ASSERT_TRUE(hge_->System_Initiate()) << hge_->System_GetErrorMessage();
        folder_ = fs::temp_directory_path() / ("texture_memory_" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        // The test folder becomes the working directory, so Texture_Load finds by bare name what
        // WritePicture put there; the old one is kept for TearDown.
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    void TearDown() override
    {
        // The process leaves the folder before it is deleted, or its working directory would no
        // longer exist.
        fs::current_path(previous_);
        fs::remove_all(folder_);
        if (!hge_) return;
        hge_->System_Shutdown();
        hge_->Release();
    }

    // Fills a new texture through a writing lock, with no file behind it. The straight copy relies
    // on the locked rows following one another without padding. The caller frees the texture.
    HTEXTURE Made()
    {
        HTEXTURE t = hge_->Texture_Create(kSide, kSide);
        DWORD* p = hge_->Texture_Lock(t, false);
        const std::vector<uint32_t> px = Picture();
        std::copy(px.begin(), px.end(), p);
        hge_->Texture_Unlock(t);
        return t;
    }

    // The texture drawn texel for pixel at (x, y) over black, in a frame of its own; the screen read back.
    std::vector<DWORD> Drawn(HTEXTURE tex, float x = 0, float y = 0)
    {
        hge_->Gfx_BeginScene();
        hge_->Gfx_Clear(0xFF000000);
        hgeQuad q{};
        // The corners run clockwise from the top left, and the texture coordinates span 0 to 1
        // over kSide pixels, so one texel falls on one pixel.
        const float xs[4] = {x, x + kSide, x + kSide, x}, ys[4] = {y, y, y + kSide, y + kSide};
        const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        // White at full alpha leaves the texel unchanged when BLEND_COLORMUL multiplies the two.
        for (int i = 0; i < 4; ++i) q.v[i] = {xs[i], ys[i], 0.5f, 0xFFFFFFFF, us[i], vs[i]};
        q.tex = tex;
        // Additive blending adds colour times alpha to the screen, so over black the result
        // depends on both the texel's colour and its alpha.
        q.blend = BLEND_COLORMUL | BLEND_ALPHAADD | BLEND_NOZWRITE;
        hge_->Gfx_RenderQuad(&q);
        hge_->Gfx_EndScene();
        std::vector<DWORD> px;
        int w = 0, h = 0;
        EXPECT_TRUE(hge_->System_ReadPixels(px, w, h));
        return px;
    }

    // What a texel of the test picture becomes, drawn additively over black.
    static DWORD OverBlack(DWORD texel)
    {
        // Scales each colour by alpha, adding 127 to round to the nearest value. For 0xC31E2840,
        // alpha 195 turns red 30 into (5850 + 127) / 255 = 23, green 40 into 31 and blue 64 into
        // 49, giving 0xFF171F31.
        const DWORD a = texel >> 24;
        auto channel = [&](int shift) { return ((((texel >> shift) & 0xFF) * a + 127) / 255) << shift; };
        return 0xFF000000u | channel(16) | channel(8) | channel(0);
    }

    static void ExpectPicture(const std::vector<DWORD>& screen, const std::vector<uint32_t>& picture, const char* what)
    {
        // Checked first, because the loop steps through the screen in rows of kSize.
        ASSERT_EQ(screen.size(), static_cast<size_t>(kSize * kSize));
        int wrong = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const DWORD got = screen[static_cast<size_t>(y) * kSize + x];
                const DWORD want = OverBlack(picture[static_cast<size_t>(y) * kSide + x]);
                // Compares red, green and blue but not the screen's alpha. A difference of 1 is
                // let through for rounding in the blend; wrong counts channels, not texels.
                for (int shift = 0; shift < 24; shift += 8)
                    wrong += std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 1;
            }
        EXPECT_EQ(wrong, 0) << what;
    }

    void WritePicture(const std::string& name, const std::vector<uint32_t>& px)
    {
        ASSERT_TRUE(WritePngArgb((folder_ / name).string(), px.data(), kSide, kSide));
    }

    hgeEngine* hge_ = nullptr;
    fs::path folder_, previous_;
};

}  // namespace

TEST_F(TextureMemory, APictureKeepsNoCpuCopyOnceDrawnAndALockReadsItBack)
{
    // Both readings come before the texture exists, so every later count can be put as a
    // difference from them.
    const int64_t pictures = Bytes(MemoryOwner::Pictures), textures = Bytes(MemoryOwner::Textures);
    const HTEXTURE tex = Made();
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures + kSide * kSide * 4) << "decoded, waiting for its upload";
    EXPECT_EQ(Bytes(MemoryOwner::Textures), textures);

    ExpectPicture(Drawn(tex), Picture(), "first drawn");
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures) << "the driver's copy is the only one";
    EXPECT_EQ(Bytes(MemoryOwner::Textures), textures + kSide * kSide * 4);

    // A lock reads the picture back for its time.
    const DWORD* read = hge_->Texture_Lock(tex, true);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(read, read + kSide * kSide), Picture());
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures + kSide * kSide * 4);
    hge_->Texture_Unlock(tex);
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures);

    // A writing lock changes what is drawn.
    DWORD* written = hge_->Texture_Lock(tex, false);
    ASSERT_NE(written, nullptr);
    // Row 3, column 5, index 29, becomes opaque red. The same change goes into the expected
    // picture, so the other 63 texels are checked to have survived the lock.
    written[3 * kSide + 5] = 0xFFFF0000;
    hge_->Texture_Unlock(tex);
    std::vector<uint32_t> changed = Picture();
    changed[3 * kSide + 5] = 0xFFFF0000;
    ExpectPicture(Drawn(tex), changed, "drawn after the writing lock");
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures);

    hge_->Texture_Free(tex);
    // An empty frame passes between the free and the reading, so a driver's copy released no later
    // than that frame counts as gone.
    hge_->Gfx_BeginScene();
    hge_->Gfx_EndScene();
    EXPECT_EQ(Bytes(MemoryOwner::Textures), textures);
}

TEST_F(TextureMemory, AHitTestOfADrawnPictureReadsBackOnlyItsAlphaOnce)
{
    const HTEXTURE tex = Made();
    // Before the upload the CPU copy answers.
    EXPECT_EQ(hge_->Texture_GetAlpha(tex, 2, 1), static_cast<int>(Texel(2, 1) >> 24));
    Drawn(tex);
    // Read after the draw, when the CPU copy is gone, so any growth below comes from the hit tests
    // themselves.
    const int64_t masks = Bytes(MemoryOwner::HitMasks), pictures = Bytes(MemoryOwner::Pictures);
    // The first three lie inside, with alpha 255, 45 and 135; the others are one texel past the
    // left, right and bottom edges and answer -1.
    const struct {
        int x, y, alpha;
    } cases[] = {{0, 0, static_cast<int>(Texel(0, 0) >> 24)},
                 {7, 7, static_cast<int>(Texel(7, 7) >> 24)},
                 {4, 2, static_cast<int>(Texel(4, 2) >> 24)},
                 {-1, 0, -1},
                 {8, 0, -1},
                 {0, 8, -1}};
    for (const auto& c : cases) EXPECT_EQ(hge_->Texture_GetAlpha(tex, c.x, c.y), c.alpha) << c.x << ", " << c.y;
    // Three hits inside the picture add 64 bytes in all, not 64 for each.
    EXPECT_EQ(Bytes(MemoryOwner::HitMasks), masks + kSide * kSide) << "one byte a texel, read back once";
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures) << "no copy of the colours";

    // An opaque picture needs no mask.
    HTEXTURE opaque = hge_->Texture_Create(4, 4);
    DWORD* p = hge_->Texture_Lock(opaque, false);
    for (int i = 0; i < 16; ++i) p[i] = 0xFF102030;
    hge_->Texture_Unlock(opaque);
    Drawn(opaque);
    EXPECT_EQ(hge_->Texture_GetAlpha(opaque, 1, 1), 255);
    // Still the first picture's 64 bytes: the opaque one answered 255 without adding a mask.
    EXPECT_EQ(Bytes(MemoryOwner::HitMasks), masks + kSide * kSide);

    hge_->Texture_Free(tex);
    hge_->Texture_Free(opaque);
    EXPECT_EQ(Bytes(MemoryOwner::HitMasks), masks);
}

TEST_F(TextureMemory, LoadsOfOneFileShareOnePictureUntilALockWritesToOne)
{
    WritePicture("pic.png", Picture());
    const int64_t pictures = Bytes(MemoryOwner::Pictures), textures = Bytes(MemoryOwner::Textures);
    const HTEXTURE first = hge_->Texture_Load("pic.png");
    ASSERT_NE(first, 0u);
    // Measured, not worked out: a picture loaded from a file counts the file's bytes besides its
    // pixels.
    const int64_t one = Bytes(MemoryOwner::Pictures) - pictures;
    const HTEXTURE second = hge_->Texture_Load("Pic.PNG");  // the file found without regard to case
    ASSERT_NE(second, 0u);
    // The handles differ though the picture behind them is shared, so each is freed on its own.
    EXPECT_NE(second, first);
    EXPECT_EQ(Bytes(MemoryOwner::Pictures) - pictures, one) << "one picture for both";
    ExpectPicture(Drawn(first), Picture(), "the first");
    ExpectPicture(Drawn(second), Picture(), "the second");
    EXPECT_EQ(Bytes(MemoryOwner::Textures), textures + kSide * kSide * 4) << "one upload for both";

    // Freeing one handle must not take the picture from the other.
    hge_->Texture_Free(first);
    ExpectPicture(Drawn(second), Picture(), "the second, the first freed");
    const HTEXTURE third = hge_->Texture_Load("pic.png");
    EXPECT_EQ(Bytes(MemoryOwner::Textures), textures + kSide * kSide * 4) << "shared with the one still loaded";

    // Written to, the third is a picture of its own; the second keeps the file's.
    DWORD* p = hge_->Texture_Lock(third, false);
    ASSERT_NE(p, nullptr);
    // Opaque green in the top left texel. The lock has to split the third from the shared picture
    // before this write, or the second and any later load would change with it.
    p[0] = 0xFF00FF00;
    hge_->Texture_Unlock(third);
    std::vector<uint32_t> changed = Picture();
    changed[0] = 0xFF00FF00;
    ExpectPicture(Drawn(third), changed, "the third, written to");
    ExpectPicture(Drawn(second), Picture(), "the second, after the third was written to");
    const HTEXTURE fourth = hge_->Texture_Load("pic.png");
    ExpectPicture(Drawn(fourth), Picture(), "a later load shares the file's picture, not the changed one");

    // These three handles hold two pictures, the file's and the third's own; once they are freed
    // both counts must be back where they began.
    for (HTEXTURE t : {second, third, fourth}) hge_->Texture_Free(t);
    hge_->Gfx_BeginScene();
    hge_->Gfx_EndScene();
    EXPECT_EQ(Bytes(MemoryOwner::Textures), textures);
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures);
}

TEST_F(TextureMemory, APictureNotDrawnForAWhileKeepsOnlyItsFileAndDrawsAlikeWhenItComes)
{
    WritePicture("idle.png", Picture());
    // The size of the encoded file, which the Pictures count includes as long as the engine keeps
    // those bytes.
    const uintmax_t file = fs::file_size(folder_ / "idle.png");
    const int64_t pictures = Bytes(MemoryOwner::Pictures);
    const HTEXTURE tex = hge_->Texture_Load("idle.png");
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures + kSide * kSide * 4 + static_cast<int64_t>(file));
    // Frames that do not draw it.
    for (int frame = 0; frame < 400; ++frame) {
        // The run of empty frames has to outlast the time after which the engine drops undrawn
        // pixels; a longer limit there needs more frames here.
        hge_->Gfx_BeginScene();
        hge_->Gfx_EndScene();
    }
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures + static_cast<int64_t>(file)) << "only the file's bytes";
    // The size is still known while no pixels are held.
    EXPECT_EQ(hge_->Texture_GetWidth(tex), kSide);
    ExpectPicture(Drawn(tex), Picture(), "decoded again when drawn");
    // With the driver's copy made, the file's bytes are dropped as well, so the count is back to
    // its value before the load.
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures) << "drawn, the driver's copy is the only one";
    hge_->Texture_Free(tex);
}

TEST_F(TextureMemory, ATargetGetsItsStorageWhenFirstUsedAndKeepsNoCpuCopy)
{
    const int64_t targets = Bytes(MemoryOwner::Targets), pictures = Bytes(MemoryOwner::Pictures);
    const HTARGET target = hge_->Target_Create(16, 16, true);
    ASSERT_NE(target, 0u);
    // The target's picture is an ordinary texture handle, so the same width, lock and draw calls
    // serve it.
    const HTEXTURE tex = hge_->Target_GetTexture(target);
    EXPECT_EQ(hge_->Texture_GetWidth(tex), 16);
    EXPECT_EQ(Bytes(MemoryOwner::Targets), targets) << "nothing drawn into it yet";

    // Read before anything is drawn into it: transparent black, and still no storage.
    const DWORD* read = hge_->Texture_Lock(tex, true);
    ASSERT_NE(read, nullptr);
    // Column 5 of row 5, index 85 in rows of 16.
    EXPECT_EQ(read[5 * 16 + 5], 0u);
    hge_->Texture_Unlock(tex);
    EXPECT_EQ(Bytes(MemoryOwner::Targets), targets);

    hge_->Gfx_BeginScene(target);
    hge_->Gfx_Clear(0xFF00FF00);
    hge_->Gfx_EndScene();
    // Four bytes a pixel for colour and four for depth: 16 * 16 * 4 * 2 = 2048. The target was
    // created with a depth buffer.
    EXPECT_EQ(Bytes(MemoryOwner::Targets), targets + 16 * 16 * 4 * 2) << "colour and depth";
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures);
    read = hge_->Texture_Lock(tex, true);
    ASSERT_NE(read, nullptr);
    // The frame's clear colour, read back from the driver's storage, where the same texel was 0
    // before.
    EXPECT_EQ(read[5 * 16 + 5], 0xFF00FF00u);
    hge_->Texture_Unlock(tex);
    EXPECT_EQ(Bytes(MemoryOwner::Pictures), pictures) << "the lock's copy goes with the lock";

    // Drawn before anything was drawn into it, another target shows nothing.
    const HTARGET unused = hge_->Target_Create(kSide, kSide, false);
    const std::vector<DWORD> screen = Drawn(hge_->Target_GetTexture(unused), 0, 0);
    // Transparent black adds nothing, so pixel (2, 2), well inside the drawn square, keeps the
    // colour of the clear.
    EXPECT_EQ(screen[2 * kSize + 2], 0xFF000000u);

    hge_->Target_Free(target);
    hge_->Target_Free(unused);
    EXPECT_EQ(Bytes(MemoryOwner::Targets), targets);
}
