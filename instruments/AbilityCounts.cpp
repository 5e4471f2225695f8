/*
 * Holds one replaceable reader for each of two counts and forwards queries to it.
 */
#include "AbilityCounts.h"

namespace {

AbilityCountReader g_mirrorHits = nullptr;
AbilityCountReader g_teleportDeliveries = nullptr;

}  // namespace

void SetMirrorHitCountReader(AbilityCountReader reader)
{
    g_mirrorHits = reader;
}

void SetTeleportDeliveredCountReader(AbilityCountReader reader)
{
    g_teleportDeliveries = reader;
}

int MirrorHitCount(const CBaseAbility* ability)
{
    // Both the ability and the reader are tested before the call, so a reader never receives null.
    return ability && g_mirrorHits ? g_mirrorHits(ability) : 0;
}

int TeleportDeliveredCount(const CBaseAbility* ability)
{
    return ability && g_teleportDeliveries ? g_teleportDeliveries(ability) : 0;
}
