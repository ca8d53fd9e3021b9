/*
 * Answers two metering requests from JSON objects that are handed over at construction and stay
 * unchanged afterwards. Register ties the paths to the handlers, and both handlers first look up
 * the session named in the X-Tessly-Session header, answering 401 when there is none. The account
 * is then found by the session's user id, and the price by the service and category in the posted
 * body. Refusals go through AnswerError with a status and a short code.
 */
#include "MeteringRoutes.h"

#include "RouteSupport.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>

namespace Kvl::DevServer {

MeteringRoutes::MeteringRoutes(StorageSessions& sessions, QJsonObject accounts, QJsonObject prices)
    : m_sessions(sessions), m_accounts(std::move(accounts)), m_prices(std::move(prices))
{}

// The handlers capture `this`, so this object has to outlive the server's use of the routes.
void MeteringRoutes::Register(httplib::Server& server)
{
    server.Get("/metering/v1/account",
               [this](const httplib::Request& request, httplib::Response& response) { OnAccount(request, response); });
    server.Post("/metering/v1/price",
                [this](const httplib::Request& request, httplib::Response& response) { OnPrice(request, response); });
}

void MeteringRoutes::OnAccount(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<StorageSession> session =
        m_sessions.Find(request.get_header_value("X-Tessly-Session"), NowSeconds());
    if (!session) {
        AnswerError(response, 401, "session_unknown");
        return;
    }
    QJsonObject account = m_accounts.value(QString::fromStdString(session->userId)).toObject();
    // A user without an entry yields an empty object above, so the answer is {"user-accounts":[]}
    // and not a failure.
    if (!account.contains(QLatin1String("user-accounts")))
        account.insert(QLatin1String("user-accounts"), QJsonArray());
    response.set_content(QJsonDocument(account).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

void MeteringRoutes::OnPrice(const httplib::Request& request, httplib::Response& response)
{
    if (!m_sessions.Find(request.get_header_value("X-Tessly-Session"), NowSeconds())) {
        AnswerError(response, 401, "session_unknown");
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        AnswerError(response, 400, "json_object_expected");
        return;
    }
    const QString service = document.object().value(QLatin1String("service")).toString();
    const QJsonValue categories = m_prices.value(service);
    // An unknown service gives an undefined value, so isObject() refuses it together with a
    // service whose entry is no object.
    if (service.isEmpty() || !categories.isObject()) {
        AnswerError(response, 404, "service_unknown");
        return;
    }
    // A missing or wrongly typed "parameters" turns into an empty object, and a category that is
    // no text into "default", so a body with just the service is enough.
    const QString category = document.object()
                                 .value(QLatin1String("parameters"))
                                 .toObject()
                                 .value(QLatin1String("service_category"))
                                 .toString(QStringLiteral("default"));
    const QJsonValue price = categories.toObject().value(category);
    // Only an absent category is refused: a null in the prices is not undefined and goes out as
    // {"price":null}.
    if (price.isUndefined()) {
        AnswerError(response, 404, "category_unknown");
        return;
    }
    // A text is the whole answer as it stands, and any other value is answered
    // as the seed gives it: the clients' tests of hostile prices.
    if (price.isString()) {
        response.set_content(price.toString().toStdString(), "application/json");
        return;
    }
    const QJsonObject answer{{"price", price}};
    response.set_content(QJsonDocument(answer).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

} // namespace Kvl::DevServer
