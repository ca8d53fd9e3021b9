#pragma once

#include <QString>
#include <QStringList>

namespace Kvl::App3dp {

// What became of one print, each failure under its own name.
enum class EPrintResult {
    eWritten,
    eNoModel,
    eTooLarge,
    eNoRoom,
    eStlFailed,
    eJobFailed,
    eOutOfMemory,
    eArchiverMissing,
    eArchiverNotStarted,
    eArchiverFailed,
    eArchiverTimedOut,
    eArchiveMissing,
    eArchiveDamaged, // written, but it does not read back
    eCancelled
};

struct PrintOutcome {
    EPrintResult result = EPrintResult::eWritten;
    QString detail;      // the reason in the words of what failed
    QString target;      // the file the user chose
    QString keptFolder;  // job files left in place after a failed archive step
    QStringList written; // the files made, when they are not the target itself (one archive per part)

    bool succeeded() const { return result == EPrintResult::eWritten; }
    // The message the user sees, in the current language.
    QString message() const;
};

} // namespace Kvl::App3dp
