/*
 * Builds a strip control from layout text, so that a test chooses its keys without layout files on
 * disk. DefaultKeys gives the keys; LoadStrip puts them in an outer layout whose strip names a
 * second file with the child controls, loads it and returns the strip. SetUp has to run first,
 * since it registers the strip controls and adds the sprite the buttons name. Sprite reads the
 * resources of the layout that LoadStrip loads.
 */
#include "StripTestUtil.h"

#include "GuiEventRegistry.h"
#include "GuiManager.h"
#include "RenderTargetList.h"
#include "StripControls.h"
#include "hgeResourceManager.h"

void StripTest::SetUp()
{
    WorldTest::SetUp();
    UseSampleServices();
    RegisterStripControls();
    AddSprite("spt_arrow", 10, 10, 0xFF808080);
}

void StripTest::TearDown()
{
    RenderTargetList::Clear();
    WorldTest::TearDown();
}

std::string StripTest::DefaultKeys(bool leftButton, bool rightButton, const std::string& maxVisible)
{
    std::string keys = "<template_text_id>caption</template_text_id><width_segment>40</width_segment>"
                       "<height_segment>50</height_segment><hos_spot_x>20</hos_spot_x><hos_spot_y>5</hos_spot_y>"
                       "<horizontal>1</horizontal>";
    if (!maxVisible.empty()) keys += "<max_visible>" + maxVisible + "</max_visible>";
    if (leftButton) keys += "<left_button_id>1</left_button_id>";
    if (rightButton) keys += "<right_button_id>2</right_button_id>";
    return keys;
}

CMultiElement* StripTest::LoadStrip(const std::string& keys, const std::string& className, bool descriptionText)
{
    // The x is relative to the strip: the right button at 190 spans 190 to 200, which puts its
    // middle at the 195 that kRightX adds to kStripX.
    auto button = [](const char* name, int id, int x) {
        return Ctrl("<type>Button</type><name>" + std::string(name) + "</name><id>" + std::to_string(id) +
                    "</id><pos x=\"" + std::to_string(x) + "\" y=\"0\"/><width>10</width><height>10</height>"
                    "<subtype>box</subtype><sprites><spt>spt_arrow</spt><spt>spt_arrow</spt><spt>spt_arrow</spt>"
                    "<spt>spt_arrow</spt><spt>spt_arrow</spt></sprites>");
    };
    std::string children = button("left", 1, 0) + button("right", 2, 190);
    children += Ctrl("<type>Text</type><name>caption</name><id>3</id><width>40</width><height>20</height>"
                     "<font_name>fnt_main</font_name><visible>0</visible>");
    if (descriptionText)
        children += Ctrl("<type>Text</type><name>desc_name</name><id>4</id><pos x=\"0\" y=\"60\"/><width>200</width>"
                         "<height>20</height><font_name>fnt_main</font_name>");
    vfs_.Add("Data/Test/strip.xml", LayoutFile(children));
    const std::string head = className.empty() ? "<type>MultiElement</type>"
                                               : "<class_name>" + className + "</class_name><type>MultiElement</type>";
    const std::string strip = Ctrl(head + "<name>strip</name><pos x=\"100\" y=\"100\"/><width>200</width>"
                                          "<height>50</height><ext_path>Data/Test/strip.xml</ext_path>" + keys);
    vfs_.Add(GuiLayoutFile(kLayoutSplash), LayoutFile(strip));
    // An ASSERT cannot stand here because the function returns a value, so a failed load is
    // recorded and the lookup still runs.
    EXPECT_TRUE(LoadGuiLayout(kLayoutSplash));
    // Gives null when the control found is not a CMultiElement.
    return dynamic_cast<CMultiElement*>(FindGuiControl(kLayoutSplash, "strip"));
}

hgeSprite* StripTest::Sprite(const char* name) const
{
    // The layout is used without a null check, so call LoadStrip first.
    return GuiManager::GetLayout(kLayoutSplash)->resources->GetSprite(name);
}

// The name also forms the file name: "key" is listed as Data/Test/desc_key.xml and described as
// "the key". Use a different name for each description in a test.
void StripTest::AddIconDescription(const std::string& name, const std::string& icon,
                                   const std::vector<std::string>& parts, const std::string& general)
{
    std::string xml = "<Object><name>" + name + "</name><name_desc>the " + name + "</name_desc>";
    xml += "<sprite>" + icon + "</sprite><sprite_path>Data/Test/objects.png</sprite_path>";
    xml += "<sprite_icon>" + icon + "</sprite_icon>";
    if (!parts.empty()) {
        xml += "<parts_names size=\"" + std::to_string(parts.size()) + "\">";
        for (const std::string& part : parts) xml += "<action>" + part + "</action>";
        xml += "</parts_names>";
    }
    if (!general.empty()) xml += "<general_object_name>" + general + "</general_object_name>";
    xml += "<layer>1</layer><hide_alpha>255</hide_alpha></Object>";
    AddListedFile("Data/Test/desc_" + name + ".xml", xml);
}

DWORD StripTest::ScreenPixel(const std::vector<DWORD>& screen, float x, float y)
{
    // Pixels lie row by row, and fractions are cut off: (120.5, 105) reads index 105 *
    // kGuiScreenWidth + 120. Coordinates must not be negative, and an x past the width lands in a
    // later row without an error.
    return screen.at(static_cast<size_t>(y) * kGuiScreenWidth + static_cast<size_t>(x));
}
