#pragma once
// Makes an ability object by its kind (its position in kAbilityKindNames).
// PLACEHOLDER: only the kinds that are plain base abilities (body, magnet influence, shield, anti-boom) are
// made; the table entries of the gadget classes stay empty, so those kinds make nothing, until each class is
// built and entered in kAbilityMakers of AbilityFactory.cpp.
class CBaseAbility;

// A new ability of the kind's class with its defaults; null for a kind outside 0..24 or one not made yet.
CBaseAbility* CreateAbility(int kind);
