/*
 * Reads named entries of a zip archive, either whole into memory or in blocks into another device.
 * open() has to succeed first, because the lookups work on the handle it sets. readEntry and
 * copyEntry both go through openEntry, which selects the entry and reports its recorded size, and
 * then check the bytes received against that size. Their failures return false with a message that
 * names the archive file.
 */
#include "ZipReader.h"

#include "ZipIoDevice.h"

#include <QIODevice>

#include <vector>

namespace Mavix::Converter {

ZipReader::ZipReader(const QString& path) : m_file(path) {}

ZipReader::~ZipReader()
{
    // Runs before m_file is destroyed, as closing the archive still goes through that device.
    if (m_zip)
        unzClose(m_zip);
}

bool ZipReader::fail(const std::string& what, std::string& error) const
{
    error = what + " (" + m_file.fileName().toStdString() + ")";
    return false;
}

bool ZipReader::open(std::string& error)
{
    if (!m_file.open(QIODevice::ReadOnly))
        return fail("cannot open the file: " + m_file.errorString().toStdString(), error);
    zlib_filefunc64_def functions = zipIoDeviceFunctions();
    m_zip = unzOpen2_64(zipIoDeviceHandle(&m_file), &functions);
    return m_zip ? true : fail("not a zip archive", error);
}

bool ZipReader::contains(const char* name)
{
    // The 1 asks for a case-sensitive match. A match also becomes the archive's current entry.
    return unzLocateFile(m_zip, name, 1) == UNZ_OK;
}

bool ZipReader::openEntry(const char* name, qint64& size, std::string& error)
{
    if (unzLocateFile(m_zip, name, 1) != UNZ_OK)
        return fail(std::string("the archive has no entry ") + name, error);
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK
        || unzOpenCurrentFile(m_zip) != UNZ_OK)
        return fail(std::string("cannot open the entry ") + name, error);
    size = qint64(info.uncompressed_size);
    return true;
}

bool ZipReader::readEntry(const char* name, QByteArray& out, qint64 maxSize, std::string& error)
{
    qint64 size = 0;
    if (!openEntry(name, size, error))
        return false;
    // Checked before the resize, so the recorded size never drives an allocation above the limit.
    // The entry is already open here and has to be closed on this path too.
    if (size > maxSize) {
        unzCloseCurrentFile(m_zip);
        return fail(std::string("the entry ") + name + " is too large", error);
    }
    out.resize(int(size));
    qint64 done = 0;
    while (done < size) {
        const int got = unzReadCurrentFile(m_zip, out.data() + done, unsigned(size - done));
        // Both an early end (0) and a read error (negative) leave done below size, which is
        // reported as damage after the close.
        if (got <= 0)
            break;
        done += got;
    }
    // Closing checks the CRC once the whole entry has been read.
    const bool sound = unzCloseCurrentFile(m_zip) == UNZ_OK && done == size;
    return sound ? true : fail(std::string("the entry ") + name + " is damaged", error);
}

bool ZipReader::copyEntry(const char* name, QIODevice& target, std::string& error)
{
    qint64 size = 0;
    if (!openEntry(name, size, error))
        return false;
    // 4 << 20 is 4194304 bytes, so memory use stays fixed however large the entry is.
    std::vector<char> buffer(size_t(4) << 20);
    qint64 done = 0;
    for (;;) {
        const int got = unzReadCurrentFile(m_zip, buffer.data(), unsigned(buffer.size()));
        if (got < 0) {
            unzCloseCurrentFile(m_zip);
            return fail(std::string("the entry ") + name + " is damaged", error);
        }
        if (got == 0)
            break;
        // A short write counts as failure. Blocks written earlier stay in the target, so the
        // caller has to discard it.
        if (target.write(buffer.data(), got) != got) {
            unzCloseCurrentFile(m_zip);
            return fail(std::string("cannot copy the entry ") + name + ": " + target.errorString().toStdString(),
                        error);
        }
        done += got;
    }
    // The close comes first in the condition so that it runs even when the byte count is wrong.
    const bool sound = unzCloseCurrentFile(m_zip) == UNZ_OK && done == size;
    return sound ? true : fail(std::string("the entry ") + name + " is damaged", error);
}

} // namespace Mavix::Converter
