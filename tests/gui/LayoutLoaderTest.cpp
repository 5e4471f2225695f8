// Layout files read into controls: the required parts of a file, the class and type tables, the common keys
// and parameters, child layouts, unique ids, and the sample game's layouts from loose files and the pack.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "CBackGround.h"
#include "CBaseListBox.h"
#include "CButton.h"
#include "CText.h"
#include "CXDialog.h"
#include "Fixtures.h"
#include "GuiClassFactory.h"
#include "GuiManager.h"
#include "GuiTestUtil.h"
#include "ModalDialogStack.h"
#include "PackWriter.h"
#include "PresentTestUtil.h"
#include "VfsInterface.h"
#include "VfsModule.h"

namespace {

// LoadGuiLayout is given a layout number and no path, so a test's text must be stored under
// exactly this name to be the file that is read.
constexpr const char* kSplashFile = "Data/Gui/Splash/main.xml";

// Gives each test the in-memory files of GuiMemoryTest and a loader that goes by layout number.
// ControlCount can be asked after a failed load as well, since the splash layout's record exists
// without a loaded file.
class LayoutLoader : public GuiMemoryTest {
protected:
    // Loads the text as the splash layout, through the path the game uses.
    bool LoadSplash(const std::string& text)
    {
        vfs_.Add(kSplashFile, text);
        return LoadGuiLayout(kLayoutSplash);
    }
    static size_t ControlCount() { return GuiManager::GetLayout(kLayoutSplash)->controls.size(); }
};

// What one loaded control must look like, in the order of the file.
struct Expected {
    const char* name;
    const char* className;
    int type;
};

// One file and its expected result. A case that must not load has an empty control list, which is
// checked as well.
struct LayoutCase {
    const char* what;
    std::string file;
    bool loaded;
    std::vector<Expected> controls;
};

// The class name as the tables below write it. A class outside this short list gives "other",
// which matches no expected name, so a case with a new class needs a cast here.
const char* ClassName(CBaseGui* control)
{
    if (dynamic_cast<CXDialog*>(control)) return "CXDialog";
    if (dynamic_cast<CButton*>(control)) return "CButton";
    if (dynamic_cast<CText*>(control)) return "CText";
    if (dynamic_cast<CBackGround*>(control)) return "CBackGround";
    return "other";
}

// Adds only the root element, unlike LayoutFile, so that a case can leave out one of the required
// parts.
std::string Gui(const std::string& inner)
{
    return "<gui name=\"t\">" + inner + "</gui>";
}

// The smallest valid forms of two required parts, joined in varying combinations by the cases.
const std::string kRes = "<Resources>Data/Test/gui.res</Resources>";
const std::string kPos = "<pos x=\"0\" y=\"0\"/>";

std::string Ctrls(const std::string& entries)
{
    return "<ctrls>" + entries + "</ctrls>";
}

std::string Entry(const std::string& elements)
{
    return "<ctrl>" + elements + "</ctrl>";
}

}  // namespace

// Runs a table of small files through the loader. Each case checks the returned result, the
// current layout and the class, name and type of the controls that were made.
TEST_F(LayoutLoader, TinyLayoutsFollowTheTablesAndTheRequiredParts)
{
    const std::string button = Entry("<type>Button</type><name>b</name>");
    // Class and type are looked up separately. "Buttons" is in no table: alone it names no class
    // and the entry is skipped, while with the class CText the control is made and has type -1. A
    // class name that cannot be built is not replaced by the type, so "both" is skipped although
    // its type is Button, and of the six entries in the last case one control is left.
    const LayoutCase cases[] = {
        {"a file without pos is not loaded", Gui(kRes + Ctrls(button)), false, {}},
        {"a file without Resources is not loaded", Gui(kPos + Ctrls(button)), false, {}},
        {"a file without ctrls is not loaded", Gui(kRes + kPos), false, {}},
        {"element names compare with their letter case", "<GUI>" + kRes + kPos + Ctrls(button) + "</GUI>", false, {}},
        {"a text that is no XML is not loaded", "this is <not xml", false, {}},
        {"gui is found among the top-level elements", "<other/>" + Gui(kRes + kPos + Ctrls(button)), true,
         {{"b", "CButton", kGuiTypeButton}}},
        {"a class name with a type keeps the type's number",
         Gui(kRes + kPos + Ctrls(Entry("<class_name>CButton</class_name><type>Dialog</type><name>d</name>"))), true,
         {{"d", "CButton", kGuiTypeDialog}}},
        {"type names compare without regard to letter case",
         Gui(kRes + kPos + Ctrls(Entry("<type>button</type><name>lower</name>") +
                                 Entry("<type>BUTTON</type><name>upper</name>") +
                                 Entry("<type>Buttons</type><name>plural</name>"))),
         true, {{"lower", "CButton", kGuiTypeButton}, {"upper", "CButton", kGuiTypeButton}}},
        {"a type name not in the table is type -1",
         Gui(kRes + kPos + Ctrls(Entry("<class_name>CText</class_name><type>Buttons</type><name>t</name>"))), true,
         {{"t", "CText", kGuiTypeNone}}},
        {"unknown, unbuilt and miscased class names are skipped, and the class name wins over the type",
         Gui(kRes + kPos +
             Ctrls(Entry("<class_name>CFancyButton</class_name><name>fancy</name>") +
                   Entry("<class_name>CShopDialog</class_name><type>Dialog</type><name>shop</name>") +
                   Entry("<class_name>cbutton</class_name><name>miscased</name>") +
                   Entry("<class_name>CNothing</class_name><type>Button</type><name>both</name>") +
                   Entry("<name>neither</name>") + Entry("<type>BackGround</type><name>kept</name>"))),
         true, {{"kept", "CBackGround", kGuiTypeBackGround}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed load keeps the earlier controls, so without this reset a case that must not
        // load would find those of the case before it.
        GuiManager::ResetForTesting();
        EXPECT_EQ(LoadSplash(c.file), c.loaded);
        EXPECT_EQ(GuiManager::GetCurrentLayout(), kLayoutSplash) << "current even when the load fails";
        // The loop below indexes both lists with one counter, so a different count has to end the
        // test here.
        ASSERT_EQ(ControlCount(), c.controls.size());
        for (size_t i = 0; i < c.controls.size(); ++i) {
            CBaseGui* control = GuiManager::GetLayout(kLayoutSplash)->controls[i].get();
            EXPECT_EQ(control->GetName(), c.controls[i].name);
            EXPECT_STREQ(ClassName(control), c.controls[i].className);
            EXPECT_EQ(control->GetType(), c.controls[i].type);
        }
    }
}

// One entry carries every kind of value at once: repeated keys, numbers with stray characters, a
// missing sprite and elements that are not common keys.
TEST_F(LayoutLoader, CommonKeysApplyInDocumentOrderAndTheRestBecomeParameters)
{
    AddSprite("spt_a", 16, 16, 0xFFFF0000);
    // Numbers are read from the front of the text: " 12abc" gives 12 and "x" gives 0. A switch is
    // on for a value other than 0, so enable 2 counts as enabled.
    const std::string entry = Entry(
        "<type>Text</type><name>label</name><id> 12abc</id><pos x=\"5\" y=\"6\"/><pos x=\"40.5\"/>"
        "<width>30</width><height>20</height><visible>0</visible><enable>2</enable><manual_render>1</manual_render>"
        "<manual_update>x</manual_update><unique_name>u_label</unique_name>"
        "<sprites><spt>spt_missing</spt><spt>spt_a</spt></sprites>"
        "<colour>first</colour><colour>second</colour><empty></empty><font_name>none</font_name>");
    ASSERT_TRUE(LoadSplash(LayoutFile(entry)));
    CBaseGui* c = FindGuiControl(kLayoutSplash, "label");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetId(), 12);
    // The two pos elements are not merged: the second has no y, so the y of 6 from the first is
    // lost.
    EXPECT_FLOAT_EQ(c->GetX(), 40.5f) << "the later pos wins";
    EXPECT_FLOAT_EQ(c->GetY(), 0.0f) << "an absent attribute reads 0";
    EXPECT_EQ(c->GetWidth(), 30);
    EXPECT_EQ(c->GetHeight(), 20);
    // The client rectangle follows from width and height, as the entry names none.
    EXPECT_EQ(c->GetClientRect().right, 30);
    EXPECT_EQ(c->GetClientRect().bottom, 20);
    EXPECT_FALSE(c->IsVisible());
    EXPECT_TRUE(c->IsEnabled());
    EXPECT_TRUE(c->IsManualRender());
    EXPECT_FALSE(c->IsManualUpdate()) << "a non-numeric text reads 0";
    EXPECT_EQ(c->GetUniqueName(), "u_label");
    ASSERT_EQ(c->GetImageSetCount(), 2u) << "a sprite the resource set lacks still makes a set";
    EXPECT_TRUE(c->GetImageSet(0)->frames.empty());
    EXPECT_EQ(c->GetImageSet(1)->frames.size(), 1u);
    // The first set stays selected although it has no frames.
    EXPECT_EQ(c->GetImageSetIndex(), 0);

    EXPECT_EQ(c->GetParam("colour"), "second");
    EXPECT_EQ(c->GetParams().count("empty"), 0u) << "an element without text is not stored";
    EXPECT_EQ(c->GetParams().count("name"), 0u) << "common keys are not parameters";
    // Common keys are used up by the loader, so asking for "type" gives the same empty text as
    // asking for a name that is nowhere in the file.
    EXPECT_EQ(c->GetParam("type"), "");
    EXPECT_EQ(c->GetParam("missing"), "");
    // The two that remain are "colour" and "font_name".
    EXPECT_EQ(c->GetParams().size(), 2u);
}

// Children belong to the control that names their file: a search of the top layout does not reach
// them, and the owner finds them by name through their ids.
TEST_F(LayoutLoader, ChildLayoutsAreFoundThroughTheirOwnerOnly)
{
    // The four children cover the cases of the lookup: "first" and "second" share id 1, "caption"
    // has no id, and "third" has an id and a place of its own.
    vfs_.Add("Data/Test/child.xml",
             LayoutFile(Entry("<type>Button</type><name>first</name><id>1</id>") +
                            Entry("<type>Text</type><name>caption</name>") +
                            Entry("<type>Button</type><name>second</name><id>1</id>") +
                            Entry("<type>Button</type><name>third</name><id>3</id><pos x=\"7\" y=\"8\"/>"),
                        10, 20));
    ASSERT_TRUE(LoadSplash(LayoutFile(Entry("<type>Dialog</type><name>owner</name><ext_path>Data/Test/child.xml</ext_path>") +
                                      Entry("<type>Button</type><name>plain</name>"))));
    CBaseGui* owner = FindGuiControl(kLayoutSplash, "owner");
    ASSERT_NE(owner, nullptr);
    GuiLayout* child = owner->GetChildLayout();
    ASSERT_NE(child, nullptr);
    // A child layout has no number among the top layouts. It is marked with a common index and
    // told apart by its own id, which starts at kFirstChildLayoutId in a fresh GUI.
    EXPECT_EQ(child->index, kChildLayoutIndex);
    EXPECT_EQ(owner->GetChildLayoutId(), kFirstChildLayoutId);
    EXPECT_FLOAT_EQ(child->offsetX, 10);
    EXPECT_FLOAT_EQ(child->offsetY, 20);

    // The child was loaded, as the next lines show, so the null result comes from the search
    // staying in the top layout.
    EXPECT_EQ(FindGuiControl(kLayoutSplash, "third"), nullptr);
    CBaseGui* third = owner->GetChild("third");
    ASSERT_NE(third, nullptr);
    EXPECT_FLOAT_EQ(third->GetX(), 7);
    EXPECT_FLOAT_EQ(third->GetInitialX(), 7) << "the owner's Init initialised its children";
    // A name is turned into an id and the id into a control. "second" leads to id 1, and the first
    // control with id 1 is "first".
    EXPECT_EQ(owner->GetChild("second"), owner->GetChild("first")) << "the first child of the shared id";
    // -1 stands for "no id". It must not be used for the lookup by id, or a child without one
    // could be mistaken for another.
    EXPECT_EQ(owner->GetChildId("caption"), -1);
    ASSERT_NE(owner->GetChild("caption"), nullptr);
    EXPECT_EQ(owner->GetChild("caption")->GetName(), "caption") << "a child without an id shares none";
    EXPECT_EQ(owner->GetChild("nobody"), nullptr) << "not some child left without an id";
    EXPECT_EQ(owner->GetChild(nullptr), nullptr);
    // A name that no child has counts as not enabled, so a caller need not check first that the
    // child exists.
    EXPECT_TRUE(owner->IsChildEnabled("third"));
    EXPECT_FALSE(owner->IsChildEnabled("nobody"));
    CBaseGui* plain = FindGuiControl(kLayoutSplash, "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetChild("third"), nullptr) << "a control without ext_path has no children";
    // A layout number that names no layout and a null name both give null, so callers can test the
    // result alone.
    EXPECT_EQ(FindGuiControl(kNoLayout, "plain"), nullptr);
    EXPECT_EQ(FindGuiControl(kLayoutSplash, nullptr), nullptr);
}

// A child file that is absent, incomplete or names itself must not make the top layout fail, and
// nothing of the attempt may be left behind.
TEST_F(LayoutLoader, BrokenChildLayoutsLeaveTheOwnerWithoutChildren)
{
    // Lacks the pos element, one of the required parts, but has a valid control, so the missing
    // child layout is due to pos alone.
    vfs_.Add("Data/Test/nopos.xml", Gui(kRes + Ctrls(Entry("<type>Button</type><name>x</name>"))));
    // A file that names itself as its own child layout.
    vfs_.Add("Data/Test/self.xml", LayoutFile(Entry("<type>Button</type><name>again</name><ext_path>Data/Test/self.xml</ext_path>")));
    ASSERT_TRUE(LoadSplash(LayoutFile(Entry("<type>Dialog</type><name>missing</name><ext_path>Data/Test/none.xml</ext_path>") +
                                      Entry("<type>Dialog</type><name>nopos</name><ext_path>Data/Test/nopos.xml</ext_path>") +
                                      Entry("<type>Dialog</type><name>self</name><ext_path>Data/Test/self.xml</ext_path>"))));
    EXPECT_EQ(FindGuiControl(kLayoutSplash, "missing")->GetChildLayout(), nullptr);
    EXPECT_EQ(FindGuiControl(kLayoutSplash, "nopos")->GetChildLayout(), nullptr);
    // Counts the controls along the chain: "self" has the file as its child layout and finds
    // "again" in it, and "again" names the same file but gets no child layout. That makes 2.
    int depth = 0;
    for (CBaseGui* c = FindGuiControl(kLayoutSplash, "self"); c; c = c->GetChild("again")) ++depth;
    EXPECT_EQ(depth, 2) << "the file is not read again inside itself";
    GuiManager::UnloadCurrentLayout();
    // Controls from the nested layouts are registered as well, so the empty map shows that the
    // unload reached them too.
    EXPECT_TRUE(GuiManager::GetControlsByUid().empty());
    // Each file buffer taken from the file system was given back, also those of the loads that
    // failed.
    EXPECT_EQ(vfs_.OutstandingBuffers(), 0);
}

// A file that names itself is refused, but a chain of different files is not caught by that rule.
// This test needs limits on the depth and on the total number of child layouts.
TEST_F(LayoutLoader, NestingIsBoundedInDepthAndInCount)
{
    // Files 0..29, each naming the next one twice: without bounds 2^30 child layouts.
    for (int i = 0; i < 30; ++i) {
        // Both controls of a file name the next one, so the number of layouts doubles with each
        // level: 1, 2, 4, 8 and so on.
        const std::string next = "<ext_path>Data/Test/n" + std::to_string(i + 1) + ".xml</ext_path>";
        vfs_.Add("Data/Test/n" + std::to_string(i) + ".xml",
                 LayoutFile(Entry("<type>Dialog</type><name>a</name>" + next) + Entry("<type>Dialog</type><name>b</name>" + next)));
    }
    ASSERT_TRUE(LoadSplash(LayoutFile(Entry("<type>Dialog</type><name>top</name><ext_path>Data/Test/n0.xml</ext_path>"))));
    // The lower bound shows that ordinary nesting still works; the upper one that the doubling was
    // cut off. The bounds are wide, so the loader's exact limits can change within them.
    const size_t children = GuiManager::GetLayout(kLayoutSplash)->childLayouts.size();
    EXPECT_GE(children, 15u);
    EXPECT_LE(children, 512u);
    int depth = 0;
    for (CBaseGui* c = FindGuiControl(kLayoutSplash, "top"); c; c = c->GetChild("a")) ++depth;
    // "top" itself counts as 1, so at most 16 levels of child controls lie below it.
    EXPECT_LE(depth, 17);
}

// Loads the same file three times and unloads it each time, to show that a number once given out
// is not given to another control.
TEST_F(LayoutLoader, UniqueIdsRiseAcrossReloadsAndLeaveWithTheirControls)
{
    vfs_.Add("Data/Test/child.xml", LayoutFile(Entry("<type>Button</type><name>inner</name>")));
    const std::string file = LayoutFile(Entry("<type>Dialog</type><name>d</name><ext_path>Data/Test/child.xml</ext_path>") +
                                        Entry("<type>Button</type><name>b</name>"));
    std::set<int> seen;
    // Starts below 0 so that an id of 0 passes the first comparison.
    int last = -1;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(LoadSplash(file));
        CBaseGui* d = FindGuiControl(kLayoutSplash, "d");
        // Listed in the order of creation: the owner, then the control of its child layout, then
        // the owner's next neighbour. If the first round gave 0, 1 and 2, the second round must
        // start above 2.
        const int uids[] = {d->GetUniqueId(), d->GetChild("inner")->GetUniqueId(), FindGuiControl(kLayoutSplash, "b")->GetUniqueId()};
        EXPECT_EQ(GuiManager::GetControlsByUid().size(), 3u);
        for (int uid : uids) {
            EXPECT_GT(uid, last) << "counted in creation order, never reset";
            last = std::max(last, uid);
            EXPECT_TRUE(seen.insert(uid).second);
            // The map must lead from each id back to the control that carries it, for the nested
            // control as well.
            EXPECT_EQ(GuiManager::GetControlsByUid().at(uid)->GetUniqueId(), uid);
        }
        // One child layout is made in each round, so the third round, number 2, must give
        // kFirstChildLayoutId + 2.
        EXPECT_EQ(d->GetChildLayoutId(), kFirstChildLayoutId + round) << "child layout ids are not reused";
        GuiManager::UnloadCurrentLayout();
        EXPECT_TRUE(GuiManager::GetControlsByUid().empty());
        EXPECT_TRUE(GuiManager::GetLayout(kLayoutSplash)->controls.empty());
        EXPECT_EQ(GuiManager::GetCurrentLayout(), kLayoutSplash) << "the index stays after the unload";
    }
}

// A new file takes the place of the old layout only after it has been read successfully.
TEST_F(LayoutLoader, AFailedLoadKeepsThePreviousRecordAndAReloadReplacesIt)
{
    ASSERT_TRUE(LoadSplash(LayoutFile(Entry("<type>Button</type><name>old</name>"))));
    // The pos element is missing, so the load fails although the entry itself is valid.
    EXPECT_FALSE(LoadSplash(Gui(kRes + Ctrls(Entry("<type>Button</type><name>new</name>")))));
    EXPECT_NE(FindGuiControl(kLayoutSplash, "old"), nullptr);
    // Wrong arguments must give false rather than reach the layout table: kNoLayout is no valid
    // number, and kTopLayoutCount lies one past the last.
    EXPECT_FALSE(GuiManager::LoadTopLayout(kNoLayout, kSplashFile));
    EXPECT_FALSE(GuiManager::LoadTopLayout(kTopLayoutCount, kSplashFile));
    EXPECT_FALSE(GuiManager::LoadTopLayout(kLayoutSplash, nullptr));
    EXPECT_FALSE(GuiManager::LoadTopLayout(kLayoutSplash, "Data/Test/absent.xml"));

    // Loaded again without an unload between: the old controls go rather than stay behind unreachable.
    ASSERT_TRUE(LoadSplash(LayoutFile(Entry("<type>Button</type><name>new</name>"))));
    EXPECT_EQ(FindGuiControl(kLayoutSplash, "old"), nullptr);
    // One entry means that the old control has left the map of unique ids too, and not just the
    // layout.
    EXPECT_EQ(GuiManager::GetControlsByUid().size(), 1u);
}

// Runs without a fixture, since the factory's tables need no layout or files. Registrations hold
// for the whole process, so the test has to undo its own.
TEST(GuiClassFactory, OnlyTheLayoutsClassNamesCanBeRegistered)
{
    EXPECT_TRUE(IsGuiClassName("CShopDialog"));
    EXPECT_FALSE(IsGuiClassName("CShopdialog"));
    EXPECT_EQ(CreateGuiControlByClass("CShopDialog"), nullptr) << "not built yet";
    // The name is not one that layout files use, so the registration is refused and nothing can be
    // created under it.
    EXPECT_FALSE(RegisterGuiClass("CMyDialog", [] { return std::unique_ptr<CBaseGui>(new CXDialog); }));
    EXPECT_EQ(CreateGuiControlByClass("CMyDialog"), nullptr);
    ASSERT_TRUE(RegisterGuiClass("CShopDialog", [] { return std::unique_ptr<CBaseGui>(new CXDialog); }));
    // The created control lives until the end of this statement, so its class is checked within
    // the statement and no pointer is kept.
    EXPECT_NE(dynamic_cast<CXDialog*>(CreateGuiControlByClass("CShopDialog").get()), nullptr);
    // A null creator takes the class out again. Without this, the table case that expects
    // CShopDialog to be skipped would depend on the order of the tests.
    ASSERT_TRUE(RegisterGuiClass("CShopDialog", nullptr));
    EXPECT_EQ(CreateGuiControlByClass("CShopDialog"), nullptr);
    EXPECT_NE(dynamic_cast<CText*>(CreateGuiControlByType(kGuiTypeText).get()), nullptr);
    EXPECT_NE(dynamic_cast<CBaseListBox*>(CreateGuiControlByType(kGuiTypeListBox).get()), nullptr);
    EXPECT_NE(dynamic_cast<CCompositeListBox*>(CreateGuiControlByClass("CCompositeListBox").get()), nullptr);
    EXPECT_EQ(CreateGuiControlByType(kGuiTypeNone), nullptr);
}

namespace {

// Adds nothing to SampleGuiTest but a suite name of its own, under which the tests below are
// listed and share the loaded sample data.
class SampleLayouts : public SampleGuiTest {};

}  // namespace

// Joins the listings of both layouts into one text and compares it whole, so a change to any
// printed property of any control shows up here.
TEST_F(SampleLayouts, TheControlTreeMatchesTheListing)
{
    std::string dump;
    for (int layout : {kLayoutSplash, kLayoutMainMenu}) {
        ASSERT_TRUE(LoadGuiLayout(layout)) << layout;
        dump += DumpLayout(layout);
        // Each layout is unloaded before the next is loaded, so the second listing is made without
        // the first layout's controls.
        GuiManager::UnloadCurrentLayout();
    }
    const std::string path = std::string(GAME_SOURCE_DIR) + "/tests/fixtures/gui/sample_layouts.txt";
    // The same switch as for the pictures: the value "1" writes the listing and ends the test
    // without comparing.
    if (const char* u = std::getenv("GAME_UPDATE_REFERENCES"); u && std::string(u) == "1") {
        std::ofstream(path, std::ios::binary) << dump;
        return;
    }
    EXPECT_EQ(dump, ReadFixture("gui/sample_layouts.txt"));
}

// Looks the controls up by the names the program uses. A missing control and one of the wrong
// class fail alike, because dynamic_cast gives null in both cases.
TEST_F(SampleLayouts, TheMainMenuHasTheControlsTheShellNames)
{
    ASSERT_TRUE(LoadGuiLayout(kLayoutSplash));
    EXPECT_NE(dynamic_cast<CButton*>(FindGuiControl(kLayoutSplash, "ButtonSkip")), nullptr);
    // "ButtonSkip" exists in both layouts, so the splash is unloaded before the main menu's button
    // of that name is checked.
    GuiManager::UnloadCurrentLayout();
    ASSERT_TRUE(LoadGuiLayout(kLayoutMainMenu));
    for (const char* name : {"Play", "Exit", "Settings", "ch_profile", "MGames", "Rating", "Help", "FreePlay",
                             "Achievments", "History", "ButtonSkip"})
        EXPECT_NE(dynamic_cast<CButton*>(FindGuiControl(kLayoutMainMenu, name)), nullptr) << name;
    for (const char* name : {"name_welcome", "rank_text", "text_debug_gui_int"})
        EXPECT_NE(dynamic_cast<CText*>(FindGuiControl(kLayoutMainMenu, name)), nullptr) << name;
    for (const char* name : {"exit_dialog", "offer_dialog"}) {
        auto* dialog = dynamic_cast<CXDialog*>(FindGuiControl(kLayoutMainMenu, name));
        // Stops here when the dialog is missing, as the checks below call its methods.
        ASSERT_NE(dialog, nullptr) << name;
        EXPECT_EQ(dialog->GetType(), kGuiTypeDialog);
        EXPECT_NE(dialog->GetOkControl(), nullptr) << name << ": its child layout, named in another letter case";
        EXPECT_NE(dialog->GetCancelControl(), nullptr) << name;
        EXPECT_EQ(dialog->GetParticleSystems().size(), 2u) << name;
        EXPECT_FALSE(dialog->IsEnabled()) << name << " waits to be opened";
    }
    // Loading a menu with dialogs must not open them: none may be on the modal stack before
    // something asks for it.
    EXPECT_TRUE(IsModalDialogStackEmpty());
}

// Uses the real file-system module on a pack in a temporary folder. It therefore swaps the working
// folder and g_Vfs, both shared by the whole process, and puts them back at the end.
TEST(PackedLayouts, LoadFromThePackWithAnyLetterCase)
{
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side out of each other's folder; the
    // removal clears what an earlier run with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("gui_pack_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Packs");
    // The paths inside the file differ in letter case from the names in the pack: PACKED.res for
    // packed.res and Child.XML for child.xml. The lookup has to match them at each step, not just
    // for the first file.
    const std::string layout =
        "<gui name=\"packed\"><Resources>data/gui/splash/PACKED.res</Resources><pos x=\"1\" y=\"2\"/><ctrls>"
        "<ctrl><type>Dialog</type><name>holder</name><ext_path>DATA/Gui/Splash/Child.XML</ext_path></ctrl>"
        "<ctrl><type>Button</type><name>ButtonSkip</name><width>8</width><height>8</height>"
        "<sprites><spt>spt_packed</spt></sprites></ctrl></ctrls></gui>";
    // The pos element has no attributes here. Its presence is enough, as an absent attribute reads
    // 0.
    const std::string child =
        "<gui><Resources>Data/Gui/Splash/packed.res</Resources><pos/><ctrls><ctrl><type>Text</type><name>inside</name>"
        "</ctrl></ctrls></gui>";
    ASSERT_TRUE(WritePack((root / "Packs/pack.dat").string(),
                          {{"Data/Gui/Splash/main.xml", layout},
                           {"Data/Gui/Splash/packed.res", "Sprite spt_packed { rect = 0, 0, 8, 8 }\n"},
                           {"Data/Gui/Splash/child.xml", child}}));
    const fs::path previousFolder = fs::current_path();
    // OpenVfsModule gets no path, so the folder that holds Packs must be the working folder before
    // it is opened.
    fs::current_path(root);
    // Kept so that the tests that follow find the file system they had before.
    VfsInterface* const previousVfs = g_Vfs;
    void* module = nullptr;
    ASSERT_TRUE(OpenVfsModule(module));
    // Without pack mode the checks below would say nothing about packs.
    EXPECT_TRUE(g_Vfs->IsPackMode());
    StartHeadless(kGuiScreenWidth, kGuiScreenHeight);
    // Sends the engine's own loading through the module too; the resource script named by the
    // layout lies only in the pack.
    RouteResourcesThroughVfs(true);
    GuiManager::ResetForTesting();

    EXPECT_TRUE(GuiManager::LoadTopLayout(kLayoutSplash, "data/GUI/splash/MAIN.xml"));
    CBaseGui* skip = FindGuiControl(kLayoutSplash, "ButtonSkip");
    ASSERT_NE(skip, nullptr);
    ASSERT_EQ(skip->GetImageSetCount(), 1u);
    EXPECT_EQ(skip->GetImageSet(0)->frames.size(), 1u) << "the sprite comes from the pack's resource script";
    CBaseGui* holder = FindGuiControl(kLayoutSplash, "holder");
    ASSERT_NE(holder, nullptr);
    // Reaching this control takes a second file from the pack, opened through the path in
    // ext_path.
    EXPECT_NE(holder->GetChild("inside"), nullptr);
    EXPECT_EQ(GuiManager::GetLayout(kLayoutSplash)->name, "packed");
    EXPECT_FLOAT_EQ(GuiManager::GetLayout(kLayoutSplash)->offsetY, 2);

    // The GUI is emptied and the routing switched off before the module closes, so that nothing
    // turns to a file system that is gone.
    GuiManager::ResetForTesting();
    RouteResourcesThroughVfs(false);
    CloseVfsModule(module);
    g_Vfs = previousVfs;
    // The old working folder is restored before the temporary one is removed, so the process is
    // not left standing in a deleted folder.
    fs::current_path(previousFolder);
    fs::remove_all(root);
}
