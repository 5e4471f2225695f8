#pragma once
// The game's mouse cursors: ten named sprites of the main resource set, drawn at the mouse by an engine GUI
// container, or the system's own cursor. Every frame starts with the default cursor; controls and games choose
// another during the frame. While the current profile asks for the custom cursor, the system cursor is shown
// whatever is chosen.
#include <string>

class hgeGUI;
class hgeResourceManager;
class hgeSprite;

// Cursor indices.
constexpr int kCursorNone = -1;  // neither a sprite nor the system cursor
constexpr int kCursorDefault = 0;
constexpr int kCursorSystem = 1;  // its entry's sprite is never shown
constexpr int kCursorLine = 2;
constexpr int kCursorLink = 3;
constexpr int kCursorShot = 4;
constexpr int kCursorTransition = 5;
constexpr int kCursorHand = 6;
constexpr int kCursorHandTake = 7;
constexpr int kCursorHandUse = 8;
constexpr int kCursorMagnifier = 9;
constexpr int kCursorCount = 10;

struct CursorEntry {
    std::string name;             // the sprite's name in the resource set
    hgeSprite* sprite = nullptr;  // of the resource set; none when it has no such sprite
    bool enabled = false;
};

// Fills the ten entries from the resource set, which must outlive the cursor set, and makes the container.
// False without a resource set.
bool LoadCursorSet(hgeResourceManager* resources);

class CursorSet {
public:
    // -1 no cursor, 1 the system cursor, 0 and 2 to 9 the sprite of that entry (an index outside the table
    // shows no sprite). Only the thread that loaded the set selects; another thread's call does nothing.
    static void SelectCursor(int index);
    // Destroys the container and forgets every sprite.
    static void Release();

    // The cursor-drawing container; null before loading.
    static hgeGUI* Container();
    // The sprite the container draws; null for none and for the system cursor.
    static hgeSprite* CurrentSprite();
    // The sprite of an entry; null outside the table.
    static hgeSprite* EntrySprite(int index);
    static const CursorEntry* Entry(int index);
};
