#include "PhotoHeaders.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtConcurrent>

namespace Kvl::AppCreate {

namespace {

// The largest side a JPEG can state.
constexpr int kMaximumSide = 65535;
constexpr qint64 kReportIntervalMs = 16;

QString Tr(const char* text)
{
    return QCoreApplication::translate("Kvl::AppCreate::PhotoHeaderReader", text);
}

// A JPEG ends with the end-of-image marker; a file cut short lacks it. Some
// writers pad after it, so a few trailing bytes are searched.
bool EndsLikeJpeg(QFile& file)
{
    constexpr qint64 kTail = 64;
    const qint64 size = file.size();
    if (size < 4 || !file.seek(qMax<qint64>(0, size - kTail)))
        return false;
    const QByteArray tail = file.read(kTail);
    return tail.contains("\xFF\xD9");
}

} // namespace

PhotoHeader ReadPhotoHeader(const QString& path)
{
    PhotoHeader header;
    header.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        header.error = Tr("cannot be read: %1").arg(file.errorString());
        return header;
    }
    header.bytes = file.size();
    // The start of image marker first: content sniffing over every image
    // format is only paid for the files that are no JPEG, to name what they are.
    if (!file.peek(3).startsWith("\xFF\xD8\xFF")) {
        QImageReader sniffer(&file);
        sniffer.setDecideFormatFromContent(true);
        header.error = sniffer.format().isEmpty() ? Tr("is not an image") : Tr("is not a JPEG photo");
        return header;
    }
    QImageReader reader(&file, "jpeg");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaximumSide || size.height() > kMaximumSide) {
        header.error = Tr("has a damaged JPEG header");
        return header;
    }
    if (!EndsLikeJpeg(file)) {
        header.error = Tr("is damaged: its image data is cut short");
        return header;
    }
    header.size = size;
    return header;
}

PhotoHeaderReader::PhotoHeaderReader(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<Kvl::AppCreate::PhotoHeader>();
    qRegisterMetaType<QList<Kvl::AppCreate::PhotoHeader>>();
    connect(&m_watcher, &QFutureWatcher<PhotoHeader>::resultsReadyAt, this, &PhotoHeaderReader::OnResultsReady);
    connect(&m_watcher, &QFutureWatcher<PhotoHeader>::finished, this, &PhotoHeaderReader::OnFinished);
}

PhotoHeaderReader::~PhotoHeaderReader()
{
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

void PhotoHeaderReader::Start(const QStringList& paths)
{
    Cancel();
    m_reported = 0;
    m_total = paths.size();
    m_batch.clear();
    m_sinceReport.invalidate();
    m_watcher.setFuture(QtConcurrent::mapped(paths, &ReadPhotoHeader));
}

void PhotoHeaderReader::Cancel()
{
    if (!m_watcher.isRunning())
        return;
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

bool PhotoHeaderReader::IsRunning() const
{
    return m_watcher.isRunning();
}

// The watcher reports through posted events; they are delivered here, so
// that every header of the set has been reported on return.
void PhotoHeaderReader::WaitForFinished()
{
    m_watcher.waitForFinished();
    QCoreApplication::sendPostedEvents(&m_watcher);
}

// Results arrive out of order; only the run of finished ones from the last
// reported index on is passed on, so that the list keeps the paths' order.
// Reports are gathered for a frame's time: one per result would make the
// page relayout a thousand times for a thousand photos.
void PhotoHeaderReader::OnResultsReady(int, int)
{
    const QFuture<PhotoHeader> future = m_watcher.future();
    while (m_reported < m_total && future.isResultReadyAt(m_reported))
        m_batch.append(future.resultAt(m_reported++));
    if (!m_sinceReport.isValid() || m_sinceReport.elapsed() >= kReportIntervalMs || m_reported == m_total)
        Report();
}

void PhotoHeaderReader::Report()
{
    m_sinceReport.start();
    if (m_batch.isEmpty())
        return;
    const QList<PhotoHeader> batch = std::move(m_batch);
    m_batch.clear();
    emit HeadersRead(batch);
}

void PhotoHeaderReader::OnFinished()
{
    if (m_watcher.isCanceled())
        m_batch.clear();
    else
        OnResultsReady(0, 0);
    Report();
    emit Finished();
}

} // namespace Kvl::AppCreate
