#pragma once

#include <mvx_mesh_common_export.h>

#include <string>

namespace Mavix::Objects {

// The version of a mesh package as its manifest states it, judged against the
// version this program reads (2.0). A default-constructed version is invalid:
// no manifest could be read.
class MVX_MESH_COMMON_EXPORT QvmFileVersion {
public:
    static constexpr int kReaderMajor = 2;
    static constexpr int kReaderMinor = 0;

    QvmFileVersion() = default;
    // minReader* is the oldest reader the package allows; it is what decides
    // "newer than this reader" for packages of the current major version.
    QvmFileVersion(int major, int minor, int minReaderMajor, int minReaderMinor);

    // Not major()/minor(): glibc defines macros of those names.
    int majorVersion() const;
    int minorVersion() const;
    bool isMigrationRequired() const; // an older package this program can migrate
    bool isSupported() const;         // readable without migration
    bool isNewerThanReader() const;   // needs a newer program
    bool isValid() const;             // a manifest was read at all
    std::wstring toString() const;    // "2.0"; empty when invalid

private:
    bool m_valid = false;
    int m_major = 0;
    int m_minor = 0;
    int m_minReaderMajor = 0;
    int m_minReaderMinor = 0;
};

} // namespace Mavix::Objects
