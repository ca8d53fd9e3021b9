/*
 * Ties the storage sessions to account tokens by keeping a copy of the token's text and expiry
 * under a random session text. Find looks the token up again on each call, so a revoked token ends
 * its sessions without any notice from the account store. The one mutex covers the map in Begin,
 * Find and End.
 */
#include "StorageSessions.h"

#include <QRandomGenerator>

namespace Kvl::DevServer {

namespace {

// Far more than one test machine's clients keep open at once.
constexpr size_t kMaxSessions = 100000;

std::string SessionText()
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 24; ++i) {
        const quint32 value = QRandomGenerator::system()->bounded(256u);
        text += digits[value >> 4];
        text += digits[value & 0x0f];
    }
    return text;
}

} // namespace

std::string StorageSessions::Begin(const Token& token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Dead sessions otherwise leave the map when Find meets them or End is called, so those of
    // clients that went away are swept here.
    if (m_sessions.size() >= kMaxSessions) {
        for (auto it = m_sessions.begin(); it != m_sessions.end();)
            it = !m_accounts.FindToken(it->second.oauthToken) ? m_sessions.erase(it) : std::next(it);
    }
    std::string text = SessionText();
    m_sessions[text] = StorageSession{token.userId, token.token, token.expiresAt};
    return text;
}

std::optional<StorageSession> StorageSessions::Find(const std::string& sessionToken, int64_t now)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_sessions.find(sessionToken);
    if (found == m_sessions.end())
        return std::nullopt;
    const std::optional<Token> token = m_accounts.FindToken(found->second.oauthToken);
    // The copied expiry counts too: a session expiring at 500 is gone at 500.
    if (!token || found->second.expiresAt <= now) {
        m_sessions.erase(found);
        return std::nullopt;
    }
    return found->second;
}

void StorageSessions::End(const std::string& sessionToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sessions.erase(sessionToken);
}

} // namespace Kvl::DevServer
