#pragma once
// Helpers of the find game tests: the game of tests/fixtures/findgame/ (its scene, object descriptions, game
// record and the smallest HUD a find game reads) started as the game flow starts it, on the real engine run
// headless, with a current profile in a user data folder of the test's own, the sounds played on a recording
// device and the traced events collected.
#include <memory>
#include <string>
#include <vector>

#include "CFindObject.h"
#include "RecordingSoundDevice.h"
#include "TestUserData.h"
#include "WorldTestUtil.h"

class PlayerProfile;

class FindGameTest : public WorldTest {
protected:
    // Where the fixture's files are served from.
    static constexpr const char* kFixtureFolder = "Data/Test/find/";
    static constexpr const char* kRecordPath = "Data/Test/find/game.xml";

    void SetUp() override;
    void TearDown() override;

    // The record of game.xml; tests change it before StartGame.
    TGame& Record() { return record_; }
    // As the flow starts a game: made by the factory, given the record, its parameters and budget, its scene
    // loaded (or the saved result put back), initialised, and the running game.
    CFindObject* StartGame(int timeBudget = 600, const GameResult* saved = nullptr);
    CFindObject& Game() { return *game_; }
    // Ends the running game as the flow does.
    void EndGame();
    // Frames with the world and the game updated and drawn as the hidden-object scene does.
    void Run(int frames, const std::vector<ScriptedInput>& script = {});
    // As Run, the scene's background first and the game's passes in the scene's order: its front pass over the
    // world, its overlay above.
    void RunInSceneOrder(int frames, const std::vector<ScriptedInput>& script = {});
    // A current scene whose back pass draws the world (through the sprite draw queue), for the games that draw
    // the scene into a render target; gone at the end of the test.
    static void UseWorldScene();
    // A click at the point in the next run, frames from `frame` to frame + 2.
    static std::vector<ScriptedInput> Click(int frame, float x, float y) { return ClickAt(frame, x, y); }
    // Clicks one after another, `gap` frames apart, then enough frames for the last one.
    void ClickAll(const std::vector<std::pair<float, float>>& points, int gap = 4);

    // The texts of the list's rows, in order.
    std::vector<std::string> Rows() const;
    // The details of the traced events of that name since the test began.
    std::vector<std::string> Traces(const std::string& event) const;
    // How often the sound has been played since the test began.
    int Plays(const char* sound) const;
    // The points AddScore was asked for, with their force.
    const std::vector<std::pair<int, bool>>& Added() const;
    PlayerProfile& Profile() const;
    // The placed object of that description name at the position, or null.
    CWorldObject* PlacedAt(const std::string& name, float x, float y) const;

    TestUserData user_;
    std::unique_ptr<RecordingSoundDevice> sound_;
    TGame record_;
    std::unique_ptr<CFindObject> game_;
};

// The objects of the fixture scene: a point on each that only it answers.
struct FixturePoint {
    float x, y;
};
inline constexpr FixturePoint kCoinA{510, 110};
inline constexpr FixturePoint kCoinB{570, 110};
inline constexpr FixturePoint kVase{720, 330};
inline constexpr FixturePoint kGem{110, 610};
inline constexpr FixturePoint kKeyThroughRing{320, 320};  // in the ring's clear middle, over the key
inline constexpr FixturePoint kRingOverKey{345, 345};     // the ring's band over the key
inline constexpr FixturePoint kNothing{200, 200};

inline std::pair<float, float> At(FixturePoint p)
{
    return {p.x, p.y};
}
