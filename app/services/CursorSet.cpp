/*
 * Keeps one global table of cursor sprites and the GUI container that draws the selected one.
 * LoadCursorSet fills the table from the resource set and records the loading thread; SelectCursor
 * then turns an index into a sprite, hands it to the container and shows or hides the system
 * pointer through the engine. The table only borrows the sprites, so Release, which forgets them
 * and the container, has to come before the resource set is freed.
 */
#include "CursorSet.h"

#include <array>
#include <memory>
#include <new>
#include <thread>

#include "CurrentProfile.h"
#include "EngineGlobal.h"
#include "hgeGUI.h"
#include "hgeResourceManager.h"

namespace {

// The sprite names by cursor index.
constexpr std::array<const char*, kCursorCount> kCursorNames = {
    "spt_cursor_default", "spt_cursor_custom",     "spt_default_line", "spt_cursor_link",
    "spt_cursor_shot",    "spt_cursor_transition", "spt_cursor_hand",  "spt_cursor_hand_take",
    "spt_cursor_hand_use", "spt_cursor_search_magnifier",
};

struct Cursors {
    std::unique_ptr<hgeGUI> container;
    hgeSprite* current = nullptr;
    std::array<CursorEntry, kCursorCount> entries;
    // The thread that loaded the set, which draws it.
    std::thread::id owner;
};

Cursors g_cursors;

bool InTable(int index)
{
    return index >= 0 && index < kCursorCount;
}

}  // namespace

bool LoadCursorSet(hgeResourceManager* resources)
{
    if (!resources) return false;
    for (int i = 0; i < kCursorCount; ++i) {
        CursorEntry& entry = g_cursors.entries[i];
        entry.name = kCursorNames[i];
        entry.sprite = resources->GetSprite(kCursorNames[i]);
        entry.enabled = true;
    }
    g_cursors.current = nullptr;
    g_cursors.owner = std::this_thread::get_id();
    // A failed allocation gives null here instead of an exception. The entries are filled by then,
    // so EntrySprite still answers although the load returns false.
    g_cursors.container.reset(new (std::nothrow) hgeGUI());
    if (!g_cursors.container) return false;
    g_cursors.container->SetFocus(0);
    g_cursors.container->Enter();
    return true;
}

void CursorSet::SelectCursor(int index)
{
    // The pointer is the drawing thread's: what the level loader's dialogs and games select while the loading
    // view is drawn is dropped (the frame function selects a pointer again every frame).
    if (g_cursors.container && std::this_thread::get_id() != g_cursors.owner) return;
    CurrentProfileSettings profile;
    // The profile's wish replaces the index before anything is looked up: with custom_cursor set,
    // a request for 6 is handled as 1, which means no sprite and a visible system pointer.
    if (ReadCurrentProfileSettings(&profile) && profile.custom_cursor) index = kCursorSystem;
    g_cursors.current = index != kCursorSystem && InTable(index) ? g_cursors.entries[index].sprite : nullptr;
    if (g_cursors.container) g_cursors.container->SetCursor(g_cursors.current);
    if (!g_Hge) return;
    if (index == kCursorSystem) {
        if (g_Hge->System_GetState(HGE_HIDEMOUSE)) g_Hge->System_SetState(HGE_HIDEMOUSE, false);
    } else {
        // kCursorNone and indices outside the table come here too, so -1 hides the system pointer
        // and leaves nothing at the mouse.
        g_Hge->System_SetState(HGE_HIDEMOUSE, true);
    }
}

void CursorSet::Release()
{
    g_cursors.container.reset();
    g_cursors.current = nullptr;
    for (CursorEntry& entry : g_cursors.entries) entry.sprite = nullptr;
}

hgeGUI* CursorSet::Container()
{
    return g_cursors.container.get();
}

hgeSprite* CursorSet::CurrentSprite()
{
    return g_cursors.current;
}

hgeSprite* CursorSet::EntrySprite(int index)
{
    return InTable(index) ? g_cursors.entries[index].sprite : nullptr;
}

const CursorEntry* CursorSet::Entry(int index)
{
    return InTable(index) ? &g_cursors.entries[index] : nullptr;
}
