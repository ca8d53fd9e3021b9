/*
 * Opens the program's per-user settings and reports failed writes to the log.
 */
#include "UserSettings.h"

#include <app_service/service/reporting/AppServiceLog.h>
#include <common_res/String.h>

namespace Kvl::Services::UserSettings {

std::unique_ptr<QSettings> Open()
{
    return std::make_unique<QSettings>(QSettings::UserScope, Kvl::Resource::String::COMPANY_NAME,
                                       Kvl::Resource::String::PROJECT_NAME);
}

void CheckWritten(QSettings& settings, const QString& what)
{
    // QSettings may hold changes back, so they are flushed first; only then does the status cover
    // them. A failure is logged, not returned to the caller.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return;
    const QString text = QStringLiteral("Could not save %1 in the user settings %2.").arg(what, settings.fileName());
    AppServiceLog(Mavix::Core::eLogError, text);
}

} // namespace Kvl::Services::UserSettings
