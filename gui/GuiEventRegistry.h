#pragma once
// The publish-subscribe table of GUI events. Something that happens to a control (or to a fader) is fired as
// (channel, code, source); every callback subscribed to exactly that key is called at once, in subscription
// order, with the source and the listener it was subscribed with. Scenes, dialogs and games subscribe while
// they initialise; the scene manager empties the table at every scene switch.
//
// Subscriptions are made on the main thread and, while a level loads, on the loader thread; firing happens on
// either. The table is locked only around its own bookkeeping, never while a callback runs, so callbacks may
// subscribe, unsubscribe, fire or clear.
#include <cstddef>

#include "GuiEventHook.h"

using GuiEventCallback = void (*)(void* source, void* listener);

// Channel 0 carries the controls' events, the control as source; channel 1 the fader's (GuiEventHook.h).
constexpr int kControlEventChannel = 0;

// Codes of channel 0.
constexpr int kGuiClick = 0;             // a button released after a press, or latched; a background clicked
constexpr int kGuiMouseEnter = 1;        // the mouse came over a button
constexpr int kGuiItemDoubleClick = 2;   // a list item double-clicked
constexpr int kGuiUnlatched = 3;         // a latched button released again
constexpr int kGuiDialogOk = 4;          // a dialog closed with OK
constexpr int kGuiDialogCancel = 5;      // a dialog closed otherwise
constexpr int kGuiEditAccepted = 6;      // edited text accepted
constexpr int kGuiEditCancelled = 7;     // editing cancelled
constexpr int kGuiItemRemoving = 8;      // a list item is about to be removed
constexpr int kGuiSliderChanged = 9;     // a slider's value changed
constexpr int kGuiItemDropped = 10;      // a dragged list item was released
constexpr int kGuiItemDragging = 11;     // a list item is being dragged
constexpr int kGuiHoverChanged = 12;     // the hovered list item changed
constexpr int kGuiStripItemDropped = 13; // a strip's carried item was put down

class GuiEventRegistry {
public:
    GuiEventRegistry() = delete;

    // Appends (callback, listener) to the key (channel, code, source) unless that pair is already there. The
    // source is an address only; it is never dereferenced. A null callback subscribes nothing.
    static void Subscribe(int channel, int code, const void* source, void* listener, GuiEventCallback callback);

    // Calls every callback of the key with (source, listener) and returns how many were called; 0, and no key
    // made, when no one subscribed. A pair subscribed to this key during the walk is called in the same walk;
    // a pair removed before its turn is not called, and removing one never makes the walk skip another.
    static int Fire(int channel, int code, void* source);

    // Removes every subscription of the listener, under every channel and key.
    static void RemoveListener(const void* listener);

    // Removes everything (every scene switch, and tests).
    static void Clear();

    // What tests inspect: the number of keys, and the live subscriptions of one key.
    static size_t KeyCount();
    static size_t SubscriptionCount(int channel, int code, const void* source);
};
