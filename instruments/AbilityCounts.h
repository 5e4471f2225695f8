#pragma once
// What the mini-game rules read of two abilities: how often a mirror was hit by a beam, and how many bodies an
// out-teleport delivered.
// PLACEHOLDER until the mirror and teleport abilities are built: they install their readers here; until then
// every count reads 0.
class CBaseAbility;

using AbilityCountReader = int (*)(const CBaseAbility* ability);

void SetMirrorHitCountReader(AbilityCountReader reader);
void SetTeleportDeliveredCountReader(AbilityCountReader reader);
// 0 for a null ability or without a reader.
int MirrorHitCount(const CBaseAbility* ability);
int TeleportDeliveredCount(const CBaseAbility* ability);
