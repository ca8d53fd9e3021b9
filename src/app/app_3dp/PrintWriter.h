#pragma once

#include "PrintOutcome.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace Kvl::App3dp {

class PrintTool;

// Writes one print: a model that does not fit the build volume, or a target
// folder without room for the files, is refused before anything is written.
// A target ending in ".gz" gets the printer archive: the print job is written
// into a folder of its own, packed by the archive program into a temporary
// file beside the target, read back, and moved onto the target; only then is
// the job's folder deleted. Any other target gets a binary STL file. Nothing
// the user had is touched by a failure: the older target stays, and the
// job's files stay where the message says.
class PrintWriter {
public:
    // Free bytes in a folder, negative when unknown (never refused for it);
    // replaceable for tests.
    using FreeSpaceProbe = std::function<qint64(const QString& folder)>;
    static void setFreeSpaceProbe(FreeSpaceProbe probe);

    // Any thread; the tool must stay alive and its model unchanged meanwhile.
    // A set `cancel` stops the archive step (eCancelled, the job's files kept).
    static PrintOutcome Print(const PrintTool& tool, const QString& target, const std::atomic<bool>* cancel = nullptr);

    // True when the path names a printer archive.
    static bool IsArchiveTarget(const QString& path);
    // Bytes a print needs in the target's folder, for the model's faces and
    // those hollowing adds.
    static qint64 NeededBytes(quint64 faceCount, bool archive);

private:
    static PrintOutcome PackJob(const QStringList& folders, const QString& createdFolder, const QString& target,
                                const std::atomic<bool>* cancel);
};

} // namespace Kvl::App3dp
