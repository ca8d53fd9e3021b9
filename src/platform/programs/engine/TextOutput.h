#pragma once

#include <QString>

#include <functional>

class QFile;
class QTextStream;

namespace Kvl::Engine {

// Writes one text file in UTF-8 through body and reports, in error, the file and
// the reason when it cannot be opened or not every byte reached it.
bool WriteTextFile(const QString& path, const std::function<void(QTextStream&)>& body, QString& error);

// Opens `file` (named by its path) for `stream` as UTF-8 text of at most
// maxBytes whose first line is `header`; error names the file and the reason.
bool OpenHeadedTextFile(QFile& file, QTextStream& stream, const char* header, qint64 maxBytes, QString& error);

} // namespace Kvl::Engine
