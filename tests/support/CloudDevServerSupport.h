#pragma once

// Runs the development cloud server for a test: a temporary data folder, a
// self-signed certificate made now for 127.0.0.1, a seed with one account and
// one consumer (and what a test adds), and a free port read from the server's "LISTENING" line.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace Kvl::TestSupport {

struct CloudSeedAccount {
    QString id = QStringLiteral("u1001");
    QString email = QStringLiteral("ada@example.test");
    QString password = QStringLiteral("correct horse");
    QString firstName = QStringLiteral("Ada");
    QString lastName = QStringLiteral("Lindqvist");
};

struct CloudConsumer {
    QString key = QStringLiteral("kelvra-test-consumer");
    QString secret = QStringLiteral("kelvra-test-consumer-secret");
};

class CloudDevServer {
public:
    explicit CloudDevServer(QString programPath) : m_program(std::move(programPath)) {}
    ~CloudDevServer() { Stop(); }

    // Makes the folder, the certificate and the seed once; false with the reason.
    bool Prepare(QString& error)
    {
        if (!m_folder.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), KeyPath(), QStringLiteral("-out"), CertificatePath()});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            error = QStringLiteral("openssl req failed: ") + QString::fromUtf8(openssl.readAllStandardError());
            return false;
        }
        // The key that signs the installer list, and its public half as the program's setting takes it.
        QProcess genpkey;
        genpkey.start(QStringLiteral("openssl"),
                      {QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("ed25519"),
                       QStringLiteral("-out"), InstallerKeyPath()});
        QProcess pkey;
        if (genpkey.waitForFinished(60000) && genpkey.exitCode() == 0) {
            pkey.start(QStringLiteral("openssl"),
                       {QStringLiteral("pkey"), QStringLiteral("-in"), InstallerKeyPath(), QStringLiteral("-pubout"),
                        QStringLiteral("-outform"), QStringLiteral("DER")});
            pkey.waitForFinished(60000);
        }
        // The DER form ends with the 32 bytes of the key itself.
        const QByteArray publicKey = pkey.readAllStandardOutput();
        if (pkey.exitCode() != 0 || publicKey.size() < 32) {
            error = QStringLiteral("openssl could not make the installer list's key");
            return false;
        }
        installerListKey = QString::fromLatin1(publicKey.right(32).toBase64());
        const QJsonObject user{{"id", account.id},
                               {"email", account.email},
                               {"password", account.password},
                               {"firstName", account.firstName},
                               {"lastName", account.lastName}};
        QJsonArray users = extraUsers;
        users.prepend(user);
        QJsonObject seed = seedExtras;
        seed.insert("users", users);
        seed.insert("consumers", QJsonArray{QJsonObject{{"key", consumer.key}, {"secret", consumer.secret}}});
        QFile file(SeedPath());
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(seed).toJson()) <= 0) {
            error = QStringLiteral("cannot write the seed");
            return false;
        }
        return true;
    }

    // Starts the server with the data folder of this object; false with the reason.
    bool Start(const QStringList& extraArguments, QString& error)
    {
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        // A run of many requests would fill a pipe nobody reads while it runs.
        if (!errorLogPath.isEmpty())
            m_process->setStandardErrorFile(errorLogPath);
        m_process->start(m_program,
                         QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"),
                                     DataPath(), QStringLiteral("--seed"), SeedPath(), QStringLiteral("--tls-cert"),
                                     CertificatePath(), QStringLiteral("--tls-key"), KeyPath(),
                                     QStringLiteral("--installer-key"), InstallerKeyPath()}
                             + extraArguments);
        if (!m_process->waitForStarted(10000)) {
            error = QStringLiteral("the server did not start: ") + m_process->errorString();
            return false;
        }
        QByteArray out;
        while (!out.contains('\n') && m_process->waitForReadyRead(20000))
            out += m_process->readAllStandardOutput();
        if (!out.startsWith("LISTENING ")) {
            error =
                QStringLiteral("the server did not listen: ") + QString::fromUtf8(m_process->readAllStandardError());
            return false;
        }
        m_port = out.mid(10).trimmed().toInt();
        return m_port > 0;
    }

    // Closes the server's standard input, which ends it; true when it ended cleanly.
    bool Stop()
    {
        if (!m_process)
            return true;
        m_process->closeWriteChannel();
        const bool ended = m_process->waitForFinished(20000);
        if (!ended)
            m_process->kill(), m_process->waitForFinished(5000);
        const bool clean = ended && m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
        m_log += m_process->readAllStandardError();
        m_process.reset();
        return clean;
    }

    // Writes platform_services.ini for the web services, storage and cloud clients,
    // with the consumer values the deployment supplies and the installer list's key.
    bool WriteServicesIni(const QString& path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        QString text = QStringLiteral("[webservices]\nserver0=%1\nserver1=%1\nserver2=%1\ncafile=%2\n")
                           .arg(BaseUrl(), CertificatePath());
        for (int server = 0; server < 3; ++server)
            text += QStringLiteral("consumerKey%1=%2\nconsumerSecret%1=%3\n")
                        .arg(server)
                        .arg(consumer.key, consumer.secret);
        text += QStringLiteral("\n[tessly]\n");
        for (int index = 0; index < 4; ++index)
            text += QStringLiteral("auth%1=%2\nstorage%1=%2\nmetering%1=%2\n").arg(index).arg(BaseUrl());
        text += QStringLiteral("cafile=%1\n").arg(CertificatePath());
        text += QStringLiteral("\n[cloud]\n");
        for (int server = 0; server < 3; ++server)
            text += QStringLiteral("photoscene%1=%2\ngallery%1=%2\nviewer%1=%2\n").arg(server).arg(BaseUrl());
        text += QStringLiteral("cafile=%1\n").arg(CertificatePath());
        text += QStringLiteral("\n[updates]\ninstallerListKey=%1\n").arg(installerListKey);
        const QByteArray bytes = text.toUtf8();
        return file.write(bytes) == bytes.size();
    }

    int Port() const { return m_port; }
    QString BaseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }
    QString Folder() const { return m_folder.path(); }
    QString DataPath() const { return m_folder.filePath(QStringLiteral("data")); }
    QString SeedPath() const { return m_folder.filePath(QStringLiteral("seed.json")); }
    QString CertificatePath() const { return m_folder.filePath(QStringLiteral("server.crt")); }
    QString KeyPath() const { return m_folder.filePath(QStringLiteral("server.key")); }
    QString InstallerKeyPath() const { return m_folder.filePath(QStringLiteral("installer-list.key")); }
    // What the server wrote to stderr until it stopped.
    QByteArray Log() const { return m_log; }

    CloudSeedAccount account;
    CloudConsumer consumer;
    // The public half of the installer list's key (base64 of its 32 bytes), made by Prepare().
    QString installerListKey;
    // More seed users ({id, email, password, ...}), and the seed's other keys
    // ("metering", "prices", "storageQuota"); set before Prepare().
    QJsonArray extraUsers;
    QJsonObject seedExtras;
    // Where the server's request log goes instead of Log(), when set before Start().
    QString errorLogPath;

private:
    QString m_program;
    QTemporaryDir m_folder;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QByteArray m_log;
};

} // namespace Kvl::TestSupport
