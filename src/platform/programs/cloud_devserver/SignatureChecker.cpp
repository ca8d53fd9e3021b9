/*
 * Decides whether a request carries a valid OAuth signature of a known consumer and, where a token
 * is named or needed, of a known token. Check gathers the parameters of query, form body and
 * Authorization header into one list, because the signature is computed over them together, and
 * ends at the first failed test with its reason. The nonce set is the only state that changes
 * between calls; it has its own mutex and is touched last.
 */
#include "SignatureChecker.h"

#include "OAuthText.h"

#include <cstdlib>
#include <map>

namespace Kvl::DevServer {

namespace {

// Far more than any request of the protocol carries.
constexpr size_t kMaxParams = 256;

// Takes digits only and at most 12 of them, so a sign or a space is refused and strtoll cannot
// overflow.
bool ParseTimestamp(const std::string& text, int64_t& value)
{
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return true;
}

SignatureVerdict Refused(std::string reason)
{
    SignatureVerdict verdict;
    verdict.reason = std::move(reason);
    return verdict;
}

} // namespace

SignatureChecker::SignatureChecker(const AccountStore& accounts, int64_t windowSeconds)
    : m_accounts(accounts), m_window(windowSeconds)
{}

SignatureVerdict SignatureChecker::Check(const SignedRequest& request, bool needsToken, int64_t now)
{
    std::vector<Pair> params;
    if (!ParseFormPairs(request.rawQuery, kMaxParams, params) || !ParseFormPairs(request.formBody, kMaxParams, params))
        return Refused("malformed_parameters");
    if (!request.authorization.empty() && !ParseAuthorizationHeader(request.authorization, kMaxParams, params))
        return Refused("malformed_authorization");

    std::map<std::string, std::string> oauth;
    for (const Pair& pair : params) {
        if (pair.first.compare(0, 6, "oauth_") != 0)
            continue;
        if (!oauth.emplace(pair.first, pair.second).second)
            return Refused("duplicate_oauth_parameter");
    }
    // Operator[] gives an empty string for an absent parameter, so absent and empty ones are
    // refused alike.
    const std::string consumerKey = oauth["oauth_consumer_key"];
    const std::string signature = oauth["oauth_signature"];
    const std::string nonce = oauth["oauth_nonce"];
    if (consumerKey.empty() || signature.empty() || nonce.empty())
        return Refused("signature_missing");
    if (oauth["oauth_signature_method"] != "HMAC-SHA1")
        return Refused("signature_method_unsupported");
    // The version is optional: count comes first so that an absent one passes, while a present one
    // must be 1.0.
    if (oauth.count("oauth_version") && oauth["oauth_version"] != "1.0")
        return Refused("version_unsupported");
    int64_t timestamp = 0;
    if (!ParseTimestamp(oauth["oauth_timestamp"], timestamp))
        return Refused("timestamp_malformed");
    // Both ends are included: with a window of 300 and now at 1000, timestamps from 700 to 1300
    // pass.
    if (timestamp < now - m_window || timestamp > now + m_window)
        return Refused("timestamp_refused");

    const std::optional<std::string> consumerSecret = m_accounts.ConsumerSecret(consumerKey);
    if (!consumerSecret)
        return Refused("consumer_unknown");
    SignatureVerdict verdict;
    verdict.consumerKey = consumerKey;
    std::string tokenSecret;
    const std::string tokenText = oauth["oauth_token"];
    if (!tokenText.empty()) {
        verdict.token = m_accounts.FindToken(tokenText);
        // A token issued to another consumer gets the same answer as one that does not exist.
        if (!verdict.token || verdict.token->consumerKey != consumerKey)
            return Refused("token_unknown");
        tokenSecret = verdict.token->secret;
    } else if (needsToken) {
        return Refused("token_missing");
    }

    const std::string expected =
        HmacSha1Signature(*consumerSecret, tokenSecret, SignatureBaseString(request.method, request.baseUrl, params));
    if (!EqualInConstantTime(expected, signature))
        return Refused("signature_invalid");
    // Only a correctly signed request may use up a nonce, so a forger cannot block one.
    if (!RememberNonce(consumerKey, nonce, timestamp, now))
        return Refused("nonce_reused");
    verdict.accepted = true;
    return verdict;
}

bool SignatureChecker::RememberNonce(const std::string& consumerKey, const std::string& nonce, int64_t timestamp,
                                     int64_t now)
{
    // One lock spans purge and insert, so of two simultaneous requests with the same nonce only
    // one gets in. The tuples sort by timestamp first, which lets the purge stop at the first one
    // still inside the window.
    std::lock_guard<std::mutex> lock(m_mutex);
    // A nonce older than the window can no longer pass the timestamp test.
    while (!m_nonces.empty() && std::get<0>(*m_nonces.begin()) < now - m_window)
        m_nonces.erase(m_nonces.begin());
    return m_nonces.emplace(timestamp, consumerKey, nonce).second;
}

} // namespace Kvl::DevServer
