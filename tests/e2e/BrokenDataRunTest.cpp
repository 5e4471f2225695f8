// The real program on damaged copies of the sample game: each broken or missing file is named on standard
// error, the menu stays usable and the player can always leave; bad run variables are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "DataPositions.h"
#include "GameRun.h"
#include "PackWriter.h"
#include "ProgressFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kMenuLayout = "Data/Gui/Authorize/AuthorizeInterface.xml";
// Upper limit for a run that does not end by itself. The tests that use it expect their input to
// end the program by frame 300, so a run that reaches the limit shows as a late MenuEnd.
constexpr int kFrames = 1000;

// Escape over the splash, then input lines from frame 60 on.
std::string PastTheSplash(const std::string& more)
{
    return "5 keydown Escape\n7 keyup Escape\n" + more;
}

// The button goes down two frames after the move and up two frames later: Click(60, p) gives lines
// for frames 60, 62 and 64. Every line ends with a newline so that results can be joined; nothing
// sorts them, so callers join clicks in rising order.
std::string Click(int frame, Point p)
{
    return std::to_string(frame) + " move " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n" +
           std::to_string(frame + 2) + " press left\n" + std::to_string(frame + 4) + " release left\n";
}

// The frame the main menu ended in: the program's last frame, when the player left it.
int MenuEnd(const GameRun& run)
{
    return TraceFrame(run, "scene-released", "1");
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(BrokenData, ADataFolderThatDoesNotExistIsNamed)
{
    const std::string missing = TempPath("no_such_data");
    GameRun run = RunGame(missing, {{"GAME_FRAMES", "10"}});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.errors.find(missing), std::string::npos) << run.errors;
    EXPECT_TRUE(run.trace.empty());
}

// "-5" and "0" are numbers, yet they are refused in the same way as "abc", so the program has to
// check the range as well as the digits.
TEST(BrokenData, RunVariablesThatAreNoNumbersAreRefused)
{
    DataCopy data;
    for (const char* frames : {"abc", "-5", "0"}) {
        GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", frames}});
        EXPECT_EQ(run.exitCode, 2) << frames;
        EXPECT_NE(run.errors.find("GAME_FRAMES"), std::string::npos) << run.errors;
        EXPECT_TRUE(run.trace.empty()) << "refused before the first frame";
    }
}

class BrokenMenuLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(BrokenMenuLayout, IsNamedAndEscapeStillEndsTheProgram)
{
    DataCopy data;
    const std::string kind = GetParam();
    // Read before any damage is done, because the "cut" case is made from it. Half of the file
    // leaves the root element open, so the text is no longer well-formed.
    const std::string whole = ReadText(data.Path() + "/" + kMenuLayout);
    if (kind == "missing") data.Remove(kMenuLayout);
    if (kind == "empty") data.Write(kMenuLayout, "");
    if (kind == "cut") data.Write(kMenuLayout, whole.substr(0, whole.size() / 2));
    // Without a usable layout there is no exit dialog to confirm, so Escape at frame 100 must end
    // the program alone. MissingMenuPicture keeps its layout whole and needs a click on OK as
    // well.
    data.Write("input.txt", PastTheSplash("100 keydown Escape\n102 keyup Escape\n"));
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(kFrames)}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("AuthorizeInterface.xml"), std::string::npos) << run.errors;
    ASSERT_NE(TraceFrame(run, "scene-created", "1"), -1);
    // TraceFrame gives -1 for an event that is not in the trace, so the lower bound also catches a
    // menu whose end was not recorded.
    EXPECT_GE(MenuEnd(run), 100);
    EXPECT_LT(MenuEnd(run), 110) << "Escape ends the program";
}

// A kind added here needs its own branch in the test; without one the layout stays whole and the
// test fails for want of an error that names it.
INSTANTIATE_TEST_SUITE_P(BrokenData, BrokenMenuLayout, ::testing::Values("missing", "empty", "cut"));

TEST(BrokenData, AMissingSettingsLayoutLeavesTheMenuUsable)
{
    DataCopy data;
    data.Remove("Data/Gui/Authorize/setting_dialog.xml");
    // "Settings" opens nothing; "Exit" and its dialog's OK still end the program.
    data.Write("input.txt", PastTheSplash(Click(60, ControlCentre(data.Path(), kMenuLayout, "Settings")) +
                                          Click(120, ControlCentre(data.Path(), kMenuLayout, "Exit")) +
                                          Click(200, ControlCentre(data.Path(), kMenuLayout, "button_ok", "exit_dialog"))));
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(kFrames)}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("setting_dialog.xml"), std::string::npos) << run.errors;
    // The press on "Settings" is answered with the dialog that was not opened, by its name.
    EXPECT_NE(run.errors.find("Dialog \"setting_dialog\" is not opened"), std::string::npos) << run.errors;
    // OK is pressed at frame 202 and released at 204, so an end before 200 would mean that an
    // earlier click had closed the program by itself.
    EXPECT_GE(MenuEnd(run), 200);
    EXPECT_LT(MenuEnd(run), 300) << "the exit dialog opened and its OK ended the program";
}

class MissingMenuPicture : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingMenuPicture, IsNamedAndTheMenuStillComes)
{
    DataCopy data;
    data.Remove(GetParam());
    // Escape opens the exit dialog of the whole layout, and OK is clicked 60 frames later, at 160,
    // to confirm it.
    data.Write("input.txt", PastTheSplash("100 keydown Escape\n102 keyup Escape\n" +
                                          Click(160, ControlCentre(data.Path(), kMenuLayout, "button_ok", "exit_dialog"))));
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", std::to_string(kFrames)}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find(GetParam()), std::string::npos) << run.errors;
    EXPECT_NE(TraceFrame(run, "scene-created", "1"), -1);
    EXPECT_LT(MenuEnd(run), 300) << "Escape and the exit dialog's OK end the program";
}

INSTANTIATE_TEST_SUITE_P(BrokenData, MissingMenuPicture,
                         ::testing::Values("Data/Textures/menu_back.png", "Data/Textures/Gui/menu_button_0.png",
                                           "Data/Fonts/fnt_main.fnt"));

TEST(BrokenData, ADamagedPackIsNamedWithWhyAndAFolderWithoutDataSaysSo)
{
    DataCopy data;
    // Collected before the Packs folder is made, so the pack does not hold itself.
    const std::vector<PackEntry> entries = CollectFolder(data.Path());
    fs::create_directories(data.Path() + "/Packs");
    ASSERT_TRUE(WritePack(data.Path() + "/Packs/pack.dat", entries));
    const std::string pack = ReadText(data.Path() + "/Packs/pack.dat");
    ASSERT_GT(pack.size(), 1000u);
    // Cut in half beside the loose files: said, and the game goes on with the files.
    data.Write("Packs/pack.dat", pack.substr(0, pack.size() / 2));
    GameRun beside = RunGame(data.Path(), {{"GAME_FRAMES", "400"}});
    EXPECT_NE(beside.errors.find("Pack Packs/pack.dat cannot be read: no archive the game can read"),
              std::string::npos)
        << beside.errors;
    EXPECT_NE(TraceFrame(beside, "scene-created", "1"), -1) << "the menu from the loose files";
    EXPECT_EQ(beside.errors.find("No game data was found"), std::string::npos);

    // The pack alone, damaged: there is nothing to show, and the player is told why instead of a blank window.
    const std::string alone = TempPath("pack_only");
    fs::create_directories(alone + "/Packs");
    std::ofstream(alone + "/Packs/pack.dat", std::ios::binary) << pack.substr(0, pack.size() / 2);
    GameRun only = RunGame(alone, {{"GAME_FRAMES", "60"}});
    EXPECT_NE(only.errors.find("Pack Packs/pack.dat cannot be read"), std::string::npos) << only.errors;
    EXPECT_NE(only.errors.find("No game data was found in " + alone), std::string::npos) << only.errors;
    // This folder is not a DataCopy, so the test removes it itself, together with the user data
    // that the run keeps under a separate path.
    fs::remove_all(alone);
    fs::remove_all(UserDataFor(alone));
}

// Pairs the file to damage with the words expected on standard error. They are searched for as
// part of the output, so they may leave out the path, as those for the sound do.
class BrokenStartupFile : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(BrokenStartupFile, IsNamedAndTheMenuStillComes)
{
    DataCopy data;
    const auto [path, said] = GetParam();
    // One text serves for the XML files and the sound alike, as it is valid as neither.
    data.Write(path, "this is not XML <<<");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "500"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find(said), std::string::npos) << run.errors;
    EXPECT_NE(TraceFrame(run, "scene-created", "1"), -1);
}

INSTANTIATE_TEST_SUITE_P(
    BrokenData, BrokenStartupFile,
    ::testing::Values(std::make_pair("Data/Game_Param.xml", "Game parameters Data/Game_Param.xml cannot be read"),
                      std::make_pair("Data/Scripts/System/Translate.xml",
                                     "Translation file Data/Scripts/System/Translate.xml is not XML or cut short"),
                      std::make_pair("Data/Sounds/menu_btn_press.wav", "is no sound the game can play")));

// The game parameters with an element of no member before their last one: read as their order decides (the
// storms after it are not read), and the log names the file, the element and what it left unread.
TEST(BrokenData, AStartUpFileWithAnElementOutOfItsOrderIsNamedWithWhatItLeftUnread)
{
    DataCopy data;
    std::string params;
    {
        std::ifstream in(data.Path() + "/Data/Game_Param.xml");
        params.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A run on the undamaged copy comes first: if the message were there already, finding it later
    // would prove nothing about the inserted element.
    GameRun clean = RunGame(data.Path(), {{"GAME_FRAMES", "2"}});
    EXPECT_EQ(clean.errors.find("is not read as written"), std::string::npos) << clean.errors;

    const size_t storms = params.find("    <ThunderStorm");
    ASSERT_NE(storms, std::string::npos);
    const int line = 1 + static_cast<int>(std::count(params.begin(), params.begin() + storms, '\n'));
    params.insert(storms, "    <note>written by hand</note>\n");
    data.Write("Data/Game_Param.xml", params);
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "500"}});
    EXPECT_EQ(run.exitCode, 0);
    // Reading cannot get past an element that is no member, so ThunderStorm is listed as unread
    // along with the note. The literals are wrapped in std::string because a braced list in a
    // range-for needs elements of one type.
    for (const std::string& said : {std::string("Data file Data/Game_Param.xml is not read as written"),
                                    "<note> at line " + std::to_string(line) + " is no member of it",
                                    std::string("left unread: <note>, <ThunderStorm>")})
        EXPECT_NE(run.errors.find(said), std::string::npos) << said << " in: " << run.errors;
    EXPECT_NE(TraceFrame(run, "scene-created", "1"), -1);
}

TEST(BrokenData, AnInputScriptThatIsAFolderIsNamed)
{
    DataCopy data;
    // A check for mere existence would pass for a folder, so the program also has to look at what
    // kind of entry the path is.
    fs::create_directories(data.Path() + "/input.txt");
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "10"}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    EXPECT_NE(run.errors.find("GAME_INPUT: " + data.Path() + "/input.txt: not a file"), std::string::npos)
        << run.errors;
}

TEST(BrokenData, ADamagedProgressIsKeptAsideAndThePlayerGoesOnWithWhatItHeld)
{
    DataCopy data;
    const std::string save = data.UserData() + "/Profiles/Player/Player.save";
    WriteArrivalProgress(data.UserData(), "Player", "museum", 900);
    // Four bytes of a count changed: the file holds more than its fields.
    std::string damaged = ReadText(save) + "garbage";
    // The bytes of the save stay intact and the seven of "garbage" follow them. Its fields can
    // thus still be read in full, which is why the run is expected to start at the museum although
    // the file counts as damaged.
    std::ofstream(save, std::ios::binary | std::ios::trunc) << damaged;
    data.Write("input.txt",
               PastTheSplash(Click(100, ControlCentre(data.Path(), kMenuLayout, "Play"))));
    GameRun run = RunGame(data.Path(), {{"GAME_FRAMES", "700"}, {"GAME_INPUT", data.Path() + "/input.txt"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.errors.find("Progress file " + save + " is damaged (bytes after the last field"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("kept as " + save + ".damaged"), std::string::npos) << run.errors;
    // The run saves progress again, as the last check shows, so this copy is where the old bytes
    // survive, and it has to match them exactly.
    EXPECT_EQ(ReadText(save + ".damaged"), damaged) << "the player's bytes, kept";
    EXPECT_NE(TraceFrame(run, "location-started", "museum"), -1) << "where the progress stood, not a new game";
    EXPECT_NE(TraceFrame(run, "progress-saved", "Player"), -1);
}
