#pragma once
// Makes an ability object by its kind (its position in kAbilityKindNames).
class CBaseAbility;

// A new ability of the kind's class with its defaults; null for a kind outside 0..24.
CBaseAbility* CreateAbility(int kind);
