#include "AbilityFactory.h"

#include <new>

#include "CBaseAbility.h"
#include "EntityFormat.h"

namespace {

using AbilityMaker = CBaseAbility* (*)();

CBaseAbility* MakeBase()
{
    return new (std::nothrow) CBaseAbility;
}

// One maker per kind; null: the kind's class is not built yet (PLACEHOLDER).
constexpr AbilityMaker kAbilityMakers[] = {
    MakeBase,  // EOA_BodyAbility
    nullptr,   // EOA_MagnetAbility: CMagnetAbility
    nullptr,   // EOA_LazerAbility: CLazerAbility
    nullptr,   // EOA_MirrorAbility: CMirrorAbility
    nullptr,   // EOA_ChainAbility: CChainAbility
    MakeBase,  // EOA_MagnetInfluenceAbility
    nullptr,   // EOA_GravitationAbility: CGravitationAbility
    nullptr,   // EOA_DynamitAbility: CDynamitAbility
    MakeBase,  // EOA_ShieldAbility
    MakeBase,  // EOA_AntiBoomAbility
    nullptr,   // EOA_PinionAbility: CPinionAbility
    nullptr,   // EOA_MineAbility: CMineAbility
    nullptr,   // EOA_ConveyorAbility: CConveyerAbility
    nullptr,   // EOA_FanAbility: CFanAbility
    nullptr,   // EOA_TransformerAbility: CTransformerAbility
    nullptr,   // EOA_SocketAbility: CSocketAbility
    nullptr,   // EOA_EngineAbility: CEngineAbility
    nullptr,   // EOA_InTeleportAbility: CInTeleportAbility
    nullptr,   // EOA_OutTeleportAbility: COutTeleportAbility
    nullptr,   // EOA_LeverAbility: CLeverAbility
    nullptr,   // EOA_SwitcherAbility: CSwitcherAbility
    nullptr,   // EOA_RocketAbility: CRocketAbility
    nullptr,   // EOA_AntiGravAbility: CAntiGravAbility
    nullptr,   // EOA_BlackHoleAbility: CBlackHoleAbility
    nullptr,   // EOA_LazerTimerAbility: CLazerTimerAbility
};
static_assert(std::size(kAbilityMakers) == kAbilityKindCount);

}  // namespace

CBaseAbility* CreateAbility(int kind)
{
    if (kind < 0 || kind >= kAbilityKindCount || !kAbilityMakers[kind]) return nullptr;
    return kAbilityMakers[kind]();
}
