/*
 * Turns file paths into preview pictures on worker threads and passes each one back through a
 * signal. Load maps ReadOne over the paths. For a package ReadOne tries the thumbnail inside it,
 * then the picture beside it, then a cached or freshly rendered one; other files get only the
 * picture beside them. The watcher emits results in the loader's own thread, while workers use
 * copies of the folder, the area and a shared cancel flag, so they can outlive the loader.
 * RenderModel is a small software renderer that sorts faces by depth and paints them into a
 * QImage, which Qt allows outside the GUI thread.
 */
#include "DashboardPreviewLoader.h"

#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ModelData.h>
#include <QtConcurrent/QtConcurrentMap>

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QVector3D>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kvl::AppDashboard {

namespace {

using SPreview = DashboardPreviewLoader::SPreview;

const QString kPackageSuffix = QStringLiteral("qvm");
// These three texts are stored inside the cached PNG itself. Renaming a key makes
// ReadCachedPicture reject the pictures already on disk, so they are made again.
const QString kSizeKey = QStringLiteral("KvlSourceSize");
const QString kModifiedKey = QStringLiteral("KvlSourceModified");
const QString kSourceKey = QStringLiteral("KvlSource");
constexpr int kMaxTextureSide = 8192;

// Decodes image bytes whose declared size fits the budget; null otherwise.
QImage DecodeBounded(const QByteArray& bytes, int maxSide)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    // The size comes from the image header, before any pixels are allocated. With a limit of 4096
    // a picture 4097 wide is refused here, and so is a format that cannot tell its size in
    // advance.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maxSide || size.height() > maxSide)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

// The name depends on the path alone, not on size or date, so a new picture of a changed package
// replaces the old one instead of piling up beside it.
QString CacheFileName(const QString& folder, const QString& absolutePath)
{
    const QByteArray key = QCryptographicHash::hash(absolutePath.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(folder).filePath(QString::fromLatin1(key) + QStringLiteral(".png"));
}

// A made picture is valid while the package keeps its size and date.
QImage ReadCachedPicture(const QString& folder, const QFileInfo& package)
{
    if (folder.isEmpty())
        return QImage();
    // A missing cache file needs no check of its own: its texts read as empty, which cannot equal
    // the package's path. The texts are compared before the pixels are decoded, so a stale picture
    // costs little.
    QImageReader reader(CacheFileName(folder, package.absoluteFilePath()), "PNG");
    if (reader.text(kSourceKey) != package.absoluteFilePath()
        || reader.text(kSizeKey) != QString::number(package.size())
        || reader.text(kModifiedKey) != QString::number(package.lastModified().toMSecsSinceEpoch()))
        return QImage();
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > DashboardPreviewLoader::MAX_PREVIEW_SIDE
        || size.height() > DashboardPreviewLoader::MAX_PREVIEW_SIDE)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

// Failing to write is silent, since the picture is already in memory and will simply be made again
// next time. The image is taken by value so that the added texts stay out of the caller's copy.
void WriteCachedPicture(const QString& folder, const QFileInfo& package, QImage image)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    image.setText(kSourceKey, package.absoluteFilePath());
    image.setText(kSizeKey, QString::number(package.size()));
    image.setText(kModifiedKey, QString::number(package.lastModified().toMSecsSinceEpoch()));
    // QSaveFile writes to a temporary file and replaces the target only on commit. Returning early
    // leaves any earlier picture as it was, and another reader does not meet a half-written PNG.
    QSaveFile file(CacheFileName(folder, package.absoluteFilePath()));
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG"))
        return;
    (void)file.commit();
}

SPreview Preview(const QString& path, QImage image, DashboardThumbnail::EFileState state, QString reason = {})
{
    SPreview preview;
    preview.path = path;
    preview.image = std::move(image);
    preview.state = state;
    preview.reason = std::move(reason);
    return preview;
}

// `carried`: the package holds a picture of its own, whether or not it decodes.
QImage PackageThumbnail(const QFileInfo& info, bool& carried)
{
    std::size_t size = 0;
    const std::shared_ptr<unsigned char> bytes =
        Mavix::IO::GetMeshIOService()->GetThumbnailData(info.absoluteFilePath().toStdWString(), size);
    // Set before the size limit is tested, so an oversized thumbnail still counts as carried and
    // ReadOne goes on to make a picture instead of taking the one beside the file.
    carried = bytes && size > 0;
    if (!carried || size > static_cast<std::size_t>(DashboardPreviewLoader::MAX_PREVIEW_BYTES))
        return QImage();
    // fromRawData does not copy, so `bytes` has to stay alive until the decoding below is done.
    // The cast to int cannot overflow, because the size was just limited to 16 MiB.
    const QByteArray png = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.get()), static_cast<int>(size));
    return DecodeBounded(png, DashboardPreviewLoader::MAX_PREVIEW_SIDE);
}

// The last resort for a package: the cached picture if it still matches, otherwise the mesh is
// read and drawn. Only a drawn picture is cached, so a package that failed or was cancelled is
// read again on the next load.
SPreview MadePreview(const QString& path, const QFileInfo& info, const QString& cacheFolder,
                     const std::shared_ptr<std::atomic<bool>>& cancelled)
{
    const QImage cached = ReadCachedPicture(cacheFolder, info);
    if (!cached.isNull())
        return Preview(path, cached, DashboardThumbnail::EFileState_Ready);
    Mavix::IO::ModelData model;
    // Returning false asks the reader to stop. A null flag, as ReadPreview passes, lets the read
    // run to its end.
    const auto progress = [cancelled](Mavix::IO::MeshStatus, float) { return !(cancelled && cancelled->load()); };
    const Mavix::IO::MeshStatus status =
        Mavix::IO::GetMeshIOService()->readPackage(info.absoluteFilePath().toStdWString(), model, progress);
    // Damaged is kept for packages that do not read. One that is too old, too new or too large
    // stays Ready with a null image and a reason, since the file itself may be sound.
    switch (status) {
    case Mavix::IO::eMeshLoaded: break;
    case Mavix::IO::eMeshLoadFailed:
    case Mavix::IO::eMeshCorrupted:
        return Preview(path, QImage(), DashboardThumbnail::EFileState_Damaged,
                       DashboardPreviewLoader::tr("The package does not read."));
    case Mavix::IO::eMeshVersionNotSupported:
        return Preview(path, QImage(), DashboardThumbnail::EFileState_Ready,
                       DashboardPreviewLoader::tr("The package is of an older version."));
    case Mavix::IO::eMeshUpdateRequired:
        return Preview(path, QImage(), DashboardThumbnail::EFileState_Ready,
                       DashboardPreviewLoader::tr("The package needs a newer program."));
    case Mavix::IO::eMeshOutOfMemory:
        return Preview(path, QImage(), DashboardThumbnail::EFileState_Ready,
                       DashboardPreviewLoader::tr("The package is too large to draw."));
    // Any other status is taken as a cancelled read. The state stays Loading because nothing was
    // learned about the file.
    default:
        return Preview(path, QImage(), DashboardThumbnail::EFileState_Loading,
                       DashboardPreviewLoader::tr("Reading the package was cancelled."));
    }
    const QImage picture = DashboardPreviewLoader::RenderModel(
        model, QSize(DashboardPreviewLoader::MADE_PREVIEW_WIDTH, DashboardPreviewLoader::MADE_PREVIEW_HEIGHT));
    if (picture.isNull())
        return Preview(path, QImage(), DashboardThumbnail::EFileState_Ready,
                       DashboardPreviewLoader::tr("The package holds no surface to draw."));
    WriteCachedPicture(cacheFolder, info, picture);
    return Preview(path, picture, DashboardThumbnail::EFileState_Ready);
}

// The picture beside the file: its name up to the last dot, then ".png".
// Only the file's own name counts; a dot in a folder's name does not.
QImage CompanionPicture(const QFileInfo& info)
{
    const QString name = info.fileName();
    // Cutting at the last dot turns "house.v2.qvm" into "house.v2.png". For a file that is itself
    // a ".png" the result is its own name, so such a file serves as its own preview.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QImage();
    const QFileInfo picture(info.dir().filePath(name.left(dot) + QStringLiteral(".png")));
    if (!picture.isFile() || picture.size() > DashboardPreviewLoader::MAX_PREVIEW_BYTES)
        return QImage();
    QFile file(picture.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    return DecodeBounded(file.read(DashboardPreviewLoader::MAX_PREVIEW_BYTES),
                         DashboardPreviewLoader::MAX_PREVIEW_SIDE);
}

std::atomic<int> g_guiThreadReads{0};

// Runs on a worker for Load and on the calling thread for ReadPreview, so it touches no member of
// the loader. A plain file without a picture beside it ends as Ready with a null image and no
// reason.
SPreview ReadOne(const QString& path, const QString& cacheFolder, const std::shared_ptr<std::atomic<bool>>& cancelled)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return Preview(path, QImage(), DashboardThumbnail::EFileState_Missing,
                       DashboardPreviewLoader::tr("The file is not there any more."));
    if (!info.isReadable())
        return Preview(path, QImage(), DashboardThumbnail::EFileState_Damaged,
                       DashboardPreviewLoader::tr("The file cannot be read."));
    const bool package = info.suffix().compare(kPackageSuffix, Qt::CaseInsensitive) == 0;
    if (package) {
        bool carried = false;
        const QImage own = PackageThumbnail(info, carried);
        if (!own.isNull())
            return Preview(path, own, DashboardThumbnail::EFileState_Ready);
        // A package's own picture, even a broken one, is not replaced by one beside it.
        if (carried)
            return MadePreview(path, info, cacheFolder, cancelled);
    }
    const QImage companion = CompanionPicture(info);
    if (!companion.isNull())
        return Preview(path, companion, DashboardThumbnail::EFileState_Ready);
    if (package)
        return MadePreview(path, info, cacheFolder, cancelled);
    return Preview(path, QImage(), DashboardThumbnail::EFileState_Ready);
}

// The fallback replaces a vector too short to have a direction as well as one with NaN or infinite
// parts: NaN fails the first comparison and infinity fails isfinite.
QVector3D Unit(const Mavix::Objects::Vector3<float>& v, const QVector3D& fallback)
{
    const QVector3D vector(v.x, v.y, v.z);
    return vector.length() > 1e-6f && std::isfinite(vector.length()) ? vector.normalized() : fallback;
}

// Corners are in the units of the model projected on the view plane, with y upwards, not in
// pixels: the scale is known only after all faces have been measured. A greater depth is nearer to
// the viewer.
struct SFace {
    QPolygonF corners;
    float depth;
    QColor colour;
};

// Texture colours, decoded once per texture and only when a face needs them.
class TextureSampler {
public:
    // Keeps a reference to the model, which therefore has to outlive the sampler. The image slots
    // start null and are filled by Sample.
    explicit TextureSampler(const Mavix::IO::ModelData& model) : m_model(model), m_images(model.textures.size()) {}

    // On false `colour` is left untouched, so the caller's default colour stands.
    bool Sample(int index, float u, float v, QColor& colour)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_images.size() || !std::isfinite(u) || !std::isfinite(v))
            return false;
        QImage& image = m_images[static_cast<std::size_t>(index)];
        if (image.isNull()) {
            image = DecodeBounded(m_model.textures[static_cast<std::size_t>(index)].encoded, kMaxTextureSide);
            if (image.isNull())
                return false;
            image = image.convertToFormat(QImage::Format_RGB32);
        }
        // Subtracting the floor repeats the texture in both directions: 1.25 becomes 0.25 and
        // -0.25 becomes 0.75.
        const float wrappedU = u - std::floor(u);
        const float wrappedV = v - std::floor(v);
        const int x = std::clamp(static_cast<int>(wrappedU * image.width()), 0, image.width() - 1);
        // Texture v grows upwards and image rows grow downwards, hence the flip: in an image 100
        // rows high v = 0.25 reads row 75. At v = 0 the product is 100, one past the end, and the
        // clamp brings it back to row 99.
        const int y = std::clamp(static_cast<int>((1.0f - wrappedV) * image.height()), 0, image.height() - 1);
        colour = QColor::fromRgb(image.pixel(x, y));
        return true;
    }

private:
    const Mavix::IO::ModelData& m_model;
    std::vector<QImage> m_images;
};

} // namespace

DashboardPreviewLoader::DashboardPreviewLoader(QObject* parent)
    : QObject(parent),
      m_cacheFolder(
          QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("thumbnails")))
{
    // Needed for SPreview to travel through queued signal connections.
    qRegisterMetaType<SPreview>();
}

DashboardPreviewLoader::~DashboardPreviewLoader()
{
    Cancel();
}

void DashboardPreviewLoader::SetCacheFolder(const QString& folder)
{
    m_cacheFolder = folder;
}

QString DashboardPreviewLoader::CacheFolder() const
{
    return m_cacheFolder;
}

void DashboardPreviewLoader::SetPictureSize(const QSize& size)
{
    m_pictureSize = size;
}

void DashboardPreviewLoader::Load(const QStringList& paths)
{
    Cancel();
    // Each load gets a flag of its own. Resetting the old one would set workers of the cancelled
    // load going again.
    m_cancelled = std::make_shared<std::atomic<bool>>(false);
    m_watcher = std::make_unique<QFutureWatcher<SPreview>>();
    // Both signals are connected before setFuture, so results that are ready at once are not
    // missed.
    connect(m_watcher.get(), &QFutureWatcher<SPreview>::resultReadyAt, this, &DashboardPreviewLoader::OnResultReady);
    connect(m_watcher.get(), &QFutureWatcher<SPreview>::finished, this, &DashboardPreviewLoader::OnFinished);
    // The lambda captures copies instead of `this`. A change of folder or picture size therefore
    // takes effect with the next Load, not in the running one.
    const QString folder = m_cacheFolder;
    const QSize area = m_pictureSize;
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    const auto read = [folder, area, cancelled](const QString& path) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++g_guiThreadReads;
        SPreview preview = ReadOne(path, folder, cancelled);
        // Cutting is done on the worker too, and after ReadOne, so the cache keeps the whole
        // picture. A default QSize is invalid and skips the cut.
        if (area.isValid() && !preview.image.isNull())
            preview.image = DashboardThumbnailBase::CutToArea(preview.image, area);
        return preview;
    };
    // The std::function wrapper gives QtConcurrent a functor with a declared result type.
    m_watcher->setFuture(QtConcurrent::mapped(paths, std::function<SPreview(const QString&)>(read)));
}

void DashboardPreviewLoader::Cancel()
{
    // This flag ends a package read already under way; the watcher's cancel() below only keeps
    // further paths from being started.
    if (m_cancelled)
        m_cancelled->store(true);
    if (!m_watcher)
        return;
    // Not waited for: the workers hold only their own copies, and a
    // cancelled package read ends at its next progress step.
    m_watcher->disconnect(this);
    m_watcher->cancel();
    m_watcher.reset();
}

// Tells about the current load only: after Cancel it is false even while a worker is still
// finishing its file.
bool DashboardPreviewLoader::IsRunning() const
{
    return m_watcher && m_watcher->isRunning();
}

void DashboardPreviewLoader::OnResultReady(int index)
{
    if (!m_watcher)
        return;
    emit PreviewLoaded(m_watcher->resultAt(index));
}

void DashboardPreviewLoader::OnFinished()
{
    emit Finished();
}

int DashboardPreviewLoader::GuiThreadReads()
{
    return g_guiThreadReads.load();
}

// Takes no cancel flag, does not cut the picture to the cell's area and is not counted in
// g_guiThreadReads.
DashboardPreviewLoader::SPreview DashboardPreviewLoader::ReadPreview(const QString& path, const QString& cacheFolder)
{
    return ReadOne(path, cacheFolder, nullptr);
}

QImage DashboardPreviewLoader::RenderModel(const Mavix::IO::ModelData& model, const QSize& size)
{
    const Mavix::IO::QvmTriMesh& mesh = model.mesh;
    const int faceCount = static_cast<int>(mesh.n_faces());
    if (faceCount == 0 || size.isEmpty())
        return QImage();

    // A three-quarter view from the front, a little from above.
    const QVector3D up = Unit(model.ucsUp, QVector3D(0, 0, 1));
    QVector3D front = Unit(model.ucsFront, QVector3D(0, -1, 0));
    // This is the model's own right-hand side, which a viewer facing it sees on the left: with
    // front -Y and up +Z it is -X.
    QVector3D right = QVector3D::crossProduct(front, up);
    if (right.length() < 1e-6f) {
        front = QVector3D(0, -1, 0);
        right = QVector3D::crossProduct(front, up);
    }
    right.normalize();
    const float yaw = 0.5f;
    const float pitch = 0.35f;
    // The angles are in radians, about 29 degrees sideways and 20 upwards. With front -Y and up +Z
    // the direction is roughly (-0.45, -0.82, 0.34). Normalizing matters when the model's front
    // and up are not at right angles.
    const QVector3D toViewer =
        (front * std::cos(yaw) * std::cos(pitch) + right * std::sin(yaw) * std::cos(pitch) + up * std::sin(pitch))
            .normalized();
    const QVector3D screenRight = QVector3D::crossProduct(up, toViewer).normalized();
    const QVector3D screenUp = QVector3D::crossProduct(toViewer, screenRight).normalized();
    const QVector3D light = (toViewer + screenUp * 0.6f + screenRight * 0.3f).normalized();

    // Larger meshes are thinned evenly: 450000 faces give a stride of 3, so faces 0, 3, 6 and so
    // on are drawn.
    const int stride = std::max(1, faceCount / MAX_RENDERED_FACES);
    const bool textured =
        model.hasUVs && !model.textures.empty() && mesh.has_halfedge_texcoords2D() && mesh.has_face_texture_index();
    const bool coloured = model.hasColors && mesh.has_vertex_colors();
    TextureSampler sampler(model);

    std::vector<SFace> faces;
    faces.reserve(static_cast<std::size_t>(faceCount / stride + 1));
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    int index = 0;
    for (const auto face : mesh.faces()) {
        if (index++ % stride != 0)
            continue;
        QVector3D corners[3];
        float u = 0, v = 0;
        int red = 0, green = 0, blue = 0;
        int n = 0;
        bool finite = true;
        for (const auto halfedge : mesh.fh_range(face)) {
            if (n == 3)
                break;
            const auto vertex = mesh.to_vertex_handle(halfedge);
            const auto& p = mesh.point(vertex);
            corners[n] = QVector3D(p[0], p[1], p[2]);
            finite = finite && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
            if (textured) {
                // Texture coordinates belong to the halfedge, not the vertex, so faces on both
                // sides of a texture seam get their own. The three are averaged because each face
                // is painted in one flat colour, sampled at its middle.
                const auto& t = mesh.texcoord2D(halfedge);
                u += t[0] / 3.0f;
                v += t[1] / 3.0f;
            }
            if (coloured) {
                const auto& c = mesh.color(vertex);
                red += c[0];
                green += c[1];
                blue += c[2];
            }
            ++n;
        }
        // Infinite coordinates would ruin the extents that set the scale, and a NaN depth would
        // break the ordering that the sort relies on.
        if (n != 3 || !finite)
            continue;
        const QVector3D normal = QVector3D::normal(corners[0], corners[1], corners[2]);
        QColor base(200, 200, 200);
        // The texture comes first, then the mean of the vertex colours, then the plain grey set
        // above.
        if (!(textured && sampler.Sample(mesh.texture_index(face), u, v, base)) && coloured)
            base = QColor(red / 3, green / 3, blue / 3);
        // The absolute value lights a face the same whichever way its corners wind. The shade runs
        // from 0.3 to 1, so the grey of 200 falls to 60 on a face edge-on to the light and never
        // to black.
        const float shade = 0.3f + 0.7f * std::fabs(QVector3D::dotProduct(normal, light));
        SFace drawn;
        drawn.colour = QColor(std::clamp(static_cast<int>(base.red() * shade), 0, 255),
                              std::clamp(static_cast<int>(base.green() * shade), 0, 255),
                              std::clamp(static_cast<int>(base.blue() * shade), 0, 255));
        drawn.depth = 0;
        for (const QVector3D& corner : corners) {
            const QPointF point(QVector3D::dotProduct(corner, screenRight), QVector3D::dotProduct(corner, screenUp));
            drawn.corners << point;
            drawn.depth += QVector3D::dotProduct(corner, toViewer) / 3.0f;
            minX = std::min(minX, point.x());
            maxX = std::max(maxX, point.x());
            minY = std::min(minY, point.y());
            maxY = std::max(maxY, point.y());
        }
        faces.push_back(std::move(drawn));
    }
    if (faces.empty())
        return QImage();

    // Far faces first, so that near ones cover them.
    std::sort(faces.begin(), faces.end(), [](const SFace& a, const SFace& b) { return a.depth < b.depth; });
    // The lower bound avoids a division by zero when the drawn faces have no width or height in
    // this view.
    const double extentX = std::max(maxX - minX, 1e-9);
    const double extentY = std::max(maxY - minY, 1e-9);
    const double margin = 0.08;
    // The smaller ratio keeps the proportions and fits both sides. At 316 x 200 the margins leave
    // 265.44 x 168, so extents of 4 x 2 give min(66.36, 84) = 66.36.
    const double scale =
        std::min(size.width() * (1 - 2 * margin) / extentX, size.height() * (1 - 2 * margin) / extentY);
    const QPointF centre((minX + maxX) / 2.0, (minY + maxY) / 2.0);
    // The steps apply to a point in reverse order: it is moved so that the centre lies at the
    // origin, scaled with y flipped because image rows run downwards, then moved to the middle of
    // the image.
    QTransform toImage;
    toImage.translate(size.width() / 2.0, size.height() / 2.0);
    toImage.scale(scale, -scale);
    toImage.translate(-centre.x(), -centre.y());

    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0.0, QColor(92, 96, 104));
    ground.setColorAt(1.0, QColor(52, 54, 60));
    // A new QImage has undefined pixels, so the ground has to cover all of it. It is painted
    // before the transform is set, while coordinates are still pixels.
    painter.fillRect(image.rect(), ground);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setTransform(toImage);
    for (const SFace& face : faces) {
        // A pen of width 0 is cosmetic, one pixel wide whatever the scale. In the face's own
        // colour it covers hairline gaps between neighbouring faces.
        painter.setPen(QPen(face.colour, 0));
        painter.setBrush(face.colour);
        painter.drawConvexPolygon(face.corners);
    }
    painter.end();
    return image;
}

} // namespace Kvl::AppDashboard
