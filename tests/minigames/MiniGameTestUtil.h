#pragma once
// Helpers of the mini-game tests: the real engine run headless with a game driven as the game flow drives it
// (its record's parameters, Load or Restore, Init, then one update and one draw a frame with the GUI and the
// hidden-object world), the hidden-object layout's HUD, and pictures and descriptions held in memory.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CBaseGame.h"
#include "FieldGeometry.h"
#include "GameResult.h"
#include "RecordingSoundDevice.h"
#include "PlayerProfile.h"
#include "WorldTestUtil.h"

// A "Puzzle" description of a cell field with the three pictures.
std::string PuzzleXml(int width, int height, int segments, float x, float y, const std::string& inactive = "pz_away",
                      const std::string& active = "pz_home", const std::string& over = "pz_over");
// The "field_data" element alone.
std::string FieldXml(int width, int height, int segments, float x, float y);
// A list element of items, each wrapped in the item tag.
std::string ListXml(const char* tag, const char* itemTag, const std::vector<std::string>& items);

// The colour a cell picture gives the cell (col, row): green and blue tell the cell, red the picture.
uint32_t CellColour(int red, int col, int row);
inline constexpr int kAwayRed = 0x60;
inline constexpr int kHomeRed = 0xA0;
inline constexpr int kOverRed = 0xF0;

class MiniGameTest : public WorldTest {
protected:
    static constexpr int kTimeBudget = 600;

    void SetUp() override;
    void TearDown() override;

    // The hidden-object layout: the HUD panel "right_menu" holding "remaining_obj", "list_game" (with its
    // text template) and "place_desc", and the extra entries given.
    void LoadHud(const std::string& extraCtrls = "");
    // A picture of width x height in cells of the side, each cell of CellColour (red, col, row).
    void AddCellPicture(const std::string& name, int width, int height, int side, int red);
    // The three pictures of a puzzle field, named as PuzzleXml names them by default.
    void AddPuzzlePictures(int width, int height, int side);

    // What the flow does at a game's start: the record's parameters and description go to the game; with a
    // saved result Restore runs (its description path set first), else (or when it fails) Load; then Init,
    // and the game becomes the current game with the score at 0. Answers Load's or Restore's result.
    bool StartGame(CBaseGame& game, const std::string& path, const std::vector<std::string>& params,
                   GameResult* saved = nullptr);
    // Frames of the headless engine: each updates the GUI, the game and the world by the frame time, and
    // draws the game's back pass, the world, the game and its overlay, then the GUI, on black.
    void RunGame(CBaseGame& game, int frames, const std::vector<ScriptedInput>& script = {});
    // A click at the point in a run of its own: move, press, release and two frames more.
    void ClickGame(CBaseGame& game, float x, float y);
    // The flow's wiring of the HUD button "template_btn": a click calls the current game's OnTemplateButton.
    void WireTemplateButton();
    // A sound manager over a recording device, knowing the mini-games' sound "mini_games_operations" and the
    // others named.
    void UseSounds(const std::vector<std::string>& more = {});
    // How many times the sound has started since UseSounds.
    int Plays(const char* sound) const;
    // The log lines the engine wrote since SetUp.
    bool LogHas(const std::string& text) const;

    std::unique_ptr<RecordingSoundDevice> sound_;
    hgeSprite* backdrop_ = nullptr;  // drawn first in every frame of RunGame when set
    PlayerProfile profile_;
    TGame record_;
    std::vector<std::string> log_;
};

// The frames of MiniGameTest::RunGame for a fixture of another kind; ForgetGameFrames before the game goes.
void RunGameFrames(CBaseGame& game, int frames, const std::vector<ScriptedInput>& script = {});
void ForgetGameFrames();

// The saved state of a cell field laid out so: a record whose state text Restore reads.
GameResult FieldState(const std::map<CellKey, int>& layout);
// The centre of a cell of a field on the screen.
hgeVector CellCentre(CellKey cell, const TMiniGameField& field);
