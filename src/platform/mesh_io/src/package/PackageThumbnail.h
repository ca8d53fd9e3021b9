#pragma once

#include <QByteArray>

#include <optional>
#include <string>

namespace Mavix::IO::Package {

// The thumbnail entry of a 2.x package.
class PackageThumbnail {
public:
    // The thumbnail's PNG bytes when the manifest names it and the entry starts with the PNG signature.
    static std::optional<QByteArray> read(const std::wstring& packagePath, bool signatureOnly);
    // Replaces or adds the thumbnail: every other entry is copied raw, the
    // manifest updated, and the package replaced atomically.
    static bool write(const std::wstring& packagePath, const std::wstring& pngPath, std::string& error);
};

} // namespace Mavix::IO::Package
