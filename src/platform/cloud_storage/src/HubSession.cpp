/*
 * Logs in to the storage server and keeps the resulting session token until it expires, is refused
 * or is closed. An empty token means that there is no session, and each way of ending one clears
 * it. One mutex guards this state and stays locked during the signer call and the requests, so a
 * signer must not call back into the same session.
 */
#include "HubSession.h"

#include "HubTimings.h"

#include <nlohmann/json.hpp>

namespace Tessly {

namespace {

void HandBack(const char* signedUrl, void* context)
{
    // Copies the text during the call. The context points to a local string of CompleteLogin, so
    // the signer must hand back before it returns.
    if (signedUrl && context)
        *static_cast<std::string*>(context) = signedUrl;
}

} // namespace

HubSession::HubSession(TesslyCloud_RequestSigner signer, std::string authAddress)
    : m_signer(signer), m_authAddress(std::move(authAddress))
{}

long long HubSession::CompleteLogin()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Cleared first, so a failed login leaves no session, not even the earlier one.
    m_token.clear();
    std::string error;
    if (!m_link)
        m_link = HttpLink::Open(m_authAddress, error);
    if (!m_link)
        return TESSLY_E_INVALID_ARGUMENT;
    const std::string path = "/tessly/v1/session/begin";
    const std::string url = m_link->Url(path);
    std::string signedUrl;
    m_signer(url.c_str(), "GET", &signedUrl, &HandBack);
    // Only the URL asked for, with the signature appended, may be requested.
    if (signedUrl.compare(0, url.size(), url) != 0 || (signedUrl.size() > url.size() && signedUrl[url.size()] != '?'))
        return TESSLY_E_NOT_SIGNED_IN;
    // Send adds the address's prefix itself, so only the path and what the signer appended, such
    // as "?sig=1", are passed.
    const HttpAnswer answer = m_link->Send("GET", path + signedUrl.substr(url.size()), {});
    const long long result = ResultOf(answer);
    if (result != TESSLY_OK)
        return result;
    // With exceptions off, malformed JSON yields a discarded value, which fails the is_object
    // test.
    const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    if (!body.is_object() || !body.contains("sessionToken") || !body["sessionToken"].is_string()
        || !body.contains("expiresIn") || !body["expiresIn"].is_number()
        || body["sessionToken"].get<std::string>().empty())
        return TESSLY_E_GENERIC;
    const double expiresIn = body["expiresIn"].get<double>();
    // The upper bound also keeps the conversion to milliseconds in range; 0.5 seconds becomes 500
    // ms.
    if (!(expiresIn > 0 && expiresIn < 10.0 * 365 * 24 * 3600))
        return TESSLY_E_GENERIC;
    m_token = body["sessionToken"].get<std::string>();
    m_userId = body.value("userId", std::string());
    m_expiresAt = Clock::now() + std::chrono::milliseconds(static_cast<long long>(expiresIn * 1000));
    m_confirmedAt = Clock::now();
    return TESSLY_OK;
}

bool HubSession::IsLoggedIn()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_token.empty())
        return false;
    const Clock::time_point now = Clock::now();
    if (now >= m_expiresAt) {
        m_token.clear();
        return false;
    }
    if (now - m_confirmedAt < std::chrono::milliseconds(ConfirmIntervalMs()))
        return true;
    // m_link is set here, since a token is stored only after a request over it.
    const HttpAnswer answer = m_link->Send("GET", "/tessly/v1/session", {{"X-Tessly-Session", m_token}});
    // A server out of reach has not refused the session.
    if (answer.reached && answer.status == 401) {
        m_token.clear();
        return false;
    }
    // Any answer but 401, even a 500, puts off the next check by a full interval; without an
    // answer the next call asks again.
    if (answer.reached)
        m_confirmedAt = now;
    return true;
}

void HubSession::Close()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The result is ignored: the token is dropped locally even if the server can't be reached.
    if (!m_token.empty() && m_link)
        m_link->Send("POST", "/tessly/v1/session/end", {{"X-Tessly-Session", m_token}});
    m_token.clear();
}

std::optional<std::string> HubSession::Token()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_token.empty())
        return std::nullopt;
    if (Clock::now() >= m_expiresAt) {
        m_token.clear();
        return std::nullopt;
    }
    return m_token;
}

void HubSession::Refused()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_token.clear();
}

} // namespace Tessly
