#pragma once
// What the mini-game rules read of two abilities: how often a mirror was hit by a beam, and how many bodies an
// out-teleport delivered.
class CBaseAbility;

// 0 for a null ability or one of another class.
int MirrorHitCount(const CBaseAbility* ability);
int TeleportDeliveredCount(const CBaseAbility* ability);
