/*
 * Turns the result of a print into the one message the user reads, with paths shown in the
 * platform's own separators.
 */
#include "PrintOutcome.h"

#include <common_res/String.h>

#include <QDir>

namespace Kvl::App3dp {

namespace String = Kvl::Resource::String;

QString PrintOutcome::message() const
{
    const QString file = QDir::toNativeSeparators(target);
    QString text;
    switch (result) {
    case EPrintResult::eWritten: {
        // A single file is the target itself. With one archive per part, say a-1 and a-2, the text
        // lists those paths instead, joined by a comma. Both cases return here, so a success never
        // carries the kept-folder line below.
        if (written.isEmpty())
            return String::PRINT_WRITTEN_TEXT.arg(file);
        QStringList files;
        for (const QString& path : written)
            files.append(QDir::toNativeSeparators(path));
        return String::PRINT_WRITTEN_TEXT.arg(files.join(QStringLiteral(", ")));
    }
    case EPrintResult::eNoModel: text = String::PRINT_FAILED_NO_MODEL_TEXT; break;
    case EPrintResult::eTooLarge:
    case EPrintResult::eNoRoom: text = detail; break;
    case EPrintResult::eStlFailed: text = String::PRINT_FAILED_STL_TEXT.arg(file, detail); break;
    case EPrintResult::eJobFailed: text = String::PRINT_FAILED_JOB_TEXT.arg(detail); break;
    case EPrintResult::eOutOfMemory: text = String::WARNING_3D_OUT_OF_MEMORY; break;
    case EPrintResult::eArchiverMissing: text = String::PRINT_FAILED_ARCHIVER_MISSING_TEXT; break;
    case EPrintResult::eArchiverNotStarted:
    case EPrintResult::eArchiverFailed:
    case EPrintResult::eArchiverTimedOut:
    case EPrintResult::eArchiveMissing:
    case EPrintResult::eArchiveDamaged: text = detail; break;
    case EPrintResult::eCancelled: text = String::PRINT_CANCELLED_TEXT; break;
    }
    // Follows the reason on a line of its own, and only when job files were left behind, so the
    // user knows where to find them.
    if (!keptFolder.isEmpty())
        text += QLatin1Char('\n') + String::PRINT_JOB_KEPT_TEXT.arg(QDir::toNativeSeparators(keptFolder));
    return text;
}

} // namespace Kvl::App3dp
