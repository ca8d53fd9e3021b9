#pragma once

#include <Mavix/IO/MeshStatus.h>

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>

namespace Mavix::IO::Package {

// The corruption check: a package is sound when it loads with every entry's
// size and CRC as listed, every image decodes and the camera text is
// well-formed XML.
class PackageInspector {
public:
    static bool isSound(const std::wstring& path, std::string& why);
    // eMeshLoaded when sound, eMeshOutOfMemory when the package cannot be
    // judged within the memory (or the decoded budget) it may use, else the
    // reader's failure.
    // Checked from one map of the file without making the mesh, or, when the
    // file cannot be mapped, by loading it.
    static MeshStatus inspect(const std::wstring& path, std::string& why);
    // The same judged by a full load: what the check must agree with.
    static MeshStatus inspectByLoading(const std::wstring& path, std::string& why);
    // Whether the path holds a 1.x package (which is migrated, not judged).
    static bool isLegacy(const std::wstring& path);
    static bool isWellFormedXml(const QByteArray& text);
    // Pictures claiming more pixels than `mostPixels` are refused undecoded:
    // a few bytes can claim one that takes gigabytes.
    static constexpr int64_t kMostImagePixels = int64_t(16384) * 16384;
    static bool decodes(const QByteArray& image, int64_t mostPixels = kMostImagePixels);
    // decodes, keeping the picture: an open that judges its textures hands
    // them on decoded, so nothing decodes them a second time.
    static bool decode(const QByteArray& image, QImage& decoded, int64_t mostPixels = kMostImagePixels);
};

} // namespace Mavix::IO::Package
