/*
 * Checks that one process at a time can hold a title and that a refused one can signal the holder.
 * The holder stays in the test process while its rivals run in forked children, whose verdicts
 * come back as exit codes.
 */
#include "SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Runs f in a child process and returns its exit code.
template <class F>
int InChild(F f)
{
    pid_t pid = fork();
    // _exit skips the exit handlers and stream buffers the child inherited from the test process.
    if (pid == 0) _exit(f());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(SingleInstance, SecondCopyIsRefusedAndCanAskTheFirstToShow)
{
    const std::string title = "single instance test " + std::to_string(::getpid());
    SingleInstance first;
    ASSERT_TRUE(first.Acquire(title));
    EXPECT_FALSE(first.TakeShowRequest());

    int refused = InChild([&] {
        SingleInstance second;
        if (second.Acquire(title)) return 1;
        SingleInstance::AskFirstToShow(title);
        return 0;
    });
    EXPECT_EQ(refused, 0);
    bool asked = false;
    // The request may arrive late, so it is polled for about a second.
    for (int i = 0; i < 100 && !asked; ++i) {
        asked = first.TakeShowRequest();
        if (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(asked);
    // Taking a request uses it up.
    EXPECT_FALSE(first.TakeShowRequest());

    // Another title is another game; a released lock lets the next copy run.
    EXPECT_EQ(InChild([&] { SingleInstance other; return other.Acquire(title + " 2") ? 0 : 1; }), 0);
    first.Release();
    EXPECT_EQ(InChild([&] { SingleInstance next; return next.Acquire(title) ? 0 : 1; }), 0);
}
