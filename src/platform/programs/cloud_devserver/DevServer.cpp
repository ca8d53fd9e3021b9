#include "DevServer.h"

#include "OAuthText.h"
#include "RouteSupport.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

namespace Kvl::DevServer {

namespace {

// A fault's path, where "*" stands for one segment of the request's path.
bool PathMatches(const std::string& pattern, const std::string& path)
{
    size_t p = 0, q = 0;
    while (p < pattern.size() && q < path.size()) {
        if (pattern[p] == '*') {
            const size_t end = std::min(path.find('/', q), path.size());
            if (end == q)
                return false;
            q = end;
            ++p;
        } else if (pattern[p++] != path[q++]) {
            return false;
        }
    }
    return p == pattern.size() && q == path.size();
}

constexpr size_t kWorkers = 72;

bool IsForm(const httplib::Request& request)
{
    return request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
}

std::string RawQuery(const httplib::Request& request)
{
    const auto question = request.target.find('?');
    return question == std::string::npos ? std::string() : request.target.substr(question + 1);
}

void AnswerToken(httplib::Response& response, const Token& token, int64_t now)
{
    const std::string body =
        "oauth_token=" + PercentEncode(token.token) + "&oauth_token_secret=" + PercentEncode(token.secret)
        + "&user_id=" + PercentEncode(token.userId) + "&expires_in=" + std::to_string(token.expiresAt - now);
    response.set_content(body, "application/x-www-form-urlencoded");
}

std::string FormValue(const std::string& body, const std::string& name)
{
    std::vector<Pair> pairs;
    if (!ParseFormPairs(body, 64, pairs))
        return {};
    for (const Pair& pair : pairs) {
        if (pair.first == name)
            return pair.second;
    }
    return {};
}

void AnswerFault(const std::string& kind, httplib::Response& response)
{
    if (kind == "deep") {
        // Well formed, and holding what the client looks for, but nested past any sane depth.
        std::string nested;
        for (int i = 0; i < 64; ++i)
            nested += "<Photoscene>";
        nested += "<photosceneid>deep</photosceneid><file><fileid>0.jpg</fileid></file>";
        for (int i = 0; i < 64; ++i)
            nested += "</Photoscene>";
        response.set_content("<?xml version=\"1.0\"?>\n<Response>" + nested + "</Response>", "text/xml");
    } else if (kind == "truncated") {
        response.set_content("<?xml version=\"1.0\"?>\n<Response><Photoscene><photosceneid>4f1e", "text/xml");
    } else if (kind == "dropped") {
        // Half of the announced body, then the connection closes.
        response.set_content_provider(4096, "text/xml", [](size_t, size_t, httplib::DataSink& sink) {
            const std::string half = "<?xml version=\"1.0\"?>\n<Response><Photoscene>" + std::string(2000, ' ');
            sink.write(half.data(), half.size());
            return false;
        });
    } else if (kind == "malformed") {
        response.set_content("<html>this is not the answer</html>", "text/html");
    } else if (kind == "oversized") {
        response.set_content(std::string(16 << 20, 'x'), "application/octet-stream");
    } else if (kind == "truncated") {
        response.set_content("<?xml version=\"1.0\"?><Usage><Quota>1000</Quota><Current", "application/xml");
    } else if (kind == "hangup") {
        // A length is promised, half of it sent, and the connection dropped.
        response.set_content_provider(4096, "application/xml", [](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset > 0)
                return false;
            const std::string half(2048, ' ');
            return sink.write(half.data(), half.size());
        });
    } else {
        AnswerError(response, kind == "status503" ? 503 : 500, "injected_fault");
    }
}

bool IsTransient(const std::string& kind)
{
    return kind == "503" || kind == "drop" || kind == "lost";
}

// A transient fault met by a request whose body was not read: the connection goes with the answer.
void AnswerTransientFault(const std::string& kind, httplib::Response& response)
{
    response.set_header("Connection", "close");
    if (kind == "503") {
        response.set_header("Retry-After", "1");
        AnswerError(response, 503, "injected_fault");
    } else { // a GET's answer is lost as it is cut
        response.set_content_provider(4096, "application/json",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
    }
}

} // namespace

DevServer::DevServer(DevServerOptions options)
    : m_options(std::move(options)), m_checker(m_accounts, m_options.signatureWindow), m_sessions(m_accounts),
      m_storageRoutes(m_storage, m_sessions,
                      [this](const httplib::Request& request, httplib::Response& response, bool needsToken,
                             SignatureVerdict& verdict) { return Verify(request, response, needsToken, verdict); })
{
    PhotoSceneOptions photoScenes;
    photoScenes.dataFolder = m_options.dataFolder;
    photoScenes.maxUploadBytes = m_options.maxUploadBytes;
    photoScenes.maxBodyBytes = m_options.maxBodyBytes;
    photoScenes.runner.workers = m_options.jobWorkers;
    photoScenes.runner.engineFolder = m_options.engineFolder.isEmpty()
                                          ? QCoreApplication::applicationDirPath() + QStringLiteral("/Reconstruction")
                                          : m_options.engineFolder;
    m_photoScenes = std::make_unique<PhotoSceneRoutes>(photoScenes);
    m_jobStorage = std::make_unique<StorageJobStorage>(
        m_storage, QDir(m_options.dataFolder).filePath(QStringLiteral("jobstorage")));
    m_photoScenes->SetStorage(m_jobStorage.get());
    if (!m_options.tlsCertificate.isEmpty())
        m_server = std::make_unique<httplib::SSLServer>(m_options.tlsCertificate.toStdString().c_str(),
                                                        m_options.tlsKey.toStdString().c_str());
    else
        m_server = std::make_unique<httplib::Server>();
    // A kept-alive connection holds its worker: enough of them for 64 clients at once.
    m_server->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
}

DevServer::~DevServer() = default;

void DevServer::SignUpdateAnswer(const httplib::Request& request, httplib::Response& response) const
{
    if (request.path.rfind("/updates/", 0) != 0 || !m_installerSigner.IsLoaded())
        return;
    const auto fault = m_options.faults.find(request.path);
    const std::string kind = fault == m_options.faults.end() ? std::string() : fault->second;
    if (kind != "unsigned")
        response.set_header(kInstallerListSignatureHeader, m_installerSigner.Sign(response.body));
    // One character changed, the length kept: what a meddler on the way would do.
    if (kind == "tampered" && !response.body.empty())
        response.body[0] = response.body[0] == '9' ? '8' : '9';
}

int DevServer::Bind(QString& error)
{
    if (!m_server->is_valid()) {
        error = QStringLiteral("the TLS certificate or key cannot be used");
        return -1;
    }
    if (!m_accounts.Open(m_options.dataFolder, m_options.seedPath, error)
        || !m_storage.Open(m_options.dataFolder, error) || !m_photoScenes->Open(error)
        || !m_gallery.Open(m_options.dataFolder, m_options.seedPath, error))
        return -1;
    if (!m_options.installerKey.isEmpty() && !m_installerSigner.Load(m_options.installerKey, error))
        return -1;
    const QJsonValue quota = m_accounts.Extra("storageQuota");
    if (quota.isDouble())
        m_storage.SetDefaultQuota(static_cast<int64_t>(quota.toDouble()));
    for (const auto& userQuota : m_accounts.StorageQuotas())
        m_storage.SetQuota(userQuota.first, userQuota.second);
    m_meteringRoutes = std::make_unique<MeteringRoutes>(m_sessions, m_accounts.Extra("metering").toObject(),
                                                        m_accounts.Extra("prices").toObject());
    // Uploads may be larger; every other route is held to --max-body once read.
    m_server->set_payload_max_length(static_cast<size_t>(std::max(m_options.maxBodyBytes, m_options.maxUploadBytes)));
    m_server->set_read_timeout(m_options.requestTimeout);
    m_server->set_write_timeout(m_options.requestTimeout);
    m_server->set_keep_alive_timeout(5);
    // Reconnecting clients would queue at the small listen backlog.
    m_server->set_keep_alive_max_count(1000);
    AddRoutes();
    const std::string host = m_options.bind.toStdString();
    const int port = m_options.port == 0 ? m_server->bind_to_any_port(host)
                                         : (m_server->bind_to_port(host, m_options.port) ? m_options.port : -1);
    if (port <= 0)
        error = QStringLiteral("cannot listen on %1:%2").arg(m_options.bind).arg(m_options.port);
    return port <= 0 ? -1 : port;
}

bool DevServer::Serve()
{
    return m_server->listen_after_bind();
}

void DevServer::Stop()
{
    m_server->stop();
}

void DevServer::AddRoutes()
{
    const auto route = [this](void (DevServer::*handler)(const httplib::Request&, httplib::Response&)) {
        return httplib::Server::Handler([this, handler](const httplib::Request& request, httplib::Response& response) {
            // The read is bounded by the uploads' limit; account requests are held to their own.
            if (request.body.size() > static_cast<size_t>(m_options.maxBodyBytes)) {
                AnswerError(response, 413, "body_too_large");
                return;
            }
            (this->*handler)(request, response);
        });
    };
    // Fixed answers and faults come first, as routes, so that the request's
    // body is read before they answer and the connection stays sound.
    const auto addFixed = [this](const std::string& path, const httplib::Server::Handler& handler) {
        std::string pattern;
        for (const char c : path)
            pattern += c == '*'                                                  ? std::string("[^/]+")
                       : std::isalnum(static_cast<unsigned char>(c)) || c == '/' ? std::string(1, c)
                                                                                 : std::string("\\") + c;
        m_server->Get(pattern, handler);
        m_server->Post(pattern, handler);
        m_server->Delete(pattern, handler);
    };
    for (const auto& answer : m_options.answers) {
        const std::string content = answer.second;
        addFixed(answer.first, [this, content](const httplib::Request& request, httplib::Response& response) {
            response.set_content(content, "text/xml; charset=utf-8");
            SignUpdateAnswer(request, response);
        });
    }
    for (const auto& fault : m_options.faults) {
        const std::string kind = fault.second;
        // These spoil an answer as it is made: slow and the transient ones before routing (an
        // upload's in its route), the others in SignUpdateAnswer.
        if (kind != "slow" && kind != "tampered" && kind != "unsigned" && !IsTransient(kind))
            addFixed(fault.first,
                     [kind](const httplib::Request&, httplib::Response& response) { AnswerFault(kind, response); });
    }
    m_server->Post("/oauth/access_token", route(&DevServer::OnAccessToken));
    m_server->Get("/oauth/userinfo", route(&DevServer::OnUserInfo));
    m_server->Post("/oauth/refresh", route(&DevServer::OnRefresh));
    m_server->Post("/oauth/revoke", route(&DevServer::OnRevoke));
    // The photo-to-mesh and gallery requests act for a user: an expired token is refused.
    const auto verifyUser = [this](const httplib::Request& request, const std::string& signedFields,
                                   httplib::Response& response, SignatureVerdict& verdict) {
        if (!Verify(request, response, true, verdict, signedFields))
            return false;
        if (verdict.token->expiresAt > NowSeconds())
            return true;
        AnswerError(response, 401, "token_expired");
        return false;
    };
    m_photoScenes->AddRoutes(*m_server, verifyUser);
    m_gallery.AddRoutes(
        *m_server, verifyUser,
        [this](const httplib::Request& request) {
            const std::string url = BaseUrl(request);
            return url.substr(0, url.size() - request.path.size());
        },
        [this](const httplib::Request& request, httplib::Response& response) { SignUpdateAnswer(request, response); });
    m_storageRoutes.Register(*m_server, m_options.maxBodyBytes, m_options.maxUploadBytes);
    m_meteringRoutes->Register(*m_server);
    // The query is left out: signed URLs carry signatures and tokens.
    m_server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
    });
    m_storageRoutes.SetUploadFault([this](const httplib::Request& request) { return TransientFault(request); });
    m_server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        // A slow answer is held back here, then served as usual.
        for (const auto& fault : m_options.faults)
            if (fault.second == "slow" && PathMatches(fault.first, request.path)) {
                std::this_thread::sleep_for(std::chrono::seconds(2));
                break;
            }
        // Requests with a body meet theirs in the upload routes, which read it.
        if (request.method == "GET" || request.method == "DELETE") {
            const std::string kind = TransientFault(request);
            if (!kind.empty()) {
                AnswerTransientFault(kind, response);
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        AnswerError(response, 500, "internal_error");
    });
}

std::string DevServer::TransientFault(const httplib::Request& request)
{
    for (const auto& fault : m_options.faults) {
        if (!IsTransient(fault.second) || !PathMatches(fault.first, request.path))
            continue;
        std::lock_guard<std::mutex> lock(m_faultMutex);
        return m_faultTurns[fault.first]++ % 2 == 0 ? fault.second : std::string();
    }
    return {};
}

std::string DevServer::BaseUrl(const httplib::Request& request) const
{
    const bool tls = !m_options.tlsCertificate.isEmpty();
    std::string host = QString::fromStdString(request.get_header_value("Host")).toLower().toStdString();
    const std::string defaultPort = tls ? ":443" : ":80";
    if (host.size() > defaultPort.size()
        && host.compare(host.size() - defaultPort.size(), std::string::npos, defaultPort) == 0)
        host.resize(host.size() - defaultPort.size());
    const auto question = request.target.find('?');
    return std::string(tls ? "https://" : "http://") + host + request.target.substr(0, question);
}

bool DevServer::Verify(const httplib::Request& request, httplib::Response& response, bool needsToken,
                       SignatureVerdict& verdict, const std::string& signedFields)
{
    std::string query = RawQuery(request);
    if (!signedFields.empty())
        query += (query.empty() ? "" : "&") + signedFields;
    SignedRequest signedRequest{request.method, BaseUrl(request), query, IsForm(request) ? request.body : std::string(),
                                request.get_header_value("Authorization")};
    verdict = m_checker.Check(signedRequest, needsToken, NowSeconds());
    if (!verdict.accepted)
        AnswerError(response, 401, verdict.reason);
    return verdict.accepted;
}

void DevServer::OnAccessToken(const httplib::Request& request, httplib::Response& response)
{
    SignatureVerdict verdict;
    if (!Verify(request, response, false, verdict))
        return;
    if (!IsForm(request) || FormValue(request.body, "x_auth_mode") != "client_auth") {
        AnswerError(response, 400, "client_auth_expected");
        return;
    }
    const int64_t now = NowSeconds();
    QString error;
    const std::optional<Token> token =
        m_accounts.SignIn(FormValue(request.body, "x_auth_username"), FormValue(request.body, "x_auth_password"),
                          verdict.consumerKey, now, m_options.tokenLifetime, error);
    if (!token) {
        AnswerError(response, 401, "credentials_refused");
        return;
    }
    AnswerToken(response, *token, now);
}

void DevServer::OnUserInfo(const httplib::Request& request, httplib::Response& response)
{
    SignatureVerdict verdict;
    if (!Verify(request, response, true, verdict))
        return;
    if (verdict.token->expiresAt <= NowSeconds()) {
        AnswerError(response, 401, "token_expired");
        return;
    }
    const std::optional<Account> account = m_accounts.FindAccount(verdict.token->userId);
    if (!account) {
        AnswerError(response, 401, "account_gone");
        return;
    }
    const QJsonObject body{{"userId", QString::fromStdString(account->id)},
                           {"email", QString::fromStdString(account->email)},
                           {"loginName", QString::fromStdString(account->loginName)},
                           {"firstName", QString::fromStdString(account->firstName)},
                           {"lastName", QString::fromStdString(account->lastName)}};
    response.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

void DevServer::OnRefresh(const httplib::Request& request, httplib::Response& response)
{
    SignatureVerdict verdict;
    if (!Verify(request, response, true, verdict))
        return;
    const int64_t now = NowSeconds();
    QString error;
    const std::optional<Token> token = m_accounts.Refresh(verdict.token->token, now, m_options.tokenLifetime, error);
    if (!token) {
        AnswerError(response, 401, "token_unknown");
        return;
    }
    AnswerToken(response, *token, now);
}

void DevServer::OnRevoke(const httplib::Request& request, httplib::Response& response)
{
    SignatureVerdict verdict;
    if (!Verify(request, response, true, verdict))
        return;
    QString error;
    if (!m_accounts.Revoke(verdict.token->token, error)) {
        AnswerError(response, 500, "state_not_written");
        return;
    }
    response.set_content("{}", "application/json");
}

} // namespace Kvl::DevServer
