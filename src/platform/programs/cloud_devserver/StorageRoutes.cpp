/*
 * Binds the storage's HTTP paths to the store: a handler settles who is asking, checks its
 * parameters, calls the store for that user and turns the result into JSON, XML or file bytes. A
 * signed request opens a session, whose header then carries the file and folder routes; trash and
 * usage need a signature on each call, and thumbnails take either. Uploads stream through
 * ReadUpload into a StorageUpload and become visible through a commit. Register must run before
 * uploads are served, as it sets their size limit.
 */
#include "StorageRoutes.h"

#include "StorageThumbnail.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>
#include <string>

namespace Kvl::DevServer {

namespace {

// The most one download call reads at a time; it bounds the buffer, not the file.
constexpr size_t kChunkBytes = 256 * 1024;
// Carries the token that session/begin handed out. SessionOrSignedUser also goes by its presence
// to choose between session and signature.
constexpr const char* kSessionHeader = "X-Tessly-Session";
// The capture group of each pattern is what the handlers read as matches[1]: a folder id, a file
// id and a user id in turn.
const char* const kFilesPath = R"(/storage/v1/folders/([^/]+)/files)";
const char* const kContentPath = R"(/storage/v1/files/([^/]+)/content)";
const char* const kTrashPath = R"(/storage/folders/v1/user/([^/]+)/service/my/folder/@any)";

// A length is promised and nothing sent: the client sees the connection end mid-answer.
void DropAnswer(httplib::Response& response)
{
    response.set_header("Connection", "close");
    response.set_content_provider(4096, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
}

// A fault "drop" closes the connection once this much of the body arrived.
constexpr size_t kDropAfterBytes = 64 * 1024;

// Counts in units of 1048576 bytes with one decimal: 1572864 bytes give "1.5 MB".
std::string MiB(int64_t bytes)
{
    return QString::number(double(bytes) / double(1 << 20), 'f', 1).toStdString() + " MB";
}

std::string QuotaMessage(int64_t quota, int64_t usage, size_t upload)
{
    return "The cloud storage is full: " + MiB(usage) + " of its " + MiB(quota) + " are used, and this file of "
           + MiB(static_cast<int64_t>(upload)) + " does not fit in the rest.";
}

// `atLeast`: the body was cut off, so the file is larger still.
std::string TooLargeMessage(int64_t limit, int64_t upload, bool atLeast = false)
{
    return "This file of " + std::string(atLeast ? "more than " : "") + MiB(upload) + " is larger than the "
           + MiB(limit) + " the cloud storage takes in one upload.";
}

// Past the limit a body is read and dropped, so that the client hears the
// refusal; one far past it is cut off instead.
constexpr size_t kDroppedBodyFactor = 4;

// The length the request declares, or -1 (a chunked body, or none).
int64_t DeclaredLength(const httplib::Request& request)
{
    if (!request.has_header("Content-Length"))
        return -1;
    const std::string text = request.get_header_value("Content-Length");
    // At most 18 digits fit an int64_t, so stoll cannot throw. A malformed length counts as
    // undeclared, and the body is then held to the limit by the bytes that arrive.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(text);
}

// Sizes and times go out as doubles, which hold whole numbers exactly up to 2^53.
QJsonObject WireItem(const StorageItem& item)
{
    return QJsonObject{{"id", QString::fromStdString(item.id)},
                       {"parentId", QString::fromStdString(item.parentId)},
                       {"name", QString::fromStdString(item.name)},
                       {"type", QString::fromStdString(item.mimeType)},
                       {"etag", QString::fromStdString(item.etag)},
                       {"createdBy", QString::fromStdString(item.createdBy)},
                       {"modifiedBy", QString::fromStdString(item.modifiedBy)},
                       {"createdTime", static_cast<double>(item.createdTime)},
                       {"modifiedTime", static_cast<double>(item.modifiedTime)},
                       {"size", static_cast<double>(item.size)},
                       {"visibility", item.hidden ? "hide" : "visible"},
                       {"state", item.deleted ? "Deleted" : "Active"}};
}

void AnswerJson(httplib::Response& response, const QJsonObject& object, int status = 200)
{
    response.status = status;
    response.set_content(QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

int StatusOf(EStorageResult result)
{
    // There is no default label, so a compiler can warn of an enumerator left out; the return
    // after the switch serves a value outside the list.
    switch (result) {
    case EStorageResult::eOk: return 200;
    case EStorageResult::eNotFound: return 404;
    case EStorageResult::eConflict: return 409;
    case EStorageResult::eBadName: return 400;
    case EStorageResult::eQuotaExceeded: return 413;
    case EStorageResult::eWriteFailed: return 500;
    }
    return 500;
}

// okStatus counts for success only, 201 where something was created. On a failure the item is not
// read, so callers may pass one the store never filled.
void AnswerResult(httplib::Response& response, EStorageResult result, const StorageItem& item, int okStatus = 200)
{
    if (result == EStorageResult::eOk)
        AnswerJson(response, WireItem(item), okStatus);
    else
        AnswerError(response, StatusOf(result), StorageStore::ResultText(result));
}

// The JSON object of a small body, or nothing (answered 400).
std::optional<QJsonObject> JsonBody(const httplib::Request& request, httplib::Response& response)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &parseError);
    // An empty body fails to parse and a top-level array is no object: both get the 400, and
    // callers that receive nothing must only return.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        AnswerError(response, 400, "json_object_expected");
        return std::nullopt;
    }
    return document.object();
}

// The text goes in unescaped, so callers must pass finished markup; here that is fixed tags around
// numbers. The status stays unset, which httplib sends as 200.
void AnswerXml(httplib::Response& response, const std::string& xml)
{
    response.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml, "application/xml");
}

} // namespace

StorageRoutes::StorageRoutes(StorageStore& store, StorageSessions& sessions, SignatureVerifier verify)
    : m_store(store), m_sessions(sessions), m_verify(std::move(verify))
{}

void StorageRoutes::Register(httplib::Server& server, int64_t maxBodyBytes, int64_t maxUploadBytes)
{
    m_maxUploadBytes = maxUploadBytes;
    using Handler = void (StorageRoutes::*)(const httplib::Request&, httplib::Response&);
    using Reader = void (StorageRoutes::*)(const httplib::Request&, httplib::Response&, const httplib::ContentReader&);
    // The server reads bodies up to the uploads' limit; what is not an upload is held to its own.
    const auto plain = [this, maxBodyBytes](Handler handler) {
        return httplib::Server::Handler(
            [this, handler, maxBodyBytes](const httplib::Request& request, httplib::Response& response) {
                // The body is already in memory when a plain handler runs, so this limits what
                // gets processed, not what gets received. A body of exactly maxBodyBytes still
                // passes.
                if (request.body.size() > static_cast<size_t>(maxBodyBytes)) {
                    AnswerError(response, 413, "body_too_large");
                    return;
                }
                (this->*handler)(request, response);
            });
    };
    // With a content reader the handler runs before the body is read, so an upload can be written
    // as it arrives instead of being collected in request.body.
    const auto streamed = [this](Reader handler) {
        return httplib::Server::HandlerWithContentReader(
            [this, handler](const httplib::Request& request, httplib::Response& response,
                            const httplib::ContentReader& reader) { (this->*handler)(request, response, reader); });
    };
    server.Get("/tessly/v1/session/begin", plain(&StorageRoutes::OnBeginSession));
    server.Get("/tessly/v1/session", plain(&StorageRoutes::OnCheckSession));
    server.Post("/tessly/v1/session/end", plain(&StorageRoutes::OnEndSession));
    // Each [^/]+ stays within one path segment and httplib matches the whole path, so the pattern
    // for a file does not also catch its content or thumbnail path.
    server.Get(R"(/storage/v1/folders/([^/]+)/contents)", plain(&StorageRoutes::OnListContents));
    server.Get(R"(/storage/v1/files/([^/]+))", plain(&StorageRoutes::OnFileInfo));
    server.Post(R"(/storage/v1/folders/([^/]+)/folders)", plain(&StorageRoutes::OnCreateFolder));
    server.Delete(R"(/storage/v1/items/([^/]+))", plain(&StorageRoutes::OnRemove));
    server.Put(R"(/storage/v1/files/([^/]+))", plain(&StorageRoutes::OnUpdate));
    server.Post(kFilesPath, streamed(&StorageRoutes::OnUploadNew));
    server.Put(kContentPath, streamed(&StorageRoutes::OnUploadContent));
    server.Get(kContentPath, plain(&StorageRoutes::OnDownload));
    server.Get(R"(/storage/v1/files/([^/]+)/thumbnail/([0-9]+))", plain(&StorageRoutes::OnThumbnail));
    server.Get(kTrashPath, plain(&StorageRoutes::OnTrashCount));
    server.Delete(kTrashPath, plain(&StorageRoutes::OnEmptyTrash));
    server.Get(R"(/storage/usage/v1/user/([^/]+)/service/my)", plain(&StorageRoutes::OnUsage));
}

std::optional<StorageSession> StorageRoutes::Session(const httplib::Request& request, httplib::Response& response)
{
    // A missing header reaches Find as an empty string. When nothing is returned the 401 is
    // already written, and the caller must leave the response alone.
    std::optional<StorageSession> session = m_sessions.Find(request.get_header_value(kSessionHeader), NowSeconds());
    if (!session)
        AnswerError(response, 401, "session_unknown");
    return session;
}

// Passes three gates in turn: a valid signature with a token, a token that has not expired, and a
// path that names the token's own user. A refusal is answered here, so callers just return.
std::optional<std::string> StorageRoutes::SignedUser(const httplib::Request& request, httplib::Response& response)
{
    SignatureVerdict verdict;
    // The signature check is asked for a token, and it accepts such a request only with one filled
    // in; the dereferences below rely on that.
    if (!m_verify(request, response, true, verdict))
        return std::nullopt;
    // SignatureChecker::Check does not look at expiresAt itself, so the expiry is tested here. A
    // token that expires in this very second is already refused.
    if (verdict.token->expiresAt <= NowSeconds()) {
        AnswerError(response, 401, "token_expired");
        return std::nullopt;
    }
    // A valid signature proves who is asking, not that the user in the path is the same one;
    // without this test any user's token would open another user's trash and usage.
    if (request.matches[1].str() != verdict.token->userId) {
        AnswerError(response, 403, "not_your_storage");
        return std::nullopt;
    }
    return verdict.token->userId;
}

void StorageRoutes::OnBeginSession(const httplib::Request& request, httplib::Response& response)
{
    SignatureVerdict verdict;
    if (!m_verify(request, response, true, verdict))
        return;
    // One reading of the clock serves both the expiry test and the subtraction below, so expiresIn
    // is at least 1. With two readings the second could tick over in between and give 0.
    const int64_t now = NowSeconds();
    if (verdict.token->expiresAt <= now) {
        AnswerError(response, 401, "token_expired");
        return;
    }
    const std::string session = m_sessions.Begin(*verdict.token);
    AnswerJson(response, QJsonObject{{"sessionToken", QString::fromStdString(session)},
                                     {"userId", QString::fromStdString(verdict.token->userId)},
                                     {"expiresIn", static_cast<double>(verdict.token->expiresAt - now)}});
}

void StorageRoutes::OnCheckSession(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<StorageSession> session = Session(request, response);
    if (!session)
        return;
    AnswerJson(response, QJsonObject{{"userId", QString::fromStdString(session->userId)},
                                     {"expiresIn", static_cast<double>(session->expiresAt - NowSeconds())}});
}

void StorageRoutes::OnEndSession(const httplib::Request& request, httplib::Response& response)
{
    // The lookup comes before End, so a token that is no longer known gets a 401 rather than an
    // empty success.
    if (!Session(request, response))
        return;
    m_sessions.End(request.get_header_value(kSessionHeader));
    AnswerJson(response, QJsonObject());
}

void StorageRoutes::OnListContents(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<StorageSession> session = Session(request, response);
    if (!session)
        return;
    StorageFilter filter;
    std::string error;
    // A missing filter reaches the parser as an empty string. When the parser refuses a text, its
    // own error becomes the reason in the answer.
    if (!ParseStorageFilter(QueryValue(request, "filter"), filter, error)) {
        AnswerError(response, 400, error);
        return;
    }
    std::vector<StorageItem> items;
    // The user comes from the session and only the folder id from the path, so the store is asked
    // on behalf of the session's owner.
    const EStorageResult result = m_store.List(session->userId, request.matches[1].str(), filter, items);
    if (result != EStorageResult::eOk) {
        AnswerError(response, StatusOf(result), StorageStore::ResultText(result));
        return;
    }
    QJsonArray array;
    for (const StorageItem& item : items)
        array.append(WireItem(item));
    AnswerJson(response, QJsonObject{{"items", array}});
}

void StorageRoutes::OnFileInfo(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<StorageSession> session = Session(request, response);
    if (!session)
        return;
    StorageItem item;
    // The item is passed by reference, so AnswerResult sees what Item filled in, whichever
    // argument is evaluated first.
    AnswerResult(response, m_store.Item(session->userId, request.matches[1].str(), item), item);
}

void StorageRoutes::OnCreateFolder(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<StorageSession> session = Session(request, response);
    if (!session)
        return;
    const std::optional<QJsonObject> body = JsonBody(request, response);
    if (!body)
        return;
    StorageItem item;
    // A name that is missing or not a string becomes an empty one and is left to the store to
    // judge.
    const EStorageResult result = m_store.CreateFolder(session->userId, request.matches[1].str(),
                                                       body->value("name").toString().toStdString(), item);
    AnswerResult(response, result, item, 201);
}

void StorageRoutes::OnRemove(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<StorageSession> session = Session(request, response);
    if (!session)
        return;
    const std::string trash = QueryValue(request, "trash");
    // The client has to state its choice: a missing parameter is refused rather than read as
    // either value, so leaving it out cannot delete anything.
    if (trash != "0" && trash != "1") {
        AnswerError(response, 400, "trash_must_be_0_or_1");
        return;
    }
    const EStorageResult result = m_store.Remove(session->userId, request.matches[1].str(), trash == "1");
    if (result == EStorageResult::eOk)
        AnswerJson(response, QJsonObject());
    else
        AnswerError(response, StatusOf(result), StorageStore::ResultText(result));
}

void StorageRoutes::OnUpdate(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<StorageSession> session = Session(request, response);
    if (!session)
        return;
    const std::optional<QJsonObject> body = JsonBody(request, response);
    if (!body)
        return;
    StorageItem item;
    // Only the exact text "replace" asks for replacement; a missing or different conflict value
    // passes false.
    const EStorageResult result =
        m_store.Rename(session->userId, request.matches[1].str(), body->value("name").toString().toStdString(),
                       body->value("conflict").toString() == QLatin1String("replace"), item);
    AnswerResult(response, result, item);
}

// Returns true only when the body was read to its end and no refusal applies. On false the answer
// is already set and the caller must not commit. The tests after the read depend on their order,
// because several can hold for the same body.
bool StorageRoutes::ReadUpload(const httplib::Request& request, const std::string& fault, httplib::Response& response,
                               const httplib::ContentReader& reader, const std::string& uid, StorageUpload& upload)
{
    const int64_t declared = DeclaredLength(request);
    // A body without a declared length gives -1, passes here and is caught by the running count
    // instead.
    if (declared > m_maxUploadBytes) {
        // A body longer than the server reads is skipped by the server itself.
        (void)reader([](const char*, size_t) { return true; });
        AnswerError(response, 413, "upload_too_large", TooLargeMessage(m_maxUploadBytes, declared));
        return false;
    }
    // Counts what arrives, dropped bytes included, so the messages can name a size even when none
    // was declared.
    size_t received = 0;
    bool tooLarge = false;
    const auto limit = static_cast<size_t>(m_maxUploadBytes);
    // Past the quota or the limit the body is still read, and dropped, so that the client
    // hears the refusal rather than a connection closed on what it still sends.
    const bool read = reader([&](const char* data, size_t length) {
        received += length;
        // Returning false ends the read, here at the first piece that takes the total above 65536
        // bytes.
        if (fault == "drop" && received > kDropAfterBytes)
            return false;
        if (received > limit) {
            tooLarge = true;
            // Worked with a limit of 100 bytes: from 101 to 403 received the division gives at
            // most 100 and reading goes on; at 404 it gives 101 and the read ends. Dividing the
            // count avoids an overflow that multiplying a large limit could cause.
            return received / kDroppedBodyFactor <= limit;
        }
        // The piece is taken from the connection but not written: an injected 503 keeps nothing,
        // and once the quota is exceeded further writes have no use.
        if (fault == "503" || upload.Result() == EStorageResult::eQuotaExceeded)
            return true;
        // A failed write ends the read, unless the quota was the cause; then the rest is still
        // drained.
        return upload.Write(data, length) || upload.Result() == EStorageResult::eQuotaExceeded;
    });
    // Comes first and does not ask how far the read got, so a body too small to be cut off in the
    // middle loses its answer as well.
    if (fault == "drop") {
        DropAnswer(response);
        return false;
    }
    // Must come before the test of read: a body that was cut off far past the limit fails both,
    // and the client should hear that it was too large, not that it broke off.
    if (tooLarge) {
        // Nothing of it is kept.
        if (!read)
            response.set_header("Connection", "close");
        AnswerError(response, 413, "upload_too_large",
                    TooLargeMessage(m_maxUploadBytes, static_cast<int64_t>(received), !read));
        return false;
    }
    if (!read) {
        // The rest of the body is not read: the connection ends with the answer.
        response.set_header("Connection", "close");
        AnswerError(response, 400, "upload_cut_short");
        return false;
    }
    if (fault == "503") {
        response.set_header("Retry-After", "1");
        AnswerError(response, 503, "injected_fault");
        return false;
    }
    // Answered only after the body was drained, when received holds the full size that the message
    // names.
    if (upload.Result() == EStorageResult::eQuotaExceeded) {
        AnswerError(response, 413, "quota_exceeded", QuotaMessage(m_store.Quota(uid), m_store.Usage(uid), received));
        return false;
    }
    return true;
}

void StorageRoutes::OnUploadNew(const httplib::Request& request, httplib::Response& response,
                                const httplib::ContentReader& reader)
{
    const std::optional<StorageSession> session = Session(request, response);
    if (!session)
        return;
    std::unique_ptr<StorageUpload> upload = m_store.BeginUpload(session->userId);
    if (!upload) {
        AnswerError(response, 500, "storage_not_written");
        return;
    }
    // The fault hook is optional; without one the fault is empty and the upload runs normally.
    // ReadUpload acts on "drop" and "503", while "lost" is left to this method.
    const std::string fault = m_uploadFault ? m_uploadFault(request) : std::string();
    if (!ReadUpload(request, fault, response, reader, session->userId, *upload))
        return;
    StorageItem item;
    // The body is nothing but the file's bytes, so the name travels in the query and the
    // visibility in a header. Any header value other than "hide", or none, makes the file visible.
    const bool hidden = request.get_header_value("x-ujx-visibility") == "hide";
    const EStorageResult result =
        m_store.CommitNewFile(*upload, request.matches[1].str(), QueryValue(request, "name"), hidden, item);
    // The file is stored at this point and only the answer goes missing, so the client cannot tell
    // from the broken connection whether its upload counted. A failed commit is still answered in
    // full.
    if (fault == "lost" && result == EStorageResult::eOk)
        DropAnswer(response);
    else
        AnswerResult(response, result, item, 201);
}

void StorageRoutes::OnUploadContent(const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& reader)
{
    const std::optional<StorageSession> session = Session(request, response);
    if (!session)
        return;
    StorageItem item;
    // Looked up before the body is read, so that a large body is not taken in for a file that is
    // not there. A folder has no content and gets the same 404.
    if (m_store.Item(session->userId, request.matches[1].str(), item) != EStorageResult::eOk || item.IsFolder()) {
        // The body is still unread on this connection, so it cannot carry a next request and is
        // closed with the answer.
        response.set_header("Connection", "close");
        AnswerError(response, 404, "not_found");
        return;
    }
    std::unique_ptr<StorageUpload> upload = m_store.BeginUpload(session->userId);
    if (!upload) {
        AnswerError(response, 500, "storage_not_written");
        return;
    }
    const std::string fault = m_uploadFault ? m_uploadFault(request) : std::string();
    if (!ReadUpload(request, fault, response, reader, session->userId, *upload))
        return;
    // The commit reports its own result, because the item may have changed since the lookup above
    // while the body came in. Success is answered with 200, not 201, as the file existed before.
    const EStorageResult result = m_store.CommitContent(*upload, request.matches[1].str(), item);
    if (fault == "lost" && result == EStorageResult::eOk)
        DropAnswer(response);
    else
        AnswerResult(response, result, item);
}

void StorageRoutes::OnDownload(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<StorageSession> session = Session(request, response);
    if (!session)
        return;
    StorageItem item;
    const QString path = m_store.filePath(session->userId, request.matches[1].str());
    // encodeName turns the path into the file system's own 8-bit encoding, which fopen expects. An
    // empty path skips the open and ends in the 404 below.
    std::FILE* opened = path.isEmpty() ? nullptr : std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!opened || m_store.Item(session->userId, request.matches[1].str(), item) != EStorageResult::eOk) {
        // When the item lookup is what failed, the file is open but not yet owned by the shared
        // pointer, so it has to be closed by hand.
        if (opened)
            std::fclose(opened);
        AnswerError(response, 404, "not_found");
        return;
    }
    // The open file keeps its bytes even when the item is replaced or removed meanwhile.
    const std::shared_ptr<std::FILE> file(opened, [](std::FILE* f) { std::fclose(f); });
    // httplib calls the provider after this method has returned. The lambda therefore holds the
    // shared pointer by value, and the file is closed when the last copy goes, also when the
    // client breaks off.
    response.set_content_provider(static_cast<size_t>(item.size), item.mimeType,
                                  [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                      // A call may send less than was asked, and httplib then
                                      // calls again with the next offset: a file of 600 KiB goes
                                      // out as 256, 256 and 88 KiB.
                                      std::vector<char> buffer(std::min(length, kChunkBytes));
                                      // Positions the file on every call, since a range request
                                      // can start anywhere and not just where the last read
                                      // stopped.
                                      if (std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0)
                                          return false;
                                      const size_t read = std::fread(buffer.data(), 1, buffer.size(), file.get());
                                      // Nothing read means the promised length cannot be met;
                                      // false ends the transfer, where true without progress would
                                      // have httplib ask again for the same offset.
                                      return read > 0 && sink.write(buffer.data(), read);
                                  });
}

std::optional<std::string> StorageRoutes::SessionOrSignedUser(const httplib::Request& request,
                                                              httplib::Response& response)
{
    // The header's presence alone decides. A request with an unknown session is refused and not
    // tried as a signed one, even if it carries a signature.
    if (request.has_header(kSessionHeader)) {
        const std::optional<StorageSession> session = Session(request, response);
        return session ? std::optional<std::string>(session->userId) : std::nullopt;
    }
    SignatureVerdict verdict;
    if (!m_verify(request, response, true, verdict))
        return std::nullopt;
    if (verdict.token->expiresAt <= NowSeconds()) {
        AnswerError(response, 401, "token_expired");
        return std::nullopt;
    }
    // The thumbnail path holds no user id to compare with, unlike the paths SignedUser serves, so
    // the token's user is simply taken as the owner.
    return verdict.token->userId;
}

void StorageRoutes::OnThumbnail(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<std::string> user = SessionOrSignedUser(request, response);
    if (!user)
        return;
    // The route lets through any number of digits, but only a single one is converted: "3" becomes
    // 3, while "12" becomes -1. An edge of 0 stands for a size that is not offered.
    const int edge = ThumbnailEdge(request.matches[2].str().size() == 1 ? request.matches[2].str()[0] - '0' : -1);
    if (edge == 0) {
        AnswerError(response, 404, "thumbnail_size_unknown");
        return;
    }
    StorageItem item;
    const QString path = m_store.filePath(*user, request.matches[1].str());
    if (path.isEmpty() || m_store.Item(*user, request.matches[1].str(), item) != EStorageResult::eOk) {
        AnswerError(response, 404, "not_found");
        return;
    }
    std::string error;
    // An empty image is the sign of failure, and the text MakeThumbnail left in error becomes the
    // reason of the 415.
    const QByteArray png = MakeThumbnail(path, item.name, edge, error);
    if (png.isEmpty()) {
        AnswerError(response, 415, error);
        return;
    }
    response.set_content(png.toStdString(), "image/png");
}

void StorageRoutes::OnTrashCount(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<std::string> user = SignedUser(request, response);
    if (!user)
        return;
    // Only this exact text is accepted after decoding. It holds an "=" of its own, which
    // QueryValue keeps because it reads the raw query.
    if (QueryValue(request, "filter") != "x-ujx-state='Deleted'") {
        AnswerError(response, 400, "filter_unknown");
        return;
    }
    AnswerXml(response,
              "<Folder><totalResults>" + std::to_string(m_store.TrashCount(*user)) + "</totalResults></Folder>");
}

void StorageRoutes::OnEmptyTrash(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<std::string> user = SignedUser(request, response);
    if (!user)
        return;
    // The header has to confirm the deletion: a bare DELETE on this path gets a 400 and leaves the
    // trash as it is.
    if (request.get_header_value("x-ujx-deletemode") != "empty") {
        AnswerError(response, 400, "delete_mode_unknown");
        return;
    }
    const EStorageResult result = m_store.EmptyTrash(*user);
    if (result != EStorageResult::eOk) {
        AnswerError(response, StatusOf(result), StorageStore::ResultText(result));
        return;
    }
    // The zero is fixed text, not a new count; it rests on the eOk of EmptyTrash.
    AnswerXml(response, "<Folder><totalResults>0</totalResults></Folder>");
}

void StorageRoutes::OnUsage(const httplib::Request& request, httplib::Response& response)
{
    const std::optional<std::string> user = SignedUser(request, response);
    if (!user)
        return;
    // Both figures go out as plain byte counts, the same ones QuotaMessage turns into MB for a
    // refused upload.
    AnswerXml(response, "<Usage><Quota>" + std::to_string(m_store.Quota(*user)) + "</Quota><CurrentUsage>"
                            + std::to_string(m_store.Usage(*user)) + "</CurrentUsage></Usage>");
}

} // namespace Kvl::DevServer
