#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <unzip.h>

#include <string>

class QIODevice;

namespace Mavix::Converter {

// Reads entries of a zip64 archive.
class ZipReader {
public:
    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool open(std::string& error);
    bool contains(const char* name);
    // Fails for entries larger than maxSize, so a damaged directory cannot
    // make the reader allocate without bound.
    bool readEntry(const char* name, QByteArray& out, qint64 maxSize, std::string& error);
    bool copyEntry(const char* name, QIODevice& target, std::string& error);

private:
    bool openEntry(const char* name, qint64& size, std::string& error);
    bool fail(const std::string& what, std::string& error) const;

    QFile m_file;
    unzFile m_zip = nullptr;
};

} // namespace Mavix::Converter
