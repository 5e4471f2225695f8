#pragma once
// The memory game: a grid of face-down objects of the location, two of each kind. A press turns an object
// over; a second object of the same kind takes both off the board with their found effect for 100 points,
// another kind turns the first back down and stays up as the new first. Won once the board is empty. The
// objects are the hidden-object world's, which draws them; the game draws nothing.
#include <string>
#include <vector>

#include "CFindWords.h"
#include "MiniGameStateFormat.h"

class CWorldObject;

class CMemoryGame : public CFindWords {
public:
    static constexpr int kPairScore = 100;
    // The board lies in field 0 of the world, which covers the screen.
    static constexpr int kBoardField = 0;
    static constexpr float kBoardFieldPoint = 10.0f;
    // Long enough for any card's turn face down to reach its end.
    static constexpr float kTurnToTheEnd = 60.0f;

    CMemoryGame();

    bool Init() override;
    bool Update(float dt) override;
    void Render() override {}
    // The description and a fresh board, every object face down. False, with a line in the log, for a
    // description without objects or with more of them than the grid has places.
    bool Load(const TGame& game) override;
    // The description, then the board with the saved objects at their places, face down.
    bool Restore(const GameResult& result, bool flag) override;
    bool Serialize(std::string* text) override;
    // Rebuilds the board from the saved places; false for a text of another game and for a board that
    // could not be finished (a kind without its partner).
    bool Deserialize(const char* text) override;
    bool HasContent(std::string* reason) const override;

    // Empties the world's fields (their objects deleted) and lays the board out, from the saved places when
    // given, else at random.
    void BuildBoard(const TMemoryGameState* saved);
    // Every object on the board face down, shown so at once: a dealt board is not seen turning over.
    void CloseAll();
    // Objects still on the board.
    int ObjectsLeft() const;
    // The trace line of a card the player turned face up: its place on the board and its object.
    void TraceCardTurned(const CWorldObject* object) const;

    std::vector<CWorldObject*> board;  // one entry per place, null where it is empty; the world owns them
    CWorldObject* firstOpen = nullptr;
    bool boardLastDown = false;  // the board's own button state: the word search's runs before it

private:
    // Drops board entries whose objects the world no longer holds.
    void ForgetLostObjects();
    std::string loadedPath_;
};
