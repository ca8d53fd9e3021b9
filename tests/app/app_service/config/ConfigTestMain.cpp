// Runs the configuration tests inside a QCoreApplication whose per-user
// settings and data folders live in a temporary folder, so that the user's
// real settings are never read or touched.
#include <common_res/String.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // Qt fixes the settings and data paths on first use, so they are set
    // before anything (the application object included) can ask for them.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QString configHome = home.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("system-data")).toUtf8());

    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(Kvl::Resource::String::COMPANY_NAME);
    QCoreApplication::setApplicationName(Kvl::Resource::String::PROJECT_NAME);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome);
    return RUN_ALL_TESTS();
}
