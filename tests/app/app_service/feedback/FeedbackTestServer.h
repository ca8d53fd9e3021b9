#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace Kvl::Services::Test {

struct TestCertificate;

// One post as the server saw it.
struct ReceivedPost {
    std::string path;
    std::string contentType;
    std::string body;
    std::map<std::string, std::string> fields; // decoded, signature included
    bool signatureValid = false;
    std::string signature;
};

// What the server does with a post.
struct ServerBehaviour {
    std::string key;            // to check signatures with; a mismatch is answered 403
    int statusWhenSigned = 200; // answer to a correctly signed post
    bool hold = false;          // answer nothing until Release (or destruction)
};

// A feedback endpoint at POST /feedback on 127.0.0.1 (any port), over TLS with
// the given certificate, or plain HTTP without one. It recomputes the
// signature over the raw body independently of the code under test.
class FeedbackTestServer {
public:
    FeedbackTestServer(const TestCertificate* tls, ServerBehaviour behaviour);
    ~FeedbackTestServer();

    FeedbackTestServer(const FeedbackTestServer&) = delete;
    FeedbackTestServer& operator=(const FeedbackTestServer&) = delete;

    // False when the server cannot be set up or bound.
    bool Start();
    int Port() const;
    std::vector<ReceivedPost> Posts() const;
    void Release();

    // Lower-case hex HMAC-SHA1 with OpenSSL, and the check of a raw body.
    static std::string HmacSha1Hex(const std::string& key, const std::string& text);
    static bool IsCorrectlySigned(const std::string& body, const std::string& key, std::string& signature);

private:
    void Answer(const std::string& path, const std::string& contentType, const std::string& body,
                std::map<std::string, std::string> fields, int& status);

    ServerBehaviour m_behaviour;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = -1;
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_isReleased = false;
    std::vector<ReceivedPost> m_posts;
};

} // namespace Kvl::Services::Test
