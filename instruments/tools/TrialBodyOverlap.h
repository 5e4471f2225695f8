#pragma once
// Overlap tests between two bodies, or between a body and a shape definition that does not exist in the
// world yet: such a definition gets a trial body that collides with nothing, owned by its slot.
struct b2Body;
struct b2ShapeDef;

class TrialBodyOverlap {
public:
    static constexpr int SlotA = 0;
    static constexpr int SlotB = 1;

    // Stores body and definition in the slot, removing the trial body the slot owned; answers the previous
    // body. Other slots do nothing.
    static b2Body* SetSlot(int slot, b2Body* body, b2ShapeDef* def);
    // A trial body for a copy of the definition (circle, box or polygon); with null, the slot's trial body goes.
    static void MakeTrialBody(int slot, b2ShapeDef* def);
    // Whether the first shapes of the two slot bodies touch; unless kinds are ignored, only shapes of the same
    // category count.
    static bool SlotsOverlap(bool ignoreKinds);
    static bool BodyTouchesGroundKind(b2Body* body);
    static bool ShapeTouchesGroundKind(b2ShapeDef* def);
    // Forgets both slots without removing trial bodies (their world is cleared or gone).
    static void ForgetSlots();

    static b2Body* SlotBody(int slot);
};
