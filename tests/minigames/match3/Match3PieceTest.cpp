// The match-3 piece as the hidden-object world runs it: its states pick their animations by the layers left, the
// ending states return to rest or remove the piece, hover and selection play their sounds once, and a description
// without a default state rests in its idle state.
#include "AnimationManager.h"
#include "HiddenObjectWorld.h"
#include "Match3TestUtil.h"

namespace {

using namespace Match3;

class Match3Piece : public Match3Test {
protected:
    CMatch3WorldObject* Make(const char* name)
    {
        WorldField* field = AddField(0, 0, 0, 1024, 768);
        auto* piece = dynamic_cast<CMatch3WorldObject*>(
            HiddenObjectWorld::Instance().CreateWorldObject(name, WorldObjectType::Match3Cell, field, 0, true));
        if (piece) {
            piece->idleMin = piece->idleMax = 100.0f;
            piece->RestartIdleTimer();
        }
        return piece;
    }
    // The animation declaration a handle plays.
    static std::string Playing(AnimationHandle handle)
    {
        AnimationKey key;
        if (!AnimationManager::GetHandleKey(handle, &key) || !key.declaration) return "";
        return key.declaration->name;
    }
    void Frames(int count) { RunWorldFrames(count); }
};

TEST_F(Match3Piece, TheWorldMakesTypeTwoObjectsAsPieces)
{
    CMatch3WorldObject* piece = Make("red");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->restState, PieceState::BaseDefault);
    EXPECT_EQ(Playing(piece->firstAnimation), "m3_red");
}

TEST_F(Match3Piece, AnAcceptedPieceKeepsItsAnimationAndLeavesAfterOneCycle)
{
    CMatch3WorldObject* piece = Make("red");
    piece->SetState(PieceState::Accepted, 0);
    EXPECT_TRUE(piece->accepted);
    EXPECT_EQ(Playing(piece->firstAnimation), "m3_gone");
    piece->SetState(PieceState::Over, 0);
    piece->SetState(PieceState::BaseDefault, 0);
    EXPECT_EQ(Playing(piece->firstAnimation), "m3_gone");
    EXPECT_EQ(piece->currentState, PieceState::Accepted);
    Frames(60);
    EXPECT_FALSE(HiddenObjectWorld::Instance().ContainsObject(piece)) << "one cycle of 4 frames at 8 a second";
}

TEST_F(Match3Piece, ABlockedPieceLosesALayerWithEachBreak)
{
    CMatch3WorldObject* piece = Make("layered");
    piece->SetState(PieceState::BaseBlock, 2);
    EXPECT_EQ(Playing(piece->firstAnimation), "m3_blue");
    piece->SetState(PieceState::BlockedFree, 2);
    Frames(40);
    EXPECT_EQ(piece->counter, 1);
    EXPECT_EQ(piece->currentState, PieceState::BaseBlock);
    EXPECT_EQ(Playing(piece->firstAnimation), "m3_green");
    piece->SetState(PieceState::BlockedFree, 1);
    Frames(40);
    EXPECT_EQ(Playing(piece->firstAnimation), "m3_red");
}

TEST_F(Match3Piece, HoverAndSelectionPlayTheirSoundsOnce)
{
    UseMatch3Sounds();
    CMatch3WorldObject* piece = Make("red");
    piece->SetState(PieceState::Over, 0);
    piece->SetState(PieceState::Over, 0);
    EXPECT_EQ(Plays("over_counter"), 1);
    EXPECT_TRUE(piece->hovered);
    piece->SetState(PieceState::Selected, 0);
    piece->SetState(PieceState::Selected, 0);
    EXPECT_EQ(Plays("select_counter"), 1);
    EXPECT_FALSE(piece->hovered);
    // A falling piece takes no other state until it has landed, but it can still be accepted.
    piece->SetState(PieceState::Fall, 0);
    piece->SetState(PieceState::Over, 0);
    EXPECT_EQ(piece->currentState, PieceState::Fall);
    Frames(40);
    EXPECT_EQ(piece->currentState, PieceState::BaseDefault);
}

TEST_F(Match3Piece, WithoutADefaultStateThePieceRestsIdle)
{
    CMatch3WorldObject* piece = Make("idler");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->restState, PieceState::Idle);
    EXPECT_EQ(Playing(piece->firstAnimation), "m3_green");
    EXPECT_EQ(Make("no_such_piece"), nullptr);
}

}  // namespace
