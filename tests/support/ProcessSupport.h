#pragma once

// Running a program under test to its end and keeping what it said.
#include <QByteArray>
#include <QProcess>

namespace Kvl::TestSupport {

struct ProcessResult {
    int exitCode = -1; // -1 when the program did not end normally in time
    QByteArray out;
    QByteArray err;
};

// Waits for a started process for at most `limitMs`.
inline ProcessResult FinishProcess(QProcess& process, int limitMs)
{
    ProcessResult result;
    if (!process.waitForFinished(limitMs) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

} // namespace Kvl::TestSupport
