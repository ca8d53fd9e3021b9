#pragma once

// The storage protocol spoken by bare cpp-httplib, as the baseline of the
// transfer benchmarks: a session token, a chunked upload from a file and a
// download into one, 256 KiB at a time, over the development server's TLS.
#include "CloudDevServerSupport.h"
#include "OAuthTestSigner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace Kvl::TestSupport {

inline std::unique_ptr<httplib::Client> MakeBareClient(const CloudDevServer& server)
{
    auto client = std::make_unique<httplib::Client>(server.BaseUrl().toStdString());
    client->set_ca_cert_path(server.CertificatePath().toStdString().c_str());
    client->enable_server_certificate_verification(true);
    client->set_read_timeout(120);
    client->set_write_timeout(120);
    return client;
}

inline std::string BareSessionToken(httplib::Client& client, const CloudDevServer& server,
                                    const OAuthTestSigner& signer)
{
    const std::string signedUrl = signer.SignedUrl("GET", server.BaseUrl().toStdString() + "/tessly/v1/session/begin");
    const auto answer = client.Get(signedUrl.substr(server.BaseUrl().size()).c_str());
    if (!answer || answer->status != 200)
        return {};
    const size_t at = answer->body.find("\"sessionToken\":\"");
    return at == std::string::npos ? std::string() : answer->body.substr(at + 16, 48);
}

inline double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Uploads the file into the root folder under `name`; its id, or empty.
inline std::string BareUpload(httplib::Client& client, const std::string& session, const std::string& path,
                              const std::string& name)
{
    constexpr size_t kChunk = 256 * 1024;
    std::ifstream file(path, std::ios::binary);
    std::vector<char> buffer(kChunk);
    const auto up =
        client.Post(("/storage/v1/folders/root/files?name=" + name).c_str(), {{"X-Tessly-Session", session}},
                    [&](size_t, httplib::DataSink& sink) {
                        file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                        const auto read = static_cast<size_t>(file.gcount());
                        if (read == 0) {
                            sink.done();
                            return true;
                        }
                        return sink.write(buffer.data(), read);
                    },
                    "application/octet-stream");
    if (!up || up->status != 201)
        return {};
    const size_t at = up->body.find("\"id\":\"");
    return at == std::string::npos ? std::string() : up->body.substr(at + 6, up->body.find('"', at + 6) - at - 6);
}

// Downloads the file into `target`.
inline bool BareDownload(httplib::Client& client, const std::string& session, const std::string& id,
                         const std::string& target)
{
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (out == nullptr)
        return false;
    const auto down =
        client.Get(("/storage/v1/files/" + id + "/content").c_str(), {{"X-Tessly-Session", session}},
                   [out](const char* data, size_t length) { return std::fwrite(data, 1, length, out) == length; });
    std::fclose(out);
    return down && down->status == 200;
}

} // namespace Kvl::TestSupport
