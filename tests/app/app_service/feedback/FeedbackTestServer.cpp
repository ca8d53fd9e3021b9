/*
 * Runs an HTTP or HTTPS endpoint on a background thread that records the posts it gets and answers
 * by whether the body carries the right HMAC-SHA1 signature. The route handler runs on a server
 * thread and passes the request to Answer, which checks it, stores it and may then block until
 * Release. The mutex guards the stored posts and the release flag, which the test thread shares
 * with the handlers. Start has to succeed before Port is meaningful, and the destructor lets held
 * handlers go before it stops and joins.
 */
#include "FeedbackTestServer.h"

#include "TestCertificate.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Kvl::Services::Test {

namespace {

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type end = text.find(separator, start);
        // On the last part end is npos, and npos - start is still at least the length of the tail,
        // so substr takes all of it. Empty parts are kept: "a&&b" gives "a", "" and "b".
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

// A pair without '=' is its own name, because find then gives npos and substr takes the whole
// text.
std::string NameOf(const std::string& pair)
{
    return pair.substr(0, pair.find('='));
}

} // namespace

FeedbackTestServer::FeedbackTestServer(const TestCertificate* tls, ServerBehaviour behaviour)
    : m_behaviour(std::move(behaviour))
{
    if (tls)
        m_server = std::make_unique<httplib::SSLServer>(tls->certificatePath.toStdString().c_str(),
                                                        tls->keyPath.toStdString().c_str());
    else
        m_server = std::make_unique<httplib::Server>();
}

FeedbackTestServer::~FeedbackTestServer()
{
    // A handler still held in Answer would keep the join below waiting until its own wait ran out.
    Release();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

bool FeedbackTestServer::Start()
{
    // For TLS this is false when the certificate or key file could not be loaded.
    if (!m_server->is_valid())
        return false;
    // One request per connection, so stopping never waits for an idle keep-alive.
    m_server->set_keep_alive_max_count(1);
    m_server->Post("/feedback", [this](const httplib::Request& request, httplib::Response& response) {
        std::map<std::string, std::string> fields(request.params.begin(), request.params.end());
        int status = 0;
        Answer(request.path, request.get_header_value("Content-Type"), request.body, std::move(fields), status);
        response.status = status;
        response.set_content("answered", "text/plain");
    });
    // Binding before the thread starts means Port is settled by the time Start returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        return false;
    m_thread = std::thread([this]() { m_server->listen_after_bind(); });
    // A stop before the accept loop runs would be lost and the loop would never end.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!m_server->is_running() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return m_server->is_running();
}

int FeedbackTestServer::Port() const
{
    return m_port;
}

// Returns a copy made under the lock, so a test can walk it while further posts arrive.
std::vector<ReceivedPost> FeedbackTestServer::Posts() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_posts;
}

void FeedbackTestServer::Release()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so that a handler between testing the flag and going to sleep cannot
        // miss the wake-up. It is never cleared, so later posts are not held either.
        m_isReleased = true;
    }
    m_released.notify_all();
}

void FeedbackTestServer::Answer(const std::string& path, const std::string& contentType, const std::string& body,
                                std::map<std::string, std::string> fields, int& status)
{
    ReceivedPost post;
    post.path = path;
    post.contentType = contentType;
    post.body = body;
    post.fields = std::move(fields);
    post.signatureValid = IsCorrectlySigned(body, m_behaviour.key, post.signature);
    status = post.signatureValid ? m_behaviour.statusWhenSigned : 403;

    std::unique_lock<std::mutex> lock(m_mutex);
    // Stored before the wait, so Posts shows a post whose answer is still held. The wait gives the
    // mutex back while it sleeps.
    m_posts.push_back(std::move(post));
    // Bounded so that a broken test cannot hang the server thread forever.
    if (m_behaviour.hold)
        m_released.wait_for(lock, std::chrono::seconds(60), [this]() { return m_isReleased; });
}

std::string FeedbackTestServer::HmacSha1Hex(const std::string& key, const std::string& text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    std::string hex;
    char byteText[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byteText, sizeof byteText, "%02x", digest[i]);
        hex += byteText;
    }
    return hex;
}

// The signature covers the other pairs exactly as sent, sorted by name.
bool FeedbackTestServer::IsCorrectlySigned(const std::string& body, const std::string& key, std::string& signature)
{
    std::vector<std::string> signedPairs;
    for (const std::string& pair : Split(body, '&')) {
        if (NameOf(pair) == "signature")
            signature = pair.substr(pair.find('=') + 1);
        else
            signedPairs.push_back(pair);
    }
    // The body "b=2&signature=x&a=1" is signed as "a=1&b=2".
    std::sort(signedPairs.begin(), signedPairs.end(),
              [](const std::string& a, const std::string& b) { return NameOf(a) < NameOf(b); });
    std::string canonical;
    for (const std::string& pair : signedPairs)
        canonical += (canonical.empty() ? "" : "&") + pair;
    return !signature.empty() && signature == HmacSha1Hex(key, canonical);
}

} // namespace Kvl::Services::Test
