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
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format != "jpeg") {
        header.error = format.isEmpty() ? Tr("is not an image") : Tr("is not a JPEG photo");
        return header;
    }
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
void PhotoHeaderReader::OnResultsReady(int, int)
{
    const QFuture<PhotoHeader> future = m_watcher.future();
    QList<PhotoHeader> batch;
    while (m_reported < m_total && future.isResultReadyAt(m_reported))
        batch.append(future.resultAt(m_reported++));
    if (!batch.isEmpty())
        emit HeadersRead(batch);
}

void PhotoHeaderReader::OnFinished()
{
    if (!m_watcher.isCanceled())
        OnResultsReady(0, 0);
    emit Finished();
}

} // namespace Kvl::AppCreate
