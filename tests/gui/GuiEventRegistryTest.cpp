/*
 * Checks the table that connects GUI events to callbacks. A subscription is filed under a key of
 * channel, event code and source, and firing that key calls its listeners in the order they
 * subscribed and returns how many were called. The callbacks here write each call into a shared
 * list, which the tests compare with the expected sequence. The table is global, so it is cleared
 * around each test. The later tests change it from inside a callback and from a second thread.
 */
#include "GuiEventRegistry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// Every call as "<listener name>@<source name>".
struct Named {
    std::string name;
};
std::vector<std::string> g_calls;

// The registry hands over plain void pointers, so each source and listener subscribed with this
// callback must really be a Named. A call for listener a and source button is noted as "a@button".
void Record(void* source, void* listener)
{
    g_calls.push_back(static_cast<Named*>(listener)->name + "@" + static_cast<Named*>(source)->name);
}
// Does the same under another function address, which makes it a different callback for the same
// listener.
void RecordToo(void* source, void* listener)
{
    Record(source, listener);
}

class GuiEventRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiEventRegistry::Clear();
        g_calls.clear();
    }
    // The listeners are members of the fixture and end with it, so the global table must not keep
    // pointers to them.
    void TearDown() override { GuiEventRegistry::Clear(); }

    Named button{"button"}, other{"other"}, a{"a"}, b{"b"}, c{"c"};
};

TEST_F(GuiEventRegistryTest, SamePairOnceOtherListenerOrKeyAgain)
{
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &a, Record);
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &a, Record);     // the same pair: ignored
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &b, Record);     // another listener
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &a, RecordToo);  // another callback
    GuiEventRegistry::Subscribe(0, kGuiMouseEnter, &button, &a, Record);
    GuiEventRegistry::Subscribe(1, kGuiClick, &button, &a, Record);
    GuiEventRegistry::Subscribe(0, kGuiClick, &other, &a, Record);

    // Three of the four subscriptions under this key count: a, b, and a once more through the
    // second callback, in that order.
    EXPECT_EQ(GuiEventRegistry::Fire(0, kGuiClick, &button), 3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a@button", "b@button", "a@button"}));
    // The keys are click and mouse enter on button in channel 0, click on button in channel 1, and
    // click on other. More listeners under one key add no key.
    EXPECT_EQ(GuiEventRegistry::KeyCount(), 4u);
}

TEST_F(GuiEventRegistryTest, FiringWithoutSubscribersDoesNothingAndMakesNoKey)
{
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &a, Record);
    struct Case {
        int channel, code;
        Named* source;
    } cases[] = {{0, kGuiDialogOk, &button}, {0, kGuiClick, &other}, {5, kGuiClick, &button}, {1, 0, nullptr}};
    // The first three cases differ from the subscribed key in just one part, so each part has to
    // take part in the match. The last one also shows that a null source is accepted.
    for (const Case& k : cases) {
        EXPECT_EQ(GuiEventRegistry::Fire(k.channel, k.code, k.source), 0);
        EXPECT_EQ(GuiEventRegistry::SubscriptionCount(k.channel, k.code, k.source), 0u);
    }
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(GuiEventRegistry::KeyCount(), 1u);

    GuiEventRegistry::Clear();
    EXPECT_EQ(GuiEventRegistry::Fire(0, kGuiClick, &button), 0);
    EXPECT_EQ(GuiEventRegistry::KeyCount(), 0u);
}

TEST_F(GuiEventRegistryTest, ClearDropsEverySubscriptionOfTheOldScene)
{
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &a, Record);
    GuiEventRegistry::Subscribe(kFadeEventChannel, kFadeCoveredEvent, &other, &a, Record);
    GuiEventRegistry::Clear();
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &b, Record);  // the new scene's own
    GuiEventRegistry::Fire(0, kGuiClick, &button);
    GuiEventRegistry::Fire(kFadeEventChannel, kFadeCoveredEvent, &other);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b@button"}));
}

TEST_F(GuiEventRegistryTest, RemoveListenerTakesItFromEveryKeyAndIgnoresStrangers)
{
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &a, Record);
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &b, Record);
    GuiEventRegistry::Subscribe(1, kFadeDoneEvent, &other, &a, Record);
    // c never subscribed, so removing it must leave both subscriptions alone.
    GuiEventRegistry::RemoveListener(&c);
    EXPECT_EQ(GuiEventRegistry::SubscriptionCount(0, kGuiClick, &button), 2u);
    GuiEventRegistry::RemoveListener(&a);
    GuiEventRegistry::Fire(0, kGuiClick, &button);
    GuiEventRegistry::Fire(1, kFadeDoneEvent, &other);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b@button"}));
    // The pair can come back after its removal.
    GuiEventRegistry::Subscribe(0, kGuiClick, &button, &a, Record);
    EXPECT_EQ(GuiEventRegistry::Fire(0, kGuiClick, &button), 2);
}

// Callbacks that change the table of the key being fired.
Named g_source{"src"};
// These live at file scope because callbacks are plain functions and can reach the named listeners
// and the chosen action only through globals.
Named g_first{"first"}, g_second{"second"}, g_third{"third"}, g_late{"late"};
// The suffix tells a call made by the nested firing from one made by the outer walk, as the same
// listener takes part in both.
void RecordOk(void* source, void* listener)
{
    Record(source, listener);
    g_calls.back() += "@ok";
}

enum class Action { SubscribeLate, RemoveSelf, RemoveThird, ClearAll, FireAgain };
Action g_action;

void Acting(void* source, void* listener)
{
    Record(source, listener);
    // Only the first listener acts, so the table changes while the second and third are still
    // waiting for their turn.
    if (listener != &g_first) return;
    switch (g_action) {
    case Action::SubscribeLate: GuiEventRegistry::Subscribe(0, kGuiClick, &g_source, &g_late, Record); break;
    case Action::RemoveSelf: GuiEventRegistry::RemoveListener(&g_first); break;
    case Action::RemoveThird: GuiEventRegistry::RemoveListener(&g_third); break;
    case Action::ClearAll: GuiEventRegistry::Clear(); break;
    case Action::FireAgain: GuiEventRegistry::Fire(0, kGuiDialogOk, &g_source); break;
    }
}

// A listener added during the walk is still called in it, and one removed before its turn is not.
// Removing the current listener must not skip the next one, clearing ends the walk at once, and a
// nested firing finishes before the outer walk goes on.
TEST_F(GuiEventRegistryTest, CallbacksThatChangeTheKeyBeingFiredKeepTheWalkWhole)
{
    struct Case {
        Action action;
        std::vector<std::string> firstFire;
        std::vector<std::string> secondFire;
    } cases[] = {
        {Action::SubscribeLate,
         {"first@src", "second@src", "third@src", "late@src"},
         {"first@src", "second@src", "third@src", "late@src"}},
        {Action::RemoveSelf, {"first@src", "second@src", "third@src"}, {"second@src", "third@src"}},
        {Action::RemoveThird, {"first@src", "second@src"}, {"first@src", "second@src"}},
        {Action::ClearAll, {"first@src"}, {}},
        {Action::FireAgain,
         {"first@src", "second@src@ok", "second@src", "third@src"},
         {"first@src", "second@src@ok", "second@src", "third@src"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.action));
        GuiEventRegistry::Clear();
        g_action = k.action;
        GuiEventRegistry::Subscribe(0, kGuiClick, &g_source, &g_first, Acting);
        GuiEventRegistry::Subscribe(0, kGuiClick, &g_source, &g_second, Acting);
        GuiEventRegistry::Subscribe(0, kGuiClick, &g_source, &g_third, Acting);
        GuiEventRegistry::Subscribe(0, kGuiDialogOk, &g_source, &g_second, RecordOk);
        // The second firing runs on the table that the first one left behind. For SubscribeLate it
        // repeats the subscription, which is ignored as a known pair, so late is called once and
        // not twice.
        for (const auto* expected : {&k.firstFire, &k.secondFire}) {
            g_calls.clear();
            GuiEventRegistry::Fire(0, kGuiClick, &g_source);
            EXPECT_EQ(g_calls, *expected);
        }
    }
}

TEST_F(GuiEventRegistryTest, TheShellsHookFiresIntoTheRegistry)
{
    GuiEventRegistry::Subscribe(kFadeEventChannel, kFadeCoveredEvent, &other, &a, Record);
    EXPECT_EQ(FireGuiEvent(kFadeEventChannel, kFadeCoveredEvent, &other), 1);
    EXPECT_EQ(FireGuiEvent(kFadeEventChannel, kFadeDoneEvent, &other), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a@other"}));
}

std::atomic<int> g_threadCalls{0};
void Count(void*, void*)
{
    g_threadCalls.fetch_add(1);
}

TEST_F(GuiEventRegistryTest, LoaderThreadSubscribesWhileTheMainThreadFires)
{
    constexpr int kListeners = 2000;
    static Named listeners[kListeners];
    g_threadCalls = 0;
    // Written by the loader and read by the loop below at the same time, so it has to be atomic.
    std::atomic<bool> done{false};
    std::thread loader([&] {
        for (int i = 0; i < kListeners; ++i) {
            GuiEventRegistry::Subscribe(0, kGuiClick, &button, &listeners[i], Count);
            // Each round also adds a key of its own, so the set of keys grows during the firing
            // and not just the list under one key.
            GuiEventRegistry::Subscribe(0, kGuiMouseEnter, &listeners[i], &a, Count);
        }
        done = true;
    });
    int last = 0;
    while (!done) {
        const int n = GuiEventRegistry::Fire(0, kGuiClick, &button);
        EXPECT_GE(n, last);  // subscriptions only grow, whatever the interleaving
        EXPECT_LE(n, kListeners);
        last = n;
    }
    // The exact counts below hold only once the loader has finished.
    loader.join();
    // The loop above has already added to the counter, so it starts again for the one firing that
    // is checked exactly.
    g_threadCalls = 0;
    EXPECT_EQ(GuiEventRegistry::Fire(0, kGuiClick, &button), kListeners);
    EXPECT_EQ(g_threadCalls.load(), kListeners);
    // 2000 listeners were each the source of one key, and the shared button key makes 2001.
    EXPECT_EQ(GuiEventRegistry::KeyCount(), static_cast<size_t>(kListeners) + 1);
}

}  // namespace
