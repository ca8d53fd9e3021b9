#pragma once

#include "PrintOutcome.h"

#include <QString>

#include <atomic>

namespace Kvl::App3dp {

// The outside archive program (bsdtar) that packs a print job's folder into a
// gzip-compressed tar archive. It is looked for in the folder "bsdtar" beside
// the program, then beside the program, then on the path; it is started with
// an argument list, never through a shell, in a process group of its own,
// which is ended as a whole when it outlives its time limit or the print is
// cancelled. Success needs exit code 0 and an archive at the target that the
// program lists back to its end.
class ArchiveProgram {
public:
    static constexpr int kStartTimeoutMs = 30000;
    // Packing a job of a few hundred megabytes takes seconds; two minutes
    // mean the program hangs.
    static constexpr int kDefaultTimeLimitMs = 2 * 60 * 1000;

    // The program to run instead of the lookup, for tests; empty restores the lookup.
    static void setProgramOverride(const QString& path);
    static void setTimeLimitMs(int milliseconds);
    static int timeLimitMs();

    // The program's path; empty when there is none.
    static QString Locate();

    // Runs "<program> -czf <archive> ." in the folder, then "<program> -tzf
    // <archive>" to read it back. The archive path is absolute, so that where
    // it lands does not hang on the folder. A set `cancel` stops the program
    // and its children within a moment (eCancelled).
    static PrintOutcome Pack(const QString& program, const QString& folder, const QString& archive,
                             const std::atomic<bool>* cancel = nullptr);

    // True when the file exists and starts as a gzip stream.
    static bool IsGzipFile(const QString& path);
};

} // namespace Kvl::App3dp
