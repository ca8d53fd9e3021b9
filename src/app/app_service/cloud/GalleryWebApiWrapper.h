#pragma once

// The client of the online gallery and of its 3D viewer service. The gallery
// is a site made for browsers: pages are read for their form token, first
// link and project list (HtmlReader, within a budget, on any thread), its
// session travels in cookies of this client's network manager, and forms are
// posted as multipart. Every gallery request that acts for the user is
// signed with the user's token, so no shared gallery password is sent and no
// personal data travels in an address; the viewer's JSON requests are signed too.
#include "WebApiWrapperBase.h"
#include "kvl_app_service_export.h"

#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QHttpMultiPart;

namespace Kvl::Services {

class HtmlReader;

class KVL_APP_SERVICE_EXPORT GalleryWebApiWrapper : public WebApiWrapperBase {
    Q_OBJECT
public:
    enum EFileType : qint32 { EFileType_Image = 0, EFileType_Model = 1 };

    struct KVL_APP_SERVICE_EXPORT AssetInfo {
        virtual ~AssetInfo() = default;
        virtual bool IsValid() const { return !id.isEmpty() && !assetToken.isEmpty(); }
        QString id;
        QString assetToken;
    };

    struct KVL_APP_SERVICE_EXPORT ProjectInfo {
        virtual ~ProjectInfo() = default;
        QString title;
        QString description;
        qint32 categoryId = 1;
        QStringList tags;
        bool isSet = false;
    };

    struct ProjectLink {
        ProjectInfo info;
        QString url;
        QString imageUrl;
    };

    GalleryWebApiWrapper();
    ~GalleryWebApiWrapper() override;

    static QString GetBaseUrl();
    // The 3D viewer service's address, whose links a publication may open.
    static QString GetViewerUrl();
    static bool CheckFileSizeLimit(EFileType type, const QString& path);
    static unsigned GetFileSizeLimitInMB(EFileType type);

    virtual AssetInfo UploadFile(EFileType type, const QString& path);
    virtual bool HasUserAcceptedTermsOfUse(bool& accepted);
    virtual QString CreateNewProject(const ProjectInfo& info, const AssetInfo& cover, const QList<AssetInfo>& others);
    virtual QList<ProjectLink> GetExistingProjects();
    QString PublishToVyzo(const QString& projectName, const QString& path);

    // Test hook: the gallery site's and the viewer service's addresses for
    // every server; empty restores the built-in ones.
    static void SetAddressesForTesting(const QString& gallery, const QString& viewer);

protected:
    virtual QString UpdateProjectInfo(const QString& formToken, const ProjectInfo& info, const AssetInfo& cover,
                                      const QList<AssetInfo>& others);

private:
    bool InitiatePublish(const QString& assetToken);
    // A signed page GET of the gallery, waited for; the reply's body in `body`.
    bool GetPage(const QString& path, const QStringList& parameters, QByteArray& body, int* status = nullptr);
    // A signed multipart POST of the gallery; takes `form`.
    bool PostForm(const QString& path, QHttpMultiPart* form, const QStringList& signedFields, QByteArray& body,
                  int& status);
    bool Validate(const ProjectInfo& info, const AssetInfo& cover) const;
    QString GetNewProjectAuthenticityToken();
    QString HandleRedirection(const QByteArray& body);
    bool IsProjectAddress(const QString& address) const;
    QVariantMap CreateVyzoProject(const QString& projectName);
    bool Upload(const QString& signedUrl, const QString& contentType, const QString& path);
    void ProcessVyzoProjectAsset(const QString& configureId, bool uploaded);
    QVariantMap PostJson(const QString& url, const QVariantMap& body);
};

} // namespace Kvl::Services
