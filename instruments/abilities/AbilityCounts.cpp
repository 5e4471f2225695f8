/*
 * Reads counters from mirrors and exit teleports through dynamic_cast, so a null or different
 * ability simply counts as zero.
 */
#include "AbilityCounts.h"

#include "CLazerAbility.h"
#include "CTeleportAbility.h"

int MirrorHitCount(const CBaseAbility* ability)
{
    const auto* mirror = dynamic_cast<const CMirrorAbility*>(ability);
    return mirror ? mirror->hitCount : 0;
}

int TeleportDeliveredCount(const CBaseAbility* ability)
{
    const auto* exit = dynamic_cast<const COutTeleportAbility*>(ability);
    return exit ? exit->deliveredCount : 0;
}
