#pragma once

// What every HTTP client of the cloud shares: a request signed for the
// signed-in user, a synchronous wait that keeps the thread's events flowing,
// multipart parts, and a check of a server's TLS certificate.
#include "kvl_app_service_export.h"

#include <Ostrel/WebServices/WebServicesTypes.h>

#include <QByteArray>
#include <QHttpPart>
#include <QList>
#include <QSslError>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <vector>

class QNetworkReply;
class QNetworkRequest;

namespace Kvl::Services {

// One query parameter as the web services take it: pointers into `text`.
struct QueryRecord {
    int nameOffset = 0;
    int nameLength = 0;
    int valueOffset = -1; // -1: no "="
    int valueLength = 0;
};

class KVL_APP_SERVICE_EXPORT NetworkHelper {
public:
    NetworkHelper() = delete;

    // Signs `method` on url?parameters for the signed-in user (consumer only
    // when signed out) and fills the request's URL, Authorization header and,
    // with a content type, Content-Type and Accept. GET carries the parameters
    // in its URL; other methods leave them to the body the caller sends.
    // False, with the request untouched, when the web services are not
    // initialised or refuse to sign.
    static bool InitializeHttpRequest(QNetworkRequest& request, Ostrel::WebServices::HttpMethod method,
                                      const QString& url, const QStringList& parameters, const QString& contentType);

    // Waits on the calling thread, its events processed, until the reply has
    // finished; true when it ended without a network error. A failure is
    // logged with the address without its query, the HTTP status and at most
    // the first 256 bytes of the body (answers may carry signed addresses).
    static bool WaitForFinished(QNetworkReply* reply);
    // The same look at a reply that has ended, for those who do not wait:
    // true when it ended without a network error, a failure logged as above.
    static bool CheckFinished(QNetworkReply* reply);

    static QHttpPart CreateHttpPart(const QVariant& contentDisposition, const QByteArray& body);
    static QHttpPart CreateHttpPart(const QVariant& contentDisposition, const QVariant& contentType,
                                    const QByteArray& body);

    // True when a TLS connection to the URL's server (port 443 unless named)
    // was made within `limitMs` with no certificate error; the errors found are left in `errors`.
    static bool ValidateSslConnection(const QUrl& url, QList<QSslError>& errors, int limitMs);

    // The query of `text` cut into records: at every "&" (a trailing "&"
    // starts none), the name up to the first "=".
    static std::vector<QueryRecord> SplitQuery(const QByteArray& text);

    // Test hook: the longest stretch of event processing between two looks at
    // the reply (5000 ms unless set).
    static void SetWaitSliceForTesting(int milliseconds);
};

} // namespace Kvl::Services
