#pragma once

// The storage login: the signer and address given at opening, then the
// session the server opened for the signed URL. Thread-safe.
#include "HttpLink.h"

#include <Tessly/TesslyCloud.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace Tessly {

class HubSession {
public:
    HubSession(TesslyCloud_RequestSigner signer, std::string authAddress);

    long long CompleteLogin();
    bool IsLoggedIn();
    // Ends the session at the server, as far as it can be reached.
    void Close();

    // The session header's value, or nothing when there is none to use.
    std::optional<std::string> Token();
    // The server refused the session (401): it is over.
    void Refused();

private:
    using Clock = std::chrono::steady_clock;

    const TesslyCloud_RequestSigner m_signer;
    const std::string m_authAddress;
    std::mutex m_mutex;
    std::unique_ptr<HttpLink> m_link;
    std::string m_token;
    std::string m_userId;
    Clock::time_point m_expiresAt;
    Clock::time_point m_confirmedAt;
};

} // namespace Tessly
