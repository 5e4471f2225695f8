/*
 * Passes GUI events to one replaceable hook held in an atomic.
 */
#include "GuiEventHook.h"

namespace {

constinit std::atomic<GuiEventFireHook> g_hook{nullptr};

}  // namespace

GuiEventFireHook InstallGuiEventHook(GuiEventFireHook hook)
{
    return g_hook.exchange(hook);
}

int FireGuiEvent(int channel, int code, void* source)
{
    // Loaded once, so a removal on another thread cannot null it between test and call.
    GuiEventFireHook hook = g_hook.load();
    return hook ? hook(channel, code, source) : 0;
}
