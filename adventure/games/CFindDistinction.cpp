/*
 * Extends the find game to several fields by carrying a point from one to the others at the same
 * offset from their top left corners. Update keeps the mouse on the right field, Render draws the
 * cursor again on the other fields, and ObjectAtPoint repeats the hit test there. The scene state
 * travels as one text through the result's game_state.
 */
#include "CFindDistinction.h"

#include "CursorSet.h"
#include "EngineGlobal.h"
#include "GameFactory.h"
#include "GameResult.h"
#include "ScenePlacer.h"
#include "SpriteDrawing.h"
#include "ViewTransform.h"
#include "hgeSprite.h"

namespace {

// The field under a point of the screen, the world's test being in world units.
WorldField* FieldUnder(float x, float y)
{
    const hgeVector screen(x, y);
    hgeVector world;
    ViewTransform::ScreenToWorld(&world, &screen);
    return HiddenObjectWorld::Instance().FieldRectAt(world.x, world.y);
}

float HalfCursorWidth()
{
    hgeSprite* cursor = CursorSet::CurrentSprite();
    return cursor ? cursor->GetWidth() / 2.0f : 0.0f;
}

}  // namespace

CFindDistinction::CFindDistinction()
{
    gameKind = GameKind::FindDistinction;
}

bool CFindDistinction::Init()
{
    CFindObject::Init();
    placeDesc.Init(*this);
    return true;
}

bool CFindDistinction::Update(float dt)
{
    const bool flying = CFindObject::Update(dt);
    placeDesc.Show(*this);
    const WorldField* right = HiddenObjectWorld::Instance().FindField(kRightField);
    if (right && g_Hge) {
        float x = 0, y = 0;
        GetVirtualMousePos(&x, &y);
        // The limit lies half a cursor width inside the field: a left of 400 and a cursor 32 wide
        // give 416.
        const float edge = static_cast<float>(right->left) + HalfCursorWidth();
        if (x <= edge) g_Hge->Input_SetMousePos(edge + WideScreenOffset, y);
    }
    return flying;
}

void CFindDistinction::Render()
{
    CFindObject::Render();
    float x = 0, y = 0;
    GetVirtualMousePos(&x, &y);
    const WorldField* under = FieldUnder(x, y);
    // Selected before CurrentSprite is read below, so the copies show the cursor chosen for this
    // frame.
    CursorSet::SelectCursor(under ? kCursorShot : kCursorDefault);
    if (!under) return;
    hgeSprite* cursor = CursorSet::CurrentSprite();
    if (!cursor) return;
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields()) {
        if (&field == under) continue;
        // With the pointer at x 450 over a field whose left is 400, a field at left 0 gets its
        // copy at 50.
        DrawSprite(cursor, static_cast<float>(field.left) + x - static_cast<float>(under->left),
                   static_cast<float>(field.top) + y - static_cast<float>(under->top), 0.0f, 1.0f, 1.0f);
    }
}

bool CFindDistinction::SaveState(GameResult* result)
{
    char* text = nullptr;
    int length = 0;
    if (result && SaveSceneStateToBuffer(&text, &length)) {
        result->game_state.assign(text, static_cast<size_t>(length));
        // The buffer is released here once assign has copied it.
        delete[] text;
    }
    return false;
}

bool CFindDistinction::Restore(const GameResult& result, bool /*restart*/)
{
    return LoadSceneStateFromBuffer(result.game_state.c_str());
}

CWorldObject* CFindDistinction::ObjectAtPoint(float x, float y)
{
    // The point itself is tried first, so an object there wins over a mirrored one. The base is
    // named explicitly because a plain call would enter this override again.
    if (CWorldObject* hit = CFindObject::ObjectAtPoint(x, y)) return hit;
    const WorldField* under = FieldUnder(x, y);
    if (!under) return nullptr;
    for (const auto& [index, field] : HiddenObjectWorld::Instance().Fields()) {
        if (&field == under) continue;
        const float ox = static_cast<float>(field.left) + x - static_cast<float>(under->left);
        const float oy = static_cast<float>(field.top) + y - static_cast<float>(under->top);
        if (CWorldObject* hit = CFindObject::ObjectAtPoint(ox, oy)) return hit;
    }
    return nullptr;
}
