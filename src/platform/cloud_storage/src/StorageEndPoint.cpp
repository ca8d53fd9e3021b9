#include "StorageEndPoint.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

namespace Tessly {

namespace {

// Far deeper than any answer of the protocol.
constexpr int kMaxJsonDepth = 16;

constexpr size_t kMaxServerMessageBytes = 512;

std::optional<nlohmann::json> ParseAnswer(const std::string& body)
{
    bool tooDeep = false;
    const nlohmann::json::parser_callback_t depthCheck = [&tooDeep](int depth, nlohmann::json::parse_event_t,
                                                                    nlohmann::json&) {
        if (depth > kMaxJsonDepth)
            tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json parsed = nlohmann::json::parse(body, depthCheck, false);
    if (tooDeep || parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    return parsed;
}

std::string Text(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

long long Number(const nlohmann::json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number())
        return 0;
    const double value = found->get<double>();
    return std::isfinite(value) && std::fabs(value) < 9.0e18 ? static_cast<long long>(value) : 0;
}

std::string XmlEscaped(const std::string& text)
{
    std::string escaped;
    for (const char ch : text) {
        switch (ch) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&apos;"; break;
        default: escaped += ch;
        }
    }
    return escaped;
}

bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\0') == std::string::npos;
}

std::string RandomSuffix()
{
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += digits[generator() & 0x0f];
    return text;
}

} // namespace

StorageEndPoint::StorageEndPoint(std::shared_ptr<HubSession> session, std::unique_ptr<HttpLink> link)
    : m_session(std::move(session)), m_link(std::move(link))
{}

std::string& LastServerMessage()
{
    thread_local std::string message;
    return message;
}

std::optional<httplib::Headers> StorageEndPoint::Headers()
{
    // Every operation starts here: an earlier call's refusal is not this one's.
    LastServerMessage().clear();
    const std::optional<std::string> token = m_session->Token();
    if (!token)
        return std::nullopt;
    return httplib::Headers{{"X-Tessly-Session", *token}};
}

long long StorageEndPoint::Finish(const HttpAnswer& answer)
{
    long long result = ResultOf(answer);
    if (result == TESSLY_OK || !answer.reached)
        return result;
    if (result == TESSLY_E_NOT_SIGNED_IN)
        m_session->Refused();
    // Refused for its size, with or without words: sending it again cannot help.
    if (answer.status == 413)
        result = TESSLY_E_TOO_LARGE;
    const std::optional<nlohmann::json> body = ParseAnswer(answer.body);
    if (!body)
        return result;
    if (answer.status == 413 && Text(*body, "error") == "quota_exceeded")
        result = TESSLY_E_QUOTA_EXCEEDED;
    std::string message = Text(*body, "message");
    if (message.size() > kMaxServerMessageBytes) {
        // Cut before the character the limit falls in.
        size_t end = kMaxServerMessageBytes;
        while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xc0) == 0x80)
            --end;
        message.resize(end);
    }
    for (char& c : message) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = ' ';
    }
    LastServerMessage() = message;
    return result;
}

void StorageEndPoint::Report(const nlohmann::json& item, TesslyCloud_ItemCallback callback, void* ctx) const
{
    if (!callback)
        return;
    const std::string id = Text(item, "id");
    const std::string type = Text(item, "type");
    std::string links;
    if (!type.empty()) {
        links = "<File><Links>";
        for (int size = 0; size < 3; ++size)
            links += "<Link rel=\"thumbnail\" href=\""
                     + XmlEscaped(
                         m_link->Url("/storage/v1/files/" + PercentEncoded(id) + "/thumbnail/" + std::to_string(size)))
                     + "\"/>";
        links += "</Links></File>";
    }
    callback(ctx, Number(item, "createdTime"), Number(item, "modifiedTime"), links.c_str(), Text(item, "name").c_str(),
             Text(item, "etag").c_str(), id.c_str(), Text(item, "parentId").c_str(), Text(item, "createdBy").c_str(),
             Text(item, "modifiedBy").c_str(), type.c_str(), Text(item, "visibility").c_str(),
             Text(item, "state").c_str(), type.c_str(), Number(item, "size"));
}

long long StorageEndPoint::List(const std::string& folderId, const char* filter, TesslyCloud_ItemCallback callback,
                                void* ctx)
{
    const std::optional<httplib::Headers> headers = Headers();
    if (!headers)
        return TESSLY_E_NOT_SIGNED_IN;
    std::string path = "/storage/v1/folders/" + PercentEncoded(folderId) + "/contents";
    if (filter && *filter)
        path += "?filter=" + PercentEncoded(filter);
    const HttpAnswer answer = m_link->Send("GET", path, *headers);
    const long long result = Finish(answer);
    if (result != TESSLY_OK)
        return result;
    const std::optional<nlohmann::json> body = ParseAnswer(answer.body);
    if (!body || !body->contains("items") || !(*body)["items"].is_array())
        return TESSLY_E_GENERIC;
    for (const nlohmann::json& item : (*body)["items"]) {
        if (!item.is_object())
            return TESSLY_E_GENERIC;
    }
    for (const nlohmann::json& item : (*body)["items"])
        Report(item, callback, ctx);
    return TESSLY_OK;
}

long long StorageEndPoint::FileInfo(const std::string& fileId, TesslyCloud_ItemCallback callback, void* ctx)
{
    const std::optional<httplib::Headers> headers = Headers();
    if (!headers)
        return TESSLY_E_NOT_SIGNED_IN;
    const HttpAnswer answer = m_link->Send("GET", "/storage/v1/files/" + PercentEncoded(fileId), *headers);
    const long long result = Finish(answer);
    if (result != TESSLY_OK)
        return result;
    std::optional<nlohmann::json> item = ParseAnswer(answer.body);
    if (!item)
        return TESSLY_E_GENERIC;
    Report(*item, callback, ctx);
    return TESSLY_OK;
}

long long StorageEndPoint::CreateFolder(const std::string& parentId, const std::string& name,
                                        TesslyCloud_IdCallback callback, void* outId)
{
    const std::optional<httplib::Headers> headers = Headers();
    if (!headers)
        return TESSLY_E_NOT_SIGNED_IN;
    const HttpAnswer answer = m_link->Send("POST", "/storage/v1/folders/" + PercentEncoded(parentId) + "/folders",
                                           *headers, nlohmann::json{{"name", name}}.dump(), "application/json");
    const long long result = Finish(answer);
    if (result != TESSLY_OK)
        return result;
    const std::optional<nlohmann::json> item = ParseAnswer(answer.body);
    if (!item || Text(*item, "id").empty())
        return TESSLY_E_GENERIC;
    if (callback && outId)
        callback(outId, Text(*item, "name").c_str(), Text(*item, "parentId").c_str(), Number(*item, "size"),
                 Number(*item, "createdTime"), Text(*item, "etag").c_str(), Text(*item, "id").c_str());
    return TESSLY_OK;
}

long long StorageEndPoint::Remove(const std::string& id, bool toTrash)
{
    const std::optional<httplib::Headers> headers = Headers();
    if (!headers)
        return TESSLY_E_NOT_SIGNED_IN;
    return Finish(m_link->Send(
        "DELETE", "/storage/v1/items/" + PercentEncoded(id) + (toTrash ? "?trash=1" : "?trash=0"), *headers));
}

long long StorageEndPoint::Rename(const std::string& fileId, const std::string& name, bool replace)
{
    const std::optional<httplib::Headers> headers = Headers();
    if (!headers)
        return TESSLY_E_NOT_SIGNED_IN;
    nlohmann::json body{{"name", name}};
    if (replace)
        body["conflict"] = "replace";
    return Finish(
        m_link->Send("PUT", "/storage/v1/files/" + PercentEncoded(fileId), *headers, body.dump(), "application/json"));
}

long long StorageEndPoint::Stream(const std::string& method, const std::string& path, const httplib::Headers& headers,
                                  const std::string& localPath, const std::string& remoteName, void* ctx,
                                  TesslyCloud_ProgressCallback progress, HttpAnswer& answer)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(localPath, error);
    std::ifstream file(localPath, std::ios::binary);
    if (error || !file)
        return TESSLY_E_INVALID_ARGUMENT;
    const auto total = static_cast<long long>(size);
    long long done = 0;
    bool readFailed = false;
    bool aborted = false;
    answer = m_link->Stream(method, path, headers, [&](std::string& chunk) {
        if (done > 0 && progress && progress(ctx, localPath.c_str(), remoteName.c_str(), done, total) == 1) {
            aborted = true;
            return false;
        }
        const auto length = static_cast<size_t>(std::min<long long>(kChunkBytes, total - done));
        chunk.resize(length);
        if (length > 0 && !file.read(&chunk[0], static_cast<std::streamsize>(length))) {
            readFailed = true;
            return false;
        }
        done += static_cast<long long>(length);
        return true;
    });
    if (aborted)
        return TESSLY_E_ABORTED;
    if (readFailed)
        return TESSLY_E_GENERIC;
    const long long result = Finish(answer);
    if (result == TESSLY_OK && progress)
        progress(ctx, localPath.c_str(), remoteName.c_str(), total, total);
    return result;
}

long long StorageEndPoint::ReplaceContent(const std::string& fileId, const std::string& localPath)
{
    const std::optional<httplib::Headers> headers = Headers();
    if (!headers)
        return TESSLY_E_NOT_SIGNED_IN;
    HttpAnswer answer;
    return Stream("PUT", "/storage/v1/files/" + PercentEncoded(fileId) + "/content", *headers, localPath, {}, nullptr,
                  nullptr, answer);
}

long long StorageEndPoint::Upload(const std::string& folderId, const std::string& localPath, const std::string& name,
                                  const std::string& headerLine, void* ctx, TesslyCloud_ProgressCallback progress,
                                  void* outId, TesslyCloud_IdCallback idCallback)
{
    std::optional<httplib::Headers> headers = Headers();
    if (!headers)
        return TESSLY_E_NOT_SIGNED_IN;
    if (!headerLine.empty()) {
        const size_t colon = headerLine.find(':');
        if (colon == std::string::npos || colon == 0 || headerLine.find_first_of("\r\n") != std::string::npos)
            return TESSLY_E_INVALID_ARGUMENT;
        const size_t valueBegin = headerLine.find_first_not_of(' ', colon + 1);
        headers->emplace(headerLine.substr(0, colon),
                         valueBegin == std::string::npos ? std::string() : headerLine.substr(valueBegin));
    }
    const std::string remoteName = name.empty() ? std::filesystem::path(localPath).filename().string() : name;
    HttpAnswer answer;
    const long long result =
        Stream("POST", "/storage/v1/folders/" + PercentEncoded(folderId) + "/files?name=" + PercentEncoded(remoteName),
               *headers, localPath, remoteName, ctx, progress, answer);
    if (result != TESSLY_OK)
        return result;
    const std::optional<nlohmann::json> item = ParseAnswer(answer.body);
    if (!item || Text(*item, "id").empty())
        return TESSLY_E_GENERIC;
    if (idCallback && outId)
        idCallback(outId, Text(*item, "name").c_str(), Text(*item, "parentId").c_str(), Number(*item, "size"),
                   Number(*item, "createdTime"), Text(*item, "etag").c_str(), Text(*item, "id").c_str());
    return TESSLY_OK;
}

long long StorageEndPoint::Download(const std::string& fileId, const std::string& localFolder,
                                    const std::string& localFileName, void* ctx, TesslyCloud_ProgressCallback progress,
                                    void* idContext, TesslyCloud_IdCallback idCallback)
{
    std::error_code error;
    if (!IsPlainFileName(localFileName) || !std::filesystem::is_directory(localFolder, error))
        return TESSLY_E_INVALID_ARGUMENT;
    const std::optional<httplib::Headers> headers = Headers();
    if (!headers)
        return TESSLY_E_NOT_SIGNED_IN;
    const HttpAnswer info = m_link->Send("GET", "/storage/v1/files/" + PercentEncoded(fileId), *headers);
    long long result = Finish(info);
    if (result != TESSLY_OK)
        return result;
    const std::optional<nlohmann::json> item = ParseAnswer(info.body);
    if (!item || Text(*item, "type").empty())
        return item ? TESSLY_E_INVALID_ARGUMENT : TESSLY_E_GENERIC;
    const long long total = Number(*item, "size");

    const std::filesystem::path target = std::filesystem::path(localFolder) / localFileName;
    const std::filesystem::path temporary =
        std::filesystem::path(localFolder) / ("." + localFileName + "." + RandomSuffix() + ".part");
    // Made exclusively, so that no other file or link of that name is written through.
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (!file)
        return TESSLY_E_GENERIC;
    long long done = 0;
    long long reported = 0;
    bool aborted = false;
    bool writeFailed = false;
    const HttpAnswer answer = m_link->Fetch(
        "/storage/v1/files/" + PercentEncoded(fileId) + "/content", *headers, [&](const char* data, size_t length) {
            if (std::fwrite(data, 1, length, file) != length) {
                writeFailed = true;
                return false;
            }
            done += static_cast<long long>(length);
            if (progress && done - reported >= static_cast<long long>(kChunkBytes)) {
                reported = done;
                if (progress(ctx, temporary.c_str(), localFileName.c_str(), done, total) == 1) {
                    aborted = true;
                    return false;
                }
            }
            return true;
        });
    const bool closed = std::fclose(file) == 0;
    if (aborted)
        result = TESSLY_E_ABORTED;
    else if (writeFailed || !closed)
        result = TESSLY_E_GENERIC;
    else
        result = Finish(answer);
    if (result == TESSLY_OK && done != total)
        result = TESSLY_E_NETWORK;
    if (result == TESSLY_OK) {
        std::filesystem::rename(temporary, target, error);
        if (error)
            result = TESSLY_E_GENERIC;
    }
    if (result != TESSLY_OK) {
        std::filesystem::remove(temporary, error);
        return result;
    }
    if (progress)
        progress(ctx, target.c_str(), localFileName.c_str(), done, total);
    if (idCallback && idContext)
        idCallback(idContext, Text(*item, "name").c_str(), Text(*item, "parentId").c_str(), total,
                   Number(*item, "createdTime"), Text(*item, "etag").c_str(), Text(*item, "id").c_str());
    return TESSLY_OK;
}

} // namespace Tessly
