// Cut-scene movies: the library, and the timing of layers, actions, the final fade and looping.
#include <gtest/gtest.h>

#include <string>

#include "EffectsTestUtil.h"
#include "EngineGlobal.h"
#include "MemoryVfs.h"
#include "MovieLibrary.h"
#include "PresentTestUtil.h"

namespace {

// The engine's frame time and the direct Update calls both use this step, so a frame count divided
// by 60 gives seconds in these tests.
constexpr float kDt = 1.0f / 60;

// The targets text goes in as it is, so it has to be complete elements, such as
// Position("move_position", 343, 20) or "<scale>2</scale>".
std::string Action(float onTime, const std::string& type, float coeff, const std::string& targets)
{
    return "<action><on_time>" + std::to_string(onTime) + "</on_time><type>" + type + "</type><coeff>" +
           std::to_string(coeff) + "</coeff>" + targets + "</action>";
}

// The tag is a parameter because a layer's create_position and a move action's move_position have
// the same x and y shape.
std::string Position(const char* tag, float x, float y)
{
    return std::string("<") + tag + "><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></" + tag +
           ">";
}

// The defaults describe a layer that is enabled at time 0, fades in within a few frames and
// outlives the tests, so a test sets just the fields it is about.
struct LayerSpec {
    std::string resource = "Data/red.png";
    float x = 10, y = 20;
    bool hotSpot = false;
    float enable = 0, life = 100, fadeIn = 100, fadeOut = 100, maxAlpha = 255;
    std::string actions;
};

std::string Layer(const LayerSpec& l)
{
    std::string s = "<Layer><resource>" + l.resource + "</resource>" + Position("create_position", l.x, l.y) +
                    "<hot_spot>" + (l.hotSpot ? "1" : "0") + "</hot_spot><enable_time>" + std::to_string(l.enable) +
                    "</enable_time><life_time>" + std::to_string(l.life) + "</life_time><alpha_enable_coeff>" +
                    std::to_string(l.fadeIn) + "</alpha_enable_coeff><alpha_disable_coeff>" +
                    std::to_string(l.fadeOut) + "</alpha_disable_coeff><max_alpha>" + std::to_string(l.maxAlpha) +
                    "</max_alpha>";
    // A layer without actions gets no affine_behavior element at all, rather than an empty one.
    if (!l.actions.empty()) s += "<affine_behavior>" + l.actions + "</affine_behavior>";
    return s + "</Layer>";
}

// The root name can be changed so that a test can produce a file that is complete except for its
// root element.
std::string MovieFile(float lifeTime, const std::string& layers, const char* root = "Scene")
{
    return std::string("<") + root + "><life_time>" + std::to_string(lifeTime) + "</life_time><Layers>" + layers +
           "</Layers></" + root + ">";
}

class MovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This has to come first: g_Hge may be null until the engine has been started, and the
        // next line uses it.
        StartHeadless(kEffectsWidth, kEffectsHeight);
        g_Hge->System_SetFrameTime(kDt);
        vfs_.Add("Data/red.png", SolidPng(8, 6, 0xFFFF0000));
        // The library is reached through static calls and so outlives the fixture; without this a
        // movie declared by an earlier test could still be found.
        MovieLibrary::Clear();
    }
    void TearDown() override
    {
        // The players are locals of the test bodies and are gone by now. Once the library is empty
        // too, each file buffer handed out must have been given back.
        MovieLibrary::Clear();
        EXPECT_EQ(vfs_.OutstandingBuffers(), 0);
    }

    // Declares the movies (name, file text) under the default list and loads it.
    void Declare(const std::vector<std::pair<std::string, std::string>>& movies)
    {
        std::string list = "<Movies><Movies_array>";
        int n = 0;
        for (const auto& [name, text] : movies) {
            // Files are numbered by position and not named after the movie, so two entries with
            // the same name still have separate files.
            const std::string file = "Data/movie" + std::to_string(n++) + ".xml";
            folder_.Write(file, text);
            list += "<Movie><Name>" + name + "</Name><Dir>" + file + "</Dir></Movie>";
        }
        folder_.Write(MovieLibrary::kListPath, list + "</Movies_array></Movies>");
        // A failed assertion leaves only this helper. The calling test runs on, and its own checks
        // then meet the missing movies.
        ASSERT_TRUE(MovieLibrary::LoadDefault());
    }
    // The default running time of 100 seconds is longer than the 30 seconds FramesUntil allows, so
    // the final fade can't disturb a test that looks at a single layer. A movie that didn't read
    // comes back as null.
    std::unique_ptr<MoviePlayer> Play(const LayerSpec& layer, float lifeTime = 100)
    {
        Declare({{"m", MovieFile(lifeTime, Layer(layer))}});
        return MovieLibrary::CreatePlayer("m");
    }

    ScratchFolder folder_;
    MemoryVfs vfs_;
};

TEST_F(MovieTest, TheLibraryKeepsTheMoviesThatRead)
{
    LayerSpec noPicture;
    noPicture.resource = "Data/missing.png";
    // The second layer names a picture that isn't in the file system. That must not cost the movie
    // its place in the library.
    const std::string good = MovieFile(5, Layer({}) + Layer(noPicture));
    Declare({{"good", good},
             {"twin", good},
             {"wrong_root", MovieFile(5, Layer({}), "Movie")},
             {"no_hot_spot", "<Scene><life_time>1</life_time><Layers><Layer><resource>r</resource>" +
                                 Position("create_position", 0, 0) + "<enable_time>0</enable_time></Layer>"
                                 "</Layers></Scene>"},
             {"later", MovieFile(1, Layer({}))},
             {"later", MovieFile(2, Layer({}))}});
    // The list keeps its six entries whether or not their files read. Find answers only for the
    // movies that did.
    EXPECT_EQ(MovieLibrary::List().Movies_array.size(), 6u);
    ASSERT_NE(MovieLibrary::Find("good"), nullptr);
    ASSERT_NE(MovieLibrary::Find("twin"), nullptr);
    EXPECT_NE(MovieLibrary::Find("good"), MovieLibrary::Find("twin"));  // each name its own copy
    EXPECT_EQ(MovieLibrary::Find("wrong_root"), nullptr);
    EXPECT_EQ(MovieLibrary::Find("no_hot_spot"), nullptr);
    ASSERT_NE(MovieLibrary::Find("later"), nullptr);
    // Of two entries with one name the last wins: life_time is 2, not the 1 of the entry before
    // it.
    EXPECT_FLOAT_EQ(MovieLibrary::Find("later")->life_time, 2.0f);
    // Names are matched with their case, and a null name gives null like an unknown one.
    EXPECT_EQ(MovieLibrary::CreatePlayer("Good"), nullptr);
    EXPECT_EQ(MovieLibrary::CreatePlayer(nullptr), nullptr);

    std::unique_ptr<MoviePlayer> player = MovieLibrary::CreatePlayer("good");
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->Layers().size(), 2u);
    ASSERT_NE(player->Layers()[0].sprite, nullptr);
    EXPECT_EQ(player->Layers()[0].sprite->GetWidth(), 8.0f);
    EXPECT_EQ(player->Layers()[1].sprite, nullptr);  // timed as usual, never drawn
    // Release empties the player but doesn't delete it; the unique_ptr still owns the object, so
    // Layers() can be asked afterwards.
    player->Release();
    EXPECT_TRUE(player->Layers().empty());
}

TEST_F(MovieTest, ListsThatDoNotReadLeaveNoMovies)
{
    struct Case {
        const char* what;
        const char* list;
        bool loads;
    } cases[] = {
        {"no list file", nullptr, false},
        {"another root", "<movies><Movies_array/></movies>", false},
        {"an entry without Dir", "<Movies><Movies_array><Movie><Name>a</Name><Dir>Data/a.xml</Dir></Movie>"
                                 "<Movie><Name>b</Name></Movie></Movies_array></Movies>", true},
    };
    // Movie "a" has a readable file, so in the last case it is the entry without Dir that keeps it
    // from being created.
    folder_.Write("Data/a.xml", MovieFile(1, Layer({})));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty library, so that nothing left by the case before can
        // answer for it.
        MovieLibrary::Clear();
        if (c.list) folder_.Write("Data/list.xml", c.list);
        // The result is about the list file and not about movies: the entry without Dir still
        // gives true, yet not even the complete entry before it can be played.
        EXPECT_EQ(MovieLibrary::Load(c.list ? "Data/list.xml" : "Data/none.xml"), c.loads);
        EXPECT_EQ(MovieLibrary::CreatePlayer("a"), nullptr);
    }
}

// Frames of updates until the predicate holds (at most limit).
template <class F>
int FramesUntil(MoviePlayer& player, F done, int limit = 60 * 30)
{
    // The predicate is asked before the first update, so a condition that already holds gives 0.
    // At the limit the count comes back without any failure, so a caller that ignores it has to
    // check the condition again.
    int frames = 0;
    while (!done() && frames < limit) {
        player.Update(kDt);
        ++frames;
    }
    return frames;
}

TEST_F(MovieTest, ALayerWaitsForItsEnableTimeThenFadesIn)
{
    LayerSpec layer;
    layer.enable = 1.0f;
    auto player = Play(layer);
    // A reference to the live layer, so the predicates below see its values after each update.
    const MovieLayer& l = player->Layers()[0];
    // Invisible for the first second (sixty frames of 1/60 add up to a hair under it, so one more), then 3330
    // alpha a second: full within about 0.08 s.
    EXPECT_NEAR(FramesUntil(*player, [&] { return l.alpha > 0; }), 60, 1);
    // One step of 3330 / 60 = 55.5 was taken when the loop above ended. The next ones give 111,
    // 166.5 and 222, and the fourth would give 277.5 but is held at 255.
    EXPECT_EQ(FramesUntil(*player, [&] { return l.alpha == 255.0f; }), 4);
}

TEST_F(MovieTest, ALayerWithoutLifeFadesOutAtOnceAndNeverActs)
{
    LayerSpec layer;
    layer.life = 0;
    layer.fadeOut = 10;
    // The move is due at time 0 and aims far away, so a single step of it would already spoil the
    // position check below.
    layer.actions = Action(0, "move", 1, Position("move_position", 500, 20));
    auto player = Play(layer);
    player->Update(kDt);
    const MovieLayer& l = player->Layers()[0];
    EXPECT_TRUE(l.enabled);
    EXPECT_TRUE(l.fadingOut);
    EXPECT_GT(l.alpha, 0.0f);  // the one fade-in step of the enabling update
    FramesUntil(*player, [&] { return l.alpha == 0.0f; });
    // Checked again because the loop above also ends at its frame limit.
    EXPECT_EQ(l.alpha, 0.0f);
    EXPECT_EQ(l.position, hgeVector(10, 20));
    EXPECT_FALSE(l.actions[0].started);
}

TEST_F(MovieTest, ActionsRunOnTheirOwnTimesAndOnlyTheirOwnTypes)
{
    LayerSpec layer;
    // From x = 10 to 343 is 333 units, so the move lasts one second. The last action aims at (0,
    // 0), away from the end of the move, so any effect it had would show in the position.
    layer.actions = Action(0, "move", 1, Position("move_position", 343, 20)) +  // 333 units a second
                    Action(0, "scale", 3, "<scale>2</scale>") +                 // 1 a second
                    Action(0.5f, "rotate", 3, "<rotation>-1</rotation>") +      // waits for its own time
                    Action(0, "Move", 1, Position("move_position", 0, 0));       // not a type: never does anything
    auto player = Play(layer);
    const MovieLayer& l = player->Layers()[0];
    // A single update both enables the layer and takes the first step of the actions that are due
    // at 0.
    player->Update(kDt);
    EXPECT_NEAR(l.position.x, 10 + 333 * kDt, 0.01f);
    EXPECT_NEAR(l.scale, 1 + kDt, 1e-4f);
    EXPECT_EQ(l.rotation, 0.0f);
    // The added 1 is the update made above, before counting began.
    const int moveFrames = FramesUntil(*player, [&] { return l.actions[0].done; }) + 1;
    EXPECT_NEAR(moveFrames, 60, 1);  // 333 units in a second, ending exactly on the target
    // Exact equality is meant: steps of 5.55 units don't have to add up to the distance, so the
    // last one must land on the target instead of passing it.
    EXPECT_EQ(l.position, hgeVector(343, 20));
    EXPECT_TRUE(l.actions[1].done);  // the scale ran alongside
    EXPECT_EQ(l.scale, 2.0f);
    EXPECT_TRUE(l.actions[2].started);
    // The rotation began at 0.5 s and it is now about 1 s. The step follows the sign of the
    // target, and the tolerance is a little over two frames of 1/60.
    EXPECT_NEAR(l.rotation, -0.5f, 0.04f);  // about half a second at 1 a second so far
    FramesUntil(*player, [&] { return l.actions[2].done; });
    EXPECT_EQ(l.rotation, -1.0f);
    // Two more seconds give the unknown type time to act. It counts as started once its time has
    // come, but it is never done and leaves the position alone.
    for (int i = 0; i < 120; ++i) player->Update(kDt);
    EXPECT_TRUE(l.actions[3].started);
    EXPECT_FALSE(l.actions[3].done);
    EXPECT_EQ(l.position, hgeVector(343, 20));
}

TEST_F(MovieTest, AfterItsRunningTimeTheMovieFadesOutAndStopsOrLoops)
{
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        LayerSpec layer;
        // 50 units at 333 a second take about 0.15 s, so the move is over long before the running
        // time of one second ends.
        layer.actions = Action(0, "move", 1, Position("move_position", 60, 20));
        auto player = Play(layer, 1.0f);
        if (loop) {
            EXPECT_EQ(player->SetFlags(MoviePlayer::kLoop), MoviePlayer::kLoop);
        }
        // This reference is still used after the restart, which relies on looping to reset the
        // layers in place and not rebuild them.
        const MovieLayer& l = player->Layers()[0];
        // Ends after the first update that lowers the movie's alpha, so the fade count below
        // starts with one step already taken.
        EXPECT_NEAR(FramesUntil(*player, [&] { return player->MovieAlpha() < 255.0f; }), 60, 1);
        // About 67 alpha a second: close to four seconds of fade.
        const int fade = FramesUntil(*player, [&] { return player->IsStopped(); });
        // 255 / 66.6 is about 3.83 s, or 230 frames; the tolerance is three frames. A looping
        // movie still reports stopped right after the update that restarts it, which is what lets
        // the count end in both cases.
        EXPECT_NEAR(fade * kDt, 255.0f / 66.6f, 0.05f);
        if (!loop) {
            EXPECT_EQ(player->MovieAlpha(), 0.0f);
            EXPECT_EQ(l.position, hgeVector(60, 20));
            const float stoppedAt = player->Time();
            for (int i = 0; i < 60; ++i) player->Update(kDt);
            EXPECT_TRUE(player->IsStopped());
            EXPECT_EQ(player->Time(), stoppedAt);  // a stopped movie does not run on
        } else {
            // Restarted in the update that stopped it: back at its create position, drawn from the next update.
            EXPECT_EQ(player->MovieAlpha(), 255.0f);
            EXPECT_EQ(player->Time(), 0.0f);
            EXPECT_EQ(l.position, hgeVector(10, 20));
            EXPECT_EQ(l.alpha, 0.0f);
            EXPECT_FALSE(l.actions[0].started);
            player->Update(kDt);
            EXPECT_FALSE(player->IsStopped());
            // The action runs again from the create position, so its state was reset together with
            // the layer's.
            EXPECT_GT(l.position.x, 10.0f);
        }
    }
}

// The movie of the capture: a gradient backdrop, and a framed square that fades in after a quarter second,
// moves, grows and starts turning at half a second.
class MovieCaptureTest : public MovieTest {
protected:
    void SetUp() override
    {
        // The base set-up starts the engine and empties the library, so it must come before the
        // declaration below.
        MovieTest::SetUp();
        std::vector<uint32_t> back(128 * 96), square(24 * 24, 0xFFE0C040);
        // Red rises with x to 254 and blue with y to 190, so both fit their byte without a mask.
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x)
                back[y * 128 + x] = 0xFF000000u | static_cast<uint32_t>(x * 2) << 16 | static_cast<uint32_t>(y * 2);
        // Each j is used as a column and as a row, which draws a frame two pixels wide on all four
        // sides.
        for (int i = 0; i < 24; ++i)
            for (int j : {0, 1, 22, 23}) square[i * 24 + j] = square[j * 24 + i] = 0xFF2060FF;
        vfs_.Add("Data/back.png", PngBytes(back, 128, 96));
        vfs_.Add("Data/square.png", PngBytes(square, 24, 24));
        LayerSpec backdrop;
        backdrop.resource = "Data/back.png";
        backdrop.x = backdrop.y = 0;
        backdrop.fadeIn = 3;  // 100 alpha a second
        LayerSpec front;
        front.resource = "Data/square.png";
        front.x = 30;
        front.y = 40;
        front.hotSpot = true;
        front.enable = 0.25f;
        // Action times count from the enabling of the layer, so the turn at 0.25 begins 0.5 s into
        // the movie. With a coefficient of 1, scale and rotation change by a third a second: at
        // 1.5 s the scale is about 1.42 and the rotation about 0.33, both still under way.
        front.actions = Action(0, "move", 0.2f, Position("move_position", 100, 60)) +
                        Action(0, "scale", 1, "<scale>1.5</scale>") +
                        Action(0.25f, "rotate", 1, "<rotation>0.8</rotation>");
        Declare({{"capture", MovieFile(10, Layer(backdrop) + Layer(front))}});
    }
};

TEST_F(MovieCaptureTest, TwoLayersAtOneAndAHalfSeconds)
{
    std::unique_ptr<MoviePlayer> player = MovieLibrary::CreatePlayer("capture");
    ASSERT_NE(player, nullptr);
    // 90 frames of 1/60 are 1.5 s. The backdrop, at 100 alpha a second, is then at about 150 and
    // still partly transparent.
    for (int i = 0; i < 90; ++i) player->Update(kDt);
    int w = 0, h = 0;
    const std::vector<DWORD> px = Capture([&] { player->Render(nullptr); }, &w, &h);
    ExpectMatchesReference(px, w, h, "movie_two_layers.png");
}

TEST_F(MovieTest, RenderPlacesLayersByTheirOffsetsAndTheSmallerAlpha)
{
    vfs_.Add("Data/white.png", SolidPng(4, 4, 0xFFFFFFFF));
    LayerSpec layer;
    layer.resource = "Data/white.png";
    layer.x = 20;
    layer.y = 10;
    // Ten times the default rate is 555 alpha a frame, so a single update takes the layer to its
    // maximum of 200.
    layer.fadeIn = 1000;
    layer.maxAlpha = 200;
    auto player = Play(layer, 0.5f);
    player->SetOwnOffset(5, 5);
    player->Update(kDt);
    ASSERT_EQ(player->Layers()[0].alpha, 200.0f);
    int w = 0;
    // Reads the blue byte. A white picture over a background without blue gives the alpha it was
    // drawn with, so 200 means alpha 200. The width is captured by reference because Capture fills
    // it in later.
    auto at = [&](const std::vector<DWORD>& px, int x, int y) { return static_cast<int>(px[y * w + x] & 0xFF); };
    const std::vector<DWORD> own = Capture([&] { player->Render(nullptr); }, &w);
    // The picture covers x 20 to 23 and y 10 to 13, so (21, 11) lies inside it.
    EXPECT_EQ(at(own, 21, 11), 200);  // without an offset the own offset does not count
    EXPECT_EQ(at(own, 36, 36), 0);
    const hgeVector offset(10, 20);
    const std::vector<DWORD> moved = Capture([&] { player->Render(&offset); }, &w);
    EXPECT_EQ(at(moved, 21, 11), 0);
    EXPECT_EQ(at(moved, 36, 36), 200);  // 15 right and 25 down
    // The moved picture begins at (35, 35), so this pixel lies just outside its corner.
    EXPECT_EQ(at(moved, 34, 34), 0);

    // In the final fade the layer shows at the movie's alpha once that is the smaller.
    FramesUntil(*player, [&] { return player->MovieAlpha() <= 120.0f; });
    const int movieAlpha = static_cast<int>(player->MovieAlpha());
    const std::vector<DWORD> fading = Capture([&] { player->Render(nullptr); }, &w);
    EXPECT_NEAR(at(fading, 21, 11), movieAlpha, 1);
    // Stopped, it draws nothing.
    FramesUntil(*player, [&] { return player->IsStopped(); });
    const std::vector<DWORD> stopped = Capture([&] { player->Render(nullptr); }, &w);
    EXPECT_EQ(at(stopped, 21, 11), 0);
}

}  // namespace
