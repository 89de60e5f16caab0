/*
 * Implements ForkedWriter on fork and waitpid. The child runs the operation, turns its outcome
 * into an exit code and leaves with _exit. The parent either kills and reaps the child or waits
 * for it, and timeForkedRun times a whole fork-to-reap run.
 */
#include "forked_writer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

ForkedWriter::ForkedWriter(const std::function<void()> &operation)
{
    m_pid = fork();
    if (m_pid < 0)
        throw std::runtime_error("fork failed");
    if (m_pid == 0) {
        int code = 0;
        try {
            operation();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "writer %d: %s\n", int(getpid()), error.what());
            code = 1;
        } catch (...) {
            code = 1;
        }
        // _exit skips static destructors and atexit handlers, so the child never runs the test's
        // teardown.
        _exit(code);
    }
}

ForkedWriter::~ForkedWriter()
{
    if (m_pid > 0)
        kill();
}

void ForkedWriter::kill()
{
    // m_pid is -1 once reaped, so a later kill, wait or the destructor does nothing.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    wait();
}

int ForkedWriter::wait()
{
    if (m_pid <= 0)
        return -1;
    int status = 0;
    // Retries when a signal interrupts the wait.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    // A child ended by SIGKILL has not exited normally, so it yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::chrono::microseconds timeForkedRun(const std::function<void()> &operation)
{
    const auto start = std::chrono::steady_clock::now();
    ForkedWriter writer(operation);
    writer.wait();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}
