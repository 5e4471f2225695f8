// The physics level list: its order and lookups over plain and mini-game entries, an empty list and entries
// not in it, the entries' loading and resources, and the list read from its file.
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MemoryVfs.h"
#include "PhysicsLevelList.h"
#include "PhysicsLevelListFormat.h"
#include "PresentTestUtil.h"
#include "SampleDataSuite.h"
#include "ShellServices.h"
#include "hgeSprite.h"

namespace {

// Paths handed to RecordScene, oldest first. The recorder is a plain function with no object of
// its own, so it reports through this variable, and both fixtures empty it so that one test's
// paths can't show up in the next.
std::vector<std::string> g_loadedScenes;

// Stands in for the real scene loader: it builds nothing and answers success, so a test sees
// exactly which path an entry passed on.
bool RecordScene(const char* path)
{
    g_loadedScenes.emplace_back(path);
    return true;
}

// Builds an entry outside the list. Number 0 means a plain level and any other number a mini-game,
// so the flag and the number can't disagree.
PhysicsLevelEntry Level(const char* title, int miniGame = 0)
{
    PhysicsLevelEntry entry;
    entry.title = title;
    entry.isMiniGame = miniGame != 0;
    entry.miniGameNumber = miniGame;
    return entry;
}

class LevelListTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs both before and after a test because the list, the chosen mini-game and the scene
    // loader are shared by the whole process. The chosen entry is set to null by hand, since Clear
    // leaves it alone when it points outside the list.
    static void Reset()
    {
        PhysicsLevelList::Clear();
        CurrentMiniGameNumber = -1;
        CurrentMiniGameEntry = nullptr;
        SetLevelSceneLoader(nullptr);
        g_loadedScenes.clear();
    }
};

TEST_F(LevelListTest, EmptyListAndForeignEntriesAnswerNone)
{
    PhysicsLevelEntry foreign = Level("elsewhere");
    EXPECT_EQ(PhysicsLevelList::First(), nullptr);
    EXPECT_EQ(PhysicsLevelList::IndexOf(&foreign, false), -1);
    EXPECT_EQ(PhysicsLevelList::Next(&foreign, -1), nullptr);
    // Starts with an entry in it on purpose: the empty result then shows that collecting replaces
    // the old contents instead of adding to them.
    std::list<PhysicsLevelEntry*> games = {&foreign};
    PhysicsLevelList::CollectMiniGameLevels(&games);
    EXPECT_TRUE(games.empty());

    PhysicsLevelList::Add(Level("A"));
    // A copy equal in every field is still not the entry in the list.
    PhysicsLevelEntry copy = *PhysicsLevelList::First();
    EXPECT_EQ(PhysicsLevelList::IndexOf(&copy, false), -1);
    EXPECT_EQ(PhysicsLevelList::Next(&copy, -1), nullptr);
    // Null is answered like an entry that isn't in the list: -1 as position, no successor and an
    // empty title.
    EXPECT_EQ(PhysicsLevelList::IndexOf(nullptr, true), -1);
    EXPECT_EQ(PhysicsLevelList::Next(nullptr, -1), nullptr);
    EXPECT_EQ(GetLevelTitle(nullptr), "");
    LoadLevel(nullptr, true);  // nothing to load
}

TEST_F(LevelListTest, PositionsAndSuccessorsSkipMiniGamesAsAsked)
{
    // Add stores its own copy and returns the address of it. These five addresses are used after
    // later Add calls, so adding must not move the entries already stored.
    PhysicsLevelEntry* a = PhysicsLevelList::Add(Level("A"));
    PhysicsLevelEntry* m = PhysicsLevelList::Add(Level("M", 2));
    PhysicsLevelEntry* b = PhysicsLevelList::Add(Level("B"));
    PhysicsLevelEntry* n = PhysicsLevelList::Add(Level("N", 3));
    PhysicsLevelEntry* m2 = PhysicsLevelList::Add(Level("M2", 2));
    EXPECT_EQ(PhysicsLevelList::First(), a);

    // Position of an entry, counted over all entries or, with skip set, over plain ones. A
    // mini-game then shares the position of the last plain level before it: in A, M, B, N, M2 the
    // entry M2 is at 4, but at 1 when skipping, the same as B.
    struct IndexCase {
        PhysicsLevelEntry* entry;
        bool skip;
        int index;
    };
    const IndexCase indexes[] = {
        {a, false, 0}, {a, true, 0}, {m, false, 1}, {m, true, 0}, {b, false, 2},
        {b, true, 1},  {n, true, 1}, {m2, false, 4}, {m2, true, 1},
    };
    for (const IndexCase& c : indexes) {
        SCOPED_TRACE(c.entry->title + (c.skip ? " skipping" : ""));
        EXPECT_EQ(PhysicsLevelList::IndexOf(c.entry, c.skip), c.index);
    }

    // Successor of an entry. Number -1 takes the very next entry whatever its kind, and any other
    // number looks further on for a mini-game of that number. From B, number 2 passes over N and
    // finds M2. The search doesn't wrap round, so M2 has no successor.
    struct NextCase {
        PhysicsLevelEntry* current;
        int number;
        PhysicsLevelEntry* next;
    };
    const NextCase nexts[] = {
        {a, -1, m}, {a, 2, m}, {m, 2, m2}, {m, -1, b}, {b, 3, n},
        {b, 2, m2}, {m2, -1, nullptr}, {m2, 2, nullptr}, {a, 5, nullptr},
    };
    for (const NextCase& c : nexts) {
        SCOPED_TRACE(c.current->title + " " + std::to_string(c.number));
        EXPECT_EQ(PhysicsLevelList::Next(c.current, c.number), c.next);
    }

    // Collects mini-games of every number in list order and leaves the plain levels out.
    std::list<PhysicsLevelEntry*> games;
    PhysicsLevelList::CollectMiniGameLevels(&games);
    EXPECT_EQ(games, (std::list<PhysicsLevelEntry*>{m, n, m2}));
    EXPECT_EQ(GetLevelTitle(b), "B");
}

TEST_F(LevelListTest, ListOfTheNamedCaseAnswersAsItsReadersExpect)
{
    PhysicsLevelEntry* a = PhysicsLevelList::Add(Level("A"));
    PhysicsLevelEntry* m = PhysicsLevelList::Add(Level("M", 2));
    PhysicsLevelEntry* b = PhysicsLevelList::Add(Level("B"));
    EXPECT_EQ(PhysicsLevelList::IndexOf(b, true), 1);
    EXPECT_EQ(PhysicsLevelList::IndexOf(b, false), 2);
    EXPECT_EQ(PhysicsLevelList::IndexOf(m, true), 0);
    EXPECT_EQ(PhysicsLevelList::Next(a, -1), m);
    EXPECT_EQ(PhysicsLevelList::Next(a, 2), m);
    // The search begins behind the given entry, so a mini-game doesn't find itself when it is the
    // last of its number.
    EXPECT_EQ(PhysicsLevelList::Next(m, 2), nullptr);
    EXPECT_EQ(PhysicsLevelList::Next(b, -1), nullptr);
}

// The list owns its entries, so a chosen entry inside it would dangle once the list is cleared and
// has to be forgotten. A chosen entry that lives elsewhere is still valid and is kept.
TEST_F(LevelListTest, ClearingForgetsTheChosenMiniGameLevel)
{
    PhysicsLevelEntry outside = Level("outside", 1);
    CurrentMiniGameEntry = &outside;
    PhysicsLevelList::Clear();
    EXPECT_EQ(CurrentMiniGameEntry, &outside);

    CurrentMiniGameEntry = PhysicsLevelList::Add(Level("M", 1));
    PhysicsLevelList::Clear();
    EXPECT_EQ(CurrentMiniGameEntry, nullptr);
}

TEST_F(LevelListTest, LoadFillsTheTimeAndLoadsTheSceneOnlyWhenAsked)
{
    PhysicsLevelEntry* entry = PhysicsLevelList::Add(Level("A"));
    entry->fullTime = 75;
    // Differs from the full time so that the refill shows: Load has to turn 3 back into 75, even
    // when no scene is asked for.
    entry->timeLeft = 3;
    entry->scenePath = "Data/Maps/level.xml";
    entry->Load(false);
    EXPECT_FLOAT_EQ(entry->timeLeft, 75);
    // Resources are made by Load even for an entry that names no resource script, and the caller
    // gives them back with ReleaseResources.
    EXPECT_NE(entry->Resources(), nullptr);
    entry->ReleaseResources();

    entry->Load(true);  // no loader installed: nothing to load into
    entry->ReleaseResources();
    SetLevelSceneLoader(RecordScene);
    // This is the load that proves the flag matters: a loader is installed now, yet no path may be
    // recorded.
    entry->Load(false);
    entry->ReleaseResources();
    EXPECT_TRUE(g_loadedScenes.empty());
    LoadLevel(entry, true);
    EXPECT_EQ(g_loadedScenes, (std::vector<std::string>{"Data/Maps/level.xml"}));

    entry->ReleaseResources();
    EXPECT_EQ(entry->Resources(), nullptr);
    entry->ReleaseResources();  // already released
    // With nothing loaded there is nowhere to look a picture up, so both calls answer null.
    EXPECT_EQ(entry->GetHelpSprite(), nullptr);
    EXPECT_EQ(entry->GetBackgroundSprite(), nullptr);
}

// Loaded resources belong to one entry. If a copy took the pointer along, two entries would
// release the same manager, so a copy starts with none and an assignment carries over the
// description but leaves the target's own manager in place.
TEST_F(LevelListTest, CopiesNeverShareTheLoadedResources)
{
    PhysicsLevelEntry loaded = Level("A");
    loaded.Load(false);
    PhysicsLevelEntry copy(loaded);
    EXPECT_EQ(copy.title, "A");
    EXPECT_EQ(copy.Resources(), nullptr);

    PhysicsLevelEntry other = Level("B");
    other.Load(false);
    // Remembered before the assignment, to tell keeping the old manager apart from making a new
    // one.
    hgeResourceManager* own = other.Resources();
    other = loaded;
    EXPECT_EQ(other.title, "A");
    EXPECT_EQ(other.Resources(), own);
    EXPECT_NE(other.Resources(), loaded.Resources());
}

TEST_F(LevelListTest, FileFillsTheListInOrderAndStopsAtALevelThatDoesNotRead)
{
    MemoryVfs vfs;
    // The fourth level has no title and can't be read. The three before it stay in the list, while
    // the one titled After is never reached. Levels Two and Three show that a scene and a time may
    // be left out.
    vfs.Add("levels.xml",
            "<PhysicsLevels>"
            "<level><title>One</title><scene>one.xml</scene><full_time>30.5</full_time></level>"
            "<level><title>Two</title><mini_game>6</mini_game></level>"
            "<level><title>Three</title><mini_game>7</mini_game></level>"
            "<level><full_time>5</full_time></level>"
            "<level><title>After</title></level>"
            "</PhysicsLevels>");
    vfs.Add("wrong_root.xml", "<Levels><level><title>One</title></level></Levels>");
    // Tells a failed load from a successful one: a missing file or a wrong root element must leave
    // this entry standing, and a good file must replace it.
    PhysicsLevelList::Add(Level("old"));

    EXPECT_FALSE(LoadPhysicsLevelList("missing.xml"));
    EXPECT_FALSE(LoadPhysicsLevelList("wrong_root.xml"));
    EXPECT_EQ(PhysicsLevelList::Count(), 1);

    // The load counts as successful although reading stopped at the fourth level, so the result
    // alone doesn't tell a caller that the list is complete.
    ASSERT_TRUE(LoadPhysicsLevelList("levels.xml"));
    std::vector<std::string> titles;
    for (const PhysicsLevelEntry* e = PhysicsLevelList::First(); e; e = PhysicsLevelList::Next(e, -1))
        titles.push_back(e->title);
    EXPECT_EQ(titles, (std::vector<std::string>{"One", "Two", "Three"}));

    const PhysicsLevelEntry* one = PhysicsLevelList::First();
    EXPECT_EQ(one->scenePath, "one.xml");
    EXPECT_FLOAT_EQ(one->fullTime, 30.5f);
    // Reading already fills the remaining time from the full time, before any call to Load.
    EXPECT_FLOAT_EQ(one->timeLeft, 30.5f);
    EXPECT_FALSE(one->isMiniGame);
    const PhysicsLevelEntry* two = PhysicsLevelList::Next(one, -1);
    EXPECT_TRUE(two->isMiniGame);
    EXPECT_EQ(two->miniGameNumber, 6);
    // A number of no mini-game makes a plain level.
    EXPECT_FALSE(PhysicsLevelList::Next(two, -1)->isMiniGame);
}

TEST_F(LevelListTest, ALevelsWalkthroughIsReadWithItsActionByName)
{
    MemoryVfs vfs;
    vfs.Add("levels.xml",
            "<PhysicsLevels>"
            "<level><title>Taught</title><name>taught</name><hint>"
            "<type_name>seesaw</type_name><intro_text>Take it</intro_text><target_point x=\"-280\" y=\"340\"/>"
            "<target_radius>60</target_radius><target_text>Here</target_text><expected_action>mirror</expected_action>"
            "<action_text>Mirror it</action_text><final_text>Go</final_text></hint></level>"
            // No action named: none is asked for (a number left out would have read as 0, the delete).
            "<level><title>Quiet</title><hint><type_name>ramp</type_name><action_text>Look</action_text></hint></level>"
            "<level><title>Odd</title><hint><type_name>ramp</type_name><expected_action>jump</expected_action></hint>"
            "</level>"
            "<level><title>Plain</title></level>"
            "</PhysicsLevels>");
    ASSERT_TRUE(LoadPhysicsLevelList("levels.xml"));
    // All four levels are in the list, so an unknown action name, unlike a missing title, doesn't
    // end the reading.
    ASSERT_EQ(PhysicsLevelList::Count(), 4);
    const PhysicsLevelEntry* taught = PhysicsLevelList::First();
    PlacementHint expected;
    expected.typeName = "seesaw";
    expected.introText = "Take it";
    expected.targetPoint.Set(-280, 340);
    expected.targetRadius = 60;
    expected.targetText = "Here";
    // The file gives the action by name and the entry keeps its number; mirror is stored as 5.
    expected.expectedAction = 5;
    expected.actionText = "Mirror it";
    expected.finalText = "Go";
    // Compares the whole record, so a field that the reader forgot or filled by mistake fails here
    // too.
    EXPECT_EQ(taught->placementRecord, expected);
    const PhysicsLevelEntry* quiet = PhysicsLevelList::Next(taught, -1);
    EXPECT_EQ(quiet->placementRecord.typeName, "ramp");
    EXPECT_EQ(quiet->placementRecord.expectedAction, -1);
    EXPECT_EQ(quiet->placementRecord.actionText, "Look");
    const PhysicsLevelEntry* odd = PhysicsLevelList::Next(quiet, -1);
    EXPECT_EQ(odd->placementRecord.expectedAction, -1) << "an action of no name the placement knows";
    EXPECT_EQ(PhysicsLevelList::Next(odd, -1)->placementRecord, PlacementHint()) << "no walkthrough";
}

// Runs the list over the sample game data instead of files made up in memory. The engine is
// started without a window because the test loads a level's real pictures.
class SampleLevels : public SampleDataSuite {
protected:
    void SetUp() override
    {
        SampleDataSuite::SetUp();
        StartHeadless(64, 64);
        PhysicsLevelList::Clear();
    }
    void TearDown() override
    {
        PhysicsLevelList::Clear();
        SetLevelSceneLoader(nullptr);
        g_loadedScenes.clear();
    }
};

TEST_F(SampleLevels, SampleListReadsWithItsPicturesAndScene)
{
    // Installing places the list's reader in a shell hook. The test calls it as the shell would
    // and then empties the hook, so that it doesn't outlive the test.
    InstallPhysicsLevelList();
    ASSERT_NE(Shell().loadPhysicsLevels, nullptr);
    Shell().loadPhysicsLevels();
    Shell().loadPhysicsLevels = nullptr;
    ASSERT_EQ(PhysicsLevelList::Count(), 26);
    PhysicsLevelEntry* first = PhysicsLevelList::First();
    EXPECT_FALSE(first->isMiniGame);
    EXPECT_EQ(first->name, "first_steps");
    EXPECT_EQ(first->physicsScenePath, "Data/Maps/Physics/level1_physics.xml");
    // Six plain levels, then the box and the plank mini-games.
    PhysicsLevelEntry* boxes = PhysicsLevelList::Next(first, 1);
    ASSERT_NE(boxes, nullptr);
    EXPECT_EQ(boxes->title, "Boxes");
    // The six plain levels take places 0 to 5, so this mini-game is at 6 in the full list and
    // shares 5 with the last of them when mini-games are skipped.
    EXPECT_EQ(PhysicsLevelList::IndexOf(boxes, false), 6);
    EXPECT_EQ(PhysicsLevelList::IndexOf(boxes, true), 5);
    PhysicsLevelEntry* planks = PhysicsLevelList::Next(first, 5);
    ASSERT_NE(planks, nullptr);
    EXPECT_TRUE(planks->isMiniGame);
    EXPECT_EQ(FindPhysicsLevelByName("planks"), planks);
    // Then the gadgets' levels: two plain ones, the mirror and teleport mini-games, a third plain one, and two
    // more of mini-game 1, and eleven plain ones last.
    PhysicsLevelEntry* blast = PhysicsLevelList::Next(planks, -1);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->name, "blast_it");
    // Its place in the full list is 8. The two mini-games before it don't count, which leaves 6.
    EXPECT_EQ(PhysicsLevelList::IndexOf(blast, true), 6);
    // 6 plain levels at the start, then 2, then 1, then 11 make 20; with the 6 mini-games that
    // gives the 26 entries counted above.
    EXPECT_EQ(PhysicsLevelList::PlainCount(), 20);
    PhysicsLevelEntry* mirrors = PhysicsLevelList::Next(first, 2);
    ASSERT_NE(mirrors, nullptr);
    EXPECT_EQ(mirrors->name, "mirrors");
    PhysicsLevelEntry* teleports = PhysicsLevelList::Next(first, 3);
    ASSERT_NE(teleports, nullptr);
    EXPECT_EQ(teleports->name, "teleports");
    PhysicsLevelEntry* switchedOff = PhysicsLevelList::Next(teleports, -1);
    ASSERT_NE(switchedOff, nullptr);
    EXPECT_EQ(switchedOff->name, "switched_off");
    EXPECT_FALSE(switchedOff->isMiniGame);
    // The inner call finds the first level of mini-game 1 after the planks, and the outer call
    // goes on from there to the second.
    PhysicsLevelEntry* carried = PhysicsLevelList::Next(PhysicsLevelList::Next(planks, 1), 1);
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->name, "carried");
    PhysicsLevelEntry* swallowed = PhysicsLevelList::Next(carried, -1);
    ASSERT_NE(swallowed, nullptr);
    EXPECT_EQ(swallowed->name, "swallowed");
    PhysicsLevelEntry* last = swallowed;
    // Walks the closing run of plain levels. It begins at place 15, so four steps lead to 19 and
    // the next three to 22; the three names checked after that end at 25, the last of the 26
    // entries. A level added or moved in the sample list shifts these steps.
    for (int more = 0; more < 4; ++more) last = last ? PhysicsLevelList::Next(last, -1) : nullptr;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name, "powered");
    for (int more = 0; more < 3; ++more) last = last ? PhysicsLevelList::Next(last, -1) : nullptr;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->name, "belted");
    EXPECT_FALSE(last->isMiniGame);
    for (const char* name : {"geared", "timed", "lift_swing"}) {
        last = PhysicsLevelList::Next(last, -1);
        ASSERT_NE(last, nullptr) << name;
        EXPECT_EQ(last->name, name);
        EXPECT_FALSE(last->isMiniGame) << name;
    }
    EXPECT_EQ(PhysicsLevelList::Next(last, -1), nullptr);

    SetLevelSceneLoader(RecordScene);
    first->Load(true);
    // Load passes on the scene path, not the physics scene path checked above; the two name
    // different files.
    EXPECT_EQ(g_loadedScenes, (std::vector<std::string>{"Data/Maps/Physics/level1.xml"}));
    const hgeSprite* back = first->GetBackgroundSprite();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWidth(), 1024);
    EXPECT_NE(first->GetHelpSprite(), nullptr);
    // The name is looked up anew at each call, so a name the resources don't hold gives null even
    // though the picture was found a moment ago.
    first->helpSpriteName = "spt_not_there";
    EXPECT_EQ(first->GetHelpSprite(), nullptr);
    // The sprite in back belongs to these resources and must not be used from here on, which is
    // why the entry is asked again.
    first->ReleaseResources();
    EXPECT_EQ(first->GetBackgroundSprite(), nullptr);
}

}  // namespace
