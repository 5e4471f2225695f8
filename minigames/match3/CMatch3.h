#pragma once
// The match-3 game, game kind 14: a board of cells on the hidden-object scene on which pieces of several kinds
// are lined up in threes or more and removed while new pieces fall in, in five game types (classic swaps,
// groups, chains, stretched lines and the gun). The game kind hands the game base's operations to its board
// (Match3Board), which plays it.
#include <set>
#include <string>

#include "CPuzzleGame.h"
#include "Match3Board.h"

class CMatch3 : public CPuzzleGame {
public:
    CMatch3();
    ~CMatch3() override;

    bool Init() override;
    bool Update(float dt) override;
    void Render() override { board.Render(); }
    void RenderBack() override { board.RenderBack(); }
    void RenderOverlay() override { board.RenderOverlay(); }
    bool IsComplete() override { return IsFinished(); }
    bool IsFinished() override { return board.finished; }
    bool IsFailed() override { return board.IsFailed(); }
    bool Load(const TGame& game) override;
    void Restart() override { board.Restart(); }
    void Rotate(bool left) override { board.Rotate(left); }
    bool Restore(const GameResult& result, bool flag) override;
    bool CanEnd() override { return board.CanEnd(); }
    void FillCircleSet(std::set<int32_t>* lights) override;
    void BuildFindList() override { board.BuildFindList(); }
    // The board tells its progress by its counters; the puzzle's pieces-home text does not apply.
    std::string GetProgressText() override { return std::string(); }
    bool Serialize(std::string* text) override { return board.Serialize(text); }
    bool Deserialize(const char* text) override { return board.Deserialize(text); }
    bool LoadDesc(const char* path) override;

    Match3Board board;

private:
    // The HUD's count of what the goal still waits for.
    void ShowGoalLeft();

    bool goalReported_ = false;
};

// Start-up: the game factory makes kind 14 as a CMatch3, and the hidden-object world makes its type-2 objects
// as match-3 pieces.
void InstallMatch3Makers();
