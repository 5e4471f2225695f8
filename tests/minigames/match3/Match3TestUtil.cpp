/*
 * Builds match-3 boards in memory and drives them for the tests. Piece and board specs are turned
 * into XML text and served from the test file system, and a CMatch3 is started on that text and
 * then put straight into its playing state. From there a test lays out letters, clicks cells, lets
 * the board come to rest and reads the letters back. The piece table is shared by the XML writer,
 * the layout and the read-back, so one entry defines a piece for the three of them. SetUp must
 * have run before a board is started, and a board must be started before it is laid out, clicked
 * or read.
 */
#include "Match3TestUtil.h"

#include <sstream>

#include "GameFlowGlobals.h"
#include "HiddenObjectWorld.h"
#include "Match3CellMaker.h"
#include "SoundManager.h"

namespace {

// Every piece plays one small animation per state; "accepted" has one of its own.
const char* kStates[] = {"base_default", "base_block", "base_block_no_image", "idle", "over", "fall", "over_artefact",
                         "selected", "blocked", "blocked_free", "blocked_no_image", "blocked_no_image_free"};

// The size attribute must match what is written: the twelve entries of kStates plus "accepted"
// make 13, so a new state means a new number here. An empty type falls back to the name, giving
// "red" the type "red", while "firework" is written with the type "rocket". The flags go in as raw
// XML after the last fixed element.
std::string PieceXml(const Match3PieceSpec& p)
{
    std::string states;
    for (const char* state : kStates) states += AnimState(state, {"m3_" + p.name});
    states += AnimState("accepted", {"m3_gone"});
    return "<Object><name>" + p.name + "</name><name_desc>" + p.name + "</name_desc><type>" +
           (p.type.empty() ? p.name : p.type) + "</type><animation_descs size=\"13\">" + states + "</animation_descs><left_gui_norm_spt>m3_fill" +
           "</left_gui_norm_spt><left_gui_back_spt>m3_frame</left_gui_back_spt><animation>m3_" + p.name +
           "</animation><layer>2</layer><hide_alpha>255</hide_alpha>" + p.flags + "</Object>";
}

}  // namespace

// Letters are case-sensitive ('B' is blue, 'b' is bomb) and must stay unique: Lay does not stop at
// the first match, so a repeated letter would spawn two pieces into one cell. Names must be unique
// too, since Rows finds the letter by name. '.' is taken, as it stands for an empty cell.
const std::vector<Match3PieceSpec>& Match3Test::Pieces()
{
    static const std::vector<Match3PieceSpec> pieces = {
        {"red", 'R', "", ""},
        {"green", 'G', "", ""},
        {"blue", 'B', "", ""},
        {"yellow", 'Y', "", ""},
        {"stone", 'S', "<blocked>1</blocked>", ""},
        {"rock", 'K', "<hard_blocked>1</hard_blocked>", ""},
        {"brick", 'W', "<wall>1</wall>", ""},
        {"acorn", 'A', "<fallen_down>1</fallen_down>", ""},
        {"gem", 'E', "<artefact>1</artefact>", ""},
        {"twin", 'T', "<mutex>3</mutex>", ""},
        {"other", 'O', "<mutex>4</mutex>", ""},
        {"picture", 'P', "", ""},
        {"bomb", 'b', "<radius_effect>1</radius_effect>", ""},
        {"rocket", 'r', "", ""},
        {"color_destroy", 'c', "", ""},
        // An item whose name is not its type: the inventory counts it by its name.
        {"firework", 'f', "", "rocket"},
    };
    return pieces;
}

// Elements are written in a fixed order, and the caller's head, lists, middle and extra texts are
// inserted unchanged at their places in it. The matrices are not checked against width and height,
// so a spec must give them the right number of cells.
std::string Match3BoardXml(const Match3BoardSpec& s)
{
    std::ostringstream out;
    std::string words = s.words;
    // The default has one "1" per cell with a space between them and none in front: a 4 x 3 board
    // gets twelve.
    if (words.empty())
        for (int i = 0; i < s.width * s.height; ++i) words += i ? " 1" : "1";
    out << "<TWordsDesc><Puzzle><field_data><position><x>" << kMatch3CentreX << "</x><y>" << kMatch3CentreY
        << "</y></position></field_data><active_image>none</active_image></Puzzle>" << s.head << "<words>" << words
        << "</words>";
    if (!s.iterations.empty()) out << "<iterations_matrix>" << s.iterations << "</iterations_matrix>";
    if (!s.alpha.empty()) out << "<alpha_matrix>" << s.alpha << "</alpha_matrix>";
    out << s.lists;
    if (!s.bonus.empty()) out << "<bonus_matrix>" << s.bonus << "</bonus_matrix>";
    if (!s.special.empty()) out << "<spec_obj_matrix>" << s.special << "</spec_obj_matrix>";
    out << s.middle;
    // Both time limits receive idleSeconds, so the range between them has no width and a test
    // knows the delay.
    out << "<width>" << s.width << "</width><height>" << s.height << "</height><width_segment>" << kMatch3Cell
        << "</width_segment><height_segment>" << kMatch3Cell << "</height_segment>"
        << ListXml("random_objects", "action", s.randomObjects) << "<min_time_limit>" << s.idleSeconds
        << "</min_time_limit><max_time_limit>" << s.idleSeconds << "</max_time_limit>" << s.extra << "</TWordsDesc>";
    return out.str();
}

// The base fixture is set up first and the cell maker is installed before any board can exist.
// Pictures and animations are declared ahead of the piece documents that name them, and the switch
// to the test location comes last.
void Match3Test::SetUp()
{
    MiniGameTest::SetUp();
    InstallMatch3CellMaker(MakeMatch3WorldObject);
    LoadHud();
    AddSprite("m3_frame", 16, 16, 0xFF404040);
    AddSprite("m3_fill", 16, 16, 0xFFE0E000);
    AddSprite("m3_back", kMatch3Cell, kMatch3Cell, kMatch3BackColour);
    AddSprite("m3_check2", kMatch3Cell, kMatch3Cell, kMatch3CheckColour);
    // A frame with edges 24 wide around a clear middle.
    const int bw = 5 * kMatch3Cell, bh = 4 * kMatch3Cell;
    std::vector<uint32_t> frame(static_cast<size_t>(bw) * bh, 0);
    // The picture is 320 x 256. Columns 24 to 295 and rows 24 to 231 keep the value 0, which is
    // fully transparent; the rest takes the border colour.
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x)
            if (x < 24 || y < 24 || x >= bw - 24 || y >= bh - 24) frame[static_cast<size_t>(y) * bw + x] = kMatch3BorderColour;
    AddPictureSprite("m3_border", frame, bw, bh);
    // "m3_gone" is listed by hand because it belongs to no entry of Pieces(), yet each description
    // with an "accepted" state refers to it.
    std::vector<std::string> names = {"m3_gone"};
    for (const Match3PieceSpec& p : Pieces()) names.push_back("m3_" + p.name);
    DeclareAnimations(names, 4, 8);
    for (const Match3PieceSpec& p : Pieces()) AddListedFile("Data/Test/m3_" + p.name + ".xml", PieceXml(p));
    // These two descriptions are not in Pieces(), so Lay has no letter for them and Rows shows
    // them as '.'. Their size attributes, 4 and 1, again count the states written.
    const std::string layers = AnimState("base_block", {"m3_red", "m3_green", "m3_blue"});
    AddListedFile("Data/Test/m3_layered.xml",
                  "<Object><name>layered</name><name_desc>layered</name_desc><animation_descs size=\"4\">" +
                      AnimState("base_default", {"m3_red"}) + layers +
                      AnimState("blocked_free", {"m3_red", "m3_green", "m3_blue"}) + AnimState("accepted", {"m3_gone"}) +
                      "</animation_descs><animation>m3_red</animation><layer>2</layer><hide_alpha>255</hide_alpha>"
                      "</Object>");
    AddListedFile("Data/Test/m3_idler.xml",
                  "<Object><name>idler</name><name_desc>idler</name_desc><animation_descs size=\"1\">" +
                      AnimState("idle", {"m3_green"}) +
                      "</animation_descs><animation>m3_green</animation><layer>2</layer><hide_alpha>255</hide_alpha>"
                      "</Object>");
    SwitchToTestLocation();
}

// Undoes SetUp in reverse. The global pointer is cleared before the game it may point to is
// destroyed, and the cell maker is removed once no game is left.
void Match3Test::TearDown()
{
    CurrentGame = nullptr;
    game_.reset();
    InstallMatch3CellMaker(nullptr);
    MiniGameTest::TearDown();
}

// May be called several times in one test: the previous game is destroyed and the world's fields
// are cleared before the next game is made. The result is that of StartGame, but the board is
// adjusted either way.
bool Match3Test::StartBoard(const Match3BoardSpec& boardSpec, const std::vector<std::string>& params, GameResult* saved)
{
    vfs_.Add(kBoardPath, Match3BoardXml(boardSpec));
    CurrentGame = nullptr;
    game_.reset();
    HiddenObjectWorld::Instance().ClearFields();
    game_ = std::make_unique<CMatch3>();
    const bool ok = StartGame(*game_, kBoardPath, params, saved);
    Match3Board& b = game_->board;
    // Set after StartGame so that loading cannot overwrite them. The long hint delay keeps hints
    // out of the short runs of a test.
    b.introRunning = false;
    b.boardScale = 1.0f;
    b.swapSpeed = 1.0f;
    b.hintDelay = 1000.0f;
    // Settle compares positions exactly, so each piece is put on the very coordinates CellCentre
    // gives.
    for (const auto& [cell, piece] : b.pieces) {
        hgeVector at;
        b.CellCentre(cell, &at);
        piece->SetPosition(at.x, at.y);
        piece->alpha = 255.0f;
    }
    b.piecesAlphaCopy = b.piecesAlpha = 255.0f;
    return ok;
}

// Clicks, score and swap state are left as they were, so counts run on across layouts. Rows must
// fit the board, as no bounds are checked here; an unknown letter leaves its cell empty.
void Match3Test::Lay(const std::vector<std::string>& rows)
{
    Match3Board& b = Board();
    HiddenObjectWorld& world = HiddenObjectWorld::Instance();
    for (const auto& [cell, piece] : b.pieces) world.DeleteObject(piece);
    b.pieces.clear();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        for (int col = 0; col < static_cast<int>(rows[row].size()); ++col) {
            const char letter = rows[row][col];
            for (const Match3PieceSpec& p : Pieces())
                if (p.letter == letter) {
                    Match3Piece* piece = b.SpawnPiece(b.CellIndex(col, row), p.name);
                    if (piece) piece->alpha = 255.0f;
                }
        }
}

// The letter comes from the description's name, not its type, so a firework reads 'f' and not 'r'.
// A piece without a description, or with a name outside the table, looks like an empty cell.
std::vector<std::string> Match3Test::Rows() const
{
    const Match3Board& b = game_->board;
    std::vector<std::string> rows;
    for (int row = 0; row < b.cells.Height(); ++row) {
        std::string line;
        for (int col = 0; col < b.cells.Width(); ++col) {
            const Match3Piece* piece = b.PieceAt(b.CellIndex(col, row));
            char letter = '.';
            if (piece && piece->GetDescription())
                for (const Match3PieceSpec& p : Pieces())
                    if (p.name == piece->GetDescription()->name) letter = p.letter;
            line += letter;
        }
        rows.push_back(line);
    }
    return rows;
}

hgeVector Match3Test::Centre(int col, int row) const
{
    hgeVector at;
    game_->board.CellCentre(game_->board.CellIndex(col, row), &at);
    return at;
}

// Runs ten frames before each check, so a swap just clicked has time to begin. The limit is
// rounded up to tens (15 runs 20 frames), and reaching it is not reported: the caller's own
// expectations have to notice a board still moving.
void Match3Test::Settle(int limit)
{
    Match3Board& b = Board();
    for (int i = 0; i < limit; i += 10) {
        RunGame(*game_, 10);
        bool gliding = false;
        for (const auto& [cell, piece] : b.pieces) {
            hgeVector at;
            b.CellCentre(cell, &at);
            if (piece->x != at.x || piece->y != at.y) gliding = true;
        }
        if (b.swapState == Match3::SwapState::Idle && !gliding && b.stretchState == 0 && !b.shuffleRunning) return;
    }
}

void Match3Test::ClickCell(int col, int row)
{
    const hgeVector at = Centre(col, row);
    ClickGame(*game_, at.x, at.y);
}

// Call it before the board starts, as the tests' Start does. The settings and the sound files are
// in place before SoundManager::Init runs, and each name maps to its own path, such as
// "swap_counter" to Sounds/swap_counter.wav.
void Match3Test::UseMatch3Sounds()
{
    sound_ = std::make_unique<RecordingSoundDevice>();
    std::string items;
    for (const char* name : {"swap_counter", "accepted_counter", "over_counter", "select_counter", "rotate_field",
                             "level_start", "change_game_type", "bomb_explode", "rocket_explode", "color_random",
                             "give_artefact", "end_level_artefact"}) {
        items += std::string("<Item><Name>") + name + "</Name><Value>Sounds/" + name + ".wav</Value></Item>";
        vfs_.Add(std::string("Sounds/") + name + ".wav", "RIFF a recorded sound");
    }
    vfs_.Add(kSoundSettingsPath, "<Settings>" + items + "</Settings>");
    SoundManager::Init();
}
