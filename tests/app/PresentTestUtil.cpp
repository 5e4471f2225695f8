/*
 * Runs one headless engine for the whole test process, captures what a test draws, and compares it
 * with stored PNG references. The first StartHeadless creates g_Hge and later calls reuse it, so
 * it must come before Capture or RouteResourcesThroughVfs. Apart from the engine, the shared state
 * is the process's working directory, which the two folder classes change and put back when they
 * are destroyed, so nested ones must end in reverse order.
 */
#include "PresentTestUtil.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EngineGlobal.h"
#include "ImageDecoder.h"
#include "VfsInterface.h"

namespace {

// Not the same as g_Hge being set: between the shutdown and the new start in RestartHeadless the
// engine object exists but isn't running.
bool g_started = false;
bool g_windowed = true;

// Ends the shared engine once, after the last test, and not after each one.
class EngineEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        if (!g_Hge) return;
        g_Hge->System_Shutdown();
        g_Hge->Release();
        g_Hge = nullptr;
        g_started = false;
    }
};

// Registered during static initialisation, so a test program only has to link this code. The test
// framework owns the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

std::string Cwd()
{
    char buf[4096];
    return getcwd(buf, sizeof(buf)) ? buf : ".";
}

}  // namespace

hgeEngine* StartHeadless(int width, int height, bool windowed)
{
    if (!g_Hge) {
        setenv("GAME_HEADLESS", "1", 1);
        g_Hge = hgeCreate(HGE_VERSION);
    }
    // A change of window mode takes a full restart. RestartHeadless clears g_started before it
    // calls back here, so the two can't call each other endlessly.
    if (g_started && g_windowed != windowed) return RestartHeadless(width, height, windowed);
    g_Hge->System_SetState(HGE_SCREENWIDTH, width);
    g_Hge->System_SetState(HGE_SCREENHEIGHT, height);
    if (!g_started) {
        g_Hge->System_SetState(HGE_WINDOWED, windowed);
        g_Hge->System_SetState(HGE_SCREENBPP, 32);
        g_Hge->System_SetState(HGE_TEXTUREFILTER, false);
        if (!g_Hge->System_Initiate()) ADD_FAILURE() << g_Hge->System_GetErrorMessage();
        g_started = true;
        g_windowed = windowed;
    }
    // The engine is shared, so a transform set by an earlier test would otherwise still apply.
    g_Hge->Gfx_SetTransform();
    return g_Hge;
}

hgeEngine* RestartHeadless(int width, int height, bool windowed)
{
    if (g_started) {
        g_Hge->System_Shutdown();
        g_started = false;
    }
    return StartHeadless(width, height, windowed);
}

// Calls draw once between the clear and the end of the scene, then reads the finished frame. If no
// scene can begin, the result is empty and the sizes stay untouched. Either size pointer may be
// null.
std::vector<DWORD> Capture(const std::function<void()>& draw, int* width, int* height, DWORD background)
{
    std::vector<DWORD> px;
    int w = 0, h = 0;
    if (!g_Hge->Gfx_BeginScene()) {
        ADD_FAILURE() << "no scene";
        return px;
    }
    g_Hge->Gfx_Clear(background);
    draw();
    g_Hge->Gfx_EndScene();
    EXPECT_TRUE(g_Hge->System_ReadPixels(px, w, h));
    if (width) *width = w;
    if (height) *height = h;
    return px;
}

void ExpectMatchesReference(const std::vector<DWORD>& pixels, int width, int height, const std::string& name,
                            int tolerance)
{
    const std::string path = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/present/" + name;
    // In this mode the capture replaces the reference and nothing is compared.
    if (const char* u = std::getenv("GAME_UPDATE_REFERENCES"); u && std::string(u) == "1") {
        ASSERT_TRUE(WritePngArgb(path, pixels.data(), width, height));
        std::printf("wrote reference %s\n", path.c_str());
        return;
    }
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f) << "no reference " << path << " (GAME_UPDATE_REFERENCES=1 writes it)";
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ImageArgb ref;
    ASSERT_TRUE(DecodeImageArgb(bytes.data(), bytes.size(), ref));
    ASSERT_EQ(ref.width, width);
    // The loop below indexes both pictures with one counter, so their sizes must agree first.
    ASSERT_EQ(ref.height, height);
    int bad = 0, first = -1;
    for (size_t i = 0; i < pixels.size(); ++i) {
        for (int s = 0; s < 32; s += 8) {
            int a = static_cast<int>((pixels[i] >> s) & 0xFF), b = static_cast<int>((ref.pixels[i] >> s) & 0xFF);
            if (std::abs(a - b) > tolerance) {
                if (first < 0) first = static_cast<int>(i);
                ++bad;
                // A pixel counts once, however many of its four channels are off.
                break;
            }
        }
    }
    if (bad) {
        std::string got = std::string(GAME_BIN_DIR) + "/" + name;
        WritePngArgb(got, pixels.data(), width, height);
        // The index becomes a position: with a width of 128, index 300 is (44, 2).
        ADD_FAILURE() << bad << " pixels differ from " << name << ", first at (" << first % width << ", "
                      << first / width << "); the capture is in " << got;
    }
}

ScratchFolder::ScratchFolder() : previous_(Cwd())
{
    // A writable array, because mkdtemp puts the real name in place of the X characters.
    char templ[] = "/tmp/present_test_XXXXXX";
    const char* made = mkdtemp(templ);
    path_ = made ? made : "/tmp";
    if (chdir(path_.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path_;
}

ScratchFolder::~ScratchFolder()
{
    // Leaves the folder before it is deleted, so the process doesn't stay in a directory that no
    // longer exists.
    if (chdir(previous_.c_str()) != 0) std::perror("chdir");
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void ScratchFolder::Write(const std::string& name, const std::string& bytes)
{
    std::filesystem::path p = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so the file is complete when Write
    // returns.
    std::ofstream(p, std::ios::binary) << bytes;
}

void ScratchFolder::WritePng(const std::string& name, const std::vector<uint32_t>& pixels, int width, int height)
{
    std::filesystem::path p = std::filesystem::path(path_) / name;
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(WritePngArgb(p.string(), pixels.data(), width, height));
}

InSampleData::InSampleData() : previous_(Cwd())
{
    std::string data = std::string(GAME_SOURCE_DIR) + "/sample-data";
    if (chdir(data.c_str()) != 0) ADD_FAILURE() << "cannot enter " << data;
}

InSampleData::~InSampleData()
{
    if (chdir(previous_.c_str()) != 0) std::perror("chdir");
}

namespace {

void* LoadThroughVfs(const char* name, DWORD* size)
{
    // g_Vfs is looked up at each call, so a file system put in place after the routing was
    // switched on is used too.
    return g_Vfs && g_Vfs->LoadFile ? g_Vfs->LoadFile(name, size) : nullptr;
}

void FreeThroughVfs(void** buffer)
{
    if (g_Vfs && g_Vfs->FreeFile) g_Vfs->FreeFile(buffer);
}

}  // namespace

// Both functions are switched together, because a buffer loaded by the virtual file system has to
// be freed by it.
void RouteResourcesThroughVfs(bool on)
{
    g_Hge->System_SetState(HGE_RESLOADFUNC, on ? LoadThroughVfs : nullptr);
    g_Hge->System_SetState(HGE_RESFREEFUNC, on ? FreeThroughVfs : nullptr);
}
