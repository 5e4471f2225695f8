#pragma once
// A layout: the controls read from one layout file, in document order, with the offset of its "pos" element.
// The four top layouts also keep the child layouts that their controls loaded through "ext_path".
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBaseGui;
class hgeResourceManager;

// Top layouts, by number.
constexpr int kNoLayout = -1;
constexpr int kLayoutPhysics = 0;   // "Data/Gui/Base/MainIntarface.xml"
constexpr int kLayoutMainMenu = 1;  // "Data/Gui/Authorize/AuthorizeInterface.xml"
constexpr int kLayoutHiding = 2;    // "Data/Gui/Hiding/main.xml"
constexpr int kLayoutSplash = 3;    // "Data/Gui/Splash/main.xml"
constexpr int kTopLayoutCount = 4;
// The index every child layout carries.
constexpr int kChildLayoutIndex = 5;
// Child layout ids start here and are never reused.
constexpr int kFirstChildLayoutId = 5;

// The layout file of a top layout; null outside 0..3.
const char* GuiLayoutFile(int layout);

// Layout type numbers; the type decides the render layer (dialogs draw in the dialog layer).
constexpr int kGuiTypeNone = -1;
constexpr int kGuiTypeBackGround = 0;
constexpr int kGuiTypeButton = 1;
constexpr int kGuiTypeDialog = 2;
constexpr int kGuiTypeCheckBox = 3;
constexpr int kGuiTypeStatusCheck = 4;
constexpr int kGuiTypeText = 5;
constexpr int kGuiTypeListBox = 6;
constexpr int kGuiTypeEdit = 7;
constexpr int kGuiTypeRichText = 8;
constexpr int kGuiTypeMultiElement = 9;
constexpr int kGuiTypeCount = 10;

// The number of a type name ("BackGround" ... "MultiElement", compared without regard to letter case); -1 for
// any other name.
int GuiTypeNumber(const char* name);
// The name of a type number; null outside 0..9.
const char* GuiTypeName(int type);

struct GuiLayout {
    GuiLayout();
    ~GuiLayout();
    GuiLayout(GuiLayout&&) noexcept;
    GuiLayout& operator=(GuiLayout&&) noexcept;

    int index = -1;  // 0..3 top, 5 child, -1 empty
    std::string name;
    // The resource set of the layout file; its sprites live as long as the record.
    std::unique_ptr<hgeResourceManager> resources;
    // Child layouts registered while this top layout loaded, by child layout id; empty in child layouts.
    std::map<int, std::unique_ptr<GuiLayout>> childLayouts;
    // Owned; released and destroyed by the layout unload or by the owning control's Release.
    std::vector<std::unique_ptr<CBaseGui>> controls;
    float offsetX = 0;
    float offsetY = 0;
};

// The passes over one layout's controls, each with the layout's offset added to the control's position for
// the call. Update: every enabled control that is not updated by hand. The control layer: every visible
// control that is not drawn by hand and not a dialog, at its position times its scale. The dialog layer: the
// visible dialogs that are not drawn by hand.
void UpdateLayoutControls(GuiLayout& layout, float dt);
void RenderLayoutControls(GuiLayout& layout);
void RenderLayoutDialogs(GuiLayout& layout);
// Releases and destroys every control (and so the child layouts' controls of each) and empties the list.
void ReleaseLayoutControls(GuiLayout& layout);
