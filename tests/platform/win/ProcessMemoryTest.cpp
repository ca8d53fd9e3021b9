/*
 * Samples the memory of a helper process that holds a known amount, of this process, and of pids
 * that must give nothing, and checks that a thread can lower its own priority. The helper prints a
 * line once its memory is touched and then blocks on standard input, so the sample has to fall
 * between that line and the closing of the write channel. The priority check compares nice values
 * on Linux and the thread's priority level on Windows.
 */
#include "Kvl/Platform/ProcessInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using Kvl::Platform::SampleProcessMemory;

namespace {

constexpr uint64_t kMiB = 1024 * 1024;
constexpr int kGenerousWaitMs = 120000;

bool waitForLine(QProcess& process, const QByteArray& expected)
{
    // A pipe can deliver part of a line, so this waits until a whole one is buffered; a timeout or
    // an early end of the child gives false.
    while (!process.canReadLine()) {
        if (!process.waitForReadyRead(kGenerousWaitMs))
            return false;
    }
    return process.readLine().trimmed() == expected;
}

TEST(ProcessMemoryTest, ChildPeakCoversWhatItTouched)
{
    QProcess child;
    child.start(QStringLiteral(KVL_MEMORY_CHILD_PATH), {QStringLiteral("200")});
    ASSERT_TRUE(child.waitForStarted(kGenerousWaitMs)) << child.errorString().toStdString();
    ASSERT_TRUE(waitForLine(child, "ready"));
    const int64_t pid = child.processId();

    const std::optional<Kvl::Platform::ProcessMemory> sample = SampleProcessMemory(pid);
    // End of input is what ends the child, so the sample has to be taken before this.
    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(kGenerousWaitMs));

    ASSERT_TRUE(sample.has_value());
    // 200 MiB is 209,715,200 bytes, or 51,200 pages of 4096 that the child wrote to. Its code and
    // stacks add to that, hence "at least".
    EXPECT_GE(sample->peakWorkingSetBytes, 200 * kMiB);
    EXPECT_GT(sample->pageFaults, 0u);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);

    // Once reaped the pid is gone.
    EXPECT_FALSE(SampleProcessMemory(pid).has_value());
}

TEST(ProcessMemoryTest, OwnProcessHasFigures)
{
    const std::optional<Kvl::Platform::ProcessMemory> sample = SampleProcessMemory(QCoreApplication::applicationPid());
    ASSERT_TRUE(sample.has_value());
    EXPECT_GT(sample->peakWorkingSetBytes, 0u);
}

#ifndef _WIN32
TEST(ProcessMemoryTest, ZombieHasNoFigures)
{
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // _exit skips the exit handlers and stream flushing that the forked copy of the test program
    // would otherwise run.
    if (pid == 0)
        _exit(0);
    // Waits for the exit without reaping, so the child stays a zombie.
    siginfo_t info{};
    ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0);
    EXPECT_FALSE(SampleProcessMemory(pid).has_value());
    waitpid(pid, nullptr, 0);
}
#endif

TEST(ProcessMemoryTest, InvalidPidsGiveNothing)
{
    for (int64_t pid : {int64_t{0}, int64_t{-1}, int64_t{-12345}})
        EXPECT_FALSE(SampleProcessMemory(pid).has_value()) << pid;
}

} // namespace

namespace {

// A thread that lowers itself runs below the thread that started it, which
// stays as it was; a thread it then starts inherits the lower priority.
TEST(ThreadPriority, ALoweredThreadRunsBelowItsStarterAndPassesThatOn)
{
#ifdef __linux__
    // Started with the lowest priority (nice 19), no thread can run below it.
    if (getpriority(PRIO_PROCESS, static_cast<id_t>(getpid())) >= 19)
        GTEST_SKIP() << "this process runs at the lowest priority already";
#endif
    bool lowered = false;
    bool inheritedSame = false;
    std::thread([&] {
        lowered = Kvl::Platform::LowerCurrentThreadPriority();
#ifdef __linux__
        // Linux keeps a nice value for each thread, so the thread id is asked about, not the
        // process id.
        const int own = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
        int child = 0;
        std::thread([&] { child = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }).join();
        // A larger nice value means a lower priority, and the process id names the main thread,
        // which was not lowered.
        inheritedSame = child == own && own > getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
#else
        inheritedSame = GetThreadPriority(GetCurrentThread()) == THREAD_PRIORITY_BELOW_NORMAL;
#endif
    }).join();
    EXPECT_TRUE(lowered);
    EXPECT_TRUE(inheritedSame);
}

} // namespace
