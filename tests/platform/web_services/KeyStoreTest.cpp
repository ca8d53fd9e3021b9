// Runs inside with_key_store.sh: a real key store on a private session bus.
#include "KernelTestLog.h"
#include "WebServicesTestSupport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <thread>

namespace Ostrel::WebServices::Test {
namespace {

// The child's answer: the e-mail address of the restored login, or nothing.
const char* const kChildVariable = "KVL_KEYSTORE_TEST_CHILD";

class KeyStoreTest : public SignedInFixture {
protected:
    // A second process restores the login, as the next start of the program would.
    QString EmailRestoredByANewProcess()
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kChildVariable), server.consumer.key + '\n' + server.consumer.secret);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=KeyStoreChild.*")});
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            return QStringLiteral("<child failed: %1>").arg(QString::fromUtf8(child.readAllStandardError()));
        const QByteArray out = child.readAllStandardOutput();
        const int start = out.indexOf("RESTORED [");
        const int end = out.indexOf(']', start);
        return start < 0 || end < 0 ? QStringLiteral("<no answer>")
                                    : QString::fromUtf8(out.mid(start + 10, end - start - 10));
    }
};

TEST_F(KeyStoreTest, ANewProcessRestoresTheLoginUntilLogout)
{
    ASSERT_TRUE(KernelTestLog::Configure());
    std::wstring errorText;
    ASSERT_TRUE(SignIn(errorText)) << QString::fromStdWString(errorText).toStdString();
    EXPECT_FALSE(KernelTestLog::Read().contains(QStringLiteral("Key store unavailable")))
        << KernelTestLog::Read().toStdString();
    EXPECT_EQ(EmailRestoredByANewProcess(), server.account.email);

    ASSERT_TRUE(Manager().Logout());
    EXPECT_EQ(EmailRestoredByANewProcess(), QString());
}

TEST_F(KeyStoreTest, AnExpiredStoredLoginIsRefreshedOnRestore)
{
    StartServer({QStringLiteral("--token-lifetime"), QStringLiteral("3")});
    std::wstring errorText;
    ASSERT_TRUE(SignIn(errorText));
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    Manager().ResetForTesting();
    // The stored token keeps the second it expired at; the one the refresh
    // gives lives long enough to be looked at on a busy machine.
    StartServer({QStringLiteral("--token-lifetime"), QStringLiteral("3600")});
    ASSERT_TRUE(Manager().RestoreLogin());
    EXPECT_TRUE(Manager().IsLoggedIn());
    EXPECT_TRUE(Manager().IsLoginValid());
    EXPECT_TRUE(observer.Seen().contains(QStringLiteral("TokenRefreshed")));
}

// The second process of the tests above; does nothing when run on its own.
TEST(KeyStoreChild, PrintsTheRestoredLogin)
{
    const QStringList consumer = qEnvironmentVariable(kChildVariable).split('\n');
    if (consumer.size() != 2)
        GTEST_SKIP() << "run by KeyStoreTest";
    WebServicesConfiguration configuration;
    configuration.SetServer(1);
    configuration.SetConsumerKey(consumer[0].toStdWString());
    configuration.SetConsumerSecret(consumer[1].toStdWString());
    configuration.SetProductLineCode(L"OstrelKelvra");
    auto& manager = WebServicesManager::GetInstance();
    ASSERT_TRUE(manager.SetConfiguration(configuration));
    ASSERT_TRUE(manager.RestoreLogin());
    std::vector<wchar_t> email(static_cast<size_t>(manager.GetUserEmail(nullptr, 0)) + 1);
    manager.GetUserEmail(email.data(), static_cast<int>(email.size()));
    std::printf("RESTORED [%s]\n", QString::fromWCharArray(email.data()).toUtf8().constData());
}

} // namespace
} // namespace Ostrel::WebServices::Test
