#pragma once
// A world object that draws a GUI control among the scene's objects (the close-up window of the find game);
// never hit.
#include "CWorldObject.h"

class CBaseGui;

class CGuiWorldObject : public CWorldObject {
public:
    CGuiWorldObject();

    bool InitByName(const char* name) override;
    bool InitFromDescription(THidingObjectDesc* description) override;
    void Render() override;
    void Update(float dt) override;
    bool HitTest(float x, float y) override;

    // Not owned.
    void SetGuiElement(CBaseGui* control) { control_ = control; }
    CBaseGui* GetGuiElement() const { return control_; }

private:
    CBaseGui* control_ = nullptr;
    THidingObjectDesc ownDescription_;
};
