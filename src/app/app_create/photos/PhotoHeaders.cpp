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
constexpr int kPendingHeadersLimit = 4096;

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

// The file read forward through a block at a time, so that a long run of
// fill or stray bytes costs one read per block, not one per byte.
class ForwardBytes {
public:
    explicit ForwardBytes(QFile& file) : m_file(file), m_size(file.size()) {}

    qint64 Size() const { return m_size; }
    // The byte at `at`, or -1 past the end or when the file cannot be read there.
    int At(qint64 at)
    {
        if (at < 0 || at >= m_size)
            return -1;
        if (at < m_start || at >= m_start + m_block.size()) {
            if (!m_file.seek(at))
                return -1;
            m_block = m_file.read(kBlockBytes);
            m_start = at;
            if (m_block.isEmpty())
                return -1;
        }
        return quint8(m_block[int(at - m_start)]);
    }

private:
    static constexpr qint64 kBlockBytes = 64 * 1024;
    QFile& m_file;
    const qint64 m_size;
    QByteArray m_block;
    qint64 m_start = 0;
};

bool IsFrameMarker(int kind)
{
    // Start of frame: every kind from C0 to CF but the tables C4, C8 and CC.
    return kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
}

// The frame size a JPEG states in its start-of-frame segment, found by
// walking the marker segments from the start of the file as the decoder
// does: bytes that are no marker before one are skipped, and so are fill
// bytes. Invalid when the segments run past the file or none states a frame.
// Read here rather than through an image reader: those take a process-wide
// lock to find their plug-in, which keeps parallel readers waiting on each other.
QSize JpegFrameSize(QFile& file)
{
    ForwardBytes bytes(file);
    qint64 at = 2; // past the start-of-image marker
    while (at < bytes.Size()) {
        while (bytes.At(at) >= 0 && bytes.At(at) != 0xFF) // stray bytes before a marker
            ++at;
        while (bytes.At(at) == 0xFF) // fill bytes
            ++at;
        const int kind = bytes.At(at++);
        if (kind < 0)
            return {};
        if (kind == 0x00 || kind == 0x01 || (kind >= 0xD0 && kind <= 0xD8)) // no segment follows
            continue;
        const int high = bytes.At(at);
        const int low = bytes.At(at + 1);
        if (high < 0 || low < 0)
            return {};
        const int length = (high << 8) | low;
        if (length < 2)
            return {};
        if (IsFrameMarker(kind)) {
            int frame[5];
            for (int i = 0; i < 5; ++i) {
                frame[i] = bytes.At(at + 2 + i);
                if (frame[i] < 0)
                    return {};
            }
            if (length < 7)
                return {};
            return QSize((frame[3] << 8) | frame[4], (frame[1] << 8) | frame[2]);
        }
        if (kind == 0xD9 || kind == 0xDA) // end of image, or the scan before any frame
            return {};
        at += length;
    }
    return {};
}

// Even the plainest image takes a bit for each 8 x 8 block in its coded
// data; a frame that states many times more pixels than its file can code is
// a damaged header, never a photo worth decoding.
bool FileCanHoldFrame(qint64 bytes, const QSize& size)
{
    constexpr qint64 kMostPixelsPerByte = 4096;
    return qint64(size.width()) * size.height() <= bytes * kMostPixelsPerByte;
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
    const QSize size = JpegFrameSize(file);
    if (!size.isValid() || size.isEmpty() || size.width() > kMaximumSide || size.height() > kMaximumSide) {
        header.error = Tr("has a damaged JPEG header");
        return header;
    }
    if (!FileCanHoldFrame(header.bytes, size)) {
        header.error = Tr("has a damaged JPEG header: it states %1 x %2 pixels in %3 bytes")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(header.bytes);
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
    // Headers are small: the readers never wait for the GUI thread to take
    // their results (by default they stop at twice the thread count).
    m_watcher.setPendingResultsLimit(kPendingHeadersLimit);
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
