#pragma once

// Runs a writing operation in a process of its own (a fork of the test), as another workstation
// or a program that is killed would run it. The child never returns into the test: it leaves
// with _exit, 0 when the operation finished, 1 when it threw.

#include <sys/types.h>

#include <chrono>
#include <functional>

class ForkedWriter {
public:
    explicit ForkedWriter(const std::function<void()> &operation);
    ~ForkedWriter();

    ForkedWriter(const ForkedWriter &) = delete;
    ForkedWriter &operator=(const ForkedWriter &) = delete;

    // Kills the child at once (SIGKILL: no clean-up of any kind) and reaps it.
    void kill();
    // Waits for the child; its exit code, or -1 when it was killed or crashed.
    int wait();

private:
    pid_t m_pid = -1;
};

// The time a forked run of the operation takes from fork to exit.
std::chrono::microseconds timeForkedRun(const std::function<void()> &operation);
