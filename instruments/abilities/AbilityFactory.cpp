#include "AbilityFactory.h"

#include <new>

#include "CAntiGravAbility.h"
#include "CBaseAbility.h"
#include "CChainAbility.h"
#include "CDynamitAbility.h"
#include "CEnergyAbilities.h"
#include "CFanAbility.h"
#include "CGravitationAbility.h"
#include "CLazerAbility.h"
#include "CLeverAbility.h"
#include "CMagnetAbility.h"
#include "CMineAbility.h"
#include "CPinionAbility.h"
#include "CRocketAbility.h"
#include "CTeleportAbility.h"
#include "CTransformerAbility.h"
#include "EntityFormat.h"

namespace {

using AbilityMaker = CBaseAbility* (*)();

template <class Ability>
CBaseAbility* Make()
{
    return new (std::nothrow) Ability;
}

// One maker per kind; the marker kinds (magnet influence, shield, anti-boom) are plain abilities that others
// look for.
constexpr AbilityMaker kAbilityMakers[] = {
    Make<CBaseAbility>,         // EOA_BodyAbility
    Make<CMagnetAbility>,       // EOA_MagnetAbility
    Make<CLazerAbility>,        // EOA_LazerAbility
    Make<CMirrorAbility>,       // EOA_MirrorAbility
    Make<CChainAbility>,        // EOA_ChainAbility
    Make<CBaseAbility>,         // EOA_MagnetInfluenceAbility
    Make<CGravitationAbility>,  // EOA_GravitationAbility
    Make<CDynamitAbility>,      // EOA_DynamitAbility
    Make<CBaseAbility>,         // EOA_ShieldAbility
    Make<CBaseAbility>,         // EOA_AntiBoomAbility
    Make<CPinionAbility>,       // EOA_PinionAbility
    Make<CMineAbility>,         // EOA_MineAbility
    Make<CConveyerAbility>,     // EOA_ConveyorAbility
    Make<CFanAbility>,          // EOA_FanAbility
    Make<CTransformerAbility>,  // EOA_TransformerAbility
    Make<CSocketAbility>,       // EOA_SocketAbility
    Make<CEngineAbility>,       // EOA_EngineAbility
    Make<CInTeleportAbility>,   // EOA_InTeleportAbility
    Make<COutTeleportAbility>,  // EOA_OutTeleportAbility
    Make<CLeverAbility>,        // EOA_LeverAbility
    Make<CSwitcherAbility>,     // EOA_SwitcherAbility
    Make<CRocketAbility>,       // EOA_RocketAbility
    Make<CAntiGravAbility>,     // EOA_AntiGravAbility
    Make<CBlackHoleAbility>,    // EOA_BlackHoleAbility
    Make<CLazerTimerAbility>,   // EOA_LazerTimerAbility
};
static_assert(std::size(kAbilityMakers) == kAbilityKindCount);

}  // namespace

CBaseAbility* CreateAbility(int kind)
{
    if (kind < 0 || kind >= kAbilityKindCount) return nullptr;
    return kAbilityMakers[kind]();
}
