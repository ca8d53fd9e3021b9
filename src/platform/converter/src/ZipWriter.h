#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

#include <zip.h>

#include <cstddef>
#include <string>

namespace Mavix::Converter {

// Writes a zip64 archive into a temporary file that replaces `path` only on
// commit(); destroying an uncommitted writer leaves an earlier file untouched.
class ZipWriter {
public:
    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool open(std::string& error);
    bool addEntry(const char* name, const QByteArray& data, bool deflate, std::string& error);
    // Streaming form for large entries: begin, any number of writes, end.
    bool beginEntry(const char* name, bool deflate, std::string& error);
    bool writeToEntry(const char* data, size_t size, std::string& error);
    bool endEntry(std::string& error);
    bool commit(std::string& error);

private:
    bool fail(const std::string& what, std::string& error);

    QSaveFile m_file;
    zipFile m_zip = nullptr;
    std::string m_entry;
};

} // namespace Mavix::Converter
