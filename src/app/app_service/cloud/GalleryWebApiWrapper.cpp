#include "GalleryWebApiWrapper.h"

#include "CloudAddresses.h"
#include "HtmlReader.h"
#include "NetworkHelper.h"
#include "RequestParameterList.h"

#include <Mavix/Core/ILogger.h>
#include <Mavix/Core/Kernel.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include <memory>

namespace Kvl::Services {

namespace {

const QString kGalleryProduction = QStringLiteral("https://gallery.lidora.net");
const QString kGalleryStaging = QStringLiteral("https://gallery-staging.lidora.net");
const QString kViewerProduction = QStringLiteral("https://viewer.lidora.net");
const QString kViewerStaging = QStringLiteral("https://viewer-staging.lidora.net");

constexpr qint64 kMegabyte = 1048576;
constexpr qint64 kMaxPageBytes = HtmlReader::kMaxBytes;
constexpr qint64 kMaxJsonBytes = 1 << 20;

QMutex g_addressMutex;
QString g_galleryForTesting;
QString g_viewerForTesting;

IConfigManager& Config()
{
    return ApplicationService::GetInstance().GetConfigManager();
}

bool IsStaging()
{
    // The cloud session holds the same server number as the configuration.
    return Config().GetServerConfig() == 1;
}

// The deployment's address of the service, else the built-in host.
QString DeployedAddress(ECloudService service, const QString& production, const QString& staging)
{
    const QString configured = ConfiguredCloudAddress(service, Config().GetServerConfig());
    if (!configured.isEmpty())
        return configured;
    return IsStaging() ? staging : production;
}

QString ViewerBaseUrl()
{
    QMutexLocker lock(&g_addressMutex);
    if (!g_viewerForTesting.isEmpty())
        return g_viewerForTesting;
    return DeployedAddress(ECloudService::eViewer, kViewerProduction, kViewerStaging);
}

QString ViewerClientSecret()
{
    return Config().GetStringValue(Utilities::CFG_ELEM_VYZO_CLIENT_SECRET, QString(), IConfigManager::eSystemSettings);
}

// A reply's body, or false when it is larger than `budget`.
bool ReadBody(QNetworkReply& reply, qint64 budget, QByteArray& body)
{
    body = reply.read(budget + 1);
    return body.size() <= budget;
}

void BoundDownload(QNetworkReply* reply, qint64 budget)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, budget](qint64 received, qint64) {
        if (received > budget)
            reply->abort();
    });
}

QByteArray UserAgent()
{
    return Kvl::Resource::String::PROJECT_NAME.toUtf8();
}

QString TrimmedOfBrackets(QString text)
{
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(']')))
        text.chop(1);
    if (text.startsWith(QLatin1Char('[')))
        text.remove(0, 1);
    return text;
}

QString FileContentType(GalleryWebApiWrapper::EFileType type)
{
    return type == GalleryWebApiWrapper::EFileType_Image ? QStringLiteral("image/png")
                                                         : QStringLiteral("application/octet-stream");
}

} // namespace

GalleryWebApiWrapper::GalleryWebApiWrapper() = default;

GalleryWebApiWrapper::~GalleryWebApiWrapper() = default;

QString GalleryWebApiWrapper::GetBaseUrl()
{
    {
        QMutexLocker lock(&g_addressMutex);
        if (!g_galleryForTesting.isEmpty())
            return g_galleryForTesting;
    }
    const QString configured =
        Config().GetStringValue(Utilities::CFG_ELEM_PUBLISH_BASE_ADDR, QString(), IConfigManager::eSystemSettings);
    if (!configured.isEmpty())
        return configured;
    return DeployedAddress(ECloudService::eGallery, kGalleryProduction, kGalleryStaging);
}

QString GalleryWebApiWrapper::GetViewerUrl()
{
    return ViewerBaseUrl();
}

void GalleryWebApiWrapper::SetAddressesForTesting(const QString& gallery, const QString& viewer)
{
    QMutexLocker lock(&g_addressMutex);
    g_galleryForTesting = gallery;
    g_viewerForTesting = viewer;
}

unsigned GalleryWebApiWrapper::GetFileSizeLimitInMB(EFileType type)
{
    return type == EFileType_Model ? 42u : 50u;
}

bool GalleryWebApiWrapper::CheckFileSizeLimit(EFileType type, const QString& path)
{
    const QFileInfo file(path);
    const qint64 size = file.exists() ? file.size() : 0;
    return size <= static_cast<qint64>(GetFileSizeLimitInMB(type)) * kMegabyte;
}

bool GalleryWebApiWrapper::GetPage(const QString& path, const QStringList& parameters, QByteArray& body, int* status)
{
    QNetworkRequest request;
    if (!NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpGet, GetBaseUrl() + path, parameters,
                                              QString()))
        return false;
    request.setRawHeader("Accept", "text/html");
    request.setRawHeader("User-Agent", UserAgent());
    std::unique_ptr<QNetworkReply> reply(GetNetworkManager().get(request));
    BoundDownload(reply.get(), kMaxPageBytes);
    if (!WaitForFinished(reply.get(), false))
        return false;
    if (status)
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return ReadBody(*reply, kMaxPageBytes, body);
}

bool GalleryWebApiWrapper::PostForm(const QString& path, QHttpMultiPart* form, const QStringList& signedFields,
                                    QByteArray& body, int& status)
{
    std::unique_ptr<QHttpMultiPart> owned(form);
    QNetworkRequest request;
    if (!NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpPost, GetBaseUrl() + path, signedFields,
                                              QString()))
        return false;
    request.setRawHeader("Accept", "*/*");
    request.setRawHeader("Connection", "close");
    request.setRawHeader("User-Agent", UserAgent());
    std::unique_ptr<QNetworkReply> reply(GetNetworkManager().post(request, owned.get()));
    owned.release()->setParent(reply.get());
    BoundDownload(reply.get(), kMaxPageBytes);
    // A redirect is followed by hand, so that its target is checked first.
    if (!WaitForFinished(reply.get(), false))
        return false;
    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return ReadBody(*reply, kMaxPageBytes, body);
}

bool GalleryWebApiWrapper::InitiatePublish(const QString& assetToken)
{
    // The identity is the signature's: no personal data in the address.
    RequestParameterList parameters;
    parameters.Add(QStringLiteral("xdioid"), QString());
    parameters.Add(QStringLiteral("asset_token"), assetToken.isEmpty() ? QStringLiteral("1") : assetToken);
    QByteArray body;
    return GetPage(QStringLiteral("/share_to_gallery/start"), parameters.ToStringList("@"), body);
}

GalleryWebApiWrapper::AssetInfo GalleryWebApiWrapper::UploadFile(EFileType type, const QString& path)
{
    if (type != EFileType_Image && type != EFileType_Model)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString contentType = FileContentType(type);
    // The base name only: the user's folders are not the gallery's business.
    const QString name = QFileInfo(path).fileName();
    RequestParameterList parameters;
    parameters.Add(QStringLiteral("FileName"), name);
    parameters.Add(QStringLiteral("Content-Type"), contentType);
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    parameters.AppendToMultiPart(form);
    form->append(NetworkHelper::CreateHttpPart(
        QByteArray("form-data; name=\"file\"; filename=\"") + FormDataName(name) + '"', contentType, file.readAll()));
    file.close();
    QByteArray body;
    int status = 0;
    if (!PostForm(QStringLiteral("/share_to_gallery/upload"), form, parameters.ToStringList(QByteArray()), body,
                  status))
        return {};
    QJsonParseError parseError;
    const QJsonObject object = QJsonDocument::fromJson(body, &parseError).object();
    if (parseError.error != QJsonParseError::NoError || object.contains(QLatin1String("error"))
        || !object.value(QLatin1String("data")).isObject())
        return {};
    const QJsonObject data = object.value(QLatin1String("data")).toObject();
    AssetInfo asset;
    asset.id = data.value(QLatin1String("id")).toVariant().toString();
    asset.assetToken = data.value(QLatin1String("asset_token")).toVariant().toString();
    return asset;
}

bool GalleryWebApiWrapper::HasUserAcceptedTermsOfUse(bool& accepted)
{
    if (!InitiatePublish(QString()))
        return false;
    QByteArray body;
    if (!GetPage(QStringLiteral("/share_to_gallery/isUserAgreedToU"), {}, body))
        return false;
    QJsonParseError parseError;
    const QJsonObject object = QJsonDocument::fromJson(body, &parseError).object();
    if (parseError.error != QJsonParseError::NoError || object.contains(QLatin1String("error")))
        return false;
    accepted = object.value(QLatin1String("status")).toBool(false);
    return true;
}

bool GalleryWebApiWrapper::Validate(const ProjectInfo& info, const AssetInfo& cover) const
{
    return !info.title.isEmpty() && info.categoryId < 20 && info.isSet && cover.IsValid();
}

QString GalleryWebApiWrapper::GetNewProjectAuthenticityToken()
{
    QByteArray body;
    if (!GetPage(QStringLiteral("/share_to_gallery/projects/new"), {QStringLiteral("xdioid=")}, body))
        return QString();
    HtmlReader page;
    QString reason;
    return page.Read(body, reason) ? page.MetaContent(QStringLiteral("csrf-token")) : QString();
}

QString GalleryWebApiWrapper::CreateNewProject(const ProjectInfo& info, const AssetInfo& cover,
                                               const QList<AssetInfo>& others)
{
    if (!Validate(info, cover) || !InitiatePublish(cover.assetToken))
        return QString();
    const QString token = GetNewProjectAuthenticityToken();
    if (token.isEmpty())
        return QString();
    return UpdateProjectInfo(token, info, cover, others);
}

QString GalleryWebApiWrapper::UpdateProjectInfo(const QString& formToken, const ProjectInfo& info,
                                                const AssetInfo& cover, const QList<AssetInfo>& others)
{
    QStringList assetIds{cover.id};
    for (const AssetInfo& asset : others)
        assetIds << asset.id;
    // Signing refuses a name given twice, so the browser form's empty second
    // product is left out.
    RequestParameterList fields;
    fields.Add(QStringLiteral("utf8"), QStringLiteral("%E2%9C%93"));
    fields.Add(QStringLiteral("authenticity_token"), formToken);
    fields.Add(QStringLiteral("project[asset_ids]"), assetIds.join(QLatin1Char(',')));
    fields.Add(QStringLiteral("project[title]"), info.title);
    fields.Add(QStringLiteral("project[category_ids]"), QString::number(info.categoryId));
    fields.Add(QStringLiteral("project[description]"), info.description);
    fields.Add(QStringLiteral("project[products][]"), QStringLiteral("Kelvra"));
    fields.Add(QStringLiteral("project[custom_product]"), QStringLiteral("0"));
    fields.Add(QStringLiteral("project[other_product]"), QString());
    fields.Add(QStringLiteral("project[tags]"), info.tags.join(QLatin1Char(',')));
    fields.Add(QStringLiteral("commit"), QStringLiteral("Publish"));
    fields.Add(QStringLiteral("user[agreeToU]"), QString());
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    fields.AppendToMultiPart(form);
    QByteArray body;
    int status = 0;
    if (!PostForm(QStringLiteral("/share_to_gallery/projects"), form, fields.ToStringList(QByteArray()), body, status))
        return QString();
    // Only a redirect to a project page is a created project; any other page is a refusal.
    if (status != 302)
        return QString();
    return HandleRedirection(body);
}

QString GalleryWebApiWrapper::HandleRedirection(const QByteArray& body)
{
    HtmlReader page;
    QString reason;
    if (!page.Read(body, reason))
        return QString();
    const QString target =
        QUrl(page.Attribute(page.FindFirst(HtmlReader::kDocument, QStringLiteral("a")), QStringLiteral("href")))
            .toString();
    if (!IsProjectAddress(target))
        return QString();
    QByteArray landing;
    const QString path = QUrl(target).path();
    if (!GetPage(path, {}, landing) || !page.Read(landing, reason))
        return QString();
    const QString link =
        QUrl(page.Attribute(page.FindFirst(HtmlReader::kDocument, QStringLiteral("a")), QStringLiteral("href")))
            .toString();
    return IsProjectAddress(link) ? link : QString();
}

bool GalleryWebApiWrapper::IsProjectAddress(const QString& address) const
{
    const QUrl url(address);
    const QUrl base(GetBaseUrl());
    return url.isValid() && url.scheme() == base.scheme() && url.host() == base.host() && url.port() == base.port()
           && url.path().startsWith(QLatin1String("/share_to_gallery/projects/"));
}

QList<GalleryWebApiWrapper::ProjectLink> GalleryWebApiWrapper::GetExistingProjects()
{
    QList<ProjectLink> links;
    QByteArray body;
    if (!InitiatePublish(QString())
        || !GetPage(QStringLiteral("/share_to_gallery/projects"), {QStringLiteral("xdioid=")}, body))
        return links;
    HtmlReader page;
    QString reason;
    if (!page.Read(body, reason))
        return links;
    for (const int project : page.FindAll(HtmlReader::kDocument, QStringLiteral("div"), QStringLiteral("project"))) {
        ProjectLink link;
        const int image = page.FindFirst(page.FindFirst(project, QStringLiteral("div"), QStringLiteral("image")),
                                         QStringLiteral("img"));
        link.imageUrl = page.Attribute(image, QStringLiteral("src"));
        const int anchor =
            page.FindFirst(page.FindFirst(project, QStringLiteral("div"), QStringLiteral("link")), QStringLiteral("a"));
        link.url = page.Attribute(anchor, QStringLiteral("href"));
        link.info.title = page.PlainText(anchor);
        link.info.description =
            page.PlainText(page.FindFirst(project, QStringLiteral("div"), QStringLiteral("description")));
        link.info.categoryId = TrimmedOfBrackets(page.PlainText(page.FindFirst(project, QStringLiteral("div"),
                                                                               QStringLiteral("category"))))
                                   .toInt();
        const QString tags =
            TrimmedOfBrackets(page.PlainText(page.FindFirst(project, QStringLiteral("div"), QStringLiteral("tags"))));
        for (QString tag : tags.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            tag = tag.trimmed();
            if (tag.endsWith(QLatin1Char('"')))
                tag.chop(1);
            if (tag.startsWith(QLatin1Char('"')))
                tag.remove(0, 1);
            link.info.tags << tag;
        }
        links.append(link);
    }
    return links;
}

QVariantMap GalleryWebApiWrapper::PostJson(const QString& url, const QVariantMap& body)
{
    QNetworkRequest request;
    if (!NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpPost, url, {},
                                              QStringLiteral("application/json")))
        return {};
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(body)).toJson(QJsonDocument::Compact);
    std::unique_ptr<QNetworkReply> reply(GetNetworkManager().post(request, bytes));
    BoundDownload(reply.get(), kMaxJsonBytes);
    QByteArray answer;
    if (!WaitForFinished(reply.get(), true) || !ReadBody(*reply, kMaxJsonBytes, answer))
        return {};
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    return parseError.error == QJsonParseError::NoError ? document.object().toVariantMap() : QVariantMap();
}

QVariantMap GalleryWebApiWrapper::CreateVyzoProject(const QString& projectName)
{
    // The answer holds a signed upload address, a credential: it is not logged.
    return PostJson(ViewerBaseUrl() + QStringLiteral("/api/config"),
                    {{QStringLiteral("projectName"), projectName},
                     {QStringLiteral("targets"), QStringList{QStringLiteral("ostrel-gallery")}},
                     {QStringLiteral("clientSecret"), ViewerClientSecret()}});
}

bool GalleryWebApiWrapper::Upload(const QString& signedUrl, const QString& contentType, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QNetworkRequest request(QUrl::fromEncoded(signedUrl.toUtf8()));
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    std::unique_ptr<QNetworkReply> reply(GetNetworkManager().put(request, &file));
    const bool uploaded = WaitForFinished(reply.get(), true);
    if (uploaded) {
        const QString address = reply->url().toString(QUrl::RemoveQuery);
        Mavix::Core::Kernel::Instance().Logger()->LogText(
            Mavix::Core::eLogDebug,
            QStringLiteral("%1 replied ...\n\t%2").arg(address, QString::fromUtf8(reply->read(256))).toStdWString());
    }
    return uploaded;
}

void GalleryWebApiWrapper::ProcessVyzoProjectAsset(const QString& configureId, bool uploaded)
{
    PostJson(ViewerBaseUrl() + QStringLiteral("/api/config/uploaded/") + configureId,
             {{QStringLiteral("success"), uploaded}, {QStringLiteral("clientSecret"), ViewerClientSecret()}});
}

QString GalleryWebApiWrapper::PublishToVyzo(const QString& projectName, const QString& path)
{
    const QVariantMap configuration = CreateVyzoProject(projectName);
    if (configuration.isEmpty())
        return QString();
    const QString configureId = configuration.value(QStringLiteral("configureId")).toString();
    const QString signedUrl = configuration.value(QStringLiteral("signedUrl")).toString();
    const QString contentType = configuration.value(QStringLiteral("contentType")).toString();
    if (signedUrl.isEmpty() || contentType.isEmpty())
        return QString();
    const bool uploaded = Upload(signedUrl, contentType, path);
    ProcessVyzoProjectAsset(configureId, uploaded);
    return uploaded ? configuration.value(QStringLiteral("configureUrl")).toString() : QString();
}

} // namespace Kvl::Services
