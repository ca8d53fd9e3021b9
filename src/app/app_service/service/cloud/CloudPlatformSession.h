#pragma once

// The one signed-in cloud account of the program: the server set, the
// sign-in through the web services, the storage login, the user's identity,
// URLs signed for the browser, the cloud storage operations, and the quota,
// trash and metering of the account. CloudService owns the one instance.
//
// Sign-in, sign-out and the state test are serialised by one lock: the GUI
// thread never waits for it (a busy lock makes Login and Logout fail and
// IsLoggedIn answer false), workers do. LoggedIn() and LoggedOut() are
// emitted after the lock is released, from the thread that noticed the change.
#include "FileInfo.h"
#include "kvl_app_service_export.h"

#include <Mavix/Core/EQvmStatus.h>

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace Kvl::Services {

class CloudPlatformSessionPrivate;

class KVL_APP_SERVICE_EXPORT CloudPlatformSession : public QObject {
    Q_OBJECT

public:
    enum ServerType : int32_t { eProduction = 0, eStaging = 1, eAlternate = 2 };
    enum ThumbnailSize : int32_t { eThumbnailSmall = 0, eThumbnailMedium = 1, eThumbnailLarge = 2 };

    // What an installer list offers: its version line (empty: no usable list)
    // and its installer lines, empty for kinds the list lacks.
    struct SInstallerList {
        QString version;
        QString sfxInstaller;
        QString mspInstaller;
        QString pkgInstaller;
        bool refused = false; // a list came but failed its signature check
    };
    using TrashCountAnswer = std::function<void(bool ok, qint64 count)>;
    using StorageInfoAnswer = std::function<void(bool ok, qint64 quota, qint64 used)>;
    using EmptyTrashAnswer = std::function<void(bool ok)>;
    using InstallerListAnswer = std::function<void(const SInstallerList& list)>;
    // How a sign-in asked without waiting ended.
    enum class ESignInEnd {
        eSignedIn,
        eNotSignedIn, // the user closed the sign-in window, or no stored login was there to restore
        eNoConnection,
        eRefused, // the cloud storage did not accept the login
        eTimedOut // a step took longer than kSignInStepTimeoutMs and was given up
    };
    using SignInAnswer = std::function<void(ESignInEnd end)>;

    CloudPlatformSession();
    ~CloudPlatformSession() override;

    // Configures the disk cache and the web services with the server set's
    // consumer values (from platform_services.ini: [webservices]
    // consumerKey<N> and consumerSecret<N>, never from the program) and
    // restores a stored login. The storage login is not opened here.
    virtual bool Initialize();
    // Closes the storage login when one is open.
    virtual void Uninitialize();
    virtual bool SignIn(QObject* sender, bool interactive);
    // With interactive false only a stored login is restored; no window is shown.
    // Waits for the storage login in a local event loop: for workers; the GUI
    // thread asks with AskSignIn.
    virtual bool Login(bool interactive);
    // The sign-in without waiting, for the GUI thread: a stored login is
    // restored on a worker; when there is none and `interactive`, the sign-in
    // window opens (the event loop goes on); the storage login is then
    // completed on a worker. `answer` runs on the GUI thread when it ended,
    // unless `context` (when one was given) went first. An ask while a sign-in
    // runs joins it (and lets it open the window when it has not passed that
    // point). False, and `answer` never called, off the GUI thread.
    virtual bool AskSignIn(bool interactive, QObject* context, SignInAnswer answer);
    // True while a sign-in, asked or waited for on the GUI thread, is under way. GUI thread.
    bool IsSignInRunning() const;
    // The longest a worker step of an asked sign-in may take (the user's time
    // in the window is not counted).
    static constexpr int kSignInStepTimeoutMs = 30000;
    // For tests: another limit for the worker steps (0: kSignInStepTimeoutMs).
    void SetSignInStepTimeout(int ms);
    // True also when nobody was signed in; false when a sign-in holds the lock.
    virtual bool Logout();
    virtual bool IsLoggedIn();
    virtual bool ValidateSslForLogin(QList<QSslError>& errors);
    virtual const QString GetUserId() const;
    virtual const QString GetUserEmail() const;
    virtual const QString GetLoginUserName() const;
    virtual const QString GetUserFirstName() const;
    virtual const QString GetUserLastName() const;
    virtual void RegisterSignInAndOutNotifications(bool connect, QObject* receiver, const char* signedInMember,
                                                   const char* signedOutMember);

    // Cloud storage.
    virtual bool Upload(const QString& name, const QString& localPath, QString& id, const QString& folderId,
                        const QUuid& transferId, bool hidden);
    // True when the storage refused the calling thread's last Upload for want
    // of room (the user's quota), which no retry mends; `serverMessage` gets
    // what the server said to the user, empty when it said nothing.
    bool LastUploadRefusedForRoom(QString& serverMessage) const;
    // True when the storage refused the calling thread's last Upload as larger
    // than it takes in one file (HTTP 413), which no retry mends either.
    bool LastUploadRefusedAsTooLarge(QString& serverMessage) const;
    virtual void CancelUpload(const QUuid& transferId);
    virtual void RestoreUpload();
    // Forgets the abort of that transfer only, when it has not taken effect.
    virtual void RestoreUpload(const QUuid& transferId);
    virtual bool Update(const QString& localPath, const QString& fileId, const QString& folderId, const QString& name);
    // The whole body of a plain GET, preferring the disk cache; null on failure.
    virtual QByteArray Download(const QUrl& url);
    // The same into a file, replaced only when the body arrived whole.
    virtual bool Download(const QString& localPath, const QUrl& url, bool flag);
    virtual bool Download(const QString& localPath, const QString& fileId, const QUuid& transferId, bool overwrite);
    // The thumbnail of the folder's first file with one of the suffixes
    // (ignoring case), texture images ("tex_...") left out; null when none.
    virtual QImage Thumbnail(const QString& folder, const QStringList& suffixes, ThumbnailSize size);
    // The thumbnail the storage keeps for a file; null when it has none.
    virtual QImage Thumbnail(const QString& fileId, ThumbnailSize size);
    // Items of the folder and of its subfolders when recursive, whose names
    // end with ".<extension>" (ignoring case); each item once.
    virtual bool FindFilesInFolder(const QString& folder, const QStringList& extensions, QList<FileInfo>& found,
                                   bool recursive);
    virtual bool FindFilesInFolder(const QString& folder, const QStringList& extensions, QStringList& names,
                                   bool recursive);
    virtual bool CreateFolder(const QString& name, QString& id, const QString& parentId, bool retryWithFreeName);
    virtual bool RemoveFolder(const QString& folderId, const QString& fileId, bool flag);
    virtual bool GetTrashContentCount(qint64& count);
    virtual bool EmptyTrash();
    virtual QString GetAvailableName(const QString& name, const QString& folder, const QString& delimiter);
    virtual bool GetStorageInfo(qint64& quota, qint64& used);
    virtual bool GetFileInfo(const QString& fileId, QString& name, qint64& size, QString& folderId);
    virtual bool GetFileId(const QString& name, const QString& folder, QString& id);
    virtual bool Rename(const QString& fileId, const QString& newName);
    virtual std::vector<FileInfo> ListFolderContents(const QString& folder, const QString& filter);
    virtual Mavix::Core::EQvmStatus GetAvailableCloudCredits(QPair<int, int>& credits, bool signIn,
                                                             const QStringList& services);
    virtual Mavix::Core::EQvmStatus GetJobPrice(int& price, const QString& service, QMap<QString, QVariant> parameters);
    // The installer list at listUrl: its version line returned, its installer
    // lines (".sfx", ".msp", ".pkg") in the out texts, which stay as they were
    // for kinds the list lacks. Empty without a connection or a list, and for
    // a list its server did not sign with the deployment's key
    // ([updates] installerListKey of platform_services.ini; the log says why).
    virtual QString fetchLatestApplicationVersions(QString& sfxInstaller, QString& mspInstaller, QString& pkgInstaller,
                                                   const QString& listUrl);
    // True when the last installer list fetched came but was refused for its
    // signature (changed after signing, unsigned, or not of the deployment's key).
    bool LastInstallerListRefused() const;
    virtual const QUrl SignUrlForBrowser(const QString& url, bool flag);

    // The same account questions and the installer list without waiting, for
    // the GUI thread: the request leaves at once and `answer` runs on the
    // session's thread when it ends (ok false after a failure or after
    // kAnswerTimeoutMs, the log saying why), unless `context` went first,
    // which drops the request. False, and `answer` never called, when no
    // request could be made (signed out, the request not signed, no list address).
    virtual bool AskTrashContentCount(QObject* context, TrashCountAnswer answer);
    virtual bool AskEmptyTrash(QObject* context, EmptyTrashAnswer answer);
    virtual bool AskStorageInfo(QObject* context, StorageInfoAnswer answer);
    virtual bool AskLatestApplicationVersions(const QString& listUrl, QObject* context, InstallerListAnswer answer);
    // The longest an asked answer may take.
    static constexpr int kAnswerTimeoutMs = 30000;

    bool IsInternetConnectionAvailable() const;
    // The host of the storage service the session talks to.
    QString StorageHost() const;
    ServerType Server() const;
    void Server(ServerType type);

signals:
    void FileUploadProgress(quint64 done, quint64 total, QString transferId);
    void FileDownloadProgress(quint64 done, quint64 total, QString transferId);
    void LoggedIn();
    void LoggedOut();
    void SignInFailed();

public slots:
    void OnSignIn();
    void OnSignOut();

private:
    friend class CloudPlatformSessionPrivate;
    // The storage library's upload progress: it consumes a cancelled transfer's id.
    friend int CloudUploadProgress(void* context, const char* localPath, const char* remoteName, long long done,
                                   long long total);
    bool PostLoginWorker();
    // The steps of an asked sign-in, on the GUI thread.
    void RunSignInStep(std::function<bool()> work, std::function<void(bool)> then);
    void OnStoredLoginRestored(bool held);
    void CompleteAskedSignIn();
    void EndSignIn(ESignInEnd end);
    QString GetStorageApiVersion() const;
    QString GetStorageServerAddr() const;
    // Tells a change of the state found by IsLoggedIn (after the lock is released).
    void Announce(bool loggedIn);

    std::unique_ptr<CloudPlatformSessionPrivate> d;
};

} // namespace Kvl::Services
