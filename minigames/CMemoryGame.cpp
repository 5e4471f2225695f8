/*
 * Runs a pairs game on top of the hidden-object world: the world owns the cards, while board keeps
 * plain pointers to them by place. Load and Restore read the description, deal through BuildBoard,
 * lay the cards face down and let AcceptContent decide whether the game is playable. Update then
 * takes each new press as a flip, a match or a mismatch against firstOpen, and the game is won
 * when board holds no more objects. Since a pointer may outlive its object, Update and Serialize
 * call ForgetLostObjects before they follow the entries of board.
 */
#include "CMemoryGame.h"

#include <map>

#include "AnimationManager.h"
#include "CBaseListBox.h"
#include "CSpriteWorldObject.h"
#include "CText.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameResult.h"
#include "GoalPromts.h"
#include "HiddenObjectWorld.h"
#include "MiniGameTrace.h"
#include "Motion.h"
#include "ScoreAccumulator.h"
#include "TextHelpers.h"
#include "Utilities.h"
#include "ViewTransform.h"

namespace {

void SetOpen(CWorldObject* object, bool open)
{
    if (auto* sprite = dynamic_cast<CSpriteWorldObject*>(object)) sprite->faceUpWanted = open;
}

// A card laid face down shows its back at once; the turn over is played for the cards the player turns.
void LayFaceDown(CWorldObject* object)
{
    auto* card = dynamic_cast<CSpriteWorldObject*>(object);
    if (!card) return;
    // Both flags change together, so no difference between the wanted and the shown side is left
    // that would call for a turn.
    card->faceUpWanted = card->faceUpNow = false;
    card->activeAnimation = card->faceDownAnimation;
    AnimationManager::RewindAnimation(card->activeAnimation);
    AnimationManager::StartAnimation(card->activeAnimation, true, false, false);
    // The first update of a started animation only sets its clock going.
    for (int update = 0; update < 2; ++update)
        AnimationManager::UpdateAnimation(card->activeAnimation, CMemoryGame::kTurnToTheEnd);
}

bool IsOpen(const CWorldObject* object)
{
    const auto* sprite = dynamic_cast<const CSpriteWorldObject*>(object);
    return sprite && sprite->faceUpWanted;
}

// Pairs are made by the description's type, not by its name, so two differently named objects of
// one type match. Null means no object or no description, and such a card matches nothing.
const std::string* KindOf(const CWorldObject* object)
{
    const THidingObjectDesc* description = object ? object->GetDescription() : nullptr;
    return description ? &description->type : nullptr;
}

// Each unit of cnt stands for a pair: counts of 3 and 2 give 10 places. Negative counts add
// nothing, and the total is capped at 200000 places so that the doubled sum fits an int.
int PlaceCount(const TWordsDesc& desc)
{
    long total = 0;
    for (const TMemoryDesc& item : desc.Memory_Desc) total += item.cnt > 0 ? item.cnt : 0;
    return total > 100000 ? 200000 : static_cast<int>(2 * total);
}

}  // namespace

CMemoryGame::CMemoryGame()
{
    gameKind = GameKind::MemoryGame;
}

bool CMemoryGame::Init()
{
    CFindWords::Init();
    if (findListBox) findListBox->SetVisible(false);
    return true;
}

bool CMemoryGame::Update(float dt)
{
    // The board has no words: an empty list is no goal here.
    const bool flying = UpdateWordSearch(dt, false);
    if (findListBox) findListBox->SetVisible(false);
    // Has to come before the hit test and the comparisons below, which follow firstOpen and the
    // entries of board.
    ForgetLostObjects();

    const bool down = g_Hge->Input_GetKeyState(HGEK_LBUTTON);
    float mx = 0.0f, my = 0.0f;
    GetVirtualMousePos(&mx, &my);
    CWorldObject* object = ObjectAtPoint(mx, my);
    // Only the board's own objects take part.
    if (std::find(board.begin(), board.end(), object) == board.end()) object = nullptr;
    // Only the frame in which the button goes down counts, so holding it does not flip a card
    // again and again.
    if (down && !boardLastDown && object) {
        // A second press on the first card flips it back or up again; firstOpen keeps pointing at
        // it either way.
        if (object == firstOpen) {
            SetOpen(object, !IsOpen(object));
        } else {
            SetOpen(object, true);
            // The trace looks the card up in board, so it must run before a match clears the
            // card's place.
            TraceCardTurned(object);
            if (firstOpen) {
                const std::string* kind = KindOf(object);
                const std::string* firstKind = KindOf(firstOpen);
                if (kind && firstKind && *kind == *firstKind) {
                    // The places are emptied before the removal effects start, so ObjectsLeft
                    // drops at once and a further press on either card finds nothing on the board.
                    for (CWorldObject*& place : board)
                        if (place == object || place == firstOpen) place = nullptr;
                    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
                    world.RemoveObjectWithEffect(object);
                    world.RemoveObjectWithEffect(firstOpen);
                    scoreTotal += kPairScore;
                    AddScore(kPairScore, false);
                    // Clearing object makes the assignment to firstOpen below store null, so the
                    // next press starts a new pair. After a mismatch the card just turned becomes
                    // the first one instead.
                    object = nullptr;
                } else {
                    SetOpen(firstOpen, false);
                }
            }
            firstOpen = object;
        }
    }
    const int left = ObjectsLeft();
    finished = playable && left == 0;
    if (finished) FireGoalPromts(*this);
    // The HUD counts pairs, not cards: 10 objects left show as 5.
    if (remainingText) remainingText->SetText(FormatString("%d", left / 2));
    boardLastDown = down;
    return flying;
}

bool CMemoryGame::Load(const TGame& game)
{
    loadedPath_ = game.path;
    playable = false;
    const bool loaded = LoadDesc(game.path.c_str());
    if (loaded) BuildBoard(nullptr);
    CloseAll();
    if (!loaded) {
        g_Hge->System_Log("Mini-game: cannot read the description %s", game.path.c_str());
        return false;
    }
    // The content is judged only now because HasContent counts the objects that BuildBoard has
    // laid out.
    return playable = AcceptContent(game.path);
}

bool CMemoryGame::Restore(const GameResult& result, bool /*flag*/)
{
    loadedPath_ = result.spare_text;
    playable = false;
    if (!LoadDesc(result.spare_text.c_str())) return false;
    // The description is judged on a fresh deal, as Load judges it, whatever the saved board holds.
    BuildBoard(nullptr);
    if (!AcceptContent(result.spare_text)) return false;
    // Replaces the trial deal with the saved board. If the state is rejected, the trial deal stays
    // in the world, but playable remains false.
    const bool restored = Deserialize(result.game_state.c_str());
    CloseAll();
    // A board saved with every pair taken was paid already: restored, it would be won again on its first frame.
    // It is refused, so the flow deals it afresh.
    if (restored && ObjectsLeft() == 0) {
        g_Hge->System_Log("Mini-game: the saved state of %s is already won; dealt afresh", result.spare_text.c_str());
        return false;
    }
    return playable = restored;
}

// Saves a name and a place for each card still on the board; taken pairs simply have no entry.
// Which card was open is not saved, so a restored game starts with no first card.
bool CMemoryGame::Serialize(std::string* text)
{
    ForgetLostObjects();
    TMemoryGameState state;
    for (size_t place = 0; place < board.size(); ++place) {
        const THidingObjectDesc* description = board[place] ? board[place]->GetDescription() : nullptr;
        if (description) state.push_back({description->name, static_cast<int>(place)});
    }
    return WriteMiniGameState(state, text);
}

bool CMemoryGame::Deserialize(const char* text)
{
    TMemoryGameState state;
    if (!ReadMiniGameState(text, &state)) return false;
    // Every kind needs its partners: an odd count could never be cleared.
    std::map<std::string, int> kinds;
    // Cards are counted by type, as Update matches them. Names the location does not describe are
    // left out of the count. All this happens before BuildBoard, so a refused state leaves the
    // current board as it was.
    for (const TMemoryCellSave& item : state) {
        const THidingObjectDesc* description = HiddenObjectWorld::Instance().GetDescription(item.type_obj.c_str());
        if (description) ++kinds[description->type];
    }
    for (const auto& [kind, count] : kinds) {
        if (count % 2 == 0) continue;
        g_Hge->System_Log("Mini-game: the saved board of %s holds an odd number of \"%s\"", loadedPath_.c_str(),
                          kind.c_str());
        return false;
    }
    BuildBoard(&state);
    return true;
}

// Checks run from the description to the dealt board, and the first failure gives the reason. The
// grid may have spare cells: 10 places fit a 4 by 3 grid, but not a 3 by 3 one.
bool CMemoryGame::HasContent(std::string* reason) const
{
    const int places = PlaceCount(wordsDesc);
    if (places == 0) {
        *reason = "no objects for the board";
        return false;
    }
    if (wordsDesc.width <= 0 || wordsDesc.height <= 0 ||
        static_cast<long>(places) > static_cast<long>(wordsDesc.width) * wordsDesc.height) {
        *reason = "more objects than the grid has places";
        return false;
    }
    if (ObjectsLeft() == 0) {
        *reason = "none of its objects is described in the location";
        return false;
    }
    return true;
}

void CMemoryGame::BuildBoard(const TMemoryGameState* saved)
{
    const int places = PlaceCount(wordsDesc);
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    // The old pointers are dropped together with firstOpen, because ClearFields deletes the
    // objects they lead to.
    board.assign(static_cast<size_t>(places), nullptr);
    firstOpen = nullptr;
    world.ClearFields();
    TWorldField screen;
    screen.index = kBoardField;
    screen.rect = TRECT{0, 0, 1024, 768};
    world.AddLayer(screen);
    // The layer must be added first: this lookup finds it by a point inside its rectangle, and the
    // cards are created in the field it returns.
    WorldField* field = world.FieldRectAt(kBoardFieldPoint, kBoardFieldPoint);
    // A board larger than its grid would stack objects off the grid: nothing is laid out.
    if (static_cast<long>(places) > static_cast<long>(wordsDesc.width) * wordsDesc.height) {
        board.clear();
        return;
    }
    auto make = [&](const std::string& name) {
        return world.CreateWorldObject(name.c_str(), WorldObjectType::Sprite, field, 0, true);
    };
    if (saved) {
        for (const TMemoryCellSave& item : *saved) {
            // A saved index outside the board is skipped, and so is one whose place already holds
            // an object: the first entry keeps the place.
            if (item.index < 0 || item.index >= places || board[static_cast<size_t>(item.index)]) continue;
            board[static_cast<size_t>(item.index)] = make(item.type_obj);
        }
    } else {
        std::vector<int> free(static_cast<size_t>(places));
        for (int i = 0; i < places; ++i) free[static_cast<size_t>(i)] = i;
        for (const TMemoryDesc& item : wordsDesc.Memory_Desc) {
            // The copies add up to exactly the number of places, so free runs out early only when
            // PlaceCount has capped the total.
            for (int copy = 0; copy < 2 * item.cnt && !free.empty(); ++copy) {
                const int p = EngineRandomInt(0, static_cast<int>(free.size()) - 1);
                board[static_cast<size_t>(free[static_cast<size_t>(p)])] = make(item.name);
                // A drawn place leaves the list, so no two cards can get the same one. With places
                // 0 to 3 free and p = 1, the card goes to place 1 and 0, 2 and 3 remain.
                free.erase(free.begin() + p);
            }
        }
    }
    const hgeVector origin = wordsDesc.Puzzle.field_data.position;
    for (size_t place = 0; place < board.size(); ++place) {
        if (!board[place]) continue;
        int col = 0, row = 0;
        CellFromIndex(&col, &row, static_cast<int>(place), wordsDesc.width, wordsDesc.height);
        // The offset is counted in whole segments: with an origin x of 100 and segments 80 wide,
        // column 2 lies at 260.
        board[place]->SetPosition(origin.x + static_cast<float>(wordsDesc.width_segment * col),
                                  origin.y + static_cast<float>(wordsDesc.height_segment * row));
    }
}

void CMemoryGame::CloseAll()
{
    for (CWorldObject* object : board)
        if (object) LayFaceDown(object);
}

void CMemoryGame::TraceCardTurned(const CWorldObject* object) const
{
    const auto place = std::find(board.begin(), board.end(), object);
    const THidingObjectDesc* description = object->GetDescription();
    if (place == board.end() || !description) return;
    TraceMiniGame("memory-card", FormatString("%d %s", static_cast<int>(place - board.begin()),
                                              description->name.c_str()));
}

int CMemoryGame::ObjectsLeft() const
{
    int count = 0;
    for (const CWorldObject* object : board)
        if (object) ++count;
    return count;
}

// The world is asked about the pointer itself, and the object behind it is not touched, since it
// may already be deleted.
void CMemoryGame::ForgetLostObjects()
{
    const HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (CWorldObject*& object : board)
        if (object && !world.ContainsObject(object)) object = nullptr;
    if (firstOpen && !world.ContainsObject(firstOpen)) firstOpen = nullptr;
}
