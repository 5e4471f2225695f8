#include "CMatch3.h"

#include <string>

#include "CMatch3WorldObject.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameFlowGlobals.h"
#include "GameResult.h"
#include "GoalPromts.h"
#include "Match3CellMaker.h"
#include "Match3Services.h"
#include "ScoreCounter.h"
#include "TextHelpers.h"

CMatch3::CMatch3() : board(*this)
{
    gameKind = GameKind::Match3;
}

CMatch3::~CMatch3() = default;

bool CMatch3::Init()
{
    CPuzzleGame::Init();
    const bool ready = board.Init();
    // The board's help page waits over the HUD before the first frame.
    ShowGoalLeft();
    return ready;
}

void CMatch3::ShowGoalLeft()
{
    // What is left to collect, as the other find games count it; nothing for a goal that counts nothing.
    if (!remainingText) return;
    const int left = board.GoalLeft();
    const char* text = left < 0 ? "" : FormatString("%d", left);
    // Set only when it changes: setting a label starts its reveal again.
    if (remainingText->GetText() != text) remainingText->SetText(text);
}

bool CMatch3::Update(float dt)
{
    const bool flying = CBaseGame::Update(dt);
    board.levelEndPending = IsLevelEndPending();
    board.Update(dt);
    if (board.finished && !goalReported_) {
        FireGoalPromts(*this);
        const std::string goal = board.goalKind >= 0 && board.goalKind < static_cast<int>(Match3::kGoalKindNames.size())
                                     ? std::string(Match3::kGoalKindNames[static_cast<size_t>(board.goalKind)])
                                     : std::string("none");
        if (g_Hge) g_Hge->System_Trace("match3-won", (std::to_string(ScoreCounter.total) + " " + goal).c_str());
    }
    goalReported_ = board.finished;
    if (board.finished) board.goalMet = true;
    ShowGoalLeft();
    return flying;
}

bool CMatch3::LoadDesc(const char* path)
{
    if (!board.LoadDesc(path)) return false;
    desc = board.wordsDesc.Puzzle;
    return true;
}

bool CMatch3::Load(const TGame& game)
{
    if (!board.Load(game.path.c_str())) return false;
    desc = board.wordsDesc.Puzzle;
    return true;
}

bool CMatch3::Restore(const GameResult& result, bool)
{
    if (!board.Restore(&result)) return false;
    desc = board.wordsDesc.Puzzle;
    return true;
}

void CMatch3::FillCircleSet(std::set<int32_t>* lights)
{
    board.FillCircleSet(lights);
}

void InstallMatch3Makers()
{
    InstallGameMaker(GameKind::Match3, [] { return static_cast<CBaseGame*>(new CMatch3()); });
    InstallMatch3CellMaker(MakeMatch3WorldObject);
    // The flow's level-end countdown: it keeps updating the won game until the end dialog opens.
    SetLevelEndReader([] { return LevelEndingFlag; });
}
