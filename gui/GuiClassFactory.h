#pragma once
// The classes a layout entry can name. "class_name" must be one of the 34 class names of the layouts, exactly;
// "type" names one of the ten type names, which stand for the class of that type. A name whose class is not
// built (yet) creates nothing and the loader skips the entry.
//
// The toolkit's own controls are built in. A game dialog of a higher subsystem registers its class at start-up:
//     RegisterGuiClass("CShopDialog", [] { return std::unique_ptr<CBaseGui>(new CShopDialog); });
#include <memory>
#include <string_view>

class CBaseGui;

using GuiControlFactory = std::unique_ptr<CBaseGui> (*)();

// Whether the name is one of the 34 class names a layout may give.
bool IsGuiClassName(std::string_view className);

// Makes the class creatable by its name; a null factory makes it unknown again. False, with nothing changed,
// for a name outside the class table.
bool RegisterGuiClass(std::string_view className, GuiControlFactory factory);

// A new control of the class, or null for a name that is not in the table or whose class is not registered.
std::unique_ptr<CBaseGui> CreateGuiControlByClass(std::string_view className);
// A new control of the class a type number stands for (kGuiTypeBackGround .. kGuiTypeMultiElement); null
// otherwise.
std::unique_ptr<CBaseGui> CreateGuiControlByType(int type);
