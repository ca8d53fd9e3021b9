#pragma once

#include <kvl_app_dashboard_export.h>

#include <QObject>
#include <QString>

#include <array>

class QWidget;

namespace Kvl::UiBase {
class BaseViewController;
}

namespace Kvl::AppDashboard {

// Knows the installed build, fetches the installer list (its version line and
// installer lines) through the cloud session, chooses the full installer or
// the patch for the installed build, shows a clickable notification on the
// controller's view and opens the chosen download in the browser.
//
// The list comes from the network: its installer lines are resolved against
// the list's own address and taken only as https addresses on the list's
// host, and a version line that is not a dotted version counts as no answer,
// so a spoiled or hostile list can neither send the user elsewhere nor show
// a made-up version.
class KVL_APP_DASHBOARD_EXPORT VersionUpdateNotification : public QObject {
    Q_OBJECT

public:
    // Reads the list address and the fallback link from the configuration;
    // the controller (may be null) is the Qt parent.
    explicit VersionUpdateNotification(Kvl::UiBase::BaseViewController* controller);
    // With the list address and the fallback link given.
    VersionUpdateNotification(Kvl::UiBase::BaseViewController* controller, const QString& updateInformationAddress,
                              const QString& fallbackLink);
    ~VersionUpdateNotification() override;

    // The running program's version; empty when unknown.
    QString getInstalledVersion();
    // Fetches unless the latest version and a link are known; `link` is the
    // update link, or the fallback link when none was chosen. The latest
    // version, empty when none could be read.
    QString fetchLatestVersionAndUrl(QString& link);
    // The same without waiting: LatestVersionFetched follows once the list
    // answered or failed, at once when the version and a link are known or no
    // request could be made. An ask while one runs is answered with it.
    void FetchLatestVersion();
    bool IsFetching() const;
    // The latest version the last fetch read; empty when none.
    QString LatestVersion() const;
    // Whether the latest version fetched is newer than the installed one.
    bool isUpdateRequired() const;
    // Whether the installer list came but was refused for its signature.
    bool ListRefused() const { return listRefused; }
    // The text the notification shows.
    QString NotificationText() const;
    // The link a click opens; empty when neither link is a safe address.
    QString LinkToOpen() const;

    // Parts one to three of a dotted version; false when it has fewer or one is not a number.
    static bool parseVersionString(std::array<quint16, 3>& parts, const QString& text);

signals:
    void LatestVersionFetched();

public slots:
    void displayVersionUpdateNotification();
    void takeMeToUpdateLink();

private:
    void setDefaultUrls();
    int compareInstalledAndLatestVersions() const;
    bool isUpdateRequiredInternal() const;
    bool isSfxUpdateRequiredInternal() const;
    void fetchLatestVersionAndUrlInternal();
    // Takes what the list offers: its version when it is one, and the
    // installer for the installed build when it is newer.
    void TakeInstallerList(const QString& version, const QString& sfx, const QString& msp);
    // The installer line as an https address on the list's host; empty otherwise.
    QString CheckedLink(const QString& line) const;

    Kvl::UiBase::BaseViewController* controller = nullptr;
    QWidget* notificationWidget = nullptr;
    QString installedVersion;
    QString latestVersion;
    QString updateLink;
    QString fallbackLink;
    QString updateInformationAddress;
    bool listRefused = false;
    bool fetching = false;
};

} // namespace Kvl::AppDashboard
