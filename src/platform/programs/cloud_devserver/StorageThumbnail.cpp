#include "StorageThumbnail.h"

#include <Mavix/IO/MeshIOService.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace Kvl::DevServer {

namespace {

// An image larger than this is not decoded for a thumbnail.
constexpr qint64 kMaxSourceBytes = qint64(256) << 20;
constexpr int kMaxSourceEdge = 20000;
constexpr qint64 kMaxSourcePixels = qint64(100) << 20;

QByteArray Scaled(QImageReader& reader, int edge, std::string& error)
{
    // The size from the header, before a pixel is decoded.
    const QSize size = reader.size();
    if (!size.isValid()) {
        error = "not_an_image";
        return {};
    }
    if (size.width() > kMaxSourceEdge || size.height() > kMaxSourceEdge
        || qint64(size.width()) * size.height() > kMaxSourcePixels) {
        error = "image_too_large";
        return {};
    }
    QImage image;
    if (!reader.read(&image)) {
        error = "not_an_image";
        return {};
    }
    if (image.width() > edge || image.height() > edge)
        image = image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        error = "thumbnail_not_written";
        return {};
    }
    return png;
}

} // namespace

int ThumbnailEdge(int size)
{
    static const int edges[] = {64, 256, 512};
    return size >= 0 && size < 3 ? edges[size] : 0;
}

QByteArray MakeThumbnail(const QString& contentPath, const std::string& name, int edge, std::string& error)
{
    if (QString::fromStdString(name).endsWith(QLatin1String(".qvm"), Qt::CaseInsensitive)) {
        size_t size = 0;
        const std::shared_ptr<unsigned char> data =
            Mavix::IO::GetMeshIOService()->GetThumbnailData(contentPath.toStdWString(), size);
        if (!data || size == 0 || size > static_cast<size_t>(kMaxSourceBytes)) {
            error = "package_without_thumbnail";
            return {};
        }
        QByteArray bytes(reinterpret_cast<const char*>(data.get()), static_cast<int>(size));
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "PNG");
        return Scaled(reader, edge, error);
    }
    if (QFileInfo(contentPath).size() > kMaxSourceBytes) {
        error = "image_too_large";
        return {};
    }
    QImageReader reader(contentPath);
    return Scaled(reader, edge, error);
}

} // namespace Kvl::DevServer
