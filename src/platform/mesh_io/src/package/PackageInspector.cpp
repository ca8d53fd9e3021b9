/*
 * Decides whether a package is sound, and offers the image and XML tests that decision rests on.
 * The quick check on a file map is tried first, and a full load replaces it only when it gives no
 * answer. Both ways use the same image and XML tests, so they judge those contents alike.
 */
#include "package/PackageInspector.h"

#include "package/PackageCheck.h"
#include "package/PackageReader.h"
#include "package/PackageVersion.h"

#include <Mavix/IO/ZipReader.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QXmlStreamReader>

namespace Mavix::IO::Package {

bool PackageInspector::isWellFormedXml(const QByteArray& text)
{
    QXmlStreamReader reader(text);
    bool sawElement = false;
    // The reader also counts as being at its end after an error, so broken text ends the loop and
    // shows in hasError().
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            sawElement = true;
    }
    return !reader.hasError() && sawElement;
}

bool PackageInspector::decodes(const QByteArray& image, int64_t mostPixels)
{
    QImage decoded;
    return decode(image, decoded, mostPixels);
}

// The size comes from the image's header, before any pixel is decoded. A format that cannot tell
// its size is refused as well. On failure `decoded` may be a null image.
bool PackageInspector::decode(const QByteArray& image, QImage& decoded, int64_t mostPixels)
{
    QBuffer buffer;
    buffer.setData(image);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The product is taken in 64 bits. At the default limit 16384 x 16384 (268435456 pixels)
    // passes and 20000 x 20000 (400000000) does not.
    if (!size.isValid() || size.isEmpty() || int64_t(size.width()) * size.height() > mostPixels)
        return false;
    decoded = reader.read();
    return !decoded.isNull();
}

bool PackageInspector::isLegacy(const std::wstring& path)
{
    ZipReader zip;
    return ReadPackageVersion(zip, path).version.isMigrationRequired();
}

bool PackageInspector::isSound(const std::wstring& path, std::string& why)
{
    return inspect(path, why) == eMeshLoaded;
}

MeshStatus PackageInspector::inspect(const std::wstring& path, std::string& why)
{
    // An empty optional means the map could not be had, not that the package is bad.
    if (const std::optional<MeshStatus> checked = PackageCheck::run(path, why))
        return *checked;
    return inspectByLoading(path, why);
}

MeshStatus PackageInspector::inspectByLoading(const std::wstring& path, std::string& why)
{
    ModelData model;
    const MeshStatus status = PackageReader::read(path, model, {}, PackageReader::ECheck::eFull, why);
    if (status != eMeshLoaded)
        return status;
    // The load has proven sizes and CRCs; what remains is whether the contents can be used.
    // Thumbnail and cameras are optional, so empty ones are skipped.
    for (const Texture& texture : model.textures) {
        if (!decodes(texture.encoded)) {
            why = "texture " + texture.file + " does not decode";
            return eMeshLoadFailed;
        }
    }
    if (!model.thumbnailPng.isEmpty() && !decodes(model.thumbnailPng)) {
        why = "the thumbnail does not decode";
        return eMeshLoadFailed;
    }
    if (!model.camerasPxi.isEmpty() && !isWellFormedXml(model.camerasPxi)) {
        why = "the camera text is not well-formed XML";
        return eMeshLoadFailed;
    }
    return eMeshLoaded;
}

} // namespace Mavix::IO::Package
