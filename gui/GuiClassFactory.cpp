/*
 * Creates GUI controls from a class name or a layout type number. Both routes end in one
 * mutex-guarded map from class name to factory function: a type number is first turned into its
 * class name, so registering a factory under that name changes both routes. A fixed name table
 * decides what may be registered, while creation consults the map alone.
 */
#include "GuiClassFactory.h"

#include <array>
#include <map>
#include <mutex>
#include <string>

#include "CBackGround.h"
#include "CBaseListBox.h"
#include "CButton.h"
#include "CCheckBox.h"
#include "CEditField.h"
#include "CGlobalObjectFindDialog.h"
#include "CRichText.h"
#include "CStatusCheck.h"
#include "CText.h"
#include "CToolTip.h"
#include "CXDialog.h"
#include "GuiLayout.h"

namespace {

// Longer than the built-in factory list: CShopDialog passes IsGuiClassName but creates nothing
// until it is registered. The array size must match the names given, since a left-over null entry
// would be compared as a string.
constexpr std::array<const char*, 34> kClassNames = {
    "CBackGround",        "CButton",          "CXDialog",         "CCheckBox",
    "CStatusCheck",       "CText",            "CSettingDialog",   "CProfileDialog",
    "CBaseListBox",       "CEditField",       "CRichText",        "CCompositeListBox",
    "CBodyDialog",        "CToolTip",         "CMiniGameDialog",  "CRecordsDialog",
    "CGlobalHelpDialog",  "CGlobalMapDialog", "CLevelEndDialog",  "CDialogsDialog",
    "CComicsDialog",      "CGlobalMapHidingDialog", "CGlobalObjectFindDialog", "CPromtDialog",
    "CAchievementsDialog", "CGlobalMapLocations", "CSubSubLocationDialog", "CMultiElement",
    "CInventory",         "CGlobalObjectDialog", "CShopDialog",   "CHintDialog",
    "CLaboratoryDialog",  "CTutorialDialog",
};

// The class each type name stands for, by type number.
constexpr std::array<const char*, kGuiTypeCount> kTypeClasses = {
    "CBackGround", "CButton", "CXDialog", "CCheckBox", "CStatusCheck",
    "CText", "CBaseListBox", "CEditField", "CRichText", "CMultiElement",
};

template <class T>
std::unique_ptr<CBaseGui> Make()
{
    return std::make_unique<T>();
}

struct Registry {
    std::mutex mutex;
    // CMultiElement has no entry here, so type 9 yields null until a factory is registered for it.
    std::map<std::string, GuiControlFactory, std::less<>> factories = {
        {"CBackGround", &Make<CBackGround>}, {"CButton", &Make<CButton>},
        {"CXDialog", &Make<CXDialog>},       {"CCheckBox", &Make<CCheckBox>},
        {"CStatusCheck", &Make<CStatusCheck>}, {"CText", &Make<CText>},
        {"CEditField", &Make<CEditField>},   {"CRichText", &Make<CRichText>},
        {"CToolTip", &Make<CToolTip>},       {"CBaseListBox", &Make<CBaseListBox>},
        {"CCompositeListBox", &Make<CCompositeListBox>},
        {"CGlobalObjectFindDialog", &Make<CGlobalObjectFindDialog>},
    };
};

Registry& TheRegistry()
{
    // Built on the first call, so registering from another file's static initialiser works in
    // whatever order those run.
    static Registry registry;
    return registry;
}

}  // namespace

bool IsGuiClassName(std::string_view className)
{
    for (const char* name : kClassNames)
        if (className == name) return true;
    return false;
}

bool RegisterGuiClass(std::string_view className, GuiControlFactory factory)
{
    if (!IsGuiClassName(className)) return false;
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (factory)
        registry.factories[std::string(className)] = factory;
    else if (auto it = registry.factories.find(className); it != registry.factories.end())
        registry.factories.erase(it);
    return true;
}

std::unique_ptr<CBaseGui> CreateGuiControlByClass(std::string_view className)
{
    // Copied out under the lock and called after it: a constructor that itself creates or
    // registers a class would otherwise lock the same non-recursive mutex twice.
    GuiControlFactory factory = nullptr;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.factories.find(className);
        if (it == registry.factories.end()) return nullptr;
        factory = it->second;
    }
    return factory();
}

std::unique_ptr<CBaseGui> CreateGuiControlByType(int type)
{
    // GuiTypeNumber's -1 for an unknown type name ends here as null instead of indexing the table.
    if (type < 0 || type >= kGuiTypeCount) return nullptr;
    return CreateGuiControlByClass(kTypeClasses[static_cast<size_t>(type)]);
}
