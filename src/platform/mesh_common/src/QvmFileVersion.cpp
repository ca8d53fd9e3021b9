/*
 * Judges a file's version against kReaderMajor and kReaderMinor. A version with a major below 1 or
 * a negative minor is invalid, and then each check answers false and the text is empty.
 */
#include <Mavix/Objects/QvmFileVersion.h>

namespace Mavix::Objects {

QvmFileVersion::QvmFileVersion(int major, int minor, int minReaderMajor, int minReaderMinor)
    : m_valid(major >= 1 && minor >= 0), m_major(major), m_minor(minor), m_minReaderMajor(minReaderMajor),
      m_minReaderMinor(minReaderMinor)
{}

int QvmFileVersion::majorVersion() const
{
    return m_major;
}

int QvmFileVersion::minorVersion() const
{
    return m_minor;
}

bool QvmFileVersion::isMigrationRequired() const
{
    return m_valid && m_major < kReaderMajor;
}

bool QvmFileVersion::isNewerThanReader() const
{
    if (!m_valid)
        return false;
    if (m_major > kReaderMajor)
        return true;
    if (m_major < kReaderMajor)
        return false;
    // With equal majors the file's own minor does not count, only the reader it asks for: for a
    // 2.0 reader, file 2.3 asking for 2.0 is supported, one asking for 2.1 is newer.
    return m_minReaderMajor > kReaderMajor || (m_minReaderMajor == kReaderMajor && m_minReaderMinor > kReaderMinor);
}

bool QvmFileVersion::isSupported() const
{
    return m_valid && m_major == kReaderMajor && !isNewerThanReader();
}

bool QvmFileVersion::isValid() const
{
    return m_valid;
}

std::wstring QvmFileVersion::toString() const
{
    if (!m_valid)
        return {};
    return std::to_wstring(m_major) + L"." + std::to_wstring(m_minor);
}

} // namespace Mavix::Objects
