#pragma once
// Helpers of the match-3 tests: a board description held in memory, piece descriptions of every kind the rules
// tell apart (the four colours, blocked and hard-blocked stones, a wall, a fallen-down acorn, an artefact gem,
// pair pieces, the inventory items), and boards laid out from rows of letters.
#include <string>
#include <vector>

#include "CMatch3.h"
#include "CMatch3WorldObject.h"
#include "MiniGameTestUtil.h"

// One piece description: its name, the letter that stands for it in a layout, its flags as the elements of its
// document (in the schema's order: fallen_down, blocked, hard_blocked, artefact, wall, mutex, radius_effect), and
// its type (its name when empty).
struct Match3PieceSpec {
    std::string name;
    char letter;
    std::string flags;
    std::string type;
};

// The board's description. Per-cell texts empty are left out.
struct Match3BoardSpec {
    int width = 4;
    int height = 4;
    std::string words;  // default: every cell plain
    std::string iterations;
    std::string bonus;
    std::string alpha;
    std::string special;
    std::vector<std::string> randomObjects = {"red", "green", "blue", "yellow"};
    float idleSeconds = 100.0f;  // between the pieces' idle animations
    std::string extra;  // more members, in the schema's order after "max_time_limit"
    std::string head;    // members between "Puzzle" and "words" (the border)
    std::string lists;   // between "alpha_matrix" and "bonus_matrix" (special counters, find counters, bonuses)
    std::string middle;  // between "spec_obj_matrix" and "width" (special objects, animations, the gun, timers)
};
std::string Match3BoardXml(const Match3BoardSpec& boardSpec);

// Where the test boards stand: their centre and the side of a cell.
inline constexpr float kMatch3CentreX = 512.0f;
inline constexpr float kMatch3CentreY = 384.0f;
inline constexpr int kMatch3Cell = 64;
// The location's board pictures: "m3_back" (a cell), "m3_check2" (a counter cell with two layers left), and
// "m3_border" (a frame 24 wide for a board of 4 x 3 cells, half a cell wider on each side).
inline constexpr DWORD kMatch3BackColour = 0xFF3050A0;
inline constexpr DWORD kMatch3CheckColour = 0xFF20C040;
inline constexpr DWORD kMatch3BorderColour = 0xFFC08020;

class Match3Test : public MiniGameTest {
protected:
    static constexpr const char* kBoardPath = "Data/Test/match3.xml";

    void SetUp() override;
    void TearDown() override;

    // Serves the board description, starts the game with the parameters as the flow does (Load, Init), and
    // takes the intro and the first fill away, so the board is in play at once.
    bool StartBoard(const Match3BoardSpec& boardSpec, const std::vector<std::string>& params = {},
                    GameResult* saved = nullptr);
    // Replaces every piece by the layout: one string a row, a letter a cell ('.' an empty cell), each piece at
    // its cell's centre, at rest and opaque.
    void Lay(const std::vector<std::string>& rows);
    // The board as rows of letters.
    std::vector<std::string> Rows() const;
    Match3Board& Board() { return game_->board; }
    hgeVector Centre(int col, int row) const;
    // Runs frames of the game until no swap runs, nothing falls and nothing glides (at most the limit).
    void Settle(int limit = 600);
    // A click on the cell's centre, in a run of its own.
    void ClickCell(int col, int row);
    // The sounds the match-3 game plays, registered over the recording device.
    void UseMatch3Sounds();

    std::unique_ptr<CMatch3> game_;
    static const std::vector<Match3PieceSpec>& Pieces();
    // Two more descriptions: "layered", whose blocked states have one animation per layer left (m3_red, m3_green,
    // m3_blue), and "idler", which has no "base_default" but an "idle" state.
};
