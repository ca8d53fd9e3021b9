#pragma once

#include "PrintOutcome.h"

#include <QString>

namespace Kvl::App3dp {

// The outside archive program (bsdtar) that packs a print job's folder into a
// gzip-compressed tar archive. It is looked for in the folder "bsdtar" beside
// the program, then beside the program, then on the path; it is started with
// an argument list, never through a shell, and stopped when it outlives its
// time limit. Success needs exit code 0 and a gzip archive at the target.
class ArchiveProgram {
public:
    static constexpr int kStartTimeoutMs = 30000;
    static constexpr int kDefaultTimeLimitMs = 10 * 60 * 1000;

    // The program to run instead of the lookup, for tests; empty restores the lookup.
    static void setProgramOverride(const QString& path);
    static void setTimeLimitMs(int milliseconds);
    static int timeLimitMs();

    // The program's path; empty when there is none.
    static QString Locate();

    // Runs "<program> -czf <archive> ." in the folder. The archive path is
    // absolute, so that where it lands does not hang on the folder.
    static PrintOutcome Pack(const QString& program, const QString& folder, const QString& archive);

    // True when the file exists and starts as a gzip stream.
    static bool IsGzipFile(const QString& path);
};

} // namespace Kvl::App3dp
