// A child in a process group of its own ends together with what it started,
// also after it has ended itself; outside such a group nothing is reached.
#include "Kvl/Platform/ProcessInfo.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

namespace {

class GroupedProcess : public QProcess {
protected:
#ifndef _WIN32
    void setupChildProcess() override
    {
        (void)Kvl::Platform::StartOwnProcessGroup();
    }
#endif
};

// The pid the shell printed for the program it left running.
qint64 StartedChild(QProcess& shell)
{
    while (!shell.canReadLine()) {
        if (!shell.waitForReadyRead(20000))
            return 0;
    }
    return shell.readLine().trimmed().toLongLong();
}

bool EndsWithin(qint64 pid, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    // A zombie nobody has reaped yet has no figures: it runs no more.
    while (Kvl::Platform::SampleProcessMemory(pid) && clock.elapsed() < limitMs)
        QThread::msleep(20);
    return !Kvl::Platform::SampleProcessMemory(pid);
}

#ifndef _WIN32
TEST(ProcessGroupTest, EndingTheGroupEndsTheChildAndWhatItStarted)
{
    GroupedProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $!; wait")});
    ASSERT_TRUE(shell.waitForStarted(20000));
    const qint64 child = StartedChild(shell);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(Kvl::Platform::SampleProcessMemory(child));

    EXPECT_TRUE(Kvl::Platform::EndProcessGroup(shell.processId()));
    EXPECT_TRUE(shell.waitForFinished(5000));
    EXPECT_TRUE(EndsWithin(child, 5000)) << "the program the child started";
}

TEST(ProcessGroupTest, WhatAnEndedChildLeftBehindIsStillReached)
{
    GroupedProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $!")});
    ASSERT_TRUE(shell.waitForStarted(20000));
    const qint64 child = StartedChild(shell);
    const qint64 leader = shell.processId();
    ASSERT_TRUE(shell.waitForFinished(5000));
    ASSERT_TRUE(Kvl::Platform::SampleProcessMemory(child)) << "left running by the ended shell";

    EXPECT_TRUE(Kvl::Platform::EndProcessGroup(leader));
    EXPECT_TRUE(EndsWithin(child, 5000));
}
#endif

TEST(ProcessGroupTest, NoGroupIsReachedThroughANumberThatNamesNone)
{
    EXPECT_FALSE(Kvl::Platform::EndProcessGroup(0));
    EXPECT_FALSE(Kvl::Platform::EndProcessGroup(-1));
}

} // namespace
