#pragma once

// Checks the OAuth 1.0 HMAC-SHA1 signature of a request: the consumer and the
// token must be known, the timestamp inside the window, the nonce unused
// within it, and the signature must match the request as it arrived.
#include "AccountStore.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace Kvl::DevServer {

struct SignedRequest {
    std::string method;        // "GET", "POST", ...
    std::string baseUrl;       // scheme://host[:port]/path, as the client addressed it
    std::string rawQuery;      // without the "?"
    std::string formBody;      // an application/x-www-form-urlencoded body, else empty
    std::string authorization; // the Authorization header, may be empty
};

struct SignatureVerdict {
    bool accepted = false;
    std::string reason; // why not, for the answer; never holds a secret
    std::string consumerKey;
    std::optional<Token> token;
};

class SignatureChecker {
public:
    SignatureChecker(const AccountStore& accounts, int64_t windowSeconds);

    // `needsToken`: the request must be signed with a user's token.
    SignatureVerdict Check(const SignedRequest& request, bool needsToken, int64_t now);

private:
    bool RememberNonce(const std::string& consumerKey, const std::string& nonce, int64_t timestamp, int64_t now);

    const AccountStore& m_accounts;
    const int64_t m_window;
    std::mutex m_mutex;
    std::set<std::tuple<int64_t, std::string, std::string>> m_nonces; // (timestamp, consumer, nonce)
};

} // namespace Kvl::DevServer
