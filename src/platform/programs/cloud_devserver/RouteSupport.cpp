/*
 * Gives the route handlers the current time in seconds, a decoded query parameter and a JSON error
 * answer sent with its status.
 */
#include "RouteSupport.h"

#include "OAuthText.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>

namespace Kvl::DevServer {

int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string QueryValue(const httplib::Request& request, const std::string& name)
{
    const auto question = request.target.find('?');
    if (question == std::string::npos)
        return {};
    std::vector<Pair> pairs;
    // A query that ParseFormPairs refuses, one over the limit of 256 included, reads like a
    // missing parameter: the caller gets an empty string.
    if (!ParseFormPairs(request.target.substr(question + 1), 256, pairs))
        return {};
    for (const Pair& pair : pairs) {
        if (pair.first == name)
            return pair.second;
    }
    return {};
}

void AnswerError(httplib::Response& response, int status, const std::string& reason, const std::string& message)
{
    response.status = status;
    QJsonObject body{{"error", QString::fromStdString(reason)}};
    // Without a message the key is left out altogether, so a client can tell by its presence
    // whether there is text to show.
    if (!message.empty())
        body.insert(QLatin1String("message"), QString::fromStdString(message));
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

} // namespace Kvl::DevServer
