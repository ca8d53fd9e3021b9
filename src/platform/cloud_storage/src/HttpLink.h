#pragma once

// One server address and a TLS client to it (certificates checked; plain
// http for a loopback host only). Answers are read with a size budget, and
// request bodies may be streamed. A link serves one request at a time.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace Tessly {

// Answers larger than this are not the protocol's; file contents are streamed instead.
constexpr size_t kMaxAnswerBytes = size_t(16) << 20;
constexpr size_t kChunkBytes = 256 * 1024;

struct HttpAnswer {
    bool reached = false;  // an answer came, whatever its status
    bool aborted = false;  // a body provider or receiver stopped the request
    bool tooLarge = false; // the answer exceeded its budget
    int status = 0;
    std::string body;
    httplib::Headers headers;
};

// Streams a request body: fills `chunk`, false to stop the request; an empty chunk ends the body.
using BodySource = std::function<bool(std::string& chunk)>;
// Receives an answer's body when it is a success; false stops the request.
using BodySink = std::function<bool(const char* data, size_t length)>;

class HttpLink {
public:
    // Null with the reason when the address is not https (or http on loopback) with a host.
    static std::unique_ptr<HttpLink> Open(const std::string& address, std::string& error);

    // `path` below the address's own path; its body kept up to kMaxAnswerBytes.
    HttpAnswer Send(const std::string& method, const std::string& path, const httplib::Headers& headers,
                    const std::string& body = {}, const std::string& contentType = {});
    // The body streamed chunked from `source`.
    HttpAnswer Stream(const std::string& method, const std::string& path, const httplib::Headers& headers,
                      const BodySource& source);
    // A 2xx answer's body goes to `sink`, any other answer's into the result.
    HttpAnswer Fetch(const std::string& path, const httplib::Headers& headers, const BodySink& sink);

    std::string Url(const std::string& path) const { return m_base + m_prefix + path; }

private:
    HttpLink(std::string base, std::string prefix);
    HttpAnswer Run(httplib::Request& request, const BodySink& sink);
    void Configure();

    const std::string m_base;   // scheme://host[:port]
    const std::string m_prefix; // the address's path, without a trailing '/'
    std::mutex m_mutex;
    std::unique_ptr<httplib::Client> m_client;
    std::chrono::steady_clock::time_point m_lastAnswer; // of m_client's connection
};

// 1 for 2xx; -2 for 401; -3 for 404; -4 for 409; -5 without an answer; -1 otherwise.
long long ResultOf(const HttpAnswer& answer);

// RFC 3986 percent-encoding of everything but the unreserved characters.
std::string PercentEncoded(const std::string& text);

} // namespace Tessly
