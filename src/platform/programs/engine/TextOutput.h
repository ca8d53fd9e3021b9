#pragma once

#include <QString>

#include <functional>

class QTextStream;

namespace Kvl::Engine {

// Writes one text file in UTF-8 through body and reports, in error, the file and
// the reason when it cannot be opened or not every byte reached it.
bool WriteTextFile(const QString& path, const std::function<void(QTextStream&)>& body, QString& error);

} // namespace Kvl::Engine
