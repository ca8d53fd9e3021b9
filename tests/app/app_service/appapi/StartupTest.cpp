// The services' start when one app plug-in fails: the partial start is taken
// down in order while the application object still exists, and the kernel is
// shut down. A program of its own: a shut-down kernel does not start again.

#include <Mavix/Core/Dispatch.h>
#include <app_service/appapi/AppManager.h>
#include <app_service/service/ApplicationService.h>
#include <ui_base/IApp.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <ostream>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Kvl::Services::ApplicationService;
using Kvl::Services::AppManager;

QStringList ReadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool WriteConfiguration(const QString& path, const QStringList& apps)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n<apps>\n";
    for (const QString& app : apps)
        text += "  <app>" + app.toUtf8() + "</app>\n";
    text += "</apps>\n</kelvra>\n";
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

TEST(ServicesStartupTest, AFailingAppTakesThePartialStartDownAndShutsTheKernelDown)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString journal = folder.filePath(QStringLiteral("journal.txt"));
    qputenv("KVL_TEST_APP_JOURNAL", QFile::encodeName(journal));
    const QString configuration = folder.filePath(QStringLiteral("kelvra.cfg"));
    ASSERT_TRUE(
        WriteConfiguration(configuration, {QStringLiteral("kvl_test_app_good"), QStringLiteral("kvl_test_app_failing"),
                                           QStringLiteral("kvl_test_app_second")}));
    ApplicationService& services = ApplicationService::GetInstance();
    services.SetConfigFilePath(configuration);
    dynamic_cast<AppManager&>(services.GetAppManager()).SetPluginFolder(QStringLiteral(KVL_TEST_APP_FOLDER));

    EXPECT_FALSE(services.Initialize());

    EXPECT_FALSE(services.IsInitialized());
    EXPECT_EQ(ReadLines(journal), QStringList({QStringLiteral("Initialize kvl_test_app_good"),
                                               QStringLiteral("Initialize kvl_test_app_failing"),
                                               QStringLiteral("Terminate kvl_test_app_good")}));
    EXPECT_TRUE(services.GetAppManager().GetApps().isEmpty());
    // The kernel's worker pools take no more jobs once it is shut down.
    EXPECT_FALSE(Mavix::Core::dispatchAsync([] {}, Mavix::Core::eQoSBackground));

    // Stopping what did not start does nothing more.
    services.Uninitialize();
    EXPECT_EQ(ReadLines(journal).size(), 3);
}

} // namespace
