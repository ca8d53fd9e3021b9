#include "TextOutput.h"

#include <QFile>
#include <QTextStream>

namespace Kvl::Engine {

bool WriteTextFile(const QString& path, const std::function<void(QTextStream&)>& body, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        error = QString("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    body(stream);
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.flush()) {
        error = QString("cannot write \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace Kvl::Engine
