#pragma once

#include <kvl_app_create_export.h>

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

namespace Kvl::AppCreate {

// What a photo's header tells, or why the photo cannot be used.
struct KVL_APP_CREATE_EXPORT PhotoHeader {
    QString path;
    QSize size;
    qint64 bytes = 0;
    // Empty for a usable photo.
    QString error;

    bool IsUsable() const { return error.isEmpty(); }
};

// Reads only the header and the last bytes of one file: a JPEG of a sane
// size whose data ends where a JPEG ends. Any thread.
KVL_APP_CREATE_EXPORT PhotoHeader ReadPhotoHeader(const QString& path);

// Reads the headers of a set of photos on the global thread pool and reports
// them in the order of the paths, in batches, on the thread that owns the
// reader. One set at a time: a new Start cancels the set before it.
class KVL_APP_CREATE_EXPORT PhotoHeaderReader : public QObject {
    Q_OBJECT

public:
    explicit PhotoHeaderReader(QObject* parent = nullptr);
    ~PhotoHeaderReader() override;

    void Start(const QStringList& paths);
    void Cancel();
    bool IsRunning() const;
    // Blocks until the running set was read and reported.
    void WaitForFinished();

signals:
    void HeadersRead(const QList<Kvl::AppCreate::PhotoHeader>& headers);
    void Finished();

private:
    void OnResultsReady(int begin, int end);
    void OnFinished();
    void Report();

    QFutureWatcher<PhotoHeader> m_watcher;
    int m_reported = 0;
    int m_total = 0;
    QList<PhotoHeader> m_batch;
    QElapsedTimer m_sinceReport;
};

} // namespace Kvl::AppCreate

Q_DECLARE_METATYPE(Kvl::AppCreate::PhotoHeader)
