#pragma once

// A development server for the cloud clients' tests, with three users (the
// first has accepted the gallery's terms, the third has a storage of one MiB), an installer list,
// the test's certificate authority for Qt's clients, the client pointed at
// it, and the signing library signed in as one of the users.
#include "CloudDevServerSupport.h"

#include <Ostrel/WebServices/WebServicesManager.h>
#include <app_service/cloud/LidoraWebApiWrapper.h>
#include <app_service/cloud/NetworkHelper.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QThread>

#include <memory>

namespace Kvl::Services::Test {

using Kvl::TestSupport::CloudDevServer;
using Kvl::TestSupport::CloudSeedAccount;
using Ostrel::WebServices::WebServicesManager;

inline CloudSeedAccount OtherAccount()
{
    CloudSeedAccount other;
    other.id = QStringLiteral("u2002");
    other.email = QStringLiteral("brook@example.test");
    other.password = QStringLiteral("another horse");
    other.firstName = QStringLiteral("Brook");
    return other;
}

// A user whose storage holds one MiB only (the seed's quota of that user).
constexpr qint64 kTightQuota = 1 << 20;

inline CloudSeedAccount TightAccount()
{
    CloudSeedAccount tight;
    tight.id = QStringLiteral("u2003");
    tight.email = QStringLiteral("cora@example.test");
    tight.password = QStringLiteral("a small horse");
    tight.firstName = QStringLiteral("Cora");
    return tight;
}

class PhotoSceneServer {
public:
    PhotoSceneServer() : server(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH)) {}
    ~PhotoSceneServer()
    {
        // Clients let go of their network managers later; their idle
        // connections would hold the server's stop for its keep-alive time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LidoraWebApiWrapper::SetServerAddressForTesting(QString());
        if (m_defaultConfiguration)
            QSslConfiguration::setDefaultConfiguration(*m_defaultConfiguration);
    }

    // Prepares once, writes a seed with both users, and starts with `arguments`.
    bool Start(const QStringList& arguments, QString& error)
    {
        if (!m_prepared) {
            if (!server.Prepare(error) || !WriteSeed(error))
                return false;
            m_prepared = true;
            m_defaultConfiguration = std::make_unique<QSslConfiguration>(QSslConfiguration::defaultConfiguration());
            QSslConfiguration configuration = *m_defaultConfiguration;
            configuration.addCaCertificates(server.CertificatePath());
            QSslConfiguration::setDefaultConfiguration(configuration);
        }
        if (!server.Start(arguments, error))
            return false;
        const QString ini = server.Folder() + QStringLiteral("/platform_services.ini");
        if (!server.WriteServicesIni(ini)) {
            error = QStringLiteral("cannot write the services' ini");
            return false;
        }
        qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());
        LidoraWebApiWrapper::SetServerAddressForTesting(server.BaseUrl());
        return true;
    }

    // Signs the library in as `account` (after forgetting any earlier login).
    bool SignIn(const CloudSeedAccount& account)
    {
        WebServicesManager::GetInstance().ResetForTesting();
        Ostrel::WebServices::WebServicesConfiguration configuration;
        configuration.SetServer(0);
        configuration.SetConsumerKey(server.consumer.key.toStdWString());
        configuration.SetConsumerSecret(server.consumer.secret.toStdWString());
        configuration.SetProductLineCode(L"OstrelKelvra");
        std::wstring errorText;
        return WebServicesManager::GetInstance().SetConfiguration(configuration)
               && WebServicesManager::GetInstance().LoginWithPassword(account.email.toStdWString(),
                                                                      account.password.toStdWString(), errorText);
    }

    // A file of `userId`'s storage as the folder-backed job storage keeps it.
    bool PutStorageFile(const QString& userId, const QString& fileId, const QByteArray& content) const
    {
        const QString folder = server.DataPath() + QStringLiteral("/jobstorage/") + userId;
        QFile file(folder + QLatin1Char('/') + fileId);
        return QDir().mkpath(folder) && file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    QByteArray StorageFile(const QString& userId, const QString& fileId) const
    {
        QFile file(server.DataPath() + QStringLiteral("/jobstorage/") + userId + QLatin1Char('/') + fileId);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The scene's package through the signed download of the server.
    bool DownloadPackage(const QString& sceneId, const QString& path) const
    {
        QNetworkRequest request;
        if (!NetworkHelper::InitializeHttpRequest(
                request, Ostrel::WebServices::HttpGet,
                server.BaseUrl() + QStringLiteral("/3.2/API/photoscene/%1/package").arg(sceneId), {}, QString()))
            return false;
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        QFile file(path);
        if (!NetworkHelper::WaitForFinished(reply.get()) || !file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray bytes = reply->readAll();
        return !bytes.isEmpty() && file.write(bytes) == bytes.size();
    }

    // Polls until the scene leaves created and processing, or `limitMs` passes; the last status.
    static LidoraWebApiWrapper::EProgressStatus WaitForEnd(LidoraWebApiWrapper& client, const QString& sceneId,
                                                           int limitMs, int pollMs = 250)
    {
        QElapsedTimer clock;
        clock.start();
        double progress = 0;
        LidoraWebApiWrapper::EProgressStatus status = LidoraWebApiWrapper::EProgressStatus_Unknown;
        while (clock.elapsed() < limitMs) {
            if (client.QueryProgress(sceneId, progress, status)
                && status != LidoraWebApiWrapper::EProgressStatus_Created
                && status != LidoraWebApiWrapper::EProgressStatus_Processing)
                return status;
            QThread::msleep(static_cast<unsigned long>(pollMs));
        }
        return status;
    }

    CloudDevServer server;

private:
    bool WriteSeed(QString& error) const
    {
        QJsonArray users;
        for (const CloudSeedAccount& account : {server.account, OtherAccount(), TightAccount()}) {
            QJsonObject user{{"id", account.id},
                             {"email", account.email},
                             {"password", account.password},
                             {"firstName", account.firstName},
                             {"lastName", account.lastName}};
            if (account.id == TightAccount().id)
                user.insert("storageQuota", double(kTightQuota));
            users.append(user);
        }
        const QJsonObject seed{
            {"users", users},
            {"consumers", QJsonArray{QJsonObject{{"key", server.consumer.key}, {"secret", server.consumer.secret}}}},
            {"galleryTermsAccepted", QJsonArray{server.account.id}},
            {"installers", QJsonArray{"2.4.0.117", "Kelvra-2.4.0.117.sfx", "Kelvra-2.4.0.117.msp"}}};
        QFile file(server.SeedPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(seed).toJson()) <= 0) {
            error = QStringLiteral("cannot write the seed");
            return false;
        }
        return true;
    }

    bool m_prepared = false;
    std::unique_ptr<QSslConfiguration> m_defaultConfiguration;
};

} // namespace Kvl::Services::Test
