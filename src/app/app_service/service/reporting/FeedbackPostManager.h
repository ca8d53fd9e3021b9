#pragma once

#include "kvl_app_service_export.h"

#include <common_util/ConfigKeys.h>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <memory>

namespace Kvl::Services {

class IConfigManager;
class FeedbackPostManagerPrivate;

// Where and how feedback is posted. There is no built-in address or key: both
// come from the configuration (or the environment) at run time.
struct FeedbackSettings {
    QUrl url;                                                                // https only
    QByteArray key;                                                          // signing key; never logged
    int timeoutMs = Kvl::Utilities::CFG_ELEM_FEEDBACK_TIMEOUT_DEFAULT_VALUE; // whole post; <= 0: the default
    QList<QSslCertificate> extraCaCertificates; // trusted besides the system CAs (a private CA)
};

// Posts the user's feedback as a signed form to the feedback service.
class KVL_APP_SERVICE_EXPORT FeedbackPostManager : public QObject {
    Q_OBJECT

public:
    // Created on first use in the application's thread and owned by the
    // application object.
    static FeedbackPostManager& GetInstance();

    // Address, key and timeout from the system store; a non-empty environment
    // variable KVL_FEEDBACK_KEY replaces the configured key.
    static FeedbackSettings SettingsFromConfiguration(const IConfigManager& config);

    ~FeedbackPostManager() override;

    // Applies to posts started afterwards. Thread-safe.
    void Configure(const FeedbackSettings& settings);

    // Returns at once; PostSent follows exactly once for this post, on the
    // manager's thread, also when the post is refused before any request.
    // Thread-safe.
    void PostFeedback(const QString& email, const QString& comment, bool productIssue);

signals:
    // True only when the service answered with a 2xx status.
    void PostSent(bool success);

private:
    explicit FeedbackPostManager(QObject* parent = nullptr);

    std::unique_ptr<FeedbackPostManagerPrivate> d;
};

} // namespace Kvl::Services
