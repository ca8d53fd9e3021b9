#include "VersionUpdateNotification.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/dialog/ENotificationFadeOption.h>
#include <ui_base/view/BaseViewController.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace Kvl::AppDashboard {

namespace {

const QString kNotificationLabelName = QStringLiteral("notification_label");
constexpr int kNotificationShownMs = 300000;

bool IsSafeLink(const QUrl& url, const QString& host)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
           && (host.isEmpty() || url.host().compare(host, Qt::CaseInsensitive) == 0);
}

} // namespace

VersionUpdateNotification::VersionUpdateNotification(Kvl::UiBase::BaseViewController* controller)
    : QObject(controller), controller(controller)
{
    setDefaultUrls();
}

VersionUpdateNotification::VersionUpdateNotification(Kvl::UiBase::BaseViewController* controller,
                                                     const QString& updateInformationAddress,
                                                     const QString& fallbackLink)
    : QObject(controller), controller(controller), fallbackLink(fallbackLink),
      updateInformationAddress(updateInformationAddress)
{}

VersionUpdateNotification::~VersionUpdateNotification() = default;

void VersionUpdateNotification::setDefaultUrls()
{
    const Kvl::Services::IConfigManager& config = Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
    fallbackLink =
        config.GetStringValue(Utilities::CFG_ELEM_UPDATE_LINK_PATH, Utilities::CFG_ELEM_UPDATE_LINK_PATH_DEFAULT_VALUE,
                              Kvl::Services::IConfigManager::eSystemSettings);
    updateInformationAddress = config.GetStringValue(Utilities::CFG_ELEM_UPDATE_INFO_PATH_WIN,
                                                     Utilities::CFG_ELEM_UPDATE_INFO_PATH_DEFAULT_VALUE,
                                                     Kvl::Services::IConfigManager::eSystemSettings);
}

QString VersionUpdateNotification::getInstalledVersion()
{
    // The program states its version at start; there is no installer record on this platform.
    if (installedVersion.isEmpty())
        installedVersion = QCoreApplication::applicationVersion().trimmed();
    return installedVersion;
}

bool VersionUpdateNotification::parseVersionString(std::array<quint16, 3>& parts, const QString& text)
{
    const QStringList fields = text.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (fields.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const uint value = fields[i].toUInt(&ok, 10);
        if (!ok || value > 0xffff)
            return false;
        parts[static_cast<size_t>(i)] = static_cast<quint16>(value);
    }
    return true;
}

int VersionUpdateNotification::compareInstalledAndLatestVersions() const
{
    std::array<quint16, 3> installed{};
    std::array<quint16, 3> latest{};
    if (!parseVersionString(installed, installedVersion) || !parseVersionString(latest, latestVersion))
        return 0;
    for (size_t i = 0; i < 3; ++i) {
        if (installed[i] != latest[i])
            return installed[i] < latest[i] ? -1 : 1;
    }
    return 0;
}

bool VersionUpdateNotification::isUpdateRequired() const
{
    return isUpdateRequiredInternal();
}

bool VersionUpdateNotification::isUpdateRequiredInternal() const
{
    return compareInstalledAndLatestVersions() < 0;
}

bool VersionUpdateNotification::isSfxUpdateRequiredInternal() const
{
    std::array<quint16, 3> installed{};
    std::array<quint16, 3> latest{};
    if (!parseVersionString(installed, installedVersion) || !parseVersionString(latest, latestVersion))
        return false;
    if (installed[0] < latest[0] || installed[1] < latest[1])
        return true;
    // A patch serves only the build one step behind.
    return latest[2] >= installed[2] + 2;
}

QString VersionUpdateNotification::CheckedLink(const QString& line) const
{
    if (line.isEmpty())
        return {};
    const QUrl list(updateInformationAddress);
    const QUrl link = list.resolved(QUrl(line));
    return IsSafeLink(link, list.host()) ? link.toString() : QString();
}

void VersionUpdateNotification::fetchLatestVersionAndUrlInternal()
{
    if (!latestVersion.isEmpty() && !updateLink.isEmpty())
        return;
    QString sfx;
    QString msp;
    QString pkg;
    Kvl::Services::CloudPlatformSession& session = Kvl::Services::CloudService::GetInstance().CloudSession();
    const QString version = session.fetchLatestApplicationVersions(sfx, msp, pkg, updateInformationAddress);
    listRefused = session.LastInstallerListRefused();
    TakeInstallerList(version, sfx, msp);
}

void VersionUpdateNotification::TakeInstallerList(const QString& version, const QString& sfx, const QString& msp)
{
    std::array<quint16, 3> parts{};
    // A list whose version line is not a version is no answer.
    latestVersion = parseVersionString(parts, version) ? version : QString();
    getInstalledVersion();
    if (isUpdateRequiredInternal()) {
        const QString link = CheckedLink(isSfxUpdateRequiredInternal() ? sfx : msp);
        if (!link.isEmpty())
            updateLink = link;
    }
}

void VersionUpdateNotification::FetchLatestVersion()
{
    if (fetching)
        return;
    if (!latestVersion.isEmpty() && !updateLink.isEmpty()) {
        emit LatestVersionFetched();
        return;
    }
    using Kvl::Services::CloudPlatformSession;
    fetching = Kvl::Services::CloudService::GetInstance().CloudSession().AskLatestApplicationVersions(
        updateInformationAddress, this, [this](const CloudPlatformSession::SInstallerList& list) {
            fetching = false;
            listRefused = list.refused;
            TakeInstallerList(list.version, list.sfxInstaller, list.mspInstaller);
            emit LatestVersionFetched();
        });
    if (!fetching) {
        listRefused = false;
        TakeInstallerList(QString(), QString(), QString());
        emit LatestVersionFetched();
    }
}

bool VersionUpdateNotification::IsFetching() const
{
    return fetching;
}

QString VersionUpdateNotification::LatestVersion() const
{
    return latestVersion;
}

QString VersionUpdateNotification::fetchLatestVersionAndUrl(QString& link)
{
    fetchLatestVersionAndUrlInternal();
    link = updateLink.isEmpty() ? fallbackLink : updateLink;
    return latestVersion;
}

QString VersionUpdateNotification::NotificationText() const
{
    QString text = Resource::String::DASHBOARD_DOWNLOAD_NEWEST_VERSION_TEXT;
    if (!latestVersion.isEmpty())
        text += QStringLiteral(" (%1)").arg(latestVersion);
    return text;
}

void VersionUpdateNotification::displayVersionUpdateNotification()
{
    if (!controller)
        return;
    QLabel* label = nullptr;
    if (notificationWidget) {
        label = notificationWidget->findChild<QLabel*>(kNotificationLabelName, Qt::FindDirectChildrenOnly);
        if (!label)
            return;
    } else {
        notificationWidget = new QWidget();
        auto* layout = new QVBoxLayout(notificationWidget);
        layout->setAlignment(Qt::AlignCenter);
        layout->setContentsMargins(0, 0, 0, 0);
        notificationWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        label = new QLabel(notificationWidget);
        label->setObjectName(kNotificationLabelName);
        // The text is built here from a fixed text and a checked version: no markup from the list.
        label->setTextFormat(Qt::PlainText);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    label->setText(NotificationText());
    notificationWidget->adjustSize();
    controller->showNotification(notificationWidget, Kvl::UiBase::ENotificationFadeOption_FadeOutOnly,
                                 kNotificationShownMs, true, this, SLOT(takeMeToUpdateLink()));
}

QString VersionUpdateNotification::LinkToOpen() const
{
    if (!updateLink.isEmpty())
        return updateLink;
    // The fallback comes from the configuration; it too must be a web address.
    return IsSafeLink(QUrl(fallbackLink), QString()) ? fallbackLink : QString();
}

void VersionUpdateNotification::takeMeToUpdateLink()
{
    const QString link = LinkToOpen();
    if (!link.isEmpty())
        QDesktopServices::openUrl(QUrl(link));
}

} // namespace Kvl::AppDashboard
