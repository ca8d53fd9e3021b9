/*
 * Sends requests to a web service that makes 3D scenes from photos and scans, and reads its XML
 * answers into ids, states, counts and scene properties. A call fills a parameter list, Prepare
 * adds the common parameters and sets up the request, and PostForm or a plain GET sends it. The
 * reply is then waited for and LoadAnswer turns it into a document, left empty when it cannot be
 * read. Methods search that document for the elements they need and often keep the service's error
 * code in lastErrorCode when these are missing. GetPrice goes through the cloud session instead.
 */
#include "LidoraWebApiWrapper.h"

#include "CloudAddresses.h"
#include "NetworkHelper.h"

#include <Mavix/Core/ILogger.h>
#include <Mavix/Core/Kernel.h>
#include <Ostrel/WebServices/WebServicesManager.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_util/ConfigKeys.h>
#include <common_util/Timer.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace Kvl::Services {

namespace {

using Ostrel::WebServices::HttpDelete;
using Ostrel::WebServices::HttpGet;
using Ostrel::WebServices::HttpPost;

const QString kDefaultApiVersion = QStringLiteral("3.2");
const QString kProductionClientId = QStringLiteral("Hd3Wq8ZtLr6YbXe2Pk9VcJ4sNfA");
const QString kStagingClientId = QStringLiteral("Tg7Mx2RkWp5DzQa8LcY3nVb6HsU");
const QString kBetaClientId = QStringLiteral("Za4Nq9TeKv2RyWm7XcB5uLd8GjF");

// The %1 takes the API version. A configured or test address gets the same ending in
// GetApiBaseUrl, so one arg call there completes them all.
const QString kProductionTemplate = QStringLiteral("https://photoscene.lidora.net/%1/API");
const QString kBetaTemplate = QStringLiteral("https://photoscene-beta.lidora.net/%1/API");
const QString kStagingTemplate = QStringLiteral("https://photoscene-staging.lidora.net/%1/API");

constexpr int kLoggedAnswerChars = 256;

// Guards g_testAddress, which SetServerAddressForTesting writes and GetApiBaseUrl reads.
QMutex g_testAddressMutex;
QString g_testAddress;

IConfigManager& Config()
{
    return ApplicationService::GetInstance().GetConfigManager();
}

bool IsBeta()
{
    return Config().GetBoolValue(Utilities::CFG_ELEM_LIDORA_WEB_BETA, false, IConfigManager::eSystemSettings);
}

// Picks the address in rising order of precedence: built-in template, configured address, test
// address. Nothing is cached here, so each request works it out anew. With the default version the
// result ends in /3.2/API.
QString GetApiBaseUrl()
{
    IConfigManager& config = Config();
    // Only a debug configuration may choose another API version; otherwise the setting is not even
    // read.
    const QString version = config.IsDebugEnabled()
                                ? config.GetStringValue(Utilities::CFG_ELEM_LIDORA_WEB_API_VERSION, kDefaultApiVersion,
                                                        IConfigManager::eSystemSettings)
                                : kDefaultApiVersion;
    // The cloud session holds the same server number as the configuration.
    const int server = IsBeta() ? 2 : config.GetServerConfig() == 1 ? 1 : 0;
    // Server numbers are 2 for beta, 1 for staging and 0 for production. Beta wins over a staging
    // setting, as it does in GetClientId.
    const QString configured = ConfiguredCloudAddress(ECloudService::ePhotoScene, server);
    QString base = !configured.isEmpty() ? configured + QStringLiteral("/%1/API")
                   : server == 2         ? kBetaTemplate
                   : server == 1         ? kStagingTemplate
                                         : kProductionTemplate;
    {
        QMutexLocker lock(&g_testAddressMutex);
        if (!g_testAddress.isEmpty())
            base = g_testAddress + QStringLiteral("/%1/API");
    }
    return base.arg(version);
}

void LogError(const QString& text)
{
    Mavix::Core::Kernel::Instance().Logger()->LogText(Mavix::Core::eLogError, text.toStdWString());
}

// An answer as the logs may show it: within a budget, since answers can be large.
QString LoggedAnswer(const QDomDocument& document)
{
    const QString text = document.toString(-1);
    return text.size() > kLoggedAnswerChars ? text.left(kLoggedAnswerChars) + QStringLiteral("…") : text;
}

// Draft is 7, standard 8 and best 9. MeshQualityFromNumber is the inverse and must change along
// with this; there any other number, including the 0 that unreadable text gives, becomes draft.
int MeshQualityNumber(LidoraWebApiWrapper::EMeshQuality quality)
{
    switch (quality) {
    case LidoraWebApiWrapper::EMeshQuality_Standard: return 8;
    case LidoraWebApiWrapper::EMeshQuality_Best: return 9;
    default: return 7;
    }
}

LidoraWebApiWrapper::EMeshQuality MeshQualityFromNumber(int number)
{
    return number == 8   ? LidoraWebApiWrapper::EMeshQuality_Standard
           : number == 9 ? LidoraWebApiWrapper::EMeshQuality_Best
                         : LidoraWebApiWrapper::EMeshQuality_Draft;
}

QString FileTypeText(LidoraWebApiWrapper::EFileType type)
{
    switch (type) {
    case LidoraWebApiWrapper::EFileType_Source: return QStringLiteral("source");
    case LidoraWebApiWrapper::EFileType_Scan: return QStringLiteral("scan");
    default: return QStringLiteral("image");
    }
}

QByteArray FileContentType(LidoraWebApiWrapper::EFileType type, const QString& path)
{
    if (type != LidoraWebApiWrapper::EFileType_Image)
        return "application/octet-stream";
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("jpg"))
        suffix = QStringLiteral("jpeg");
    return "image/" + suffix.toUtf8();
}

// Element nesting and document type checked before the document is built:
// the document model recurses, and a document type can expand entities.
bool IsWithinBudget(const QByteArray& bytes, QString& reason)
{
    // The stream reader hands out one token at a time and builds no tree, so a refused answer
    // never reaches the document model.
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > LidoraWebApiWrapper::kMaxAnswerDepth) {
                reason = QStringLiteral("elements nested deeper than %1").arg(LidoraWebApiWrapper::kMaxAnswerDepth);
                return false;
            }
            break;
        case QXmlStreamReader::EndElement: --depth; break;
        case QXmlStreamReader::DTD: reason = QStringLiteral("a document type"); return false;
        default: break;
        }
    }
    // atEnd is also true after an error, so leaving the loop does not yet mean that the answer was
    // well formed.
    if (reader.hasError()) {
        reason = reader.errorString();
        return false;
    }
    return true;
}

// The reply's body as a document, or an empty document when it is larger
// than the budget, not XML, or out of the depth budget.
void LoadAnswer(QNetworkReply& reply, bool decodeAsUtf8, QDomDocument& document)
{
    document = QDomDocument();
    // One byte more than allowed is asked for: an answer of exactly the limit still fits, while a
    // longer one shows itself by the extra byte.
    const QByteArray bytes = reply.read(LidoraWebApiWrapper::kMaxAnswerBytes + 1);
    QString reason;
    if (bytes.size() > LidoraWebApiWrapper::kMaxAnswerBytes)
        reason = QStringLiteral("larger than %1 bytes").arg(LidoraWebApiWrapper::kMaxAnswerBytes);
    else if (IsWithinBudget(bytes, reason)) {
        // With decodeAsUtf8 the bytes are taken as UTF-8 whatever the answer declares; otherwise
        // the XML parser chooses the encoding from the bytes and their declaration.
        const bool loaded =
            decodeAsUtf8 ? document.setContent(QString::fromUtf8(bytes), &reason) : document.setContent(bytes, &reason);
        if (loaded)
            return;
    }
    // Whatever a failed parse left behind is dropped: callers are to see an empty document, in
    // which their searches find nothing.
    document = QDomDocument();
    // Query, user info and fragment stay out of the log, since a request's parameters may travel
    // in the query.
    const QString address = reply.url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    LogError(QStringLiteral("The answer of %1 is not read: %2").arg(address, reason));
}

// A download larger than the budget is cut off as it arrives.
void BoundDownload(QNetworkReply* reply)
{
    if (!reply)
        return;
    // The reply is also the context object, so the connection goes away with it. An answer of
    // exactly kMaxAnswerBytes is still accepted, as in LoadAnswer.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > LidoraWebApiWrapper::kMaxAnswerBytes)
            reply->abort();
    });
}

// Reads a text about the user through the given getter in two calls: the first, without a buffer,
// returns the length, and the second fills a buffer with room for one character more. Services
// that are not initialised, or a length of zero or less, give an empty string.
QString UserText(int (Ostrel::WebServices::WebServicesManager::*read)(wchar_t*, int) const)
{
    if (!Ostrel::WebServices::WebServicesManager::IsInitialized())
        return {};
    const auto& services = Ostrel::WebServices::WebServicesManager::GetInstance();
    const int length = (services.*read)(nullptr, 0);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    (services.*read)(buffer.data(), length + 1);
    return QString::fromWCharArray(buffer.data());
}

QString Translated(const char* text)
{
    return QCoreApplication::translate("Kvl::Services::LidoraWebApiWrapper", text);
}

// Maps the service's wording to a state, ignoring case. The whole word must match except for
// cancel, where the prefix takes both "canceled" and "cancelled".
LidoraWebApiWrapper::EProgressStatus ProgressStatusFromMessage(const QString& message)
{
    if (message.compare(QLatin1String("created"), Qt::CaseInsensitive) == 0)
        return LidoraWebApiWrapper::EProgressStatus_Created;
    if (message.compare(QLatin1String("processing"), Qt::CaseInsensitive) == 0)
        return LidoraWebApiWrapper::EProgressStatus_Processing;
    if (message.compare(QLatin1String("done"), Qt::CaseInsensitive) == 0)
        return LidoraWebApiWrapper::EProgressStatus_Done;
    if (message.compare(QLatin1String("error"), Qt::CaseInsensitive) == 0)
        return LidoraWebApiWrapper::EProgressStatus_Error;
    if (message.startsWith(QLatin1String("cancel"), Qt::CaseInsensitive))
        return LidoraWebApiWrapper::EProgressStatus_Canceled;
    // A state this client does not know (a new queue, say) ends nothing: the
    // job asks again, and only the service's explicit error or cancel ends it.
    return LidoraWebApiWrapper::EProgressStatus_Unknown;
}

// Created and processing scenes share one filter word, so a query cannot ask for one of them
// alone. Statuses without a case of their own, canceled among them, ask for "done".
QString ProgressStatusFilter(LidoraWebApiWrapper::EProgressStatus status)
{
    switch (status) {
    case LidoraWebApiWrapper::EProgressStatus_Error: return QStringLiteral("error");
    case LidoraWebApiWrapper::EProgressStatus_Created:
    case LidoraWebApiWrapper::EProgressStatus_Processing: return QStringLiteral("in process");
    case LidoraWebApiWrapper::EProgressStatus_All: return QStringLiteral("");
    default: return QStringLiteral("done");
    }
}

// Yields 1 for "all" or no text, 2 for "scan2mesh" and 0 for anything else, ignoring case.
int SceneTypeFromText(const QString& text)
{
    if (text.isEmpty() || text.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return 1;
    return text.compare(QLatin1String("scan2mesh"), Qt::CaseInsensitive) == 0 ? 2 : 0;
}

// Changes status only for words it knows; for others the value the caller put there stays.
// Processing is matched by its prefix, so a text that goes on after the word counts too.
void ReadWorkerStatus(const QString& text, LidoraWebApiWrapper::EProgressStatus& status)
{
    const QString upper = text.toUpper();
    if (upper == QLatin1String("ERROR"))
        status = LidoraWebApiWrapper::EProgressStatus_Error;
    else if (upper == QLatin1String("DONE"))
        status = LidoraWebApiWrapper::EProgressStatus_Done;
    else if (upper.startsWith(QLatin1String("PROCESSING")) || upper == QLatin1String("RUNNING_KP"))
        status = LidoraWebApiWrapper::EProgressStatus_Processing;
    else if (upper == QLatin1String("CREATED") || upper == QLatin1String("SENT"))
        status = LidoraWebApiWrapper::EProgressStatus_Created;
    else if (upper == QLatin1String("CANCEL_BY_USER"))
        status = LidoraWebApiWrapper::EProgressStatus_Canceled;
}

// Type, scene id, name, mesh quality and output file name are required, and the lack of one
// returns false; the other children are optional. Fields are written as they are read, so after
// false the caller holds a partly filled struct and should not use it.
bool ParseSceneProperties(const QDomElement& scene, LidoraWebApiWrapper::SceneProperties& properties)
{
    const auto child = [&scene](const char* name) { return scene.firstChildElement(QLatin1String(name)); };
    if (child("type").isNull())
        return false;
    properties.sceneType = SceneTypeFromText(child("type").text());
    if (!child("userID").isNull())
        properties.userId = child("userID").text();
    if (child("photosceneid").isNull())
        return false;
    properties.sceneId = child("photosceneid").text();
    if (child("name").isNull())
        return false;
    properties.name = child("name").text();
    // The worker's status takes precedence. Only when that element is missing does a client status
    // of SENT count, and it is read as processing.
    if (!child("workerStatus").isNull())
        ReadWorkerStatus(child("workerStatus").text(), properties.status);
    else if (child("clientStatus").text().compare(QLatin1String("SENT"), Qt::CaseInsensitive) == 0)
        properties.status = LidoraWebApiWrapper::EProgressStatus_Processing;
    if (child("meshQuality").isNull())
        return false;
    properties.quality = MeshQualityFromNumber(child("meshQuality").text().toInt());
    if (child("userOutputFilename").isNull())
        return false;
    const QStringList parts = child("userOutputFilename").text().split(QStringLiteral("://"));
    properties.outputFileName = parts.size() == 1 ? parts.first() : parts.at(1);
    if (!child("error_msg_id").isNull())
        properties.errorMessageId = child("error_msg_id").text().toUInt();
    if (!child("creationDate").isNull())
        properties.creationDate =
            QDateTime::fromString(child("creationDate").text(), QStringLiteral("yyyy-MM-dd'T'hh:mm:ss"));
    const QDomElement files = child("Files");
    // A scene without a file list still counts as parsed; the lack is only logged.
    if (files.isNull()) {
        LogError(Translated("Failed to query for scene properties: %1").arg(properties.name));
        return true;
    }
    for (QDomElement file = files.firstChildElement(QStringLiteral("file")); !file.isNull();
         file = file.nextSiblingElement(QStringLiteral("file"))) {
        const QDomElement id = file.firstChildElement(QStringLiteral("fileid"));
        const QDomElement name = file.firstChildElement(QStringLiteral("filename"));
        // Entries lacking an id or a name are skipped. The others are appended to what `files`
        // already holds, so each scene needs a fresh struct.
        if (!id.isNull() && !name.isNull())
            properties.files.append({id.text(), name.text()});
    }
    return true;
}

} // namespace

// Prepare calls this for each request. The timestamp is taken at that moment, so a list should be
// filled, prepared and sent once, not kept for a later request.
void LidoraWebApiRequestParameterList::AddDefaultParameters()
{
    Add(QStringLiteral("clientID"), LidoraWebApiWrapper::GetClientId());
    Add(QStringLiteral("timestamp"), Utilities::Timer::GetUtcTimestamp());
}

LidoraWebApiWrapper::LidoraWebApiWrapper() = default;

LidoraWebApiWrapper::~LidoraWebApiWrapper() = default;

int LidoraWebApiWrapper::GetLastErrorCode() const
{
    return lastErrorCode;
}

// A configured id replaces the built-in ones. Among those, beta comes before staging and staging
// before production, the same order as in GetApiBaseUrl, so that id and server belong together.
const QString LidoraWebApiWrapper::GetClientId()
{
    QString fallback = Config().GetServerConfig() == 1 ? kStagingClientId : kProductionClientId;
    if (IsBeta())
        fallback = kBetaClientId;
    return Config().GetStringValue(Utilities::CFG_ELEM_LIDORA_WEB_CLIENT_ID, fallback, IConfigManager::eSystemSettings);
}

// Holds for every instance. The address is given without version and API ending, which
// GetApiBaseUrl appends; an empty one turns the override off.
void LidoraWebApiWrapper::SetServerAddressForTesting(const QString& address)
{
    QMutexLocker lock(&g_testAddressMutex);
    g_testAddress = address;
}

// Clears the code before waiting, so that one left by an earlier answer is not taken for this
// request's.
bool LidoraWebApiWrapper::WaitForFinished(QNetworkReply* reply, bool ignoreAbort)
{
    ResetErrorCode();
    return WebApiWrapperBase::WaitForFinished(reply, ignoreAbort);
}

void LidoraWebApiWrapper::ResetErrorCode()
{
    lastErrorCode = 0;
}

// Takes the code of the first Error element. Zero stands for none: a missing element, a missing
// code and a code that is not a number all end there. Qt's calls on null nodes return null nodes,
// so the chain needs no checks in between.
void LidoraWebApiWrapper::ExtractErrorCode(const QDomDocument& document)
{
    lastErrorCode = 0;
    const QDomElement code = document.elementsByTagName(QStringLiteral("Error"))
                                 .item(0)
                                 .toElement()
                                 .firstChildElement(QStringLiteral("code"));
    if (!code.isNull())
        lastErrorCode = code.text().toInt();
}

const QString LidoraWebApiWrapper::ExtractSceneId(const QDomDocument& document)
{
    const QDomNodeList ids = document.elementsByTagName(QStringLiteral("photosceneid"));
    return ids.isEmpty() ? QString() : ids.item(0).toElement().text();
}

// Failure is told by Error elements, so their absence counts as started. An unread answer is an
// empty document and passes as well; Process therefore also depends on the scene id, which is then
// empty.
bool LidoraWebApiWrapper::IsProcessStarted(const QDomDocument& document)
{
    const QDomNodeList errors = document.elementsByTagName(QStringLiteral("Error"));
    if (errors.isEmpty())
        return true;
    ExtractErrorCode(document);
    // The texts are joined only when the logger takes errors, and cut to the same budget as a
    // logged answer.
    if (Mavix::Core::Kernel::Instance().Logger()->IsLogged(Mavix::Core::eLogError)) {
        QString joined;
        for (int i = 0; i < errors.size(); ++i)
            joined += errors.item(i).toElement().text() + QLatin1Char(';');
        LogError(Translated("Failed to process scene: %1").arg(joined.left(kLoggedAnswerChars)));
    }
    return false;
}

// Success is judged by the answer, in which each file element counts as one file. With none,
// `count` keeps its former value and the error code is read instead. Both AddFilesToScene
// overloads end here.
bool LidoraWebApiWrapper::GetTotalFilesAddedToSceneId(QNetworkReply& reply, int& count)
{
    QDomDocument document;
    LoadAnswer(reply, false, document);
    const int files = document.elementsByTagName(QStringLiteral("file")).size();
    if (files > 0) {
        count = files;
        return true;
    }
    ExtractErrorCode(document);
    LogError(Translated("Failed to add file to scene: %1").arg(LoggedAnswer(document)));
    return false;
}

// The default parameters are added to the caller's own list, not to a copy, because PostForm
// writes the form from that same list afterwards. Prepare must therefore come before PostForm, and
// once for each list.
bool LidoraWebApiWrapper::Prepare(int method, const QString& path, const QString& sceneId,
                                  LidoraWebApiRequestParameterList& parameters, QNetworkRequest& request)
{
    // arg is called only on a path with a place for the id: "/photoscene/%1" with id 12 becomes
    // "/photoscene/12", while "/file" is left alone.
    const QString url = GetApiBaseUrl() + (path.contains(QLatin1String("%1")) ? path.arg(sceneId) : path);
    parameters.AddDefaultParameters();
    return NetworkHelper::InitializeHttpRequest(request, static_cast<Ostrel::WebServices::HttpMethod>(method), url,
                                                parameters.ToStringList(QByteArray()), QString());
}

// Puts the parameters first and the file parts after them in one form. The caller gets the reply
// and must delete it, as Finish or a unique_ptr does.
QNetworkReply* LidoraWebApiWrapper::PostForm(const QNetworkRequest& request,
                                             const LidoraWebApiRequestParameterList& parameters,
                                             const QList<QHttpPart>& fileParts)
{
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    parameters.AppendToMultiPart(form);
    for (const QHttpPart& part : fileParts)
        form->append(part);
    QNetworkReply* reply = GetNetworkManager().post(request, form);
    // The network manager reads the form while sending, so it must live as long as the reply; as
    // the reply's child it is deleted with it.
    form->setParent(reply);
    BoundDownload(reply);
    return reply;
}

// Takes over the reply and deletes it on both ways out. True means that the wait succeeded, not
// that the answer was usable: LoadAnswer may have left the document empty, so callers still check
// for the elements they need.
bool LidoraWebApiWrapper::Finish(QNetworkReply* reply, bool ignoreAbort, bool decodeAsUtf8, QDomDocument& answer)
{
    std::unique_ptr<QNetworkReply> owned(reply);
    if (!WaitForFinished(reply, ignoreAbort))
        return false;
    LoadAnswer(*reply, decodeAsUtf8, answer);
    return true;
}

// The common path of the calls that only read: prepare, GET, wait, and parse as UTF-8. As with
// Finish, true can come with an empty document.
bool LidoraWebApiWrapper::Query(const QString& path, const QString& sceneId,
                                LidoraWebApiRequestParameterList& parameters, QDomDocument& answer)
{
    QNetworkRequest request;
    if (!Prepare(HttpGet, path, sceneId, parameters, request))
        return false;
    QNetworkReply* reply = GetNetworkManager().get(request);
    BoundDownload(reply);
    return Finish(reply, false, true, answer);
}

// True means only that the request went out; no date comes back to the caller.
bool LidoraWebApiWrapper::GetServerDate()
{
    LidoraWebApiRequestParameterList parameters;
    QNetworkRequest request;
    if (!Prepare(HttpGet, QStringLiteral("/service/date"), QString(), parameters, request))
        return false;
    // Not waited for: the reply goes with the client's network manager, or
    // when it ends, whichever comes first.
    QNetworkReply* reply = GetNetworkManager().get(request);
    if (!reply)
        return false;
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return true;
}

// Returns the new scene's id, or an empty string on failure. No picture is sent here:
// AddFilesToScene adds them under that id, and ProcessPhotoScene then asks for the processing.
const QString LidoraWebApiWrapper::CreatePhotoScene(const QString& name, EMeshQuality quality, bool smartCrop,
                                                    bool smartTexture, const QString& outputLocation,
                                                    bool notifyByEmail, bool createStitchingInputFile,
                                                    bool useInHouseTexturing)
{
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QStringLiteral("scenename"), name);
    parameters.Add(QStringLiteral("meshquality"), MeshQualityNumber(quality));
    parameters.Add(QStringLiteral("format"), QStringLiteral("qvm"));
    if (!outputLocation.isEmpty())
        parameters.Add(QStringLiteral("outputLocation"), outputLocation);
    if (notifyByEmail) {
        const QString email = UserText(&Ostrel::WebServices::WebServicesManager::GetUserEmail);
        // Without a known email the callback is left out and the scene is still created.
        if (!email.isEmpty())
            parameters.Add(QStringLiteral("callback"), QStringLiteral("email://%1").arg(email));
    }
    // Pairs are gathered first and numbered afterwards, so that optional ones leave no gap. With
    // all options off, StitchingQuality is number 0 and clientVersion 1; with the stitching input
    // file they move to 1 and 2.
    QList<QPair<QString, QString>> metadata;
    if (createStitchingInputFile)
        metadata.append({QStringLiteral("StitchingCreateInputFile"), QStringLiteral("1")});
    metadata.append({QStringLiteral("StitchingQuality"), QStringLiteral("2")});
    if (smartCrop)
        metadata.append({QStringLiteral("smartCrop"), QStringLiteral("1")});
    // The two texturing options exclude each other; smart texturing wins when both are asked for.
    if (smartTexture)
        metadata.append({QStringLiteral("smartTex"), QStringLiteral("1")});
    else if (useInHouseTexturing)
        metadata.append({QStringLiteral("UseMavixTexoria"), QStringLiteral("1")});
    metadata.append({QStringLiteral("clientVersion"), QCoreApplication::applicationVersion()});
    for (int i = 0; i < metadata.size(); ++i) {
        parameters.Add(QStringLiteral("metadata_name[%1]").arg(i), metadata[i].first);
        parameters.Add(QStringLiteral("metadata_value[%1]").arg(i), metadata[i].second);
    }
    QNetworkRequest request;
    if (!Prepare(HttpPost, QStringLiteral("/photoscene"), QString(), parameters, request))
        return QString();
    QDomDocument answer;
    if (!Finish(PostForm(request, parameters, {}), false, true, answer))
        return QString();
    const QDomNodeList ids = answer.elementsByTagName(QStringLiteral("photosceneid"));
    // Exactly one id is accepted; none or several count as failure.
    if (ids.size() == 1)
        return ids.item(0).toElement().text();
    ExtractErrorCode(answer);
    LogError(Translated("Failed to create photo-scene: %1").arg(LoggedAnswer(answer)));
    return QString();
}

// Works like CreatePhotoScene without the metadata, but the answer names the scene in a
// scansceneid element, and the output location is sent even when empty.
const QString LidoraWebApiWrapper::CreateScanScene(const QString& name, EMeshQuality quality,
                                                   const QString& outputLocation, bool notifyByEmail)
{
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QStringLiteral("scenename"), name);
    parameters.Add(QStringLiteral("meshquality"), MeshQualityNumber(quality));
    if (notifyByEmail) {
        const QString email = UserText(&Ostrel::WebServices::WebServicesManager::GetUserEmail);
        if (!email.isEmpty())
            parameters.Add(QStringLiteral("callback"), QStringLiteral("email://%1").arg(email));
    }
    parameters.Add(QStringLiteral("format"), QStringLiteral("qvm"));
    parameters.Add(QStringLiteral("outputLocation"), outputLocation);
    QNetworkRequest request;
    if (!Prepare(HttpPost, QStringLiteral("/scan/scan2meshscene"), QString(), parameters, request))
        return QString();
    QDomDocument answer;
    if (!Finish(PostForm(request, parameters, {}), false, true, answer))
        return QString();
    const QDomNodeList ids = answer.elementsByTagName(QStringLiteral("scansceneid"));
    if (ids.size() == 1)
        return ids.item(0).toElement().text();
    ExtractErrorCode(answer);
    LogError(Translated("Failed to create scan-scene: %1").arg(LoggedAnswer(answer)));
    return QString();
}

bool LidoraWebApiWrapper::AddFilesToScene(const QString& sceneId, EFileType type, const QStringList& paths, int& count)
{
    // Every file is read before anything is sent, so a missing one sends nothing.
    QList<QHttpPart> fileParts;
    for (int i = 0; i < paths.size(); ++i) {
        QFile file(paths[i]);
        if (!file.exists() || !file.open(QIODevice::ReadOnly))
            return false;
        // The index keeps the part names apart: the second file travels as file[1]. The name is
        // taken without its folder.
        const QByteArray disposition = "form-data; name=\"file[" + QByteArray::number(i) + "]\"; filename=\""
                                       + FormDataName(QFileInfo(paths[i]).fileName()) + '"';
        fileParts.append(NetworkHelper::CreateHttpPart(disposition, FileContentType(type, paths[i]), file.readAll()));
    }
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QStringLiteral("photosceneid"), sceneId);
    parameters.Add(QStringLiteral("type"), FileTypeText(type));
    QNetworkRequest request;
    if (!Prepare(HttpPost, QStringLiteral("/file"), QString(), parameters, request))
        return false;
    std::unique_ptr<QNetworkReply> reply(PostForm(request, parameters, fileParts));
    if (!WaitForFinished(reply.get(), false))
        return false;
    return GetTotalFilesAddedToSceneId(*reply, count);
}

// Adds files by reference: no content is read or sent, only numbered parameters. The first of a
// pair becomes file[i] and the second filename[i], so the shared index holds them together.
bool LidoraWebApiWrapper::AddFilesToScene(const QString& sceneId, EFileType type,
                                          const QList<QPair<QString, QString>>& references, int& count)
{
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QStringLiteral("photosceneid"), sceneId);
    parameters.Add(QStringLiteral("type"), FileTypeText(type));
    for (int i = 0; i < references.size(); ++i) {
        parameters.Add(QStringLiteral("file[%1]").arg(i), references[i].first);
        parameters.Add(QStringLiteral("filename[%1]").arg(i), references[i].second);
    }
    QNetworkRequest request;
    if (!Prepare(HttpPost, QStringLiteral("/file"), QString(), parameters, request))
        return false;
    std::unique_ptr<QNetworkReply> reply(PostForm(request, parameters, {}));
    if (!WaitForFinished(reply.get(), false))
        return false;
    return GetTotalFilesAddedToSceneId(*reply, count);
}

// Shared by the three process calls. The scene id goes both into the path and into the form, there
// under the field name in idName. A failure at any step, an Error element in the answer included,
// gives an empty string.
QString LidoraWebApiWrapper::Process(const QString& path, const QString& sceneId, const char* idName)
{
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QLatin1String(idName), sceneId);
    QNetworkRequest request;
    if (!Prepare(HttpPost, path, sceneId, parameters, request))
        return QString();
    QDomDocument answer;
    if (!Finish(PostForm(request, parameters, {}), false, false, answer))
        return QString();
    if (!IsProcessStarted(answer))
        return QString();
    const QString id = ExtractSceneId(answer);
    // A scan's answer may name the scene by its own element.
    if (id.isEmpty() && QLatin1String(idName) == QLatin1String("scansceneid")) {
        const QDomNodeList ids = answer.elementsByTagName(QStringLiteral("scansceneid"));
        return ids.isEmpty() ? QString() : ids.item(0).toElement().text();
    }
    return id;
}

QString LidoraWebApiWrapper::ProcessPhotoScene(const QString& sceneId)
{
    return Process(QStringLiteral("/photoscene/%1"), sceneId, "photosceneid");
}

QString LidoraWebApiWrapper::ProcessMergedPhotoScene(const QString& sceneId)
{
    return Process(QStringLiteral("/photoscene/%1/merge_stitch"), sceneId, "photosceneid");
}

// The field name matters twice here: it names the form field and lets Process look for scansceneid
// in the answer when there is no photosceneid.
QString LidoraWebApiWrapper::ProcessScanScene(const QString& sceneId)
{
    return Process(QStringLiteral("/scan/%1"), sceneId, "scansceneid");
}

// Waits for the reply but returns nothing, so the caller cannot tell from this call whether the
// scene was canceled.
void LidoraWebApiWrapper::CancelPhotoScene(const QString& sceneId)
{
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QStringLiteral("photosceneid"), sceneId);
    QNetworkRequest request;
    if (!Prepare(HttpPost, QStringLiteral("/photoscene/%1/cancel"), sceneId, parameters, request))
        return;
    QDomDocument answer;
    Finish(PostForm(request, parameters, {}), true, true, answer);
}

// True only if the answer holds exactly one deleted element. A reply that arrives without it gives
// false too, but only a request that did not get through is logged.
bool LidoraWebApiWrapper::DeletePhotoScene(const QString& sceneId)
{
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QStringLiteral("photosceneid"), sceneId);
    QNetworkRequest request;
    QDomDocument answer;
    bool waited = false;
    if (Prepare(HttpDelete, QStringLiteral("/photoscene/%1"), sceneId, parameters, request)) {
        // Only the boundary of this temporary form is used; the body itself is written out
        // beforehand, since the custom request takes its data from a device.
        const QByteArray boundary = QHttpMultiPart().boundary();
        QByteArray body;
        parameters.WriteMultiPartBody(boundary, request, body);
        auto* buffer = new QBuffer();
        buffer->setData(body);
        buffer->open(QIODevice::ReadOnly);
        QNetworkReply* reply = GetNetworkManager().sendCustomRequest(request, "DELETE", buffer);
        // The buffer must outlive the transfer. As the reply's child it is deleted when Finish
        // deletes the reply, so nothing here deletes it.
        buffer->setParent(reply);
        BoundDownload(reply);
        waited = Finish(reply, true, true, answer);
    }
    if (!waited) {
        Mavix::Core::Kernel::Instance().Logger()->LogText(
            Mavix::Core::eLogError,
            QStringLiteral("Could not delete previous incomplete photo scene (id = '%1')(error = %2).")
                .arg(sceneId)
                .arg(lastErrorCode)
                .toStdWString());
        return false;
    }
    return answer.elementsByTagName(QStringLiteral("deleted")).size() == 1;
}

// Asks once for the state of a scene; repeated asking is up to the caller. `status` is written
// only on success, while `progress` is set to 0 when its text is not a number.
bool LidoraWebApiWrapper::QueryProgress(const QString& sceneId, double& progress, EProgressStatus& status)
{
    LidoraWebApiRequestParameterList parameters;
    QDomDocument answer;
    if (!Query(QStringLiteral("/photoscene/%1/progress"), sceneId, parameters, answer))
        return false;
    const QDomNodeList messages = answer.elementsByTagName(QStringLiteral("progressmsg"));
    const QDomNodeList percents = answer.elementsByTagName(QStringLiteral("progress"));
    // Exactly one of each element is required. Tag names match in full, so progressmsg is not
    // counted as progress.
    if (messages.size() != 1 || percents.size() != 1) {
        ExtractErrorCode(answer);
        return false;
    }
    const QString text = percents.item(0).toElement().text();
    bool isNumber = true;
    // An empty percentage is read as 0, "42.5" gives 42.5, and "abc" clears isNumber and so fails
    // the query.
    const float value = text.isEmpty() ? 0.0f : text.toFloat(&isNumber);
    // Non-finite numbers are not progress.
    isNumber = isNumber && qIsFinite(value);
    progress = isNumber ? value : 0.0;
    if (!isNumber) {
        ExtractErrorCode(answer);
        return false;
    }
    const QString message = messages.item(0).toElement().text();
    status = ProgressStatusFromMessage(message);
    Mavix::Core::Kernel::Instance().Logger()->LogText(Mavix::Core::eLogDebug,
                                                      QStringLiteral("Query scene progress (%1): %2 %3 percent.")
                                                          .arg(sceneId, message)
                                                          .arg(progress, 0, 'f', 6)
                                                          .toStdWString());
    return true;
}

// Reads the first Photoscene element of the answer. After false, `properties` may already be
// partly written.
bool LidoraWebApiWrapper::QueryProperties(const QString& sceneId, SceneProperties& properties)
{
    LidoraWebApiRequestParameterList parameters;
    QDomDocument answer;
    if (!Query(QStringLiteral("/photoscene/%1/properties"), sceneId, parameters, answer))
        return false;
    const QDomElement scene = answer.elementsByTagName(QStringLiteral("Photoscene")).item(0).toElement();
    if (scene.isNull() || !ParseSceneProperties(scene, properties)) {
        ExtractErrorCode(answer);
        return false;
    }
    return true;
}

// Returns the ids in the reverse of the answer's order: 1, 2, 3 come back as 3, 2, 1. With no id
// in the answer it returns false and leaves the caller's list as it was.
bool LidoraWebApiWrapper::QuerySceneIds(const EProgressStatus& status, QStringList& ids)
{
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QStringLiteral("photosceneStatus"), ProgressStatusFilter(status));
    parameters.Add(QStringLiteral("limit"), -1);
    QDomDocument answer;
    if (!Query(QStringLiteral("/photoscene/foruser"), QString(), parameters, answer))
        return false;
    const QDomNodeList found = answer.elementsByTagName(QStringLiteral("photosceneid"));
    if (found.isEmpty()) {
        ExtractErrorCode(answer);
        return false;
    }
    ids.clear();
    for (int i = found.size() - 1; i >= 0; --i)
        ids.append(found.item(i).toElement().text());
    return true;
}

// Sends the user id known to the web services and returns the one this service answers with. The
// answer counts only if its root element is userID; one with another root, or an unread one
// without a root, gives an empty string.
QString LidoraWebApiWrapper::QueryUserId()
{
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QStringLiteral("Z7ID"), UserText(&Ostrel::WebServices::WebServicesManager::GetUserId));
    QDomDocument answer;
    if (!Query(QStringLiteral("/user"), QString(), parameters, answer))
        return QString();
    const QDomElement root = answer.documentElement();
    return root.tagName() == QLatin1String("userID") ? root.text() : QString();
}

// Takes two requests, one for the user id and one for that user's scenes. Scenes are appended to
// what the list already holds, and one that lacks a required element is skipped without failing
// the others. True with nothing appended is possible.
bool LidoraWebApiWrapper::QuerySceneProperties(QList<SceneProperties>& list)
{
    // No user id is a failure: callers must tell "no scenes" from "not asked".
    const QString userId = QueryUserId();
    if (userId.isEmpty())
        return false;
    LidoraWebApiRequestParameterList parameters;
    parameters.Add(QStringLiteral("limit"), -1);
    parameters.Add(QStringLiteral("userID"), userId);
    parameters.Add(QStringLiteral("givenClientID"), GetClientId());
    QDomDocument answer;
    if (!Query(QStringLiteral("/photoscene/properties"), QString(), parameters, answer))
        return false;
    const QDomNodeList scenes = answer.elementsByTagName(QStringLiteral("Photoscene"));
    for (int i = 0; i < scenes.size(); ++i) {
        SceneProperties properties;
        if (ParseSceneProperties(scenes.item(i).toElement(), properties))
            list.append(properties);
    }
    return true;
}

// Adds up the numbers found in the answer. `depth` starts at -1, meaning unknown, and stays so if
// the request fails or no value is a number.
bool LidoraWebApiWrapper::QueryWorkerQueueDepth(int& depth)
{
    depth = -1;
    LidoraWebApiRequestParameterList parameters;
    QDomDocument answer;
    if (!Query(QStringLiteral("/queue/traffic"), QString(), parameters, answer))
        return false;
    const QDomNodeList values = answer.elementsByTagName(QStringLiteral("nbprojectinqueue"));
    bool counted = false;
    for (int i = 0; i < values.size(); ++i) {
        bool isNumber = false;
        const int value = values.item(i).toElement().text().toInt(&isNumber);
        if (!isNumber)
            continue;
        // The first number replaces the -1 instead of being added to it: 3 and 4 give 7, where
        // plain adding would give 6.
        depth = depth < 0 ? value : depth + value;
        counted = true;
    }
    return counted && depth >= 0;
}

namespace {

// The metering service's category of each quality. Standard has a category of
// its own: priced as draft, a standard job would be shown cheaper than it is.
QString PriceCategory(LidoraWebApiWrapper::EMeshQuality quality)
{
    // A value without a case is priced as draft, just as MeshQualityNumber sends it as 7.
    switch (quality) {
    case LidoraWebApiWrapper::EMeshQuality_Best: return QStringLiteral("maximum");
    case LidoraWebApiWrapper::EMeshQuality_Standard: return QStringLiteral("standard");
    default: return QStringLiteral("draft");
    }
}

} // namespace

// Returns the price of a job in the given quality, or -1 when it cannot be had. It asks through
// the cloud session, so it needs a login there, and it leaves lastErrorCode alone.
int LidoraWebApiWrapper::GetPrice(EMeshQuality quality)
{
    CloudPlatformSession& session = CloudService::GetInstance().CloudSession();
    if (!session.IsLoggedIn())
        return -1;
    const QMap<QString, QVariant> parameters{{QStringLiteral("service_category"), PriceCategory(quality)}};
    int price = -1;
    if (session.GetJobPrice(price, QStringLiteral("kelvra"), parameters) != Mavix::Core::eQvmSuccess)
        return -1;
    return price;
}

} // namespace Kvl::Services
