#pragma once
// The level editor's body-role dialog ("body_dialog"): for one body of the physics world it shows the body's
// editor name in "edit_template" and the body's roles, the event types of its entity, as six check boxes. OK
// rebuilds the entity's events from the boxes; cancel leaves them as they were.
#include <iterator>

#include "CXDialog.h"
#include "PhysicsWorldHolder.h"

class CCheckBox;

// The check box of each body event type, by type.
inline constexpr const char* kBodyRoleCheckBoxes[] = {"ch_initiator", "ch_receiver", "ch_death",
                                                      "ch_action",    "ch_saveguard", "ch_deaction"};
inline constexpr int kBodyRoleCount = static_cast<int>(std::size(kBodyRoleCheckBoxes));

class CBodyDialog : public CXDialog {
public:
    static constexpr const char* kNameFieldName = "edit_template";

    // Nothing without a body in the world that has an entity.
    void Open() override;
    // With OK: the entity's events become one event per ticked type, in type order, with zero offsets, radius
    // and an empty initiator name. Then the dialog part closes with the same flag.
    void Close(bool ok) override;

    // The editor sets the body before it opens the dialog.
    void SetBody(b2Body* body) { body_ = body; }
    b2Body* GetBody() const { return ValidateWorldBody(body_); }

    // Null for a type out of range or a box the layout lacks.
    CCheckBox* GetRoleCheckBox(int type) const;
    bool IsRoleChecked(int type) const;
    void SetRoleChecked(int type, bool checked);

protected:
    BodyRef body_;
};
