// Where the program's cloud clients go when no test hook points them: the
// addresses and certificate authorities of the deployment's
// platform_services.ini, against the development server.
#include "PhotoSceneServerFixture.h"

#include <app_service/cloud/CloudAddresses.h>
#include <app_service/cloud/GalleryWebApiWrapper.h>

#include <QSslConfiguration>
#include <QTemporaryDir>

namespace Kvl::Services::Test {
namespace {

// Points KVL_PLATFORM_SERVICES_INI at a file of the given text while it lives.
class ScopedServicesIni {
public:
    // The old value is fetched in the initialiser list, before the body overwrites the variable.
    // The text is certain to be in the file once the constructor ends, when the local QFile
    // closes; Written() tells whether all bytes were accepted.
    explicit ScopedServicesIni(const QByteArray& text) : m_previous(qgetenv("KVL_PLATFORM_SERVICES_INI"))
    {
        QFile file(m_folder.filePath(QStringLiteral("platform_services.ini")));
        m_written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        qputenv("KVL_PLATFORM_SERVICES_INI", file.fileName().toUtf8());
    }
    // Runs before the members are destroyed, so the variable stops naming the file before the
    // temporary folder is deleted.
    ~ScopedServicesIni() { qputenv("KVL_PLATFORM_SERVICES_INI", m_previous); }
    // A copy would put the old value back a second time, possibly while the other object is still
    // in use.
    ScopedServicesIni(const ScopedServicesIni&) = delete;
    ScopedServicesIni& operator=(const ScopedServicesIni&) = delete;

    bool Written() const { return m_written; }
    QString Path(const QString& name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previous;
    bool m_written = false;
};

TEST(CloudAddressesTest, TakesOnlyUsableAddressesOfTheConfiguredServer)
{
    // Each key is a service name followed by the server number, so "photoscene2" answers for
    // ePhotoScene on server 2.
    const ScopedServicesIni ini("[cloud]\n"
                                "photoscene0=https://scenes.example.test:8443/\n"
                                "photoscene1=http://scenes.example.test\n"
                                "photoscene2=http://127.0.0.1:9000\n"
                                "gallery0=ftp://gallery.example.test\n"
                                "gallery1=not an address\n"
                                "viewer0=https://viewer.example.test/prefix//\n");
    ASSERT_TRUE(ini.Written());
    // An empty expectation means that the address was not accepted or not named. Trailing slashes
    // are cut, two of them in the viewer's case, while the path "/prefix" stays; plain http passes
    // only for the loopback address.
    const struct {
        ECloudService service;
        int server;
        const char* expected;
    } cases[] = {
        {ECloudService::ePhotoScene, 0, "https://scenes.example.test:8443"},
        {ECloudService::ePhotoScene, 1, ""}, // plain http to another host
        {ECloudService::ePhotoScene, 2, "http://127.0.0.1:9000"},
        {ECloudService::eGallery, 0, ""},
        {ECloudService::eGallery, 1, ""},
        {ECloudService::eGallery, 2, ""}, // not named
        {ECloudService::eViewer, 0, "https://viewer.example.test/prefix"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConfiguredCloudAddress(c.service, c.server), QString::fromLatin1(c.expected))
            << int(c.service) << " on server " << c.server;
}

TEST(CloudAddressesTest, ACertificateFileWithoutACertificateIsNamed)
{
    // The default TLS configuration is shared by the whole process, so it is kept here and put
    // back at the end.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QTemporaryDir folder;
    const QString empty = folder.filePath(QStringLiteral("empty.crt"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no certificate\n") > 0);
    // Closing writes out the buffered text, so the file has its content when the certificates are
    // looked for.
    file.close();
    const ScopedServicesIni ini(QStringLiteral("[webservices]\ncafile=%1\n").arg(empty).toUtf8());
    QString error;
    EXPECT_FALSE(TrustConfiguredCertificateAuthorities(error));
    // The message must carry the path, so that whoever reads it knows which configured file to
    // look at.
    EXPECT_TRUE(error.contains(empty)) << error.toStdString();
    QSslConfiguration::setDefaultConfiguration(before);
}

// The clients reach the server the file names, trusting the authority it
// names, with neither the test hooks nor a certificate added by the test.
TEST(CloudAddressesTest, TheClientsGoWhereTheDeploymentPointsThem)
{
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    PhotoSceneServer server;
    QString error;
    ASSERT_TRUE(server.Start({}, error)) << error.toStdString();
    // Empty strings clear the address hooks after the server's start, which leaves the
    // deployment's file as the source of the addresses.
    LidoraWebApiWrapper::SetServerAddressForTesting(QString());
    GalleryWebApiWrapper::SetAddressesForTesting(QString(), QString());
    // Puts the default back as it was before the server started, so trust in its certificate has
    // to come from the authority the file names.
    QSslConfiguration::setDefaultConfiguration(before);

    // Has to come before the sign-in, the first request that needs the server's certificate to be
    // accepted.
    ASSERT_TRUE(TrustConfiguredCertificateAuthorities(error)) << error.toStdString();
    ASSERT_TRUE(server.SignIn(server.server.account));
    LidoraWebApiWrapper client;
    const QString sceneId = client.CreatePhotoScene(QStringLiteral("deployed"), LidoraWebApiWrapper::EMeshQuality_Draft,
                                                    false, false, QString(), false, false, false);
    // An id can only come back if address, certificate and sign-in all worked.
    EXPECT_FALSE(sceneId.isEmpty()) << client.GetLastErrorCode();
    EXPECT_EQ(GalleryWebApiWrapper::GetBaseUrl(), server.server.BaseUrl());

    // The manager is a single shared instance, so it is reset to keep this sign-in from reaching
    // later tests.
    WebServicesManager::GetInstance().ResetForTesting();
    QSslConfiguration::setDefaultConfiguration(before);
}

} // namespace
} // namespace Kvl::Services::Test
