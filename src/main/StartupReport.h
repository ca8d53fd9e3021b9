#pragma once

#include <QString>
#include <QTextStream>

namespace Kvl {

// What the program knows about itself before its services start: the version
// fixed at build time and the configuration file it found next to itself.
class StartupReport
{
public:
    explicit StartupReport(const QString& programFolder);

    static QString VersionText();

    QString ConfigurationPath() const;
    bool HasConfiguration() const;

    // Writes the version and the configuration file's content (or why there is
    // none); false when the configuration file exists but cannot be read.
    bool Write(QTextStream& out) const;

private:
    QString m_programFolder;
};

} // namespace Kvl
