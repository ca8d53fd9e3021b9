#include "CloudAddresses.h"

#include <app_service/service/cloud/CloudPlatformSessionPrivate.h>

#include <QFileInfo>
#include <QHostAddress>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>
#include <QUrl>

namespace Kvl::Services {

namespace {

// A deployment file is a few lines; anything larger is not one.
constexpr qint64 kMaxIniBytes = 1 << 20;
constexpr qint64 kMaxCertificateBytes = 1 << 20;

QString KeyPrefix(ECloudService service)
{
    switch (service) {
    case ECloudService::ePhotoScene: return QStringLiteral("photoscene");
    case ECloudService::eGallery: return QStringLiteral("gallery");
    case ECloudService::eViewer: return QStringLiteral("viewer");
    }
    return {};
}

bool ReadableIni(const QString& path)
{
    const QFileInfo file(path);
    return !path.isEmpty() && file.isFile() && file.size() <= kMaxIniBytes;
}

bool IsUsable(const QUrl& address)
{
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty()
           && (scheme == QLatin1String("https")
               || (scheme == QLatin1String("http") && QHostAddress(address.host()).isLoopback()));
}

} // namespace

QString ConfiguredCloudAddress(ECloudService service, int server)
{
    const QString path = ServicesIniPath();
    if (!ReadableIni(path))
        return {};
    QSettings ini(path, QSettings::IniFormat);
    const QString text = ini.value(QStringLiteral("cloud/%1%2").arg(KeyPrefix(service)).arg(server)).toString();
    const QUrl address(text, QUrl::StrictMode);
    if (text.isEmpty() || !IsUsable(address))
        return {};
    QString base = address.toString(QUrl::FullyEncoded);
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

bool TrustConfiguredCertificateAuthorities(QString& error)
{
    const QString path = ServicesIniPath();
    if (!ReadableIni(path))
        return true;
    QSettings ini(path, QSettings::IniFormat);
    QStringList files;
    for (const char* group : {"webservices", "tessly", "cloud"}) {
        const QString file = ini.value(QStringLiteral("%1/cafile").arg(QLatin1String(group))).toString();
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QStringList refused;
    for (const QString& file : files) {
        const QFileInfo info(file);
        const QList<QSslCertificate> certificates = info.isFile() && info.size() <= kMaxCertificateBytes
                                                        ? QSslCertificate::fromPath(file, QSsl::Pem)
                                                        : QList<QSslCertificate>();
        if (certificates.isEmpty())
            refused << file;
        else
            configuration.addCaCertificates(certificates);
    }
    QSslConfiguration::setDefaultConfiguration(configuration);
    if (!refused.isEmpty())
        error = QStringLiteral("%1 names certificate authorities that hold no certificate: %2")
                    .arg(path, refused.join(QStringLiteral(", ")));
    return refused.isEmpty();
}

} // namespace Kvl::Services
