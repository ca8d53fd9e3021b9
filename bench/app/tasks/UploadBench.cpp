// A project's photos uploaded by the upload task (200 photos of 8 MiB unless
// given as the first two arguments: count and MiB) to the development
// server's storage over loopback HTTPS, against bare cpp-httplib uploading
// the same files one after another over the same TLS. Targets: the task's
// throughput at least 0.8 x the bare one, and the process's memory above its
// start at most 64 MiB, as the storage client's own benchmark asks.
//
// QT_QPA_PLATFORM=offscreen kvl_upload_task_bench [photos] [MiB each]; from a Release build.
#include "BareStorageTransfer.h"

#include <Kvl/Platform/Connectivity.h>
#include <Kvl/Platform/ProcessInfo.h>
#include <Ostrel/WebServices/WebServicesManager.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/UploadTask.h>

#include <QApplication>
#include <QDir>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Kvl::TestSupport::CloudDevServer;

uint64_t PeakBytes()
{
    const auto memory = Kvl::Platform::SampleProcessMemory(QCoreApplication::applicationPid());
    return memory ? memory->peakWorkingSetBytes : 0;
}

// Photos of distinct content, so that no layer can take one for another.
QStringList WritePhotos(const QString& folder, int count, long long mebibytes)
{
    QStringList paths;
    std::vector<char> block(1 << 20);
    for (int p = 0; p < count; ++p) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo%1.jpg").arg(p, 3, 10, QLatin1Char('0')));
        std::ofstream file(path.toStdString(), std::ios::binary);
        for (long long i = 0; i < mebibytes; ++i) {
            for (size_t j = 0; j < block.size(); j += 64)
                block[j] = static_cast<char>((j * 131 + static_cast<size_t>(i) * 7 + static_cast<size_t>(p)) & 0xff);
            file.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        if (!file)
            return {};
        paths << path;
    }
    return paths;
}

bool SignIn(const CloudDevServer& server)
{
    Kvl::Platform::SetConnectivityOverride(true);
    Kvl::Services::CloudPlatformSession& session = Kvl::Services::CloudService::GetInstance().CloudSession();
    std::wstring errorText;
    if (!session.Initialize()) {
        std::fprintf(stderr, "the cloud session did not start\n");
        return false;
    }
    if (!Ostrel::WebServices::WebServicesManager::GetInstance().LoginWithPassword(
            server.account.email.toStdWString(), server.account.password.toStdWString(), errorText)) {
        std::fprintf(stderr, "the sign-in was refused: %ls\n", errorText.c_str());
        return false;
    }
    if (!session.Login(false)) {
        std::fprintf(stderr, "the storage sign-in failed\n");
        return false;
    }
    return true;
}

// The upload task through the application's task manager; seconds, or -1.
double TaskUpload(const QStringList& photos)
{
    auto storage =
        std::make_shared<Kvl::Services::CloudSessionStorage>(Kvl::Services::CloudService::GetInstance().CloudSession());
    auto task = QSharedPointer<Kvl::Services::UploadTask>::create(storage);
    task->AddSourceUrls(photos);
    task->SetDestinationFolderUrl(QUrl(QStringLiteral("Bench photos")));
    const Clock::time_point start = Clock::now();
    const QFuture<QVariant> future = Kvl::Services::ApplicationService::GetInstance().GetTaskManager().RunTask(task);
    while (!future.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    const double seconds = Kvl::TestSupport::SecondsSince(start);
    int uploaded = 0;
    for (int i = 0; i < future.resultCount(); ++i)
        uploaded += Kvl::Services::UploadTask::ToResult(future.resultAt(i)).code
                            == Kvl::Services::UploadTask::Result::ECode_Uploaded
                        ? 1
                        : 0;
    if (task->Failed() || uploaded != photos.size()) {
        std::fprintf(stderr, "the upload task sent %d of %d photos: %s\n", uploaded, int(photos.size()),
                     qPrintable(task->ProgressText()));
        return -1;
    }
    return seconds;
}

// The same files one after another through one bare connection; seconds, or -1.
double BareUploads(const CloudDevServer& server, const QStringList& photos)
{
    auto client = Kvl::TestSupport::MakeBareClient(server);
    Kvl::TestSupport::OAuthTestSigner signer{
        server.consumer.key.toStdString(), server.consumer.secret.toStdString(), {}, {}};
    if (!signer.SignIn(*client, server.BaseUrl().toStdString(), server.account.email.toStdString(),
                       server.account.password.toStdString()))
        return -1;
    const std::string token = Kvl::TestSupport::BareSessionToken(*client, server, signer);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < photos.size(); ++i)
        if (Kvl::TestSupport::BareUpload(*client, token, photos[i].toStdString(), "bare" + std::to_string(i) + ".jpg")
                .empty())
            return -1;
    return Kvl::TestSupport::SecondsSince(start);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const long long mebibytes = argc > 2 ? std::max(1LL, std::atoll(argv[2])) : 8;
    const double totalMiB = double(count) * double(mebibytes);

    CloudDevServer server(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH));
    server.seedExtras = QJsonObject{{"storageQuota", static_cast<double>((3 * count * mebibytes + 64) << 20)}};
    QString error;
    server.errorLogPath = server.Folder() + QStringLiteral("/server.log");
    if (!server.Prepare(error) || !server.Start({}, error)) {
        std::fprintf(stderr, "the development server did not start: %s\n", qPrintable(error));
        return 1;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.addCaCertificates(server.CertificatePath());
    QSslConfiguration::setDefaultConfiguration(configuration);
    const QString ini = server.Folder() + QStringLiteral("/platform_services.ini");
    server.WriteServicesIni(ini);
    qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());

    const QString photoFolder = server.Folder() + QStringLiteral("/photos");
    QDir().mkpath(photoFolder);
    const QStringList photos = WritePhotos(photoFolder, count, mebibytes);
    if (photos.size() != count) {
        std::fprintf(stderr, "cannot write the photos\n");
        return 1;
    }
    if (!SignIn(server)) {
        std::fprintf(stderr, "cannot sign in\n");
        return 1;
    }

    // The task first, so that the memory peak is its own.
    const uint64_t startPeak = PeakBytes();
    const double task = TaskUpload(photos);
    const uint64_t taskPeak = PeakBytes();
    const double bare = task > 0 ? BareUploads(server, photos) : -1;
    if (task <= 0 || bare <= 0) {
        std::fprintf(stderr, "an upload failed\n");
        return 1;
    }
    std::printf("%d photos of %lld MiB over loopback HTTPS\n", count, mebibytes);
    std::printf("  upload task %7.1f MiB/s, bare cpp-httplib %7.1f MiB/s\n", totalMiB / task, totalMiB / bare);
    const double ratio = bare / task;
    std::printf("%-40s %6.2f  (needs >= 0.80: %s)\n", "upload task / bare", ratio,
                ratio >= 0.8 ? "holds" : "does NOT hold");
    const double aboveStart = static_cast<double>(taskPeak > startPeak ? taskPeak - startPeak : 0) / (1 << 20);
    std::printf("%-40s %6.1f MiB  (needs <= 64: %s)\n", "memory above the start", aboveStart,
                aboveStart <= 64 ? "holds" : "does NOT hold");
    Kvl::Services::CloudService::GetInstance().CloudSession().Logout();
    return 0;
}
