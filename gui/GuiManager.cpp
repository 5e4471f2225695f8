/*
 * Turns XML layout files into owned controls and routes updates, input and drawing to the current
 * layout. A load reads the document, starts a record with its resources, creates each control and
 * applies its keys in document order, which may load child layouts recursively; the finished
 * record is then moved into its slot and its controls are initialised. While a modal dialog is
 * open, the topmost one alone receives updates, characters and keys. All of this shares one state
 * object without a lock, and the current layout number must be set before a load for callbacks to
 * see the right layout.
 */
#include "GuiManager.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "CBackGround.h"
#include "CBaseGui.h"
#include "CXDialog.h"
#include "CodePage1251.h"
#include "EngineGlobal.h"
#include "GuiClassFactory.h"
#include "ModalDialogStack.h"
#include "ScalarText.h"
#include "ShellState.h"
#include "XmlDocument.h"
#include "hgeResourceManager.h"

namespace {

// Child layouts nest; a file that names a file above it would nest without end, and a file naming several
// children that each name several more grows the load beyond any real layout: both are cut off.
constexpr int kMaxChildLayoutDepth = 16;
constexpr int kMaxChildLayoutsPerLoad = 512;

constexpr float kProgressParsed = 20.0f;
constexpr float kProgressStarted = 30.0f;
constexpr float kProgressCreated = 45.0f;
constexpr float kProgressInitialised = 55.0f;

// The uid map and the focus hold borrowed pointers; the controls belong to the controls vector of
// their layout.
struct GuiState {
    // Declared before the layouts: controls leave the map as they are destroyed.
    std::map<int, CBaseGui*> uids;
    // May hold a number outside 0..3, because LoadGuiLayout stores its argument unchecked.
    // ValidLayout or GetLayout must therefore come before any indexing with it.
    int current = kNoLayout;
    std::array<GuiLayout, kTopLayoutCount> layouts;
    CBaseGui* focused = nullptr;
    BitmapFont* defaultFont = nullptr;
    int nextUid = 0;
    int nextChildLayoutId = kFirstChildLayoutId;
    // Where the child layouts of the load in progress are registered, and how deep it has nested.
    std::map<int, std::unique_ptr<GuiLayout>>* loadingChildren = nullptr;
    // Serves both as the nesting depth and as the list of ancestors that a child file must not
    // name again.
    std::vector<std::string> loadingFiles;  // the files being read, outermost first, as their paths resolve
    int loadingChildCount = 0;
};

// Never destroyed: controls still alive at exit would reach managers already gone.
GuiState& State()
{
    static GuiState* state = new GuiState;
    return *state;
}

// A path as the file-system module resolves it: without regard to letter case or separator.
std::string ResolvedPath(const char* path)
{
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // Used for comparison only; files are opened by the path as written. "Data\Gui\Main.xml" and
    // "data/gui/main.xml" both become the latter.
    return out;
}

bool ValidLayout(int n)
{
    return n >= 0 && n < kTopLayoutCount;
}

float AttributeFloat(const TiXmlElement& element, const char* name)
{
    float value = 0;
    if (const char* text = element.Attribute(name)) TextToValue(text, &value);
    return value;
}

int TextInt(const char* text)
{
    // An element without text reads as 0, so an empty "visible" or "enable" element switches the
    // flag off.
    int value = 0;
    if (text) TextToValue(text, &value);
    return value;
}

// The parts of a layout document every layout file must have.
struct LayoutDocument {
    // These point into the TiXmlDocument that was read, so that document must outlive them.
    const TiXmlElement* root = nullptr;
    const TiXmlElement* resources = nullptr;
    const TiXmlElement* pos = nullptr;
    const TiXmlElement* ctrls = nullptr;
};

// On failure the output may be partly filled and must not be used. The early return is needed
// because the other three lookups go through the root.
bool ReadLayoutDocument(const TiXmlDocument& document, LayoutDocument* out)
{
    out->root = document.FirstChildElement("gui");
    if (!out->root) return false;
    out->resources = out->root->FirstChildElement("Resources");
    out->pos = out->root->FirstChildElement("pos");
    out->ctrls = out->root->FirstChildElement("ctrls");
    return out->resources && out->pos && out->ctrls;
}

// Reads and parses a layout file; a file that is missing, damaged or lacks a required part is named in the log
// (and on standard error) with what is wrong, so a blank menu or an empty dialog says why.
bool ReadLayoutFile(const char* path, TiXmlDocument* document, LayoutDocument* parts)
{
    const char* problem = nullptr;
    if (!LoadXmlFromVfs(path, document)) problem = "cannot be read";
    else if (!ReadLayoutDocument(*document, parts)) problem = "is damaged or no layout (it needs a gui element with Resources, pos and ctrls)";
    if (!problem) return true;
    if (g_Hge) g_Hge->System_Log("GUI layout %s %s", path, problem);
    return false;
}

void StartLayoutRecord(const LayoutDocument& parts, int index, GuiLayout* layout)
{
    layout->index = index;
    const char* name = parts.root->Attribute("name");
    layout->name = name ? name : "";
    layout->offsetX = AttributeFloat(*parts.pos, "x");
    layout->offsetY = AttributeFloat(*parts.pos, "y");
    // Must exist before CreateControls, which hands its raw address to every control. Moving the
    // record later keeps that address valid, since only the owning pointer moves.
    layout->resources = std::make_unique<hgeResourceManager>(parts.resources->GetText());
}

std::unique_ptr<CBaseGui> CreateEntryControl(const TiXmlElement& entry)
{
    // A class_name element settles the matter: if its class cannot be created the entry is
    // skipped, even when a usable type stands beside it.
    if (const TiXmlElement* cls = entry.FirstChildElement("class_name")) {
        const char* text = cls->GetText();
        return CreateGuiControlByClass(text ? text : "");
    }
    if (const TiXmlElement* type = entry.FirstChildElement("type")) return CreateGuiControlByType(GuiTypeNumber(type->GetText()));
    return nullptr;
}

void CreateControls(const TiXmlElement& ctrls, GuiLayout* layout)
{
    GuiState& state = State();
    for (const TiXmlElement* entry = ctrls.FirstChildElement("ctrl"); entry; entry = entry->NextSiblingElement("ctrl")) {
        std::unique_ptr<CBaseGui> control = CreateEntryControl(*entry);
        if (!control) continue;
        // Taken before the keys are applied, so an owner numbers lower than its child layout's
        // controls. If an owner gets 4 and its "ext_path" file holds two controls, they get 5 and
        // 6, and the owner's next sibling gets 7.
        const int uid = state.nextUid++;
        control->SetUniqueId(uid);
        state.uids[uid] = control.get();
        control->SetResources(layout->resources.get());
        // Every child element passes here, including class_name, which is no common key and so
        // reaches SetParam. The resources are set beforehand so that keys naming sprites already
        // have them.
        for (const TiXmlElement* key = entry->FirstChildElement(); key; key = key->NextSiblingElement())
            if (!GuiManager::ApplyCommonKey(control.get(), *key)) control->SetParam(key->Value(), key->GetText());
        layout->controls.push_back(std::move(control));
    }
}

// Loads the file as the control's child layout; a file that cannot be read or lacks a required part leaves the
// control as it was.
void LoadChildLayout(CBaseGui* owner, const char* path)
{
    GuiState& state = State();
    // During a top load the new record is not in its slot yet, so its child map is reached through
    // loadingChildren. At other times children join the current top layout. Deeper children go
    // into the same flat map, not into their parent's record.
    std::map<int, std::unique_ptr<GuiLayout>>* registry = state.loadingChildren;
    if (!registry && ValidLayout(state.current)) registry = &state.layouts[static_cast<size_t>(state.current)].childLayouts;
    if (!registry || !path) return;
    // An empty list means an outermost child load made outside a top load, which starts a fresh
    // count.
    if (state.loadingFiles.empty()) state.loadingChildCount = 0;
    const std::string file = ResolvedPath(path);
    // The top file counts towards the depth, so a top load allows 15 levels of children beneath
    // it. Only ancestors are compared: two siblings may load the same file, but a file may not
    // contain itself. A refused load leaves the owner unchanged, without the missing mark.
    if (static_cast<int>(state.loadingFiles.size()) >= kMaxChildLayoutDepth ||
        state.loadingChildCount >= kMaxChildLayoutsPerLoad ||
        std::find(state.loadingFiles.begin(), state.loadingFiles.end(), file) != state.loadingFiles.end())
        return;
    TiXmlDocument document;
    LayoutDocument parts;
    if (!ReadLayoutFile(path, &document, &parts)) {
        owner->SetChildLayoutMissing(true);
        return;
    }
    owner->SetChildLayoutMissing(false);
    auto layout = std::make_unique<GuiLayout>();
    StartLayoutRecord(parts, kChildLayoutIndex, layout.get());
    // Drawn before the nested controls are created but registered after them: if child 5 loads
    // child 6, then 6 enters the map first, and 5 cannot be found until its own controls are
    // complete.
    const int id = state.nextChildLayoutId++;
    ++state.loadingChildCount;
    state.loadingFiles.push_back(file);
    CreateControls(*parts.ctrls, layout.get());
    state.loadingFiles.pop_back();
    (*registry)[id] = std::move(layout);
    // Set after the registration, so the id can be looked up from the moment the owner holds it.
    owner->SetChildLayoutId(id);
}

// The order matters: controls go first, while the child layouts and the resources they point to
// still exist. The index, name and offset stay as they were.
void ReleaseLayoutRecord(GuiLayout& layout)
{
    ReleaseLayoutControls(layout);
    layout.childLayouts.clear();
    layout.resources.reset();
}

// Searches a layout from its last control to its first: child layouts first, then the control where it was
// last drawn.
bool PickInLayout(GuiLayout& layout, float x, float y, bool includeDialogs, CBaseGui** out)
{
    // Drawing runs from first to last, so the reverse order finds the control painted on top.
    for (size_t i = layout.controls.size(); i-- > 0;) {
        CBaseGui* control = layout.controls[i].get();
        if (!control || !control->IsVisible()) continue;
        if (!includeDialogs && control->GetType() == kGuiTypeDialog) continue;
        // The child is searched even if the owner itself is not under the point. Passing false
        // means dialogs inside nested layouts are not picked; only the first level can include
        // them.
        if (GuiLayout* child = control->GetChildLayout(); child && PickInLayout(*child, x, y, false, out)) return true;
        const float cx = control->GetX(), cy = control->GetY();
        // Drawing adds the layout offset and then puts the stored position back: with x 100, scale
        // 1 and offset 20 the control appears at 120 while 100 stays stored. The test therefore
        // borrows the drawn position, and the stored one is restored whether or not it hits.
        control->Place(control->GetDrawnX(), control->GetDrawnY());
        const bool hit = control->HitTest(x, y);
        control->Place(cx, cy);
        if (hit) {
            *out = control;
            return true;
        }
    }
    return false;
}

}  // namespace

int GuiManager::GetCurrentLayout()
{
    return State().current;
}

bool GuiManager::LoadTopLayout(int n, const char* path)
{
    if (!ValidLayout(n) || !path) return false;
    TiXmlDocument document;
    LayoutDocument parts;
    // Nothing has been changed up to here, so a failed read leaves the layout in the slot working.
    if (!ReadLayoutFile(path, &document, &parts)) return false;
    LoadingProgress = kProgressParsed;

    GuiState& state = State();
    GuiLayout layout;
    StartLayoutRecord(parts, n, &layout);
    LoadingProgress = kProgressStarted;
    state.loadingChildren = &layout.childLayouts;
    state.loadingFiles.assign(1, ResolvedPath(path));
    state.loadingChildCount = 0;
    CreateControls(*parts.ctrls, &layout);
    // Must be cleared before the record is moved away, because it points into the local variable.
    state.loadingChildren = nullptr;
    state.loadingFiles.clear();
    LoadingProgress = kProgressCreated;

    // A layout loaded again without its unload in between would leave its old controls behind for good.
    GuiLayout& slot = state.layouts[static_cast<size_t>(n)];
    // The new controls already have fresh uids, so the old ones can leave the uid map without
    // touching their entries.
    ReleaseLayoutRecord(slot);
    slot = std::move(layout);
    // Runs only once the record is in its slot, so that code called from Init can find the layout
    // and its children through GetLayout and GetChildLayout.
    InitLayoutControls(slot);
    LoadingProgress = kProgressInitialised;
    return true;
}

void GuiManager::UnloadCurrentLayout()
{
    GuiState& state = State();
    if (!ValidLayout(state.current)) return;
    ReleaseLayoutRecord(state.layouts[static_cast<size_t>(state.current)]);
    // The stack holds plain pointers to dialogs, which would dangle once their layout is
    // destroyed. The current number is kept, so later updates simply find an empty layout.
    ClearModalDialogStack();
}

GuiLayout* GuiManager::GetLayout(int n)
{
    return ValidLayout(n) ? &State().layouts[static_cast<size_t>(n)] : nullptr;
}

GuiLayout* GuiManager::GetChildLayout(int id)
{
    GuiState& state = State();
    for (GuiLayout& top : state.layouts)
        if (auto it = top.childLayouts.find(id); it != top.childLayouts.end()) return it->second.get();
    // Children of a top layout still being built are not in any slot yet.
    if (state.loadingChildren)
        if (auto it = state.loadingChildren->find(id); it != state.loadingChildren->end()) return it->second.get();
    return nullptr;
}

bool GuiManager::FindControlAt(float x, float y, int n, int excludedType, CBaseGui** out)
{
    if (out) *out = nullptr;
    GuiLayout* layout = GetLayout(n);
    if (!layout) return false;
    // Unlike PickControl, this goes from first to last, tests the stored positions and ignores
    // child layouts, so with overlapping controls the earliest in the file wins.
    for (auto& control : layout->controls) {
        if (!control || !control->IsVisible() || control->GetType() == excludedType) continue;
        if (control->HitTest(x, y)) {
            if (out) *out = control.get();
            return true;
        }
    }
    return false;
}

bool GuiManager::PickControl(float x, float y, int n, CBaseGui** out)
{
    CBaseGui* found = nullptr;
    bool hit = false;
    const ModalDialogStack& stack = GetModalDialogStack();
    // Open dialogs are searched from the top of the stack down, through their child layouts only;
    // the dialog's own area is not tested. If none of them is hit, the search goes on in layout n
    // with its dialogs left out.
    for (size_t i = stack.size(); i-- > 0 && !hit;)
        if (GuiLayout* child = stack[i]->GetChildLayout()) hit = PickInLayout(*child, x, y, true, &found);
    if (!hit)
        if (GuiLayout* layout = GetLayout(n)) hit = PickInLayout(*layout, x, y, false, &found);
    if (out) *out = found;
    return hit;
}

void GuiManager::Update(float dt)
{
    GuiLayout* layout = GetLayout(State().current);
    if (!layout) return;
    if (CXDialog* top = GetTopModalDialog()) {
        // Forced on each update, so an open modal dialog cannot stay hidden or disabled while it
        // holds back all other controls.
        top->SetVisible(true);
        top->SetEnabled(true);
        top->Update(dt);
        return;
    }
    UpdateLayoutControls(*layout, dt);
}

void GuiManager::OnChar(char c)
{
    GuiLayout* layout = GetLayout(State().current);
    if (!layout) return;
    if (CXDialog* top = GetTopModalDialog()) {
        top->OnChar(c);
        return;
    }
    // Every enabled control gets the character, not just the focused one. The size is read again
    // each round because a handler may add controls.
    for (size_t i = 0; i < layout->controls.size(); ++i)
        if (CBaseGui* control = layout->controls[i].get(); control && control->IsEnabled()) control->OnChar(c);
}

void GuiManager::OnKey(int key)
{
    GuiLayout* layout = GetLayout(State().current);
    if (!layout) return;
    if (CXDialog* top = GetTopModalDialog()) {
        top->OnKey(key);
        return;
    }
    for (size_t i = 0; i < layout->controls.size(); ++i)
        if (CBaseGui* control = layout->controls[i].get(); control && control->IsEnabled()) control->OnKey(key);
}

void GuiManager::OnTypedChar(int codePoint)
{
    if (codePoint <= 0) return;
    // Controls receive single CP1251 bytes: U+0416 becomes 0xC6, which is -58 where char is
    // signed, so handlers must convert to unsigned char before using it as an index. Characters
    // that give no positive byte are dropped.
    const int byte = UnicodeToCp1251(static_cast<char32_t>(codePoint));
    if (byte <= 0) return;
    OnChar(static_cast<char>(static_cast<unsigned char>(byte)));
}

void GuiManager::RenderControls()
{
    if (GuiLayout* layout = GetLayout(State().current)) RenderLayoutControls(*layout);
}

void GuiManager::RenderDialogs()
{
    if (GuiLayout* layout = GetLayout(State().current)) RenderLayoutDialogs(*layout);
}

const std::map<int, CBaseGui*>& GuiManager::GetControlsByUid()
{
    // This is the live map, not a copy: loading or destroying controls changes it under a caller
    // that is iterating.
    return State().uids;
}

CBaseGui* GuiManager::GetControlByUid(int uid)
{
    const auto& uids = State().uids;
    auto it = uids.find(uid);
    return it == uids.end() ? nullptr : it->second;
}

void GuiManager::RemoveControlUid(int uid)
{
    // Erasing a uid that is already gone does nothing.
    State().uids.erase(uid);
}

BitmapFont* GuiManager::GetDefaultFont()
{
    return State().defaultFont;
}

void GuiManager::SetDefaultFont(BitmapFont* font)
{
    State().defaultFont = font;
}

// Returns whether the key was consumed; on false CreateControls passes it to the control's
// SetParam. Most keys write the fields directly, and a repeated key overwrites the earlier value.
bool GuiManager::ApplyCommonKey(CBaseGui* control, const TiXmlElement& element)
{
    if (!control) return false;
    const std::string& key = element.ValueStr();
    const char* text = element.GetText();
    if (key == "name") {
        control->name_ = text ? text : "";
    } else if (key == "id") {
        control->id_ = TextInt(text);
    } else if (key == "ext_path") {
        // Counts as handled even if the file cannot be loaded, so the path never falls through to
        // SetParam.
        LoadChildLayout(control, text);
    } else if (key == "type") {
        // Applies even when class_name chose the class, so this key alone can decide the layer the
        // control is drawn in. An unknown name stores -1.
        control->type_ = GuiTypeNumber(text);
    } else if (key == "pos") {
        control->SetPos2(AttributeFloat(element, "x"), AttributeFloat(element, "y"));
    } else if (key == "width") {
        // The width is stored as the right edge: 120 gives right = 120 in both rectangles, which
        // is a width only while left is 0.
        control->rect_.right = control->clientRect_.right = TextInt(text);
    } else if (key == "height") {
        control->rect_.bottom = control->clientRect_.bottom = TextInt(text);
    } else if (key == "enable") {
        control->enabled_ = TextInt(text) != 0;
    } else if (key == "visible") {
        control->visible_ = TextInt(text) != 0;
    } else if (key == "manual_render") {
        control->manualRender_ = TextInt(text) != 0;
    } else if (key == "unique_name") {
        control->uniqueName_ = text ? text : "";
    } else if (key == "manual_update") {
        control->manualUpdate_ = TextInt(text) != 0;
    } else if (key == "sprites") {
        for (const TiXmlElement* spt = element.FirstChildElement("spt"); spt; spt = spt->NextSiblingElement("spt")) {
            // Each spt adds its own image set, and set 0 ends up selected. An spt without text
            // still adds a set, under an empty name.
            const char* name = spt->GetText();
            control->AddImageSetByNames({name ? name : ""});
            control->SetImageSet(0);
        }
    } else {
        return false;
    }
    return true;
}

void GuiManager::ResetForTesting()
{
    GuiState& state = State();
    for (GuiLayout& layout : state.layouts) {
        // Old controls must be gone before the uid counter restarts at 0, or their late removal
        // could erase the entry of a new control with the same number.
        ReleaseLayoutRecord(layout);
        layout = GuiLayout();
    }
    ClearModalDialogStack();
    state.current = kNoLayout;
    state.focused = nullptr;
    state.defaultFont = nullptr;
    state.nextUid = 0;
    state.nextChildLayoutId = kFirstChildLayoutId;
    state.uids.clear();
    CBackGround::ResetSelectedForTesting();
}

bool LoadGuiLayout(int n)
{
    // Set before loading, because Init runs inside LoadTopLayout and a child layout loaded there
    // is registered under the current layout. It stays set when the load fails; the passes then
    // act on whatever the slot holds, or on nothing if n is out of range.
    State().current = n;
    return GuiManager::LoadTopLayout(n, GuiLayoutFile(n));
}

CBaseGui* FindGuiControl(int n, const char* name)
{
    GuiLayout* layout = name ? GuiManager::GetLayout(n) : nullptr;
    if (!layout) return nullptr;
    // Looks at the layout's own controls, not at child layouts. Names are case-sensitive, and the
    // first of several equal names wins.
    for (auto& control : layout->controls)
        if (control && control->GetName() == name) return control.get();
    return nullptr;
}

void InitLayoutControls(GuiLayout& layout)
{
    // Each control is initialised and given a zero-time update before the next one starts,
    // whatever its enabled flag. Controls that an Init appends are reached in the same loop.
    for (size_t i = 0; i < layout.controls.size(); ++i) {
        CBaseGui* control = layout.controls[i].get();
        if (!control) break;
        control->Init();
        control->Update(0.0f);
    }
}

void SetFocusedControl(CBaseGui* control)
{
    State().focused = control;
}

void ClearFocusedControl()
{
    State().focused = nullptr;
}

bool IsFocusedControl(const CBaseGui* control)
{
    // Null compares equal when nothing has the focus.
    return State().focused == control;
}

CBaseGui* GetFocusedControl()
{
    return State().focused;
}
