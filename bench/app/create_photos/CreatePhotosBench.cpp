// Adding 1,000 photos of 12 MP to a creation page: the longest gap of the GUI
// thread's event loop while they are read and listed (at most 50 ms), and the
// time until all are listed against reading their headers alone, one after
// the other (at most twice that). The photos are made once in the temporary
// folder; only their headers matter, so each is a small JPEG whose frame
// header states 4000 x 3000. Run by hand, in a Release build; exits 1 when a
// bound is missed.
#include <app_create/pages/CreateProjectPanel.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_create/photos/PhotoHeaders.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kPhotoCount = 1000;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr qint64 kLongestGapMs = 50;
constexpr double kListingFactor = 2.0;

// A small JPEG whose baseline frame header is rewritten to the stated size.
QByteArray TwelveMegapixelHeaderJpeg()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(120, 140, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    for (int i = 0; i + 8 < bytes.size(); ++i) {
        if (uchar(bytes[i]) == 0xFF && (uchar(bytes[i + 1]) == 0xC0 || uchar(bytes[i + 1]) == 0xC2)) {
            bytes[i + 5] = char(kHeight >> 8);
            bytes[i + 6] = char(kHeight & 0xFF);
            bytes[i + 7] = char(kWidth >> 8);
            bytes[i + 8] = char(kWidth & 0xFF);
            break;
        }
    }
    return bytes;
}

QStringList PhotoSet()
{
    const QDir folder(QDir::temp().filePath(QStringLiteral("kelvra-bench-photos-12mp")));
    QDir().mkpath(folder.path());
    const QByteArray bytes = TwelveMegapixelHeaderJpeg();
    QStringList paths;
    for (int i = 0; i < kPhotoCount; ++i) {
        const QString path = folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        if (!QFile::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                return {};
        }
        paths.append(path);
    }
    return paths;
}

qint64 HeadersAloneMs(const QStringList& paths)
{
    QElapsedTimer timer;
    timer.start();
    int readable = 0;
    for (const QString& path : paths)
        readable += QImageReader(path).size() == QSize(kWidth, kHeight) ? 1 : 0;
    const qint64 elapsed = timer.elapsed();
    if (readable != paths.size())
        std::printf("only %d of %d headers state 4000 x 3000\n", readable, int(paths.size()));
    return elapsed;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList paths = PhotoSet();
    if (paths.size() != kPhotoCount) {
        std::printf("cannot write the photos into the temporary folder\n");
        return 1;
    }
    // Once to warm the file cache, once measured.
    (void)HeadersAloneMs(paths);
    const qint64 headersMs = std::max<qint64>(HeadersAloneMs(paths), 1);

    auto* controller = new Kvl::AppCreate::LocalCreateViewController();
    QPointer<QWidget> view = controller->getView();
    controller->GetCreateView()->Initialize(nullptr);
    controller->InitializeWorkflow();
    view->resize(1000, 700);
    view->show();
    application.processEvents();
    auto* state = qobject_cast<Kvl::AppCreate::MainState*>(controller->GetCurrentState());
    auto* panel = view->findChild<Kvl::AppCreate::CreateProjectPanel*>();
    if (state == nullptr || panel == nullptr) {
        std::printf("the page did not start\n");
        return 1;
    }
    state->Start(QVariant(false));
    state->SetPhotoLimit(kPhotoCount);

    qint64 longestGapMs = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&]() { longestGapMs = std::max(longestGapMs, sinceTick.restart()); });
    QElapsedTimer listing;
    sinceTick.start();
    ticker.start(1);
    listing.start();
    if (!state->AddLocalPhotos(paths)) {
        std::printf("the photos were refused\n");
        return 1;
    }
    longestGapMs = std::max(longestGapMs, sinceTick.restart());
    while (panel->ListedPhotoCount() < kPhotoCount && listing.elapsed() < 120000)
        application.processEvents(QEventLoop::WaitForMoreEvents, 5);
    const qint64 listedMs = listing.elapsed();
    ticker.stop();

    const bool gapMet = longestGapMs <= kLongestGapMs;
    const bool listingMet = panel->ListedPhotoCount() == kPhotoCount && listedMs <= kListingFactor * headersMs;
    std::printf("headers alone: %lld ms\n", static_cast<long long>(headersMs));
    std::printf("listed %d photos in %lld ms (bound %.0f ms): %s\n", panel->ListedPhotoCount(),
                static_cast<long long>(listedMs), kListingFactor * headersMs, listingMet ? "met" : "MISSED");
    std::printf("longest GUI gap: %lld ms (bound %lld ms): %s\n", static_cast<long long>(longestGapMs),
                static_cast<long long>(kLongestGapMs), gapMet ? "met" : "MISSED");
    delete view.data();
    return gapMet && listingMet ? 0 : 1;
}
