// Cloud storage transfers over loopback HTTPS against the development server:
// a file (1 GiB unless given in MiB as the first argument) uploaded and
// downloaded through the storage client, against a bare cpp-httplib transfer
// of the same bytes over the same TLS; the client's memory above its start;
// and the server answering 64 concurrent signed clients.
#include "CloudDevServerSupport.h"
#include "OAuthTestSigner.h"

#include <Kvl/Platform/ProcessInfo.h>
#include <Tessly/TesslyCloud.h>

#include <QCoreApplication>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Kvl::TestSupport::CloudDevServer;
using Kvl::TestSupport::OAuthTestSigner;

constexpr size_t kChunk = 256 * 1024;
constexpr int kClients = 64;
constexpr int kRequestsPerClient = 40;

OAuthTestSigner* g_signer = nullptr;

int Sign(const char* url, const char* method, void* context, TesslyCloud_HandBackFn handBack)
{
    const std::string signedUrl = g_signer->SignedUrl(method, url);
    handBack(signedUrl.c_str(), context);
    return 1;
}

void KeepId(void* context, const char*, const char*, long long, long long, const char*, const char* id)
{
    *static_cast<std::string*>(context) = id;
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

uint64_t PeakBytes()
{
    const auto memory = Kvl::Platform::SampleProcessMemory(QCoreApplication::applicationPid());
    return memory ? memory->peakWorkingSetBytes : 0;
}

std::unique_ptr<httplib::Client> MakeClient(const CloudDevServer& server)
{
    auto client = std::make_unique<httplib::Client>(server.BaseUrl().toStdString());
    client->set_ca_cert_path(server.CertificatePath().toStdString().c_str());
    client->enable_server_certificate_verification(true);
    client->set_read_timeout(120);
    client->set_write_timeout(120);
    return client;
}

std::string SessionToken(httplib::Client& client, const CloudDevServer& server, const OAuthTestSigner& signer)
{
    const std::string signedUrl = signer.SignedUrl("GET", server.BaseUrl().toStdString() + "/tessly/v1/session/begin");
    const auto answer = client.Get(signedUrl.substr(server.BaseUrl().size()).c_str());
    if (!answer || answer->status != 200)
        return {};
    const size_t at = answer->body.find("\"sessionToken\":\"");
    return at == std::string::npos ? std::string() : answer->body.substr(at + 16, 48);
}

// The bare transfer: a chunked upload of the file and a download into a file, 256 KiB at a time.
bool BareTransfer(const CloudDevServer& server, const std::string& session, const std::string& path,
                  const std::string& target, double& upSeconds, double& downSeconds)
{
    auto client = MakeClient(server);
    std::ifstream file(path, std::ios::binary);
    std::vector<char> buffer(kChunk);
    Clock::time_point start = Clock::now();
    const auto up = client->Post(
        "/storage/v1/folders/root/files?name=bare.bin", {{"X-Tessly-Session", session}},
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
    upSeconds = Seconds(start);
    if (!up || up->status != 201)
        return false;
    const size_t at = up->body.find("\"id\":\"");
    const std::string id = up->body.substr(at + 6, up->body.find('"', at + 6) - at - 6);
    std::FILE* out = std::fopen(target.c_str(), "wb");
    start = Clock::now();
    const auto down =
        client->Get(("/storage/v1/files/" + id + "/content").c_str(), {{"X-Tessly-Session", session}},
                    [out](const char* data, size_t length) { return std::fwrite(data, 1, length, out) == length; });
    std::fclose(out);
    downSeconds = Seconds(start);
    return down && down->status == 200;
}

void PrintRatio(const char* what, double ratio, double needed)
{
    std::printf("%-40s %6.2f  (needs >= %.2f: %s)\n", what, ratio, needed, ratio >= needed ? "holds" : "does NOT hold");
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    Kvl::Platform::IgnoreBrokenPipeSignal();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const long long mebibytes = argc > 1 ? std::max(1LL, std::atoll(argv[1])) : 1024;
    const long long bytes = mebibytes << 20;

    CloudDevServer server(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH));
    server.seedExtras = QJsonObject{{"storageQuota", static_cast<double>(4 * bytes + (64 << 20))}};
    QString error;
    server.errorLogPath = server.Folder() + QStringLiteral("/server.log");
    if (!server.Prepare(error) || !server.Start({}, error)) {
        std::fprintf(stderr, "the development server did not start: %s\n", qPrintable(error));
        return 1;
    }
    const QString ini = server.Folder() + QStringLiteral("/platform_services.ini");
    server.WriteServicesIni(ini);
    qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());

    const std::string local = server.Folder().toStdString() + "/payload.bin";
    {
        std::ofstream file(local, std::ios::binary);
        std::vector<char> block(1 << 20);
        for (long long i = 0; i < mebibytes; ++i) {
            for (size_t j = 0; j < block.size(); ++j)
                block[j] = static_cast<char>((j * 131 + static_cast<size_t>(i) * 7) & 0xff);
            file.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
    }

    auto client = MakeClient(server);
    OAuthTestSigner signer{server.consumer.key.toStdString(), server.consumer.secret.toStdString(), {}, {}};
    if (!signer.SignIn(*client, server.BaseUrl().toStdString(), server.account.email.toStdString(),
                       server.account.password.toStdString())) {
        std::fprintf(stderr, "cannot sign in\n");
        return 1;
    }
    g_signer = &signer;

    // The storage client first, so that its memory peak is its own.
    const uint64_t startPeak = PeakBytes();
    const TesslyHandle session = TesslyCloud_Auth_openExternalSession(&Sign, TesslyCloud_Auth_getServerAddress(0));
    if (TesslyCloud_Auth_completeLogin(session, 0, nullptr) != 1) {
        std::fprintf(stderr, "the storage login failed\n");
        return 1;
    }
    const TesslyHandle storage =
        TesslyCloud_Storage_createEndPoint(session, TesslyCloud_Storage_getServerAddress(0), 0, "my", nullptr, nullptr);
    std::string id;
    const char* paths[] = {local.c_str()};
    const char* names[] = {"hub.bin"};
    Clock::time_point start = Clock::now();
    const long long uploaded =
        TesslyCloud_Storage_uploadFiles(storage, "root", paths, names, nullptr, 1, nullptr, nullptr, &id, &KeepId);
    const double hubUp = Seconds(start);
    start = Clock::now();
    const long long downloaded = TesslyCloud_Storage_downloadFileById(
        storage, id.c_str(), server.Folder().toUtf8().constData(), "hub-back.bin", nullptr, nullptr, nullptr, nullptr);
    const double hubDown = Seconds(start);
    const uint64_t hubPeak = PeakBytes();
    if (uploaded != 1 || downloaded != 1) {
        std::fprintf(stderr, "the storage client's transfer failed: %lld %lld\n", uploaded, downloaded);
        return 1;
    }

    double bareUp = 0, bareDown = 0;
    const std::string token = SessionToken(*client, server, signer);
    if (!BareTransfer(server, token, local, server.Folder().toStdString() + "/bare-back.bin", bareUp, bareDown)) {
        std::fprintf(stderr, "the bare transfer failed\n");
        return 1;
    }

    const double mib = static_cast<double>(mebibytes);
    std::printf("%lld MiB over loopback HTTPS\n", mebibytes);
    std::printf("  upload:   storage client %7.1f MiB/s, bare cpp-httplib %7.1f MiB/s\n", mib / hubUp, mib / bareUp);
    std::printf("  download: storage client %7.1f MiB/s, bare cpp-httplib %7.1f MiB/s\n", mib / hubDown,
                mib / bareDown);
    PrintRatio("upload, storage client / bare", bareUp / hubUp, 0.7);
    PrintRatio("download, storage client / bare", bareDown / hubDown, 0.7);
    const double aboveStart = static_cast<double>(hubPeak > startPeak ? hubPeak - startPeak : 0) / (1 << 20);
    std::printf("%-40s %6.1f MiB  (needs <= 64: %s)\n", "client memory above its start", aboveStart,
                aboveStart <= 64 ? "holds" : "does NOT hold");

    // 64 clients at once, each with its own connection, every request OAuth-signed.
    const std::string usage = "/storage/usage/v1/user/" + server.account.id.toStdString() + "/service/my";
    std::vector<std::vector<double>> latencies(kClients);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    std::atomic<int> connected{0};
    std::atomic<bool> go{false};
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([&, c] {
            // Each client keeps its connection; it is made before the clock starts.
            auto own = MakeClient(server);
            own->set_keep_alive(true);
            const auto first =
                own->Get(usage.c_str(),
                         {{"Authorization", signer.Authorization("GET", server.BaseUrl().toStdString() + usage)}});
            if (!first || first->status != 200)
                ++failures;
            ++connected;
            while (!go)
                std::this_thread::yield();
            for (int r = 0; r < kRequestsPerClient; ++r) {
                const Clock::time_point sent = Clock::now();
                const auto answer =
                    own->Get(usage.c_str(),
                             {{"Authorization", signer.Authorization("GET", server.BaseUrl().toStdString() + usage)}});
                latencies[c].push_back(Seconds(sent) * 1000);
                if (!answer || answer->status != 200)
                    ++failures;
            }
        });
    }
    while (connected < kClients)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    start = Clock::now();
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    const double elapsed = Seconds(start);
    std::vector<double> all;
    std::fflush(stdout);
    for (const auto& each : latencies)
        all.insert(all.end(), each.begin(), each.end());
    std::sort(all.begin(), all.end());
    const double p99 = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 99 / 100)];
    std::printf("%d signed clients: %.0f requests/s, p99 latency %.1f ms, %d failed of %zu\n", kClients,
                static_cast<double>(all.size()) / elapsed, p99, failures.load(), all.size());

    TesslyCloud_Storage_destroyEndPoint(storage);
    TesslyCloud_Auth_closeSession(session);
    return failures == 0 ? 0 : 1;
}
