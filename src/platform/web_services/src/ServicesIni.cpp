#include "ServicesIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>

namespace Ostrel::WebServices {

namespace {

QString IniPath()
{
    const QString fromEnvironment = qEnvironmentVariable("KVL_PLATFORM_SERVICES_INI");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (!QCoreApplication::instance())
        return {};
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("platform_services.ini"));
}

} // namespace

bool ReadAccountServer(int server, AccountServer& result, QString& error)
{
    const QString path = IniPath();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        error = QStringLiteral("platform_services.ini is missing (%1)").arg(path);
        return false;
    }
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("webservices"));
    const QString address = ini.value(QStringLiteral("server%1").arg(server)).toString();
    result.caFile = ini.value(QStringLiteral("cafile")).toString();
    if (address.isEmpty()) {
        error = QStringLiteral("%1 names no [webservices] server%2").arg(path).arg(server);
        return false;
    }
    result.base = QUrl(address, QUrl::StrictMode);
    const bool loopback = QHostAddress(result.base.host()).isLoopback();
    const QString scheme = result.base.scheme();
    if (!result.base.isValid() || result.base.host().isEmpty()
        || !(scheme == QLatin1String("https") || (scheme == QLatin1String("http") && loopback))) {
        error = QStringLiteral("%1: server%2 is not an https address").arg(path).arg(server);
        return false;
    }
    return true;
}

} // namespace Ostrel::WebServices
