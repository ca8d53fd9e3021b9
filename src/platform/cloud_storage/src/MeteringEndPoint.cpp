#include "MeteringEndPoint.h"

#include <nlohmann/json.hpp>

namespace Tessly {

MeteringEndPoint::MeteringEndPoint(std::shared_ptr<HubSession> session, std::unique_ptr<HttpLink> link)
    : m_session(std::move(session)), m_link(std::move(link))
{}

long long MeteringEndPoint::Finish(const HttpAnswer& answer, void* ctx, TesslyCloud_JsonCallback callback)
{
    const long long result = ResultOf(answer);
    if (result == TESSLY_E_NOT_SIGNED_IN)
        m_session->Refused();
    if (result != TESSLY_OK || answer.status != 200)
        return result == TESSLY_OK ? static_cast<long long>(TESSLY_E_GENERIC) : result;
    // Passed on verbatim, but only when it is JSON at all.
    if (!nlohmann::json::accept(answer.body))
        return TESSLY_E_GENERIC;
    if (callback)
        callback(ctx, answer.body.c_str());
    return TESSLY_OK;
}

long long MeteringEndPoint::AccountInformation(const char* filter, void* ctx, TesslyCloud_JsonCallback callback)
{
    const std::optional<std::string> token = m_session->Token();
    if (!token)
        return TESSLY_E_NOT_SIGNED_IN;
    std::string path = "/metering/v1/account";
    if (filter && *filter)
        path += "?filter=" + PercentEncoded(filter);
    return Finish(m_link->Send("GET", path, {{"X-Tessly-Session", *token}}), ctx, callback);
}

long long MeteringEndPoint::Price(const char* filter, const std::string& service, const char* parametersJson, void* ctx,
                                  TesslyCloud_JsonCallback callback)
{
    nlohmann::json parameters = nlohmann::json::object();
    if (parametersJson && *parametersJson) {
        parameters = nlohmann::json::parse(parametersJson, nullptr, false);
        if (parameters.is_discarded() || !parameters.is_object())
            return TESSLY_E_INVALID_ARGUMENT;
    }
    if (service.empty())
        return TESSLY_E_INVALID_ARGUMENT;
    const std::optional<std::string> token = m_session->Token();
    if (!token)
        return TESSLY_E_NOT_SIGNED_IN;
    std::string path = "/metering/v1/price";
    if (filter && *filter)
        path += "?filter=" + PercentEncoded(filter);
    const nlohmann::json body{{"service", service}, {"parameters", parameters}};
    return Finish(m_link->Send("POST", path, {{"X-Tessly-Session", *token}}, body.dump(), "application/json"), ctx,
                  callback);
}

} // namespace Tessly
