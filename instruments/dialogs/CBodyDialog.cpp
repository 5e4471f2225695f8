/*
 * Carries a body's event types between its entity and the check boxes: opening ticks the types
 * present, OK writes the ticks back. Both directions ask for the body anew through GetBody, so one
 * that no longer validates leaves everything as it is.
 */
#include "CBodyDialog.h"

#include "CBodyEntity.h"
#include "CCheckBox.h"
#include "CText.h"
#include "EntityFormat.h"
#include "LevelEditor.h"
#include "b2Body.h"

CCheckBox* CBodyDialog::GetRoleCheckBox(int type) const
{
    // Event types come from entity data, so the range is checked before the type indexes the name
    // table.
    if (type < 0 || type >= kBodyRoleCount) return nullptr;
    return dynamic_cast<CCheckBox*>(GetChild(kBodyRoleCheckBoxes[type]));
}

bool CBodyDialog::IsRoleChecked(int type) const
{
    const CCheckBox* box = GetRoleCheckBox(type);
    return box && box->IsChecked();
}

void CBodyDialog::SetRoleChecked(int type, bool checked)
{
    if (CCheckBox* box = GetRoleCheckBox(type)) box->SetChecked(checked);
}

void CBodyDialog::Open()
{
    b2Body* body = GetBody();
    CBodyEntity* entity = GetBodyEntity(body);
    if (!entity) return;
    CXDialog::Open();
    // Close does not read this field back.
    if (auto* field = dynamic_cast<CText*>(GetChild(kNameFieldName)))
        field->SetText(body->name.empty() ? UniqueBodyName(body).c_str() : body->name.c_str());
    // The boxes may still hold an earlier body's ticks, so they are cleared before this body's are
    // set.
    for (int type = 0; type < kBodyRoleCount; ++type) SetRoleChecked(type, false);
    for (const TBodyEvent& event : entity->bodyEvents) SetRoleChecked(event.type, true);
}

void CBodyDialog::Close(bool ok)
{
    // Cancel keeps the events: rebuilding would wipe a receiver's circle and initiator for nothing.
    if (CBodyEntity* entity = ok ? GetBodyEntity(GetBody()) : nullptr) {
        entity->bodyEvents.clear();
        for (int type = 0; type < kBodyRoleCount; ++type) {
            if (!IsRoleChecked(type)) continue;
            TBodyEvent event;
            event.type = type;
            entity->bodyEvents.push_back(event);
        }
    }
    CXDialog::Close(ok);
}
