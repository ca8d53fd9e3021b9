/*
 * Builds a zip archive in a temporary file and puts it in place on commit. The order is open(),
 * then entries one at a time, then commit(); addEntry is the begin, write and end sequence for
 * data already in memory. Failures return false with a message that names the target file and adds
 * the device's own error if it has one.
 */
#include "ZipWriter.h"

#include "ZipIoDevice.h"

#include <algorithm>

namespace Mavix::Converter {

ZipWriter::ZipWriter(const QString& path) : m_file(path) {}

ZipWriter::~ZipWriter()
{
    // Closing the archive still writes through m_file, so it comes before the temporary file is
    // discarded. After commit() m_zip is null and this is skipped.
    if (m_zip)
        zipClose(m_zip, nullptr);
    m_file.cancelWriting();
}

bool ZipWriter::fail(const std::string& what, std::string& error)
{
    error = what + " (" + m_file.fileName().toStdString() + ")";
    if (m_file.error() != QFileDevice::NoError)
        error += ": " + m_file.errorString().toStdString();
    return false;
}

bool ZipWriter::open(std::string& error)
{
    if (!m_file.open(QIODevice::WriteOnly))
        return fail("cannot create the file", error);
    zlib_filefunc64_def functions = zipIoDeviceFunctions();
    m_zip = zipOpen2_64(zipIoDeviceHandle(&m_file), APPEND_STATUS_CREATE, nullptr, &functions);
    return m_zip ? true : fail("cannot start the archive", error);
}

bool ZipWriter::addEntry(const char* name, const QByteArray& data, bool deflate, std::string& error)
{
    // Stops at the first step that fails, so error keeps that step's message.
    return beginEntry(name, deflate, error) && writeToEntry(data.constData(), size_t(data.size()), error)
        && endEntry(error);
}

bool ZipWriter::beginEntry(const char* name, bool deflate, std::string& error)
{
    // Kept for the messages of writeToEntry and endEntry, which are not given the name.
    m_entry = name;
    zip_fileinfo info{};
    const int method = deflate ? Z_DEFLATED : 0;
    const int level = deflate ? Z_DEFAULT_COMPRESSION : 0;
    const int zip64 = 1;   // entries may pass 4 GiB; the size is not known up front
    if (zipOpenNewFileInZip64(m_zip, name, &info, nullptr, 0, nullptr, 0, nullptr, method, level, zip64) != ZIP_OK)
        return fail("cannot add the entry " + m_entry, error);
    return true;
}

bool ZipWriter::writeToEntry(const char* data, size_t size, std::string& error)
{
    // minizip takes an unsigned length per call.
    const size_t chunk = size_t(1) << 30;
    // With 1 << 30 bytes per call, 2.5 GiB goes out as 1, 1 and 0.5 GiB. A size of 0 writes
    // nothing and succeeds.
    while (size > 0) {
        const size_t part = std::min(size, chunk);
        if (zipWriteInFileInZip(m_zip, data, unsigned(part)) != ZIP_OK)
            return fail("cannot write the entry " + m_entry, error);
        data += part;
        size -= part;
    }
    return true;
}

bool ZipWriter::endEntry(std::string& error)
{
    return zipCloseFileInZip(m_zip) == ZIP_OK ? true : fail("cannot finish the entry " + m_entry, error);
}

bool ZipWriter::commit(std::string& error)
{
    const int closed = zipClose(m_zip, nullptr);
    // Cleared before the result is checked, so the destructor does not close the handle a second
    // time after a failure.
    m_zip = nullptr;
    if (closed != ZIP_OK)
        return fail("cannot finish the archive", error);
    // Reached only once the archive is complete, so a failed close leaves the earlier file in
    // place.
    return m_file.commit() ? true : fail("cannot replace the file", error);
}

} // namespace Mavix::Converter
