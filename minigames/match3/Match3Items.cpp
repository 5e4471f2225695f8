// Inventory items dragged from the HUD onto the board: the preview of the pieces an item would hit, and its
// effect when it is dropped (a bomb's square, a rocket's line, the shuffle of "color_destroy"), and the tutorial
// page of the item the inventory shows.
#include <algorithm>

#include "CMatch3WorldObject.h"
#include "CMultiElement.h"
#include "CTutorialDialog.h"
#include "EngineGlobal.h"
#include "GuiLayout.h"
#include "GuiManager.h"
#include "GuiSound.h"
#include "HiddenObjectWorld.h"
#include "Match3Board.h"
#include "ObjectDescFormat.h"
#include "ProfileManager.h"
#include "TutorialPagesShown.h"
#include "ViewTransform.h"

using namespace Match3;

namespace {

// Shows what a dragged inventory item would hit and carries out its effect on release.
// ApplyBonusObjects holds both halves: while the inventory reports a carried item it rebuilds
// bonusPreview on each call, and once the item is let go and the button is up it acts on that last
// preview. heldItem joins the halves, being set when the drag is first seen and cleared after the
// drop. An empty preview means the item is kept. ShowItemTutorial stands apart from this and
// shares no state with it.
bool PlainKind(int kind)
{
    return kind == CellKind::Plain || kind == CellKind::Counter;
}

// The same pieces that DestroyPiece refuses without force are left out here; a piece without a
// description does not count either.
bool Hittable(const THidingObjectDesc* d)
{
    return d && !d->artefact && !d->fallen_down && d->mutex == 0;
}

// Without an engine the first entry is drawn each time, which turns the shuffle below into a fixed
// exchange of neighbours in the list.
int RandomIndex(int count)
{
    if (count <= 0) return -1;
    const int at = g_Hge ? g_Hge->Random_Int(0, count - 1) : 0;
    return std::clamp(at, 0, count - 1);
}

}  // namespace

// Returns true while an item is being carried and false otherwise, also on the call that carries
// out the drop.
bool Match3Board::ApplyBonusObjects()
{
    auto* inventory = dynamic_cast<CMultiElement*>(FindGuiControl(kLayoutHiding, Control::Inventory));
    if (!inventory || goalMet) return false;
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    if (inventory->GetDragState() == CMultiElement::kDragCarried) {
        // The description is looked up once per drag. An item without one has no preview, and the
        // lookup is tried again on the next call.
        if (!heldItem) {
            heldItemName = inventory->GetCurrentItemName();
            heldItem = world.GetDescription(heldItemName.c_str());
            if (!heldItem) return true;
        }
        float mx = 0, my = 0;
        GetVirtualMousePos(&mx, &my);
        const hgeVector mouse(mx, my);
        std::map<Match3Piece*, int> preview;
        const std::string& type = heldItem->type;
        const int radius = heldItem->radius_effect;
        // Each marked piece joins the preview, but the highlight is set only on plain and counter
        // cells, so a locked piece can be hit without changing its look.
        auto mark = [&](Match3Piece* piece, int cell) {
            preview[piece] = cell;
            if (PlainKind(EffectiveKind(cell)))
                SetPieceState(cell, piece, PieceState::OverArtefact, cells.RemainingStep(cell, false));
        };
        if (radius > 0 || type == Item::Bomb) {
            std::map<Match3Piece*, int> square;
            PiecesInSquare(mouse, std::max(radius, 0), &square);
            // One hittable piece is enough to take the whole square into the preview. An artefact
            // next to an ordinary piece is then listed too, but DestroyPiece leaves it in place; a
            // square with nothing but artefacts leaves the preview empty and the item unused.
            bool counts = false;
            for (const auto& [piece, cell] : square)
                if (Hittable(DescriptionOf(piece))) counts = true;
            if (counts) {
                for (const auto& [piece, cell] : square) {
                    preview[piece] = cell;
                    if (Hittable(DescriptionOf(piece)) && PlainKind(EffectiveKind(cell)))
                        SetPieceState(cell, piece, PieceState::OverArtefact, cells.RemainingStep(cell, false));
                }
            }
        } else if (type == Item::ColorDestroy) {
            // The pointer must be over some piece, but the preview then takes in the pieces of all
            // plain and counter cells.
            if (PieceAtPoint(mx, my))
                for (const auto& [cell, piece] : pieces)
                    if (PlainKind(EffectiveKind(cell))) mark(piece, cell);
        } else if (type == Item::Rocket) {
            const int cell = CellAtPoint(mx, my);
            if (cell >= 0 && PieceAt(cell)) {
                std::set<int> line;
                // The line turns with gravity: 0 and 2, where RefillStep works by columns, pass 0,
                // and 1 and 3 pass 1.
                LineCells(cell, gravity == 0 || gravity == 2 ? 0 : 1, &line);
                for (int c : line)
                    if (Match3Piece* piece = PieceAt(c)) mark(piece, c);
            }
        }
        // Pieces no longer aimed at get their cell's look back. The old preview may name a piece
        // that has gone since, hence the test for life before it is used.
        for (const auto& [piece, cell] : bonusPreview)
            if (!preview.count(piece) && IsAlive(piece)) RestoreCellState(piece);
        bonusPreview = std::move(preview);
        return true;
    }
    // The item is no longer carried but the button is still down: heldItem stays set and the drop
    // waits for a later call.
    if (g_Hge && g_Hge->Input_GetKeyState(HGEK_LBUTTON)) return false;
    if (!heldItem) return false;

    const std::string type = heldItem->type;
    const bool destroys = heldItem->radius_effect > 0 || type == Item::Bomb || type == Item::Rocket ||
                          type == Item::Destroyer;
    // An item of type color_destroy shuffles even if its description has a radius, although its
    // preview is then the square.
    if (destroys && type != Item::ColorDestroy) {
        if (!bonusPreview.empty()) {
            if (type == Item::Bomb) PlayGuiSound(Sound::BombExplode);
            if (type == Item::Rocket) PlayGuiSound(Sound::RocketExplode);
        }
        // In cell order, so the bonuses the pieces open fly in the same order in every program run.
        std::vector<int> hit;
        // The preview map is ordered by piece address, which can differ between program runs, so
        // the cells are copied out and sorted.
        for (const auto& [piece, cell] : bonusPreview) hit.push_back(cell);
        std::sort(hit.begin(), hit.end());
        for (int cell : hit) {
            DestroyPiece(cell, false);
            GivePoints(oneCounterScore);
        }
    } else if (type == Item::ColorDestroy) {
        if (!bonusPreview.empty()) PlayGuiSound(Sound::ColorRandom);
        std::vector<std::pair<Match3Piece*, int>> list;
        for (const auto& [piece, cell] : bonusPreview) {
            RestoreCellState(piece);
            list.emplace_back(piece, cell);
        }
        // In cell order, so the draws give the same shuffle in every program run.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        std::vector<std::pair<Match3Piece*, int>> moved;
        // Draws two pieces at a time to exchange cells. Of five pieces, four move in two exchanges
        // and the fifth stays where it is.
        while (!list.empty()) {
            const size_t first = static_cast<size_t>(RandomIndex(static_cast<int>(list.size())));
            const auto a = list[first];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(first));
            if (list.empty()) break;
            const size_t second = static_cast<size_t>(RandomIndex(static_cast<int>(list.size())));
            const auto b = list[second];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(second));
            // With a from cell 4 and b from cell 9, a is noted for 9 and b for 4.
            moved.emplace_back(a.first, b.second);
            moved.emplace_back(b.first, a.second);
        }
        // Each cell appears once as a target and its former piece has a target too, so no piece is
        // lost by overwriting.
        for (const auto& [piece, cell] : moved) {
            pieces[cell] = piece;
            piece->FireMoveParticle();
        }
        if (!moved.empty()) shuffleRunning = true;
    }
    TraceEvent("match3-item", heldItemName + " " + type + " " +
                                  (bonusPreview.empty() ? std::string("kept") : std::to_string(bonusPreview.size())));
    // The item is used up only if the drop had something to act on; otherwise it stays in the
    // inventory and a sound says so.
    if (!bonusPreview.empty()) {
        PlayerProfile* profile = ProfileManager::GetCurrentProfile();
        // The location counts its items by the name the inventory shows; the type only says what one does.
        if (profile && profile->ConsumeLocationItem(heldItemName)) {
            const int index = inventory->GetCurrent();
            inventory->RemoveItem(inventory->GetCurrentItemName());
            inventory->Rebuild();
            // Keeps the selection at the same place, or on the last item if the list became
            // shorter: index 2 with two items left becomes 1.
            inventory->SetCurrentItem(std::min(index, inventory->GetItemCount() - 1));
        }
    } else {
        PlayGuiSound(Sound::GiveArtefact);
    }
    // bonusPreview is not emptied here; the next drag compares its first preview with it and then
    // replaces it.
    heldItem = nullptr;
    return false;
}

// Stays back while the hint window or the laboratory is visible. The page is chosen by the item's
// name, not by its type.
void Match3Board::ShowItemTutorial()
{
    for (const char* name : {Control::HintSplash, Control::LaboratoryDialog})
        if (CBaseGui* control = FindGuiControl(kLayoutHiding, name); control && control->IsVisible()) return;
    auto* inventory = dynamic_cast<CMultiElement*>(FindGuiControl(kLayoutHiding, Control::Inventory));
    if (!inventory) return;
    const std::string name = inventory->GetCurrentItemName();
    if (name.empty()) return;
    auto* dialog = dynamic_cast<CTutorialDialog*>(FindGuiControl(kLayoutHiding, Control::TutorialHintSplash));
    OpenTutorialPageOnceByName(dialog, name);
}
