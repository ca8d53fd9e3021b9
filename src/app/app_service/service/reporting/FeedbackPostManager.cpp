/*
 * Posts user feedback as a signed HTTPS form and reports the outcome through PostSent.
 * PostFeedback fixes the texts, time, nonce and a copy of the settings on the caller's thread,
 * then queues Start on the manager's thread. Start either refuses or sends the request, Watch ties
 * the deadline, TLS and finish handlers to the reply, and Finish sorts the result into success or
 * a logged reason. The settings are the state shared between threads and are guarded by a mutex;
 * the network objects are used on the manager's thread.
 */
#include "FeedbackPostManager.h"

#include "AppServiceLog.h"
#include "FeedbackForm.h"

#include <Mavix/Objects/Util.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaEnum>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>
#include <mutex>

namespace Kvl::Services {

namespace {

const char* const kKeyEnvironmentVariable = "KVL_FEEDBACK_KEY";

// The query and user info may carry credentials; only scheme, host, port and path are logged.
QString UrlForLog(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// When the version cannot be read this is empty, and the form still carries its "version" field,
// with no value.
QString VersionText()
{
    Mavix::Objects::Util::VersionInfo info;
    if (Mavix::Objects::Util::QueryVersionInfo(info) != Mavix::Core::eQvmSuccess)
        return QString();
    return QString::fromStdWString(info.text);
}

// 128 random bits from the system's generator, as 32 lower-case hex digits.
QString NewNonce()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    QString nonce;
    // Padding to eight digits keeps the length fixed: the word 0x2a becomes "0000002a", not "2a".
    for (quint32 word : words)
        nonce += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return nonce;
}

// Zero and negative values select the default, since a timer started with 0 would abort the post
// at once; 5000 stays 5000.
int EffectiveTimeout(int timeoutMs)
{
    return timeoutMs > 0 ? timeoutMs : Kvl::Utilities::CFG_ELEM_FEEDBACK_TIMEOUT_DEFAULT_VALUE;
}

// The reason a post cannot be sent with these settings; empty when it can.
QString Refusal(const FeedbackSettings& settings)
{
    // Tested before validity because an empty QUrl also counts as invalid, and the log should tell
    // a missing address from a malformed one.
    if (settings.url.isEmpty())
        return QStringLiteral("no feedback address is configured");
    if (!settings.url.isValid() || settings.url.host().isEmpty())
        return QStringLiteral("the feedback address is not a valid URL");
    // QUrl keeps the scheme in lower case, so an address written with "HTTPS" passes this
    // comparison too.
    if (settings.url.scheme() != QLatin1String("https"))
        return QStringLiteral("only https feedback addresses are accepted, not \"%1\"").arg(settings.url.scheme());
    if (settings.key.isEmpty())
        return QStringLiteral("no feedback signing key is configured");
    if (!QSslSocket::supportsSsl())
        return QStringLiteral("TLS is not available in this installation");
    return QString();
}

QString NetworkErrorName(QNetworkReply::NetworkError error)
{
    // valueToKey returns null for a value the enum does not list; the number is then logged
    // instead.
    const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return name ? QString::fromLatin1(name) : QString::number(static_cast<int>(error));
}

} // namespace

// What the user wrote, fixed when the post is asked for.
struct FeedbackPost {
    QString email;
    QString comment;
    bool productIssue = false;
    // Seconds since the Unix epoch, taken when PostFeedback is called rather than when the request
    // goes out.
    qint64 timestamp = 0;
    QString nonce;
};

// State of one request in flight, shared by its handlers.
struct PendingFeedbackPost {
    QUrl url;
    int timeoutMs = 0;
    // Tells an abort by the deadline from other failures, which the reply's error code alone would
    // not do.
    bool timedOut = false;
    // Texts of the TLS errors in the order they were reported; a single entry is enough to make
    // the post count as failed.
    QStringList tlsProblems;
};

// Holds the settings and the network access for the manager. Settings and SetSettings lock and may
// be called from different threads, while the remaining methods work with m_network and its
// replies and belong on the manager's thread.
class FeedbackPostManagerPrivate {
public:
    explicit FeedbackPostManagerPrivate(FeedbackPostManager* owner);

    FeedbackSettings Settings() const;
    void SetSettings(const FeedbackSettings& settings);

    // On the manager's thread.
    void Start(const FeedbackSettings& settings, const FeedbackPost& post);

private:
    static QByteArray SignedBody(const FeedbackPost& post, const QByteArray& key);
    static QNetworkRequest MakeRequest(const FeedbackSettings& settings);
    void Watch(QNetworkReply* reply, const std::shared_ptr<PendingFeedbackPost>& pending);
    void Finish(QNetworkReply* reply, const PendingFeedbackPost& pending);
    void Report(bool success);

    FeedbackPostManager* q;
    // A child of the manager, so it moves along when GetInstance changes the manager's thread and
    // is deleted with it.
    QNetworkAccessManager* m_network;
    // Mutable so that the const Settings() can lock it.
    mutable QMutex m_settingsMutex;
    FeedbackSettings m_settings;
};

FeedbackPostManagerPrivate::FeedbackPostManagerPrivate(FeedbackPostManager* owner)
    : q(owner), m_network(new QNetworkAccessManager(owner))
{}

// Returns a copy made under the lock, so the caller can go on using it while SetSettings stores
// new values.
FeedbackSettings FeedbackPostManagerPrivate::Settings() const
{
    QMutexLocker lock(&m_settingsMutex);
    return m_settings;
}

void FeedbackPostManagerPrivate::SetSettings(const FeedbackSettings& settings)
{
    QMutexLocker lock(&m_settingsMutex);
    m_settings = settings;
}

void FeedbackPostManagerPrivate::Start(const FeedbackSettings& settings, const FeedbackPost& post)
{
    const QString refusal = Refusal(settings);
    // A refused post ends in PostSent(false) like a failed one, so listeners need no separate case
    // for it.
    if (!refusal.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Feedback not posted: %1").arg(refusal));
        Report(false);
        return;
    }
    // Shared because the handlers run after Start has returned; the state lives as long as the
    // last handler that captured it.
    auto pending = std::make_shared<PendingFeedbackPost>();
    pending->url = settings.url;
    pending->timeoutMs = EffectiveTimeout(settings.timeoutMs);
    // post() returns before the answer is there, which leaves time to connect the handlers in
    // Watch.
    QNetworkReply* reply = m_network->post(MakeRequest(settings), SignedBody(post, settings.key));
    Watch(reply, pending);
}

// The order of the Add calls has no effect on the body, since the form sorts by name: comment,
// email, nonce, product, timestamp, type, version, followed by the signature.
QByteArray FeedbackPostManagerPrivate::SignedBody(const FeedbackPost& post, const QByteArray& key)
{
    FeedbackForm form;
    form.Add("email", post.email);
    form.Add("comment", post.comment);
    form.Add("type", post.productIssue ? QStringLiteral("product_issue") : QStringLiteral("feature_request"));
    form.Add("product", Kvl::Resource::String::PROJECT_NAME);
    form.Add("version", VersionText());
    form.Add("timestamp", QString::number(post.timestamp));
    form.Add("nonce", post.nonce);
    return form.SignedBody(key);
}

QNetworkRequest FeedbackPostManagerPrivate::MakeRequest(const FeedbackSettings& settings)
{
    QNetworkRequest request(settings.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    // A redirect would resend the signed form to an address nobody configured.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!settings.extraCaCertificates.isEmpty()) {
        // Setting CAs switches off loading the system's on demand, so they are named too.
        QSslConfiguration tls = request.sslConfiguration();
        tls.setCaCertificates(tls.caCertificates() + QSslConfiguration::systemCaCertificates()
                              + settings.extraCaCertificates);
        request.setSslConfiguration(tls);
    }
    return request;
}

void FeedbackPostManagerPrivate::Watch(QNetworkReply* reply, const std::shared_ptr<PendingFeedbackPost>& pending)
{
    // One deadline for the whole post, not only for a silent connection.
    auto* deadline = new QTimer(reply);
    // The timer is a child of the reply, so it goes away with it and cannot fire for a reply that
    // has been deleted.
    deadline->setSingleShot(true);
    // The flag has to be set before abort(), which makes the reply finish, possibly before the
    // call returns; Finish would otherwise see a cancelled request and no timeout.
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, pending]() {
        pending->timedOut = true;
        reply->abort();
    });
    // Only collects the texts. As ignoreSslErrors() is not called, the connection is still given
    // up and the reply goes on to finish with an error.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [pending](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            pending->tlsProblems << error.errorString();
    });
    // deleteLater() is needed because the reply is still emitting its signal while this handler
    // runs.
    QObject::connect(reply, &QNetworkReply::finished, q, [this, reply, pending]() {
        Finish(reply, *pending);
        reply->deleteLater();
    });
    deadline->start(pending->timeoutMs);
}

void FeedbackPostManagerPrivate::Finish(QNetworkReply* reply, const PendingFeedbackPost& pending)
{
    // The reply's own error text names the whole URL, query included, so it is never logged.
    const QString where = UrlForLog(pending.url);
    // Without an HTTP answer the attribute is an invalid QVariant and toInt() gives 0, so 0 stands
    // for "no status received" in the branches below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Redirects are not followed, so a 302 arrives here as the final status. It counts as a
    // failure and, being below 500, is logged as an error.
    const bool answered2xx = status >= 200 && status < 300;
    if (!pending.timedOut && pending.tlsProblems.isEmpty() && error == QNetworkReply::NoError && answered2xx) {
        AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Feedback posted to %1 (HTTP %2)").arg(where).arg(status));
        Report(true);
        return;
    }
    // Warning is the level for failures that may pass, such as a timeout or a lost connection; the
    // TLS branch and statuses below 500 raise it to error.
    Mavix::Core::ELogSeverity severity = Mavix::Core::eLogWarning;
    QString reason;
    // The order of the branches matters: an aborted reply also carries a network error, and may
    // already have a status, so the timeout has to be tested first to be named as the cause.
    if (pending.timedOut) {
        reason = QStringLiteral("no answer within %1 ms").arg(pending.timeoutMs);
    } else if (!pending.tlsProblems.isEmpty() || error == QNetworkReply::SslHandshakeFailedError) {
        severity = Mavix::Core::eLogError;
        reason = QStringLiteral("TLS error (%1)")
                     .arg(pending.tlsProblems.isEmpty() ? NetworkErrorName(error)
                                                        : pending.tlsProblems.join(QStringLiteral("; ")));
    } else if (status != 0 && !answered2xx) {
        // 4xx means the request itself was refused (a wrong key among others); 5xx may pass.
        severity = status >= 500 ? Mavix::Core::eLogWarning : Mavix::Core::eLogError;
        reason = QStringLiteral("HTTP status %1").arg(status);
    } else if (status != 0) {
        // Reached with a 2xx status and a network error, for example when 200 came in and the
        // connection closed before the body was complete.
        reason = QStringLiteral("the answer broke off after HTTP status %1 (%2)")
                     .arg(QString::number(status), NetworkErrorName(error));
    } else {
        reason = QStringLiteral("network error %1").arg(NetworkErrorName(error));
    }
    AppServiceLog(severity, QStringLiteral("Feedback to %1 failed: %2").arg(where, reason));
    Report(false);
}

void FeedbackPostManagerPrivate::Report(bool success)
{
    emit q->PostSent(success);
}

// Creates the manager on first use, under a lock so that two threads cannot both create it. The
// QPointer turns null when the application object deletes the manager, so a later call makes a new
// one instead of returning a dangling reference.
FeedbackPostManager& FeedbackPostManager::GetInstance()
{
    static std::mutex mutex;
    static QPointer<FeedbackPostManager> instance;
    std::lock_guard<std::mutex> lock(mutex);
    if (!instance) {
        instance = new FeedbackPostManager();
        // Replies and PostSent belong to the application's thread; the application
        // object deletes the manager while Qt's networking still exists.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            // The move comes before setParent because Qt does not move an object that has a
            // parent, and parent and child must live in the same thread.
            instance->moveToThread(application->thread());
            instance->setParent(application);
        }
    }
    return *instance;
}

FeedbackSettings FeedbackPostManager::SettingsFromConfiguration(const IConfigManager& config)
{
    using namespace Kvl::Utilities;
    const IConfigManager::SettingType store = IConfigManager::eSystemSettings;
    FeedbackSettings settings;
    // StrictMode leaves a malformed address invalid instead of repairing it, so Refusal rejects it
    // and nothing is sent to a guessed address.
    settings.url = QUrl(config.GetStringValue(CFG_ELEM_FEEDBACK_URL, QString(), store).trimmed(), QUrl::StrictMode);
    settings.key = config.GetStringValue(CFG_ELEM_FEEDBACK_KEY, QString(), store).trimmed().toUtf8();
    // The environment lets an installation keep the key out of the file next to the program.
    const QByteArray environmentKey = qgetenv(kKeyEnvironmentVariable).trimmed();
    // The value is already trimmed, so a variable holding only blanks counts as unset and the
    // configured key stays in use.
    if (!environmentKey.isEmpty())
        settings.key = environmentKey;
    settings.timeoutMs = config.GetIntValue(CFG_ELEM_FEEDBACK_TIMEOUT, CFG_ELEM_FEEDBACK_TIMEOUT_DEFAULT_VALUE, store);
    return settings;
}

FeedbackPostManager::FeedbackPostManager(QObject* parent)
    : QObject(parent), d(std::make_unique<FeedbackPostManagerPrivate>(this))
{}

// Defaulted here rather than in the header because the unique_ptr needs the complete
// FeedbackPostManagerPrivate to delete it.
FeedbackPostManager::~FeedbackPostManager() = default;

// Affects later posts only; a post already queued carries its own copy of the settings.
void FeedbackPostManager::Configure(const FeedbackSettings& settings)
{
    d->SetSettings(settings);
}

void FeedbackPostManager::PostFeedback(const QString& email, const QString& comment, bool productIssue)
{
    FeedbackPost post;
    post.email = email;
    post.comment = comment;
    post.productIssue = productIssue;
    post.timestamp = QDateTime::currentSecsSinceEpoch();
    post.nonce = NewNonce();
    // Copied now, so a Configure call between this point and the queued Start changes neither the
    // address nor the key of this post.
    const FeedbackSettings settings = d->Settings();
    // Queued also on the manager's own thread, so PostSent never arrives inside this call.
    QMetaObject::invokeMethod(
        this, [this, settings, post]() { d->Start(settings, post); }, Qt::QueuedConnection);
}

} // namespace Kvl::Services
