#pragma once

#include <QString>
#include <QTextStream>

namespace Kvl::Services {
class ApplicationService;
}

namespace Kvl {

// What the program tells about itself once its services have started: the
// version fixed at build time, the configuration and log files, the apps.
class StartupReport {
public:
    explicit StartupReport(const Services::ApplicationService& services);

    static QString VersionText();

    void Write(QTextStream& out) const;

private:
    const Services::ApplicationService& m_services;
};

} // namespace Kvl
