/*
 * Writes UTF-8 text files and opens them for reading through Qt streams; both functions return
 * false with error set on failure and leave error untouched on success.
 */
#include "TextOutput.h"

#include <QFile>
#include <QTextStream>

namespace Kvl::Engine {

bool WriteTextFile(const QString& path, const std::function<void(QTextStream&)>& body, QString& error)
{
    QFile file(path);
    // An existing file is emptied here, so a failure further down does not bring its old content
    // back.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        error = QString("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    body(stream);
    // The stream's buffer has to reach the file before file.flush() passes on the file's own.
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.flush()) {
        error = QString("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool OpenHeadedTextFile(QFile& file, QTextStream& stream, const char* header, qint64 maxBytes, QString& error)
{
    const QString path = file.fileName();
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QString("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > maxBytes) {
        error = QString("\"%1\" is too large").arg(path);
        return false;
    }
    stream.setDevice(&file);
    stream.setCodec("UTF-8");
    // The limit of 64 characters keeps a file without line breaks from being read whole; a longer
    // header never matches.
    if (stream.readLine(64).trimmed() != header) {
        error = QString("\"%1\" is no %2 file").arg(path, header);
        return false;
    }
    return true;
}

} // namespace Kvl::Engine
