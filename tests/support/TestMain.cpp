// GoogleTest main that runs every test inside a Qt application object.
// With KVL_TEST_PRIVATE_HOME the per-user settings and data folders are moved
// into a temporary folder first (Qt fixes them on first use), so that tests
// never read or touch the user's own, and the application is named as the
// program names itself.
#include <gtest/gtest.h>

#ifdef KVL_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef KVL_TEST_PRIVATE_HOME
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QString configHome = home.filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
    qputenv("XDG_CONFIG_DIRS", home.filePath(QStringLiteral("system-config")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_DATA_DIRS", home.filePath(QStringLiteral("system-data")).toUtf8());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configHome);
#endif
    TestApplication app(argc, argv);
#ifdef KVL_TEST_PRIVATE_HOME
    QCoreApplication::setOrganizationName(QStringLiteral("Ostrel"));
    QCoreApplication::setApplicationName(QStringLiteral("Ostrel Kelvra"));
#endif
    return RUN_ALL_TESTS();
}
