// The session's operations on the account as a whole: the trash count and
// emptying, the storage quota and use (signed storage REST), and the cloud
// credits and job prices (the storage library's metering). The trash, the
// storage figures and the installer list are also asked without waiting, for
// the GUI thread.
#include "CloudPlatformSession.h"
#include "CloudPlatformSessionPrivate.h"
#include "InstallerListSignature.h"

#include <Tessly/TesslyCloud.h>
#include <app_service/cloud/NetworkHelper.h>
#include <app_service/service/reporting/AppServiceLog.h>

#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace Kvl::Services {

namespace {

// More than any account answer holds; a larger one is not read.
constexpr qint64 kMaxAnswerBytes = 1 << 20;
// The places are filled with the storage server's address, the API version and the user id. The
// three-argument form of arg() replaces them in one pass, so a percent sign inside one value is
// not taken for the place of the next.
const char* const kFoldersUrl = "%1/storage/folders/%2/user/%3/service/my/folder/@any";
const char* const kUsageUrl = "%1/storage/usage/%2/user/%3/service/my";

// Aborts a reply as soon as the announced or the received size passes the limit of 1 << 20, that
// is 1048576 bytes. An announced 2000000 ends it at the first progress signal. Qt gives a total of
// -1 when the size is unknown, so the received bytes have to be compared as well. abort() also
// emits finished(), so whoever waits for the reply still gets an end.
void LimitAnswerSize(QNetworkReply* reply)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxAnswerBytes || total > kMaxAnswerBytes)
            reply->abort();
    });
}

// The body of a finished reply, or nothing when it failed or grew beyond the budget;
// the value of `header` in `headerValue` when asked.
std::optional<QByteArray> WaitForBody(QNetworkReply* reply, const char* header = nullptr,
                                      QByteArray* headerValue = nullptr)
{
    // The owner releases the reply on every return path. It uses deleteLater() because Qt asks
    // that a reply not be deleted directly while its signals may still be in delivery.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(reply, [](QNetworkReply* r) { r->deleteLater(); });
    LimitAnswerSize(reply);
    if (!NetworkHelper::WaitForFinished(reply))
        return std::nullopt;
    if (header && headerValue)
        *headerValue = reply->rawHeader(header);
    // A successful reply without a body gives an empty array, not nullopt. EmptyTrash depends on
    // that difference, as it asks only whether there is a value.
    return reply->read(kMaxAnswerBytes);
}

using BodyAnswer = std::function<void(const std::optional<QByteArray>& body, const QByteArray& headerValue)>;

// Hands the reply's body (nothing after a failure) and the value of `header`
// to `answer` once the reply ends. A reply whose asker went first is aborted
// and answered to nobody: its weak pointer is cleared before the asker's
// destroyed() aborts the reply.
void AnswerWithBody(QNetworkReply* reply, QObject* context, const char* header, BodyAnswer answer)
{
    // The connections use the reply as their context object, so they last as long as the reply and
    // not as long as the asker. That lets the finished handler run, and free the reply, even when
    // the asker is gone.
    LimitAnswerSize(reply);
    const QPointer<QObject> asker(context);
    QObject::connect(context, &QObject::destroyed, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, asker, header, answer] {
        // Scheduled before any return, so the reply is freed in all three outcomes: asker gone,
        // request failed, body delivered. The deletion waits for the event loop, which keeps the
        // reply readable for the rest of this handler.
        reply->deleteLater();
        if (!asker)
            return;
        if (!NetworkHelper::CheckFinished(reply)) {
            answer(std::nullopt, {});
            return;
        }
        answer(reply->read(kMaxAnswerBytes), header ? reply->rawHeader(header) : QByteArray());
    });
}

// Writes to value only when the whole trimmed text is a number: " 42 " gives 42, while an empty
// text or "42 MB" returns false and leaves the caller's value alone.
bool ReadNumber(const QDomElement& element, qint64& value)
{
    bool ok = false;
    const qint64 number = element.text().trimmed().toLongLong(&ok);
    if (ok)
        value = number;
    return ok;
}

// The answer must hold exactly one totalResults element. With none or with two the count would be
// ambiguous, so the result is false and count keeps its value. A missing body and malformed XML
// end the same way.
bool ReadTrashCount(const std::optional<QByteArray>& body, qint64& count)
{
    QDomDocument document;
    if (!body || !document.setContent(*body))
        return false;
    const QDomNodeList results = document.elementsByTagName(QStringLiteral("totalResults"));
    return results.size() == 1 && ReadNumber(results.at(0).toElement(), count);
}

// Both or neither: a quota read without its use leaves the values as they were.
bool ReadStorageInfo(const std::optional<QByteArray>& body, qint64& quota, qint64& used)
{
    QDomDocument document;
    if (!body || !document.setContent(*body))
        return false;
    // The search covers the whole document at any depth, and the first element of each name is
    // used. Unlike the trash count, further elements of the same name are accepted.
    const QDomNodeList quotas = document.elementsByTagName(QStringLiteral("Quota"));
    const QDomNodeList uses = document.elementsByTagName(QStringLiteral("CurrentUsage"));
    if (quotas.isEmpty() || uses.isEmpty())
        return false;
    // Both numbers are parsed into locals first. With a quota of "500" and a use of "n/a" the
    // second parse fails, and the 500 never reaches the caller.
    qint64 readQuota = 0;
    qint64 readUsed = 0;
    if (!ReadNumber(quotas.at(0).toElement(), readQuota) || !ReadNumber(uses.at(0).toElement(), readUsed))
        return false;
    quota = readQuota;
    used = readUsed;
    return true;
}

// The list's lines: an installer line by its kind, any other its version.
CloudPlatformSession::SInstallerList ReadInstallerLines(const QByteArray& body)
{
    // The tests match anywhere in the line, are case-sensitive and run in order, so a line with
    // both .msp and .sfx counts as the first. For each field the last matching line wins. The
    // lines "7.2", "a.sfx" and "b.pkg" give version 7.2 with two installers and leave mspInstaller
    // empty. Trimming also removes the carriage return of a CRLF line end.
    CloudPlatformSession::SInstallerList list;
    for (const QString& line : QString::fromUtf8(body).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty())
            continue;
        if (text.contains(QLatin1String(".msp")))
            list.mspInstaller = text;
        else if (text.contains(QLatin1String(".sfx")))
            list.sfxInstaller = text;
        else if (text.contains(QLatin1String(".pkg")))
            list.pkgInstaller = text;
        else
            list.version = text;
    }
    return list;
}

// The installer list's lines when its server signed it; the log says why not,
// and `refused` whether a list came but failed its signature check.
std::optional<CloudPlatformSession::SInstallerList> ReadInstallerList(const std::optional<QByteArray>& body,
                                                                      const QByteArray& signature,
                                                                      const QString& listUrl, bool& refused)
{
    refused = false;
    // The query part of the address is dropped, so it does not get into the log.
    const QString address = QUrl(listUrl).toString(QUrl::RemoveQuery);
    if (!body || body->isEmpty()) {
        AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("No installer list from '%1'").arg(address));
        return std::nullopt;
    }
    // The list names what the user is offered to install: only one its server signed is read.
    const EInstallerListCheck check = CheckInstallerList(*body, signature, InstallerListKey());
    // The check runs on the raw bytes as they were received, before any decoding or trimming,
    // because a signature covers bytes and not the parsed lines. A missing body has already
    // returned above with refused still false, so callers can tell an unreachable list from a
    // rejected one.
    if (check != EInstallerListCheck::eSigned) {
        AppServiceLog(
            Mavix::Core::eLogError,
            QStringLiteral("The installer list from '%1' is refused: %2.").arg(address, InstallerListRefusal(check)));
        refused = true;
        return std::nullopt;
    }
    return ReadInstallerLines(*body);
}

// Carries the wanted service names into OnAccount and the sums back out through the library's void
// pointer. The value -1 means no usable account reply was read, which is different from a sum of
// 0.
struct CreditsContext {
    QStringList services;
    int available = -1;
    int total = -1;
};

// Adds up the credits of the jobs that offer at least one wanted service. Each early return leaves
// the sums as they were, so they stay at -1 when the reply is null, is not valid JSON or has no
// account list.
void OnAccount(void* context, const char* json)
{
    auto* credits = static_cast<CreditsContext*>(context);
    if (!json || credits->services.isEmpty())
        return;
    // The reply names the account's jobs; it is logged without being a format text.
    const QByteArray text(json);
    AppServiceLog(Mavix::Core::eLogTrace, QStringLiteral("Metering account: %1 bytes").arg(text.size()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || !document.object().contains(QLatin1String("user-accounts")))
        return;
    // The sums start from 0 only once the reply is known to be usable. An account without a
    // matching job therefore reports 0 and 0, not unknown.
    credits->available = 0;
    credits->total = 0;
    for (const QJsonValue& account : document.object().value(QLatin1String("user-accounts")).toArray()) {
        for (const QJsonValue& jobValue : account.toObject().value(QLatin1String("jobs")).toArray()) {
            const QJsonObject job = jobValue.toObject();
            // One flag for the job, not one addition per service, keeps a job from being counted
            // twice. A job with 30 of 100 credits that lists both wanted services adds 30 and 100
            // once.
            bool matches = false;
            for (const QJsonValue& service : job.value(QLatin1String("available-services")).toArray())
                matches = matches || credits->services.contains(service.toString(), Qt::CaseSensitive);
            const QJsonValue available = job.value(QLatin1String("available"));
            const QJsonValue quota = job.value(QLatin1String("quota"));
            // A job counts only when both figures are numbers, so available and total are sums
            // over the same jobs. toInt() gives 0 for a number with a fraction.
            if (matches && available.isDouble() && quota.isDouble()) {
                credits->available += available.toInt();
                credits->total += quota.toInt();
            }
        }
    }
}

// A price is a whole number of credits, neither negative nor beyond an int;
// anything else in the answer is no price, and the log says what came.
std::optional<int> ReadPrice(const QByteArray& json, QString& reason)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        reason = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    const QJsonValue value = document.object().value(QLatin1String("price"));
    if (value.isUndefined()) {
        reason = QStringLiteral("no \"price\"");
        return std::nullopt;
    }
    // A price that is not a JSON number, such as the text "12", becomes NaN here and is refused by
    // the next test.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(number)) {
        reason = QStringLiteral("the price is not a finite number");
        return std::nullopt;
    }
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined in C++. So 12 and 0 pass, while -1, 12.5 and 2147483648 are refused.
    if (number < 0 || number > std::numeric_limits<int>::max() || std::floor(number) != number) {
        reason = QStringLiteral("the price %1 is not a whole number of credits").arg(number);
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// The context is the caller's price variable. It is set to -1 before parsing, so a refused answer
// cannot leave an earlier number standing. A null answer changes nothing, and GetJobPrice has
// already put -1 there.
void OnPrice(void* context, const char* json)
{
    if (!json)
        return;
    int& price = *static_cast<int*>(context);
    price = -1;
    QString reason;
    if (const std::optional<int> read = ReadPrice(QByteArray(json), reason))
        price = *read;
    else
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("The metering service's price answer is refused: %1.").arg(reason));
}

// One metering end point for the length of one query.
class MeteringEndPoint {
public:
    // A negative handle means that the end point could not be created. The constructor does not
    // report this, so callers test Handle() before they query.
    MeteringEndPoint(long long session, int serverIndex)
        : m_handle(TesslyCloud_Metering_createEndPoint(session, TesslyCloud_Metering_getServerAddress(serverIndex), 0,
                                                       nullptr))
    {}
    // Runs at the end of the calling method's scope, after the library call that uses the handle
    // has returned.
    ~MeteringEndPoint() { TesslyCloud_Metering_destroyEndPoint(m_handle); }
    long long Handle() const { return m_handle; }

private:
    long long m_handle;
};

// The request for the deleted folders at `foldersUrl`, the trash's content.
bool TrashListRequest(const QString& foldersUrl, QNetworkRequest& request)
{
    // %27 is the URL form of a single quote, so the filter compares the state with the quoted word
    // Deleted.
    return NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpGet, foldersUrl,
                                                {QStringLiteral("filter=x-ujx-state=%27Deleted%27")}, QString());
}

// The request that empties the trash of the folders at `foldersUrl`.
bool EmptyTrashRequest(const QString& foldersUrl, QNetworkRequest& request)
{
    if (!NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpDelete, foldersUrl, {}, QString()))
        return false;
    // The address is the same as for listing the trash; the DELETE verb and this header make the
    // request an emptying one. Both the waiting and the asynchronous method build it here, so they
    // send the same request.
    request.setRawHeader("x-ujx-deletemode", "empty");
    return true;
}

} // namespace

// Blocks until the reply has ended. On any failure, including no login, count keeps the caller's
// value.
bool CloudPlatformSession::GetTrashContentCount(qint64& count)
{
    if (!IsLoggedIn())
        return false;
    const QString url =
        QString::fromLatin1(kFoldersUrl).arg(GetStorageServerAddr(), GetStorageApiVersion(), GetUserId());
    QNetworkRequest request;
    if (!TrashListRequest(url, request))
        return false;
    return ReadTrashCount(WaitForBody(d->networkAccessManager->get(request)), count);
}

bool CloudPlatformSession::EmptyTrash()
{
    if (!IsLoggedIn())
        return false;
    const QString url =
        QString::fromLatin1(kFoldersUrl).arg(GetStorageServerAddr(), GetStorageApiVersion(), GetUserId());
    QNetworkRequest request;
    if (!EmptyTrashRequest(url, request))
        return false;
    // Success is judged by the reply alone: the body is not parsed and may be empty.
    return WaitForBody(d->networkAccessManager->deleteResource(request)).has_value();
}

// Blocks like GetTrashContentCount. The two numbers are changed together or not at all, so false
// means that both still hold what the caller put in.
bool CloudPlatformSession::GetStorageInfo(qint64& quota, qint64& used)
{
    if (!IsLoggedIn())
        return false;
    const QString url = QString::fromLatin1(kUsageUrl).arg(GetStorageServerAddr(), GetStorageApiVersion(), GetUserId());
    QNetworkRequest request;
    if (!NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpGet, url, {}, QString()))
        return false;
    return ReadStorageInfo(WaitForBody(d->networkAccessManager->get(request)), quota, used);
}

// A false return means no request was sent and answer will not be called. After true, answer is
// called once when the reply ends, also for a failed one, unless context is destroyed first. The
// caller must therefore handle failure in both places.
bool CloudPlatformSession::AskTrashContentCount(QObject* context, TrashCountAnswer answer)
{
    if (!context || !answer || !IsLoggedIn())
        return false;
    const QString url =
        QString::fromLatin1(kFoldersUrl).arg(GetStorageServerAddr(), GetStorageApiVersion(), GetUserId());
    QNetworkRequest request;
    if (!TrashListRequest(url, request))
        return false;
    // Qt aborts the reply when no data moves for this long. The abort finishes the reply, so a
    // silent server leads to a failure answer and not to an endless wait.
    request.setTransferTimeout(kAnswerTimeoutMs);
    AnswerWithBody(d->networkAccessManager->get(request), context, nullptr,
                   [answer](const std::optional<QByteArray>& body, const QByteArray&) {
                       qint64 count = 0;
                       const bool ok = ReadTrashCount(body, count);
                       // A failure is passed on as false with a count of 0, so the receiver has to
                       // look at the flag before it trusts a 0.
                       answer(ok, ok ? count : 0);
                   });
    return true;
}

// Follows the same contract as AskTrashContentCount: false means answer is never called, true
// means it comes later while context lives. The flag it receives says whether the DELETE request
// succeeded.
bool CloudPlatformSession::AskEmptyTrash(QObject* context, EmptyTrashAnswer answer)
{
    if (!context || !answer || !IsLoggedIn())
        return false;
    const QString url =
        QString::fromLatin1(kFoldersUrl).arg(GetStorageServerAddr(), GetStorageApiVersion(), GetUserId());
    QNetworkRequest request;
    if (!EmptyTrashRequest(url, request))
        return false;
    request.setTransferTimeout(kAnswerTimeoutMs);
    AnswerWithBody(d->networkAccessManager->deleteResource(request), context, nullptr,
                   [answer](const std::optional<QByteArray>& body, const QByteArray&) { answer(body.has_value()); });
    return true;
}

bool CloudPlatformSession::AskStorageInfo(QObject* context, StorageInfoAnswer answer)
{
    if (!context || !answer || !IsLoggedIn())
        return false;
    const QString url = QString::fromLatin1(kUsageUrl).arg(GetStorageServerAddr(), GetStorageApiVersion(), GetUserId());
    QNetworkRequest request;
    if (!NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpGet, url, {}, QString()))
        return false;
    request.setTransferTimeout(kAnswerTimeoutMs);
    AnswerWithBody(d->networkAccessManager->get(request), context, nullptr,
                   [answer](const std::optional<QByteArray>& body, const QByteArray&) {
                       qint64 quota = 0;
                       qint64 used = 0;
                       const bool ok = ReadStorageInfo(body, quota, used);
                       // ReadStorageInfo leaves its outputs untouched on failure, so the receiver
                       // then gets false with 0 and 0.
                       answer(ok, quota, used);
                   });
    return true;
}

Mavix::Core::EQvmStatus CloudPlatformSession::GetAvailableCloudCredits(QPair<int, int>& credits, bool signIn,
                                                                       const QStringList& services)
{
    // What a failure leaves: neither number known.
    credits = qMakePair(-1, -1);
    // A login is tried only when the caller allows it and no user is logged in. With signIn false
    // the query goes ahead on the session as it is.
    if (signIn && !IsLoggedIn() && !Login(true))
        return Mavix::Core::eQvmNotSignedIn;
    // Declared before the handle test, so the end point is released on each return below.
    const MeteringEndPoint endPoint(d->StorageSession(), d->StorageServerIndex());
    if (endPoint.Handle() < 0) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Could not create metering end-point!"));
        return Mavix::Core::eQvmError;
    }
    CreditsContext context;
    // An empty list from the caller stands for these two services, not for all of them. OnAccount
    // compares the names case-sensitively.
    context.services = services.isEmpty() ? QStringList{QStringLiteral("kelvra"), QStringLiteral("skylet")} : services;
    // The context lives on this stack frame and is read right after the call, so the code counts
    // on OnAccount having run by the time the library returns.
    const long long result = TesslyCloud_Metering_getAccountInformation(endPoint.Handle(), "", &context, &OnAccount);
    if (result != 1)
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Failed to query for metering account information: %1").arg(result));
    // The status comes from the library's result and the numbers from the reply. A caller should
    // still look for -1, which says that OnAccount found no account list it could read.
    credits = qMakePair(context.available, context.total);
    return result == 1 ? Mavix::Core::eQvmSuccess : Mavix::Core::eQvmError;
}

Mavix::Core::EQvmStatus CloudPlatformSession::GetJobPrice(int& price, const QString& service,
                                                          QMap<QString, QVariant> parameters)
{
    // Set before the first return, so every failure leaves -1 and never a price from an earlier
    // query.
    price = -1;
    if (service.isEmpty())
        return Mavix::Core::eQvmError;
    const MeteringEndPoint endPoint(d->StorageSession(), d->StorageServerIndex());
    if (endPoint.Handle() < 0) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Could not create metering end-point!"));
        return Mavix::Core::eQvmError;
    }
    const QJsonDocument json(QJsonObject::fromVariantMap(parameters));
    if (json.isNull())
        return Mavix::Core::eQvmError;
    // The UTF-8 and JSON byte arrays are temporaries that live until the end of this full
    // statement, which keeps their pointers valid for the whole call. Splitting the pointers off
    // into variables would leave them dangling.
    const long long result =
        TesslyCloud_Metering_getPrice(endPoint.Handle(), "", service.toUtf8().constData(),
                                      json.toJson(QJsonDocument::Compact).constData(), &price, &OnPrice);
    // Both conditions are needed: the library can report 1 while OnPrice refused the content. An
    // answer with a price of 2.5 leaves -1 and so returns an error, whereas a price of 0 is a
    // success.
    return result == 1 && price >= 0 ? Mavix::Core::eQvmSuccess : Mavix::Core::eQvmError;
}

} // namespace Kvl::Services

namespace Kvl::Services {

// Tells about the last fetchLatestApplicationVersions call only. AskLatestApplicationVersions
// reports a refusal in the list it hands over and leaves this flag alone.
bool CloudPlatformSession::LastInstallerListRefused() const
{
    return d->installerListRefused;
}

// Returns the version line, or an empty string when no accepted list was read. An empty result
// alone does not say why; LastInstallerListRefused separates a failed signature check from the
// rest.
QString CloudPlatformSession::fetchLatestApplicationVersions(QString& sfxInstaller, QString& mspInstaller,
                                                             QString& pkgInstaller, const QString& listUrl)
{
    // Cleared before the early return, so a call made without a connection does not repeat the
    // refusal of an earlier one.
    d->installerListRefused = false;
    if (!IsInternetConnectionAvailable() || listUrl.isEmpty())
        return {};
    QNetworkRequest request{QUrl(listUrl)};
    // Bypasses the network cache, since a stored answer could hide a newer list.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QByteArray signature;
    const std::optional<QByteArray> body =
        WaitForBody(d->networkAccessManager->get(request), kInstallerListSignatureHeader, &signature);
    bool refused = false;
    const std::optional<SInstallerList> list = ReadInstallerList(body, signature, listUrl, refused);
    d->installerListRefused = refused;
    if (!list)
        return {};
    // Only the kinds found in the list are written. If it names just a .pkg installer, the
    // caller's sfx and msp strings keep their earlier content.
    for (const auto& [line, out] :
         {std::pair{&list->sfxInstaller, &sfxInstaller}, std::pair{&list->mspInstaller, &mspInstaller},
          std::pair{&list->pkgInstaller, &pkgInstaller}})
        if (!line->isEmpty())
            *out = *line;
    return list->version;
}

// Needs a connection and an address but, unlike the other asynchronous calls here, no login. A
// false return means answer will not be called.
bool CloudPlatformSession::AskLatestApplicationVersions(const QString& listUrl, QObject* context,
                                                        InstallerListAnswer answer)
{
    if (!context || !answer || !IsInternetConnectionAvailable() || listUrl.isEmpty())
        return false;
    QNetworkRequest request{QUrl(listUrl)};
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kAnswerTimeoutMs);
    AnswerWithBody(d->networkAccessManager->get(request), context, kInstallerListSignatureHeader,
                   [answer, listUrl](const std::optional<QByteArray>& body, const QByteArray& signature) {
                       bool refused = false;
                       // The receiver always gets a list. After a failure it is empty, and its
                       // refused field tells a rejected signature from a list that did not arrive.
                       SInstallerList list =
                           ReadInstallerList(body, signature, listUrl, refused).value_or(SInstallerList{});
                       list.refused = refused;
                       answer(list);
                   });
    return true;
}

} // namespace Kvl::Services
