/*
 * Reads web addresses from the configuration and opens them in the browser; the lookup and the
 * opening apply the same test, so a caller may use either alone.
 */
#include "WebAddress.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>

#include <QDesktopServices>

namespace Kvl {

bool IsOpenableWebAddress(const QUrl& address)
{
    return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty()
           && address.userInfo().isEmpty();
}

QString ConfiguredWebAddress(const QString& key)
{
    const QString text = Services::ApplicationService::GetInstance().GetConfigManager().GetStringValue(
        key, QString(), Services::IConfigManager::eSystemSettings);
    const QString trimmed = text.trimmed();
    return IsOpenableWebAddress(QUrl(trimmed, QUrl::StrictMode)) ? trimmed : QString();
}

bool OpenWebAddress(const QString& text)
{
    const QUrl address(text.trimmed(), QUrl::StrictMode);
    if (!IsOpenableWebAddress(address))
        return false;
    // True means the address was handed over, not that a page loaded.
    return QDesktopServices::openUrl(address);
}

} // namespace Kvl
