/*
 * Writes the shop's, garden's and laboratory's documents as XML text into an in-memory file
 * system, then loads a layout from them and hands back the dialog. The setters only store
 * documents, so categories, goods and garden must be set before LoadShop, which reads them through
 * the layout. Sprites gather in one resource script that is stored again whenever goods are added.
 * Progress is checked in two forms, the current profile in memory and the file on disk, which
 * change independently until the profile is saved.
 */
#include "EconomyTestUtil.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "CLaboratoryDialog.h"
#include "CShopDialog.h"
#include "EconomyDialogs.h"
#include "GardenFormat.h"
#include "GuiManager.h"
#include "LaboratoryFormat.h"
#include "MainResources.h"
#include "PlayerBlockIndex.h"
#include "ProfileManager.h"
#include "ShellState.h"
#include "ShopFormat.h"
#include "hgeResourceManager.h"

namespace {

// The size is cut to whole numbers, while the position keeps its decimals (20 becomes
// "20.000000"). The id is what a parent refers to, for example as its ok_id. The same picture is
// given for all five sprite entries.
std::string Button(const std::string& name, int id, float x, float y, float w = 100, float h = 40)
{
    return "<ctrl><type>Button</type><name>" + name + "</name><id>" + std::to_string(id) + "</id><pos x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><width>" + std::to_string(static_cast<int>(w)) +
           "</width><height>" + std::to_string(static_cast<int>(h)) +
           "</height><subtype>box</subtype><sprites><spt>spt_arrow</spt><spt>spt_arrow</spt><spt>spt_arrow</spt>"
           "<spt>spt_arrow</spt><spt>spt_arrow</spt></sprites></ctrl>";
}

// A text control of fixed size, 200 x 30. The extra text is placed inside the element as it
// stands, so it must be well-formed XML, such as a second font's name.
std::string Label(const std::string& name, int id, float x, float y, const std::string& extra = "")
{
    return "<ctrl><type>Text</type><name>" + name + "</name><id>" + std::to_string(id) + "</id><pos x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\"/><width>200</width><height>30</height><font_name>fnt_main</font_name>" + extra + "</ctrl>";
}

// Describes a dialog that starts hidden and disabled, with its children in a layout file of their
// own. The extra text carries the ids of the child buttons that confirm or cancel.
std::string Dialog(const std::string& className, const std::string& name, float x, float y, int w, int h,
                   const std::string& childLayout, const std::string& extra = "")
{
    return "<ctrl><class_name>" + className + "</class_name><type>Dialog</type><name>" + name + "</name><pos x=\"" +
           std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/><width>" + std::to_string(w) + "</width><height>" +
           std::to_string(h) + "</height><visible>0</visible><enable>0</enable><ext_path>" + childLayout +
           "</ext_path>" + extra + "</ctrl>";
}

}  // namespace

std::string ObjectListXml(const std::vector<std::string>& paths)
{
    std::string xml = "<Objects>";
    for (const std::string& path : paths) xml += "<Object>" + path + "</Object>";
    return xml + "</Objects>";
}

// The user data folder is made before the profile manager starts, so that the profile files land
// in it. The dialog classes are registered before any layout names them.
void EconomyTest::SetUp()
{
    StripTest::SetUp();
    RegisterEconomyDialogs();
    ASSERT_TRUE(userData_.Make("economy"));
    ProfileManager::Startup();
    ASSERT_NE(ProfileManager::GetCurrentProfile(), nullptr);
    SetTestProfile(true);
    // These globals outlive a test, so they are set here and again in TearDown.
    FreePlayMode = false;
    CurrentPlayerIndex = 0;
    goodsList_.clear();
    gardenSet_ = false;
    // The garden's drop test and the laboratory's picture need sprites of the main set: a second font for
    // the price that the money does not cover, and the laboratory's back.
    AddSprite("spt_back_lab", 64, 48, 0xFF204060);
    // Both fonts come from the same file but are separate font objects, so a test can tell by
    // pointer which one a label uses. The script is copied into this text now, so sprites added
    // later are not part of the main set.
    vfs_.Add("Data/main.res", ReadSampleFile("Data/main.res") + "\nFont fnt_second { filename = \"Data/Fonts/fnt_main.fnt\" }\n" +
                                  script_);
    // The old manager is deleted before the new one replaces it; anything fetched from it earlier
    // must not be used again.
    delete MainResources;
    MainResources = new hgeResourceManager("Data/main.res");
}

// The layout is unloaded before the profile folder is released and the engine is taken down.
void EconomyTest::TearDown()
{
    GuiManager::UnloadCurrentLayout();
    FreePlayMode = false;
    CurrentPlayerIndex = 0;
    userData_.Release();
    StripTest::TearDown();
}

// Needs a current profile, which SetUp has asserted; it is looked up anew on each call, so the
// result follows a change of profile.
PlayerProfile& EconomyTest::Profile()
{
    return *ProfileManager::GetCurrentProfile();
}

// A file that cannot be opened gives an empty string, as the stream iterators are at their end
// from the start.
std::string EconomyTest::ProgressBytes() const
{
    std::ifstream in(ProfileManager::ProgressFilePath(ProfileManager::GetCurrentProfile()->name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads into a fresh profile that shares only the name, which selects the file. The result thus
// shows what was saved, not what the current profile holds in memory.
ProfileProgress EconomyTest::SavedProgress() const
{
    PlayerProfile reader;
    reader.name = ProfileManager::GetCurrentProfile()->name;
    EXPECT_TRUE(reader.SerializeProgress(true));
    return reader.progress;
}

void EconomyTest::SaveProgress()
{
    ASSERT_TRUE(Profile().SerializeProgress(false));
}

// Replaces the whole document, so one call must give all the categories; they are written in the
// order given.
void EconomyTest::SetCategories(const std::vector<std::pair<int, std::string>>& categories)
{
    std::string xml = "<Categories>";
    for (const auto& [n, name] : categories)
        xml += "<Category><name>" + name + "</name><n>" + std::to_string(n) + "</n></Category>";
    vfs_.Add(kShopCategoriesPath, xml + "</Categories>");
}

void EconomyTest::AddGoods(const std::string& name, int price, int category, int stock, int width, int height)
{
    // Each goods' picture has more red than the last by 16: 0x30, 0x40 and so on. The thirteenth
    // reaches 0xF0; a fourteenth would carry into the alpha byte and lose its opaque colour.
    AddSprite("spt_" + name, width, height, 0xFF30A030 + static_cast<uint32_t>(goodsList_.size()) * 0x00100000);
    AddSprite("spt_" + name + "_icon", 20, 20, 0xFFC0C040);
    // The script now holds both new sprites, and the shop's resource file is stored again in full
    // so that it includes them.
    vfs_.Add(kShopResourcesPath, script_);
    const std::string path = "Data/Test/goods_" + name + ".xml";
    vfs_.Add(path, "<Goods><name>" + name + "</name><name_desc>The " + name + "</name_desc><sprite>spt_" + name +
                       "</sprite><sprite_icon>spt_" + name + "_icon</sprite_icon><price>" + std::to_string(price) +
                       "</price><category>" + std::to_string(category) + "</category><shop_cnt>" +
                       std::to_string(stock) + "</shop_cnt></Goods>");
    goodsList_.push_back(path);
    // The purchases list is also rewritten in full on every call, naming all goods added so far in
    // the order they were added.
    vfs_.Add(kPurchasesPath, ObjectListXml(goodsList_));
}

// The flag keeps LoadShop from putting the default garden over this document.
void EconomyTest::SetGarden(const std::string& document)
{
    vfs_.Add(kGardenPath, document);
    gardenSet_ = true;
}

CShopDialog* EconomyTest::LoadShop()
{
    // The default garden is a single bed, number 0, from (500, 200) to (900, 600). Storing it sets
    // the flag too, so a later LoadShop in the same test keeps it.
    if (!gardenSet_)
        SetGarden("<garden><fields><field><n>0</n><rect><left>" + std::to_string(kBedLeft) + "</left><top>" +
                  std::to_string(kBedTop) + "</top><right>" + std::to_string(kBedRight) + "</right><bottom>" +
                  std::to_string(kBedBottom) + "</bottom></rect></field></fields></garden>");
    // A hidden text that serves as the pattern for list rows; the list refers to it by its id, 1,
    // through text_id.
    const std::string text = "<ctrl><type>Text</type><name>template</name><id>1</id><width>200</width><height>30</height>"
                             "<font_name>fnt_main</font_name><visible>0</visible></ctrl>";
    vfs_.Add("Data/Test/shop_items.xml",
             LayoutFile("<ctrl><type>Text</type><name>template</name><id>1</id><width>200</width><height>40</height>"
                        "<font_name>fnt_main</font_name><visible>0</visible></ctrl>"
                        "<ctrl><class_name>CToolTip</class_name><type>Dialog</type><name>tip</name><id>3</id>"
                        "<width>120</width><height>60</height><visible>0</visible>"
                        "<ext_path>Data/Test/shop_tip.xml</ext_path></ctrl>"));
    // Three buttons split the tip's upper 120 x 30 into strips 10 high, one below the other.
    vfs_.Add("Data/Test/shop_tip.xml",
             LayoutFile(Label("title_text", 1, 0, 0) +
                        "<ctrl><type>RichText</type><name>desc_text</name><id>2</id><pos x=\"0\" y=\"30\"/>"
                        "<width>120</width><height>30</height><font_name>fnt_main</font_name></ctrl>" +
                        Button("up", 3, 0, 0, 120, 10) + Button("middle", 4, 0, 10, 120, 10) +
                        Button("down", 5, 0, 20, 120, 10)));
    // The layout of one category row: the row's text and the nested list of its goods. That list
    // is moved 20 to the right, which with the outer list's x of 20 gives kGoodsX = 40.
    vfs_.Add("Data/Test/shop_list.xml",
             LayoutFile(text + "<ctrl><type>ListBox</type><name>items</name><id>2</id><pos x=\"20\" y=\"0\"/>"
                               "<width>260</width><height>300</height><visible>0</visible>"
                               "<ext_path>Data/Test/shop_items.xml</ext_path><text_id>1</text_id>"
                               "<height_step>40</height_step><tool_tip_id>3</tool_tip_id></ctrl>"));
    // The position (20, 100) and the step of 40 repeat kListX, kListY and kRowStep, from which
    // tests work out where to click; change them together. The ids 1 and 2 name the text and the
    // list in shop_list.xml.
    vfs_.Add("Data/Test/shop.xml",
             LayoutFile("<ctrl><type>ListBox</type><name>list_shop</name><pos x=\"20\" y=\"100\"/><width>300</width>"
                        "<height>400</height><ext_path>Data/Test/shop_list.xml</ext_path><text_id>1</text_id>"
                        "<listbox_id>2</listbox_id><height_step>40</height_step></ctrl>" +
                        Button("button_in_garden", 2, 20, 20) + Button("button_in_shop", 3, 140, 20) +
                        Label("money_text", 4, 400, 20) + Label("scores_text", 5, 400, 60) +
                        Button("close", 1, 900, 700)));
    vfs_.Add("Data/Test/confirm.xml",
             LayoutFile("<ctrl><type>Text</type><name>question</name><pos x=\"0\" y=\"40\"/><width>400</width>"
                        "<height>30</height><font_name>fnt_main</font_name><default_text>Buy it?</default_text></ctrl>" +
                        Button("yes", 1, 20, 100) + Button("no", 2, 140, 100)));
    // Both dialogs live in the same layout. The ok and cancel ids point at the buttons inside
    // their child layouts: "close" for the shop, "yes" and "no" for the confirmation.
    vfs_.Add(GuiLayoutFile(kLayoutHiding),
             LayoutFile(Dialog("CShopDialog", "shop_dialog", 0, 0, 1024, 768, "Data/Test/shop.xml", "<ok_id>1</ok_id>") +
                        Dialog("CXDialog", "cast_shop_dialog", 300, 300, 400, 200, "Data/Test/confirm.xml",
                               "<ok_id>1</ok_id><cancel_id>2</cancel_id>")));
    // Comes last, as the files named by the layout must be stored by now. A failure is only
    // reported here, and the caller has to check the returned pointer.
    EXPECT_TRUE(LoadGuiLayout(kLayoutHiding));
    return dynamic_cast<CShopDialog*>(FindGuiControl(kLayoutHiding, "shop_dialog"));
}

// Null if the control found is not a CXDialog; the pointer is good only until the layout is
// unloaded.
CXDialog* EconomyTest::Confirmation() const
{
    return dynamic_cast<CXDialog*>(FindGuiControl(kLayoutHiding, "cast_shop_dialog"));
}

CLaboratoryDialog* EconomyTest::LoadLaboratory(const std::vector<Invention>& inventions)
{
    std::string objects;
    for (const Invention& i : inventions) {
        AddSprite("spt_" + i.name + "_icon", 30, 30, 0xFFD0A020);
        // The picture is 50 x 40 with its corner at the invention's position: one at (300, 200)
        // has its centre at (325, 220), where tests read the pixel. The colour is repeated in the
        // laboratory tests.
        AddSprite("spt_" + i.name, 50, 40, 0xFF2080D0);
        objects += "<object><name>" + i.name + "</name><icon_spt>spt_" + i.name + "_icon</icon_spt><element_spt>spt_" +
                   i.name + "</element_spt><position><x>" + std::to_string(i.x) + "</x><y>" + std::to_string(i.y) +
                   "</y></position><particle>par_trail</particle><money>" + std::to_string(i.price) + "</money>";
        // An invention that needs nothing gets no dependency element at all, rather than an empty
        // one.
        if (!i.needs.empty()) {
            objects += "<dependes_objects>";
            for (const std::string& need : i.needs) objects += "<action>" + need + "</action>";
            objects += "</dependes_objects>";
        }
        objects += std::string("<artefact>") + (i.artefact ? "1" : "0") + "</artefact>";
        // The constant particles are placed at the same point as the invention itself.
        if (!i.constParticle.empty())
            objects += "<const_particles><particle><particle_constantly>" + i.constParticle +
                       "</particle_constantly><particle_constantly_pos><x>" + std::to_string(i.x) + "</x><y>" +
                       std::to_string(i.y) + "</y></particle_constantly_pos></particle></const_particles>";
        objects += "</object>";
        // An artefact lands in the inventory, which shows the hidden-object world's description of its name.
        if (i.artefact) AddIconDescription(i.name, "spt_" + i.name + "_icon");
    }
    SwitchToTestLocation();
    vfs_.Add(kLaboratoryPath, "<Laboratory><Resources>Data/Test/gui.res</Resources><Objects_Descs>" + objects +
                                  "</Objects_Descs></Laboratory>");
    // With the strip at x = 100, the buttons at 0 and 200 stand at 100 and 300 on the screen.
    vfs_.Add("Data/Test/lab_strip.xml",
             LayoutFile(Button("left", 1, 0, 0, 10, 10) + Button("right", 2, 200, 0, 10, 10) +
                        "<ctrl><type>Text</type><name>caption</name><id>3</id><width>40</width><height>20</height>"
                        "<font_name>fnt_main</font_name><visible>0</visible></ctrl>"));
    // One segment is visible at a time, so a test brings an invention forward by making it the
    // current item. The price label has a second font for a price the money does not cover.
    vfs_.Add("Data/Test/lab.xml",
             LayoutFile("<ctrl><type>MultiElement</type><name>shoping</name><id>1</id><pos x=\"100\" y=\"600\"/>"
                        "<width>210</width><height>60</height><ext_path>Data/Test/lab_strip.xml</ext_path>"
                        "<template_text_id>caption</template_text_id><width_segment>60</width_segment>"
                        "<height_segment>60</height_segment><hos_spot_x>60</hos_spot_x><hos_spot_y>10</hos_spot_y>"
                        "<horizontal>1</horizontal><max_visible>1</max_visible><left_button_id>1</left_button_id>"
                        "<right_button_id>2</right_button_id><test_per_first_shift>1</test_per_first_shift></ctrl>" +
                        Button("button_buy", 2, 400, 600) + Label("money_text", 3, 600, 600) +
                        Label("money_need_text", 4, 600, 640, "<second_font_name>fnt_second</second_font_name>") +
                        Button("close", 5, 900, 700)));
    // The inventory shares the layout with the laboratory, because a bought artefact has to show
    // up there. The ok id 5 is the "close" button.
    vfs_.Add(GuiLayoutFile(kLayoutHiding),
             LayoutFile(Dialog("CLaboratoryDialog", "laboratory_dialog", 0, 0, 1024, 768, "Data/Test/lab.xml",
                               "<ok_id>5</ok_id>") +
                        "<ctrl><class_name>CInventory</class_name><type>MultiElement</type><name>inventory</name>"
                        "<pos x=\"700\" y=\"10\"/><width>200</width><height>50</height>"
                        "<ext_path>Data/Test/strip.xml</ext_path>" +
                        DefaultKeys() + "</ctrl>"));
    vfs_.Add("Data/Test/strip.xml",
             LayoutFile(Button("left", 1, 0, 0, 10, 10) + Button("right", 2, 190, 0, 10, 10) +
                        "<ctrl><type>Text</type><name>caption</name><id>3</id><width>40</width><height>20</height>"
                        "<font_name>fnt_main</font_name><visible>0</visible></ctrl>"));
    EXPECT_TRUE(LoadGuiLayout(kLayoutHiding));
    return dynamic_cast<CLaboratoryDialog*>(FindGuiControl(kLayoutHiding, "laboratory_dialog"));
}
