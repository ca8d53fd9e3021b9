/*
 * Sends HTTP requests to one server address and turns the answers into the library's result codes.
 * Open checks the address and splits it into a base and a path prefix; Send, Stream and Fetch
 * build a request below that prefix and pass it to Run. Run holds the link's mutex for the whole
 * exchange, so a second caller waits, and creates the client when there is none to reuse. The two
 * timings are shared by all links in the process.
 */
#include "HttpLink.h"

#include "HubTimings.h"
#include "ServicesConfig.h"

#include <Kvl/Platform/ProcessInfo.h>

#include <atomic>

namespace Tessly {

namespace {

// Atomic because SetTimings may run on one thread while requests on others read the values without
// a lock.
std::atomic<long long> g_confirmIntervalMs{60000};
std::atomic<long long> g_requestTimeoutMs{15000};

// Servers close a kept-alive connection they have not heard from for a few
// seconds (the development server after 5), and the HTTP library finds out
// only when its next request fails on it: a connection idle this long is
// not used again.
constexpr std::chrono::seconds kIdleConnectionLimit{2};

// The brackets stay on an IPv6 host because Open cuts off only the port.
bool IsLoopback(const std::string& host)
{
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

} // namespace

long long ConfirmIntervalMs()
{
    return g_confirmIntervalMs;
}

long long RequestTimeoutMs()
{
    return g_requestTimeoutMs;
}

void SetTimings(long long confirmIntervalMs, long long requestTimeoutMs)
{
    if (confirmIntervalMs >= 0)
        g_confirmIntervalMs = confirmIntervalMs;
    if (requestTimeoutMs >= 0)
        g_requestTimeoutMs = requestTimeoutMs;
}

std::string PercentEncoded(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : text) {
        // The cast keeps bytes from 0x80 up positive, so that the shift below gives an index from
        // 0 to 15. The UTF-8 bytes C3 A9 become %C3%A9.
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += digits[c >> 4];
            encoded += digits[c & 0x0f];
        }
    }
    return encoded;
}

long long ResultOf(const HttpAnswer& answer)
{
    // Tested before the status, which stays 0 without an answer. An answer over the size budget
    // also counts as not reached and gives -5, even if its status was 200.
    if (!answer.reached)
        return -5;
    if (answer.status >= 200 && answer.status < 300)
        return 1;
    switch (answer.status) {
    case 401: return -2;
    case 404: return -3;
    case 409: return -4;
    default: return -1;
    }
}

std::unique_ptr<HttpLink> HttpLink::Open(const std::string& address, std::string& error)
{
    const size_t schemeEnd = address.find("://");
    const std::string scheme = schemeEnd == std::string::npos ? std::string() : address.substr(0, schemeEnd);
    const size_t hostBegin = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    // Without a path this is npos; the substr calls below then run to the end of the address, and
    // the prefix is empty.
    const size_t pathBegin = address.find('/', hostBegin);
    const std::string authority = address.substr(hostBegin, pathBegin - hostBegin);
    // Cuts the port at the last colon: "localhost:8080" gives "localhost", and "[::1]:8080" gives
    // "[::1]". An authority ending in ']' has no port, and its last colon belongs to the IPv6
    // address.
    const std::string host = authority.substr(0, authority.rfind(':') == std::string::npos || authority.back() == ']'
                                                     ? authority.size()
                                                     : authority.rfind(':'));
    // An address without "://" has an empty scheme and fails here. '?' and '#' are refused because
    // request paths are appended to the address, where they would end up in its query or fragment.
    if (host.empty() || !(scheme == "https" || (scheme == "http" && IsLoopback(host)))
        || address.find_first_of("?# \r\n") != std::string::npos) {
        error = "not an https address: " + address;
        return nullptr;
    }
    std::string prefix = pathBegin == std::string::npos ? std::string() : address.substr(pathBegin);
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    // TLS writes to a connection the server has closed must fail, not end the program.
    static const bool pipesIgnored = Kvl::Platform::IgnoreBrokenPipeSignal();
    (void)pipesIgnored;
    return std::unique_ptr<HttpLink>(new HttpLink(address.substr(0, pathBegin), prefix));
}

HttpLink::HttpLink(std::string base, std::string prefix) : m_base(std::move(base)), m_prefix(std::move(prefix)) {}

void HttpLink::Configure()
{
    m_client = std::make_unique<httplib::Client>(m_base);
    const std::string caFile = CertificateAuthorityFile();
    if (!caFile.empty())
        m_client->set_ca_cert_path(caFile.c_str());
    m_client->enable_server_certificate_verification(true);
    // Read only when a client is created: a changed timeout reaches an open connection's link once
    // that client is dropped. 1500 ms becomes 1 second and 500000 microseconds.
    const long long timeout = RequestTimeoutMs();
    const auto seconds = static_cast<time_t>(timeout / 1000);
    const auto micros = static_cast<time_t>((timeout % 1000) * 1000);
    m_client->set_connection_timeout(seconds, micros);
    m_client->set_read_timeout(seconds, micros);
    m_client->set_write_timeout(seconds, micros);
    m_client->set_keep_alive(true);
    // A redirect comes back as its 3xx status, which ResultOf maps to -1, so signed URLs and
    // session headers are not passed on to another address.
    m_client->set_follow_location(false);
}

HttpAnswer HttpLink::Run(httplib::Request& request, const BodySink& sink)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_client && std::chrono::steady_clock::now() - m_lastAnswer > kIdleConnectionLimit)
        m_client.reset();
    if (!m_client)
        Configure();
    HttpAnswer answer;
    bool success = false;
    size_t kept = 0;
    // Runs when the headers are in and before any of the body, so the receiver below already knows
    // whether the body belongs to the sink.
    request.response_handler = [&](const httplib::Response& response) {
        answer.status = response.status;
        answer.headers = response.headers;
        success = response.status >= 200 && response.status < 300;
        return true;
    };
    request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
        if (success && sink) {
            if (sink(data, length))
                return true;
            answer.aborted = true;
            return false;
        }
        // Counts only bytes kept in memory; content going to a sink has no limit here. Exactly
        // kMaxAnswerBytes still passes, one byte more stops the request.
        kept += length;
        if (kept > kMaxAnswerBytes) {
            answer.tooLarge = true;
            return false;
        }
        answer.body.append(data, length);
        return true;
    };
    const httplib::Result result = m_client->send(request);
    m_lastAnswer = std::chrono::steady_clock::now();
    answer.reached = static_cast<bool>(result) && !answer.tooLarge;
    if (!result) {
        if (result.error() == httplib::Error::Canceled)
            answer.aborted = true;
        // A cut request leaves the connection in an unknown state.
        m_client.reset();
    }
    return answer;
}

HttpAnswer HttpLink::Send(const std::string& method, const std::string& path, const httplib::Headers& headers,
                          const std::string& body, const std::string& contentType)
{
    httplib::Request request;
    request.method = method;
    request.path = m_prefix + path;
    request.headers = headers;
    // POST and PUT get a content type even with an empty body; other methods only when they carry
    // one.
    if (!body.empty() || method == "POST" || method == "PUT") {
        request.body = body;
        request.set_header("Content-Type", contentType.empty() ? "application/json" : contentType);
    }
    return Run(request, {});
}

HttpAnswer HttpLink::Stream(const std::string& method, const std::string& path, const httplib::Headers& headers,
                            const BodySource& source)
{
    httplib::Request request;
    request.method = method;
    request.path = m_prefix + path;
    request.headers = headers;
    request.set_header("Content-Type", "application/octet-stream");
    request.set_header("Transfer-Encoding", "chunked");
    // Remembers that the source stopped the request, so that aborted is set whatever error the
    // library reports for it.
    bool stopped = false;
    std::string chunk;
    request.is_chunked_content_provider_ = true;
    // Called repeatedly until done() or a false return. The same chunk string is passed each time,
    // so the source must replace its content; text left in it would be sent again.
    request.content_provider_ = [&](size_t, size_t, httplib::DataSink& sink) {
        if (!source(chunk)) {
            stopped = true;
            return false;
        }
        if (chunk.empty()) {
            sink.done();
            return true;
        }
        return sink.write(chunk.data(), chunk.size());
    };
    HttpAnswer answer = Run(request, {});
    answer.aborted = answer.aborted || stopped;
    return answer;
}

HttpAnswer HttpLink::Fetch(const std::string& path, const httplib::Headers& headers, const BodySink& sink)
{
    httplib::Request request;
    request.method = "GET";
    request.path = m_prefix + path;
    request.headers = headers;
    return Run(request, sink);
}

} // namespace Tessly
