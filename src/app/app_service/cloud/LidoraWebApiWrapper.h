#pragma once

// The client of the photo-to-mesh web service: photo and scan scenes created,
// filled with uploaded photos or with files of the user's cloud storage,
// started, cancelled and deleted, and their progress and properties read.
// Every request is signed for the signed-in user and carries the client id
// and a timestamp; every answer is XML, read within a size and depth budget,
// so that an answer out of bounds is a failure like a missing element.
#include "RequestParameterList.h"
#include "WebApiWrapperBase.h"
#include "kvl_app_service_export.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QDomDocument;
class QHttpPart;
class QNetworkRequest;

namespace Kvl::Services {

// Parameters with "clientID" and "timestamp" appended last.
class KVL_APP_SERVICE_EXPORT LidoraWebApiRequestParameterList : public RequestParameterList {
public:
    virtual void AddDefaultParameters();
};

class KVL_APP_SERVICE_EXPORT LidoraWebApiWrapper : public WebApiWrapperBase {
    Q_OBJECT
public:
    enum EMeshQuality : qint32 { EMeshQuality_Draft = 0, EMeshQuality_Standard = 1, EMeshQuality_Best = 2 };
    enum EFileType : qint32 { EFileType_Image = 0, EFileType_Source = 1, EFileType_Scan = 2 };
    enum EProgressStatus : qint32 {
        EProgressStatus_Unknown = 0,
        EProgressStatus_Canceled = 1,
        EProgressStatus_Done = 2,
        EProgressStatus_Error = 3,
        EProgressStatus_Created = 4,
        EProgressStatus_Processing = 5,
        EProgressStatus_All = 6
    };

    struct KVL_APP_SERVICE_EXPORT SceneProperties {
        QString sceneId;
        qint32 sceneType = 0; // 1 photo scene ("all" or empty), 2 scan-to-mesh, 0 other
        QString name;
        EMeshQuality quality = EMeshQuality_Draft;
        EProgressStatus status = EProgressStatus_Unknown;
        quint32 errorMessageId = 0;
        QList<QPair<QString, QString>> files; // (file id, file name), in reply order
        QDateTime creationDate;
        QString userId;
        QString outputFileName; // without its scheme: the output file's cloud id
    };

    LidoraWebApiWrapper();
    ~LidoraWebApiWrapper() override;

    int GetLastErrorCode() const;
    static const QString GetClientId();

    virtual bool GetServerDate();
    virtual const QString CreatePhotoScene(const QString& name, EMeshQuality quality, bool smartCrop, bool smartTexture,
                                           const QString& outputLocation, bool notifyByEmail,
                                           bool createStitchingInputFile, bool useInHouseTexturing);
    virtual const QString CreateScanScene(const QString& name, EMeshQuality quality, const QString& outputLocation,
                                          bool notifyByEmail);
    virtual bool AddFilesToScene(const QString& sceneId, EFileType type, const QStringList& paths, int& count);
    virtual bool AddFilesToScene(const QString& sceneId, EFileType type,
                                 const QList<QPair<QString, QString>>& references, int& count);
    virtual QString ProcessPhotoScene(const QString& sceneId);
    virtual QString ProcessMergedPhotoScene(const QString& sceneId);
    virtual QString ProcessScanScene(const QString& sceneId);
    virtual bool QueryProgress(const QString& sceneId, double& progress, EProgressStatus& status);
    virtual bool QueryProperties(const QString& sceneId, SceneProperties& properties);
    virtual bool QuerySceneIds(const EProgressStatus& status, QStringList& ids);
    virtual QString QueryUserId();
    virtual bool QuerySceneProperties(QList<SceneProperties>& list);
    virtual bool QueryWorkerQueueDepth(int& depth);
    virtual void CancelPhotoScene(const QString& sceneId);
    virtual bool DeletePhotoScene(const QString& sceneId);
    // The price in credits of one job of that quality, from the signed-in
    // session's metering; -1 when nobody is signed in or no sound price came.
    // Each quality asks for its own price category.
    static int GetPrice(EMeshQuality quality);

    // Test hook: the scheme and host (and port) that stand for every server
    // of the service; empty restores the built-in ones.
    static void SetServerAddressForTesting(const QString& address);
    // The largest answer read (bytes) and the deepest element nesting accepted.
    static constexpr qint64 kMaxAnswerBytes = 8 << 20;
    static constexpr int kMaxAnswerDepth = 32;

protected:
    bool WaitForFinished(QNetworkReply* reply, bool ignoreAbort) override;

private:
    void ResetErrorCode();
    void ExtractErrorCode(const QDomDocument& document);
    const QString ExtractSceneId(const QDomDocument& document);
    bool IsProcessStarted(const QDomDocument& document);
    bool GetTotalFilesAddedToSceneId(QNetworkReply& reply, int& count);

    // The common shape of a request: the URL of `path` (its %1 filled with
    // `sceneId`), the default parameters appended, signed. False when the signing failed.
    bool Prepare(int method, const QString& path, const QString& sceneId, LidoraWebApiRequestParameterList& parameters,
                 QNetworkRequest& request);
    // Sends the parameters (and `fileParts`) as a multipart form.
    QNetworkReply* PostForm(const QNetworkRequest& request, const LidoraWebApiRequestParameterList& parameters,
                            const QList<QHttpPart>& fileParts);
    // Waits, loads the answer into `answer` and deletes the reply; false when the wait failed.
    bool Finish(QNetworkReply* reply, bool ignoreAbort, bool decodeAsUtf8, QDomDocument& answer);
    // A signed GET of `path`, waited for and loaded as UTF-8.
    bool Query(const QString& path, const QString& sceneId, LidoraWebApiRequestParameterList& parameters,
               QDomDocument& answer);
    QString Process(const QString& path, const QString& sceneId, const char* idName);

    int lastErrorCode = 0;
};

} // namespace Kvl::Services
