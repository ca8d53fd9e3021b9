#include "WebAddress.h"

#include <QDesktopServices>

namespace Kvl {

bool IsOpenableWebAddress(const QUrl& address)
{
    return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty()
           && address.userInfo().isEmpty();
}

bool OpenWebAddress(const QString& text)
{
    const QUrl address(text.trimmed(), QUrl::StrictMode);
    if (!IsOpenableWebAddress(address))
        return false;
    return QDesktopServices::openUrl(address);
}

} // namespace Kvl
