#pragma once

// The storage client's sessions: opened by a request signed with a user's
// token, and ending with that token (its expiry, a refresh or a revoke) or
// when the client closes it. Kept in memory: after a restart the client signs
// in again, as it does after an expiry.
#include "AccountStore.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Kvl::DevServer {

struct StorageSession {
    std::string userId;
    std::string oauthToken;
    int64_t expiresAt = 0; // seconds since the epoch
};

class StorageSessions {
public:
    explicit StorageSessions(const AccountStore& accounts) : m_accounts(accounts) {}

    std::string Begin(const Token& token);
    // The live session of that text, or nothing when it is unknown, expired or its token is gone.
    std::optional<StorageSession> Find(const std::string& sessionToken, int64_t now);
    void End(const std::string& sessionToken);

private:
    const AccountStore& m_accounts;
    std::mutex m_mutex;
    std::map<std::string, StorageSession> m_sessions;
};

} // namespace Kvl::DevServer
