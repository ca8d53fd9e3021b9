/*
 * Turns a status number into the text for log lines: a switch gives each known status its
 * enumerator's name, and any other number falls through to a text built from the number itself.
 */
#include "DocumentStatus.h"

namespace Kvl::Services {

QString DocumentStatusName(DocumentStatus status)
{
    // There is no default label, so a compiler that checks enum switches can warn when a new
    // status has no case here.
    switch (status) {
    case VersionNotSupported: return QStringLiteral("VersionNotSupported");
    case UpdateRequired: return QStringLiteral("UpdateRequired");
    case LoadProgress: return QStringLiteral("LoadProgress");
    case LoadReady: return QStringLiteral("LoadReady");
    case Loaded: return QStringLiteral("Loaded");
    case LoadAborted: return QStringLiteral("LoadAborted");
    case LoadFailed: return QStringLiteral("LoadFailed");
    case SaveProgress: return QStringLiteral("SaveProgress");
    case Saved: return QStringLiteral("Saved");
    case SaveFailed: return QStringLiteral("SaveFailed");
    case SaveNotWritable: return QStringLiteral("SaveNotWritable");
    case Converted: return QStringLiteral("Converted");
    case ConversionFailed: return QStringLiteral("ConversionFailed");
    case Exported: return QStringLiteral("Exported");
    case ExportFailed: return QStringLiteral("ExportFailed");
    case LoadDamaged: return QStringLiteral("LoadDamaged");
    }
    // The value 13, for example, has no enumerator and gives "DocumentStatus(13)".
    return QStringLiteral("DocumentStatus(%1)").arg(static_cast<int>(status));
}

} // namespace Kvl::Services
