/*
 * Gives each test its own development server, a manager configured for it and an observer that
 * keeps the names of notifications. SetUp() starts the server and configures the manager but signs
 * nobody in; a test does that through SignIn() or the login dialog. The manager is a single shared
 * instance that outlives the fixture, so TearDown() has to detach the observer and reset it.
 */
#pragma once

// The development server, the services file that points the library at it,
// and a configured library, for the tests that sign in for real.
#include "CloudDevServerSupport.h"

#include <Mavix/Core/Dispatch.h>
#include <Ostrel/WebServices/WebServicesManager.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <mutex>

namespace Ostrel::WebServices::Test {

// Records every notification, by name, once delivered on the main queue.
class RecordingObserver : public IWebServicesObserver2 {
public:
    void OnLoginChanged() override { Add(QStringLiteral("LoginChanged")); }
    void OnLogoutRequested() override { Add(QStringLiteral("LogoutRequested")); }
    void OnTokenRefreshed() override { Add(QStringLiteral("TokenRefreshed")); }
    void OnUserProfileChanged() override { Add(QStringLiteral("UserProfileChanged")); }
    void OnServerUnavailable(int status) override { Add(QStringLiteral("ServerUnavailable %1").arg(status)); }
    // A question rather than a notification: it is answered with no and not recorded.
    bool OnAllowInteractiveLogin() override { return false; }
    void OnConfigurationChanged() override { Add(QStringLiteral("ConfigurationChanged")); }
    void OnLoginWindowShown() override { Add(QStringLiteral("LoginWindowShown")); }
    // The flag is written as a number, so tests look for "LoginWindowClosed 1" or
    // "LoginWindowClosed 0".
    void OnLoginWindowClosed(bool signedIn) override { Add(QStringLiteral("LoginWindowClosed %1").arg(signedIn)); }
    void OnCacheInvalidated(int type) override { Add(QStringLiteral("CacheInvalidated %1").arg(type)); }
    void OnNetworkError(int) override { Add(QStringLiteral("NetworkError")); }

    // The queue is drained before the lock is taken, because the delivered notifications call
    // Add(), which needs the same mutex. The list is never cleared, so it holds everything since
    // the start of the test.
    QStringList Seen()
    {
        Mavix::Core::Testing::drainMainQueue(5000);
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    void Add(const QString& name)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_seen << name;
    }
    std::mutex m_mutex;
    QStringList m_seen;
};

class SignedInFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(server.Prepare(error)) << error.toStdString();
        StartServer({});
        Manager().SetTimeoutsForTesting(5000, 2000, 2000);
        Manager().AddObserver(&observer);
    }

    // The observer goes first, since it is destroyed with the fixture. Background work is then
    // given time to finish before the manager is reset under it.
    void TearDown() override
    {
        Manager().RemoveObserver(&observer);
        Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 10000);
        Manager().ResetForTesting();
    }

    // A test may call this again to go on with a server started with other arguments; the running
    // one is stopped first. The services file and its variable are in place before the manager is
    // configured.
    void StartServer(const QStringList& arguments)
    {
        server.Stop();
        QString error;
        ASSERT_TRUE(server.Start(arguments, error)) << error.toStdString();
        const QString ini = server.Folder() + QStringLiteral("/platform_services.ini");
        ASSERT_TRUE(server.WriteServicesIni(ini));
        qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());
        WebServicesConfiguration configuration;
        configuration.SetServer(1);
        configuration.SetConsumerKey(server.consumer.key.toStdWString());
        configuration.SetConsumerSecret(server.consumer.secret.toStdWString());
        configuration.SetProductLineCode(L"OstrelKelvra");
        ASSERT_TRUE(Manager().SetConfiguration(configuration));
    }

    // Signs in with the server's own account, without the dialog. The result is returned rather
    // than asserted, so a test can also expect a failure.
    bool SignIn(std::wstring& errorText)
    {
        return Manager().LoginWithPassword(server.account.email.toStdWString(), server.account.password.toStdWString(),
                                           errorText);
    }

    static WebServicesManager& Manager() { return WebServicesManager::GetInstance(); }

    Kvl::TestSupport::CloudDevServer server{QStringLiteral(KVL_CLOUD_DEVSERVER_PATH)};
    RecordingObserver observer;
};

} // namespace Ostrel::WebServices::Test
