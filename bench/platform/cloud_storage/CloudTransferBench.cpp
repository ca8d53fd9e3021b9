// Cloud storage transfers over loopback HTTPS against the development server:
// a file (1 GiB unless given in MiB as the first argument) uploaded and
// downloaded through the storage client, against a bare cpp-httplib transfer
// of the same bytes over the same TLS (each the better of two rounds, the
// disk's pending writes flushed before each transfer); the client's memory above its start;
// and the server answering 64 concurrent signed clients.
#include "BareStorageTransfer.h"

#include <Kvl/Platform/FileSystem.h>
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

using Kvl::TestSupport::SecondsSince;

uint64_t PeakBytes()
{
    const auto memory = Kvl::Platform::SampleProcessMemory(QCoreApplication::applicationPid());
    return memory ? memory->peakWorkingSetBytes : 0;
}

// The bare transfer: the same file up and down through cpp-httplib alone.
bool BareTransfer(const CloudDevServer& server, const std::string& session, const std::string& path,
                  const std::string& name, const std::string& target, double& upSeconds, double& downSeconds)
{
    auto client = Kvl::TestSupport::MakeBareClient(server);
    Kvl::Platform::FlushFileSystemWrites();
    Clock::time_point start = Clock::now();
    const std::string id = Kvl::TestSupport::BareUpload(*client, session, path, name);
    upSeconds = SecondsSince(start);
    if (id.empty())
        return false;
    Kvl::Platform::FlushFileSystemWrites();
    start = Clock::now();
    const bool down = Kvl::TestSupport::BareDownload(*client, session, id, target);
    downSeconds = SecondsSince(start);
    return down;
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
    server.seedExtras = QJsonObject{{"storageQuota", static_cast<double>(4 * bytes + (64 << 20))}}; // two rounds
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

    auto client = Kvl::TestSupport::MakeBareClient(server);
    OAuthTestSigner signer{server.consumer.key.toStdString(), server.consumer.secret.toStdString(), {}, {}};
    if (!signer.SignIn(*client, server.BaseUrl().toStdString(), server.account.email.toStdString(),
                       server.account.password.toStdString())) {
        std::fprintf(stderr, "cannot sign in\n");
        return 1;
    }
    g_signer = &signer;

    const TesslyHandle session = TesslyCloud_Auth_openExternalSession(&Sign, TesslyCloud_Auth_getServerAddress(0));
    if (TesslyCloud_Auth_completeLogin(session, 0, nullptr) != 1) {
        std::fprintf(stderr, "the storage login failed\n");
        return 1;
    }
    const TesslyHandle storage =
        TesslyCloud_Storage_createEndPoint(session, TesslyCloud_Storage_getServerAddress(0), 0, "my", nullptr, nullptr);
    const std::string token = Kvl::TestSupport::BareSessionToken(*client, server, signer);

    // Each transfer starts with nothing left to write back of the ones
    // before: otherwise whichever comes right after the payload's and an
    // upload's gigabytes pays for their writing. Two rounds in turned order,
    // the better time of each kept.
    constexpr double kNone = 1e30;
    double hubUp = kNone, hubDown = kNone, bareUp = kNone, bareDown = kNone;
    uint64_t startPeak = 0, hubPeak = 0;
    for (int round = 0; round < 2; ++round) {
        for (int turn = 0; turn < 2; ++turn) {
            const std::string suffix = std::to_string(round);
            if ((turn == 0) == (round == 0)) {
                // The storage client first in the first round, so that its memory peak is its own.
                if (round == 0)
                    startPeak = PeakBytes();
                std::string id;
                const char* paths[] = {local.c_str()};
                const std::string name = "hub" + suffix + ".bin";
                const char* names[] = {name.c_str()};
                Kvl::Platform::FlushFileSystemWrites();
                Clock::time_point start = Clock::now();
                const long long uploaded = TesslyCloud_Storage_uploadFiles(storage, "root", paths, names, nullptr, 1,
                                                                           nullptr, nullptr, &id, &KeepId);
                hubUp = std::min(hubUp, SecondsSince(start));
                Kvl::Platform::FlushFileSystemWrites();
                start = Clock::now();
                const long long downloaded =
                    TesslyCloud_Storage_downloadFileById(storage, id.c_str(), server.Folder().toUtf8().constData(),
                                                         "hub-back.bin", nullptr, nullptr, nullptr, nullptr);
                hubDown = std::min(hubDown, SecondsSince(start));
                if (round == 0)
                    hubPeak = PeakBytes();
                if (uploaded != 1 || downloaded != 1) {
                    std::fprintf(stderr, "the storage client's transfer failed: %lld %lld\n", uploaded, downloaded);
                    return 1;
                }
            } else {
                double up = 0, down = 0;
                if (!BareTransfer(server, token, local, "bare" + suffix + ".bin",
                                  server.Folder().toStdString() + "/bare-back.bin", up, down)) {
                    std::fprintf(stderr, "the bare transfer failed\n");
                    return 1;
                }
                bareUp = std::min(bareUp, up);
                bareDown = std::min(bareDown, down);
            }
        }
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
            auto own = Kvl::TestSupport::MakeBareClient(server);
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
                latencies[c].push_back(SecondsSince(sent) * 1000);
                if (!answer || answer->status != 200)
                    ++failures;
            }
        });
    }
    while (connected < kClients)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const Clock::time_point start = Clock::now();
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    const double elapsed = SecondsSince(start);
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
