#include "GuiEventRegistry.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Subscription {
    GuiEventCallback callback;
    void* listener;
    bool live;
};

// The subscriptions of one key. A walk holds the list alive by its shared pointer, so clearing the table during
// a callback leaves the walk on valid memory; entries removed during a walk are only marked, and dropped once
// no walk is on the list.
struct SubscriptionList {
    std::vector<Subscription> entries;
    int walks = 0;
    bool hasDead = false;

    void DropDead()
    {
        if (walks > 0 || !hasDead) return;
        std::erase_if(entries, [](const Subscription& s) { return !s.live; });
        hasDead = false;
    }
    void Kill(size_t i)
    {
        if (walks > 0) {
            entries[i].live = false;
            hasDead = true;
        } else {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
};

using Key = std::pair<int, const void*>;  // code, source: ordered by code, then by address
using Channel = std::map<Key, std::shared_ptr<SubscriptionList>>;

struct Table {
    std::mutex mutex;
    std::map<int, Channel> channels;
};

Table& TheTable()
{
    static Table table;
    return table;
}

int FireThroughRegistry(int channel, int code, void* source)
{
    return GuiEventRegistry::Fire(channel, code, source);
}

// The fader and the rest of the shell fire through the hook; it is in place whenever this registry is part of
// the program, which it is as soon as anything can subscribe.
struct HookInstaller {
    HookInstaller() { InstallGuiEventHook(FireThroughRegistry); }
    ~HookInstaller() { InstallGuiEventHook(nullptr); }
};
const HookInstaller g_installer;

std::shared_ptr<SubscriptionList> FindList(Table& t, int channel, int code, const void* source)
{
    auto ch = t.channels.find(channel);
    if (ch == t.channels.end()) return nullptr;
    auto it = ch->second.find(Key(code, source));
    return it == ch->second.end() ? nullptr : it->second;
}

}  // namespace

void GuiEventRegistry::Subscribe(int channel, int code, const void* source, void* listener, GuiEventCallback callback)
{
    if (!callback) return;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto& list = t.channels[channel][Key(code, source)];
    if (!list) list = std::make_shared<SubscriptionList>();
    for (const Subscription& s : list->entries)
        if (s.live && s.callback == callback && s.listener == listener) return;
    list->entries.push_back({callback, listener, true});
}

int GuiEventRegistry::Fire(int channel, int code, void* source)
{
    Table& t = TheTable();
    std::unique_lock lock(t.mutex);
    std::shared_ptr<SubscriptionList> list = FindList(t, channel, code, source);
    if (!list) return 0;
    ++list->walks;
    int called = 0;
    // By index over the live list: entries appended meanwhile are reached, and a reallocation cannot hurt.
    for (size_t i = 0; i < list->entries.size(); ++i) {
        const Subscription s = list->entries[i];
        if (!s.live) continue;
        ++called;
        lock.unlock();
        s.callback(source, s.listener);
        lock.lock();
    }
    --list->walks;
    list->DropDead();
    return called;
}

void GuiEventRegistry::RemoveListener(const void* listener)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    for (auto& [channel, keys] : t.channels) {
        for (auto& [key, list] : keys) {
            for (size_t i = list->entries.size(); i-- > 0;)
                if (list->entries[i].live && list->entries[i].listener == listener) list->Kill(i);
        }
    }
}

void GuiEventRegistry::Clear()
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    for (auto& [channel, keys] : t.channels) {
        for (auto& [key, list] : keys) {
            for (size_t i = list->entries.size(); i-- > 0;) list->Kill(i);
        }
    }
    t.channels.clear();
}

size_t GuiEventRegistry::KeyCount()
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    size_t n = 0;
    for (const auto& [channel, keys] : t.channels) n += keys.size();
    return n;
}

size_t GuiEventRegistry::SubscriptionCount(int channel, int code, const void* source)
{
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    std::shared_ptr<SubscriptionList> list = FindList(t, channel, code, source);
    if (!list) return 0;
    size_t n = 0;
    for (const Subscription& s : list->entries) n += s.live ? 1 : 0;
    return n;
}
