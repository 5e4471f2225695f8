#pragma once
// A body that is static while switched on (or when fixed) and falls like its instrument while switched off.
#include "CBaseAbility.h"

class CGravitationAbility : public CBaseAbility {
public:
    void Init() override;
    void Update(float dt) override;

    InstrumentTemplate* massTemplate = nullptr;  // the instrument of the body's type, whose mass it takes
    bool fixed = false;
};
