#pragma once
// Off-screen drawing surfaces declared by name in the render-target list, created once the engine runs and
// created anew after the graphics device has been lost and restored.
#include <cstdint>
#include <memory>

#include "Engine.h"
#include "hgeSprite.h"

constexpr const char* kRenderTargetListPath = "Data/Scripts/System/RenderTargets/RTList.xml";

struct RenderTargetDesc {
    int32_t width = 0;
    int32_t height = 0;
    HTARGET target = 0;                   // 0 once freed, or when the engine could not make it again
    std::unique_ptr<hgeSprite> sprite;    // over the whole target, (0, 0, width, height); none without target
    bool original = false;                // the fourth argument of Target_Create
};

class RenderTargetList {
public:
    // The largest side of a target, in pixels: a larger one is cut to it with a line in the log (a target of
    // 16384 square would take a gigabyte, and the allocation's failure would end the program as a scene starts).
    static constexpr int kMaxSide = 2048;

    // Load of the render-target list.
    static bool LoadDefault();
    // Creates the targets of the file's items; an item without name, with a width or height of 0 or less, or one
    // the engine cannot make is left out; a side above kMaxSide is cut to it; a name given again replaces the
    // earlier target. False for a null path, a missing file or one without "Targets".
    static bool Load(const char* path);
    // The record of the name, null for a null or undeclared name. The record stays for the run; its target
    // and sprite change at every restore, so users read them when they draw.
    static RenderTargetDesc* Find(const char* name);
    // After a device restore: every target and sprite freed, then made again.
    static void Restore();
    // The storage of the name's target given back when its user ends: the target and sprite are made anew,
    // empty, and take storage only when next drawn into (a full-screen target holds several megabytes).
    static void ReleaseStorage(const char* name);
    // At shut-down: every target and sprite freed; the records stay.
    static void FreeAll();
    // Frees every target and forgets every record (tests).
    static void Clear();
};
