/*
 * Runs the packing steps in order inside one temporary folder made when the packer is built. Pack
 * estimates how much of the mesh must go, has ExportModel write the OBJ into an "obj" subfolder,
 * trims and shrinks the textures there in place, and zips what is left. The setters only store
 * values that are read during Pack, so they must be called before it. Main mode overrides the name
 * and texture size at the moment they are read. A failing step leaves its reason in m_error and
 * ends the run with two empty paths.
 */
#include "ModelPacker.h"

#include "PublishGuards.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/ExportParameters.h>
#include <common_util/Compress.h>
#include <common_util/ConfigKeys.h>
#include <common_util/Conversion.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLoggingCategory>

namespace Kvl::AppEdit {

namespace {

Q_LOGGING_CATEGORY(lcPublish, "kvl.publish")

const QString kMainName = QStringLiteral("main");

QStringList FilesIn(const QString& folder, const QStringList& filters)
{
    QStringList paths;
    // Subfolders are not entered, an empty filter list matches every file, and a missing folder
    // gives an empty list. Sorting by name keeps the order the same from run to run.
    const QFileInfoList entries = QDir(folder).entryInfoList(filters, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& entry : entries)
        paths << entry.absoluteFilePath();
    return paths;
}

const QStringList& TextureFilters()
{
    static const QStringList filters = {QStringLiteral("*.jpg"), QStringLiteral("*.png")};
    return filters;
}

} // namespace

// The folder is made right here, with the X's replaced by random characters. A failure is not
// reported until Pack asks Folder for the path.
ModelPacker::ModelPacker(Mavix::Graphics::QvmScene* scene)
    : m_scene(scene), m_folder(QDir(QDir::tempPath()).filePath(QStringLiteral("tempExport-XXXXXX")))
{}

// Defined here because the unique_ptr needs the full OBJExportParameters type to delete it, and
// the header only declares that type.
ModelPacker::~ModelPacker() = default;

void ModelPacker::SetName(const QString& title)
{
    m_name = PublishGuards::FileNameFromTitle(title, QStringLiteral("model"));
}

QString ModelPacker::GetName() const
{
    // The stored name is hidden, not overwritten, so it comes back when main mode is switched off.
    return m_mainMode ? kMainName : m_name;
}

void ModelPacker::SetTextureSize(int size)
{
    m_textureSize = size;
}

int ModelPacker::GetTextureSize() const
{
    return m_mainMode ? kMainTextureSize : m_textureSize;
}

void ModelPacker::SetSizeLimitInMB(int limit)
{
    m_sizeLimitInMB = limit;
}

int ModelPacker::GetSizeLimitInMB() const
{
    return m_sizeLimitInMB;
}

void ModelPacker::SetWithMeshPackage(bool enabled)
{
    m_withMeshPackage = enabled;
}

bool ModelPacker::IsWithMeshPackage() const
{
    return m_withMeshPackage;
}

void ModelPacker::SetMainMode(bool enabled)
{
    m_mainMode = enabled;
}

bool ModelPacker::IsMainMode() const
{
    return m_mainMode;
}

QString ModelPacker::Folder() const
{
    // An empty result means the temporary folder could not be made; callers must test for it
    // before building paths.
    return m_folder.isValid() ? QDir(m_folder.path()).absolutePath() : QString();
}

double ModelPacker::DecimationFor(qint64 vertices, qint64 faces, qint64 maxBytes)
{
    // For example, 1,000,000 vertices and 2,000,000 faces give 130,000,000 + 140,000,000 =
    // 270,000,000 bytes. Against a 50 MB limit of 52,428,800 bytes the result is 1 - 0.194, about
    // 0.81.
    const qint64 estimate = vertices * kBytesPerVertex + faces * kBytesPerFace;
    qCInfo(lcPublish) << "Estimated exported mesh size for publish:" << Utilities::Conversion::BytesToString(estimate);
    // A limit of zero or less means no decimation. Past this test the estimate is at least
    // maxBytes and above zero, so the division is defined and the result lies from 0 up to, but
    // not including, 1.
    if (maxBytes <= 0 || estimate < maxBytes)
        return 0.0;
    return 1.0 - static_cast<double>(maxBytes) / static_cast<double>(estimate);
}

double ModelPacker::EstimateDecimation(qint64 maxBytes) const
{
    // Without a scene or a main model there is nothing to estimate, and 0.0 lets the export go on
    // undecimated.
    Mavix::Objects::IQVMNode* model = m_scene != nullptr ? m_scene->getMainModel() : nullptr;
    if (model == nullptr)
        return 0.0;
    qCInfo(lcPublish) << "Maximum uncompressed mesh size for publish:"
                      << Utilities::Conversion::BytesToString(maxBytes);
    return DecimationFor(static_cast<qint64>(model->getVertexCount()), static_cast<qint64>(model->getFaceCount()),
                         maxBytes);
}

void ModelPacker::KeepMainTextures(const QString& folder) const
{
    if (!m_mainMode)
        return;
    // The exporter names the maps it bakes for "main.obj" "main_0.png",
    // "main_normal.png"; without them and the material file that links them
    // the viewer gets a bare mesh.
    for (const QString& path : FilesIn(folder, TextureFilters())) {
        const QString name = QFileInfo(path).fileName();
        // The separator is part of the test: "main_0.png" stays, while "mainland.png" and a plain
        // "main.png" are removed.
        if (!name.startsWith(kMainName + QLatin1Char('-')) && !name.startsWith(kMainName + QLatin1Char('_')))
            QFile::remove(path);
    }
    for (const QString& path : FilesIn(folder, {QStringLiteral("*.mtl")})) {
        if (QFileInfo(path).fileName() != kMainName + QStringLiteral(".mtl"))
            QFile::remove(path);
    }
}

void ModelPacker::DownsizeTextures(const QString& folder, int maxWidth) const
{
    for (const QString& path : FilesIn(folder, TextureFilters())) {
        // The header answers the size without decoding the whole picture.
        if (QImageReader(path).size().width() <= maxWidth)
            continue;
        // A file whose header cannot be read reports a width of -1 and has already been skipped
        // above. The picture is decoded only when it looks too wide, and its real width is tested
        // again.
        const QImage image(path);
        if (image.isNull() || image.width() <= maxWidth)
            continue;
        // Rounded rather than truncated, so a 5000 x 3000 map becomes 4096 x 2458.
        const int height = qMax(1, qRound(static_cast<double>(image.height()) * maxWidth / image.width()));
        const QImage scaled = image.scaled(qMin(maxWidth, image.width()), qMin(maxWidth, height), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
        // With no format given, Qt picks it from the file's suffix. Writing to the same path keeps
        // the material file's links valid. A failed write is only logged, and packing goes on.
        if (!scaled.save(path, nullptr, 95))
            qCWarning(lcPublish) << "Could not write the smaller texture" << path;
    }
}

bool ModelPacker::ExportModel(const QString& packFolder, const QString& objFolder, double decimation)
{
    // Cleared first, so that a path from an earlier run is not returned when this run writes no
    // package.
    m_meshPackagePath.clear();
    const QString objPath = QDir(objFolder).filePath(GetName() + QStringLiteral(".obj"));
    const QString packagePath = QDir(packFolder).filePath(GetName() + QStringLiteral(".qvm"));

    // Fresh parameters for each export, so no option set by an earlier run carries over.
    m_parameters = std::make_unique<Kvl::Services::OBJExportParameters>();
    m_parameters->decimationLevel = decimation;
    m_parameters->filePath = objPath;
    if (m_withMeshPackage)
        m_parameters->auxiliaryPath = packagePath;
    m_parameters->coordSysType = 1;
    m_parameters->yUp = true;

    const double threshold = Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetRealValue(
        Utilities::CFG_ELEM_DECIMATION_THRESHOLD_FOR_TEXTURE_REBAKE,
        Utilities::CFG_ELEM_DECIMATION_THRESHOLD_FOR_TEXTURE_REBAKE_DEFAULT_VALUE,
        Kvl::Services::IConfigManager::eSystemSettings);
    Mavix::Objects::IQVMNode* model = m_scene != nullptr ? m_scene->getMainModel() : nullptr;
    // Main mode rebakes at any level; otherwise the level must reach the configured threshold.
    // With a threshold of 0.5, a level of 0.81 rebakes, while at 0.3 the texture options keep
    // their defaults.
    if (m_mainMode || decimation >= threshold) {
        qCInfo(lcPublish) << "Rebake texture for publish (Threshold:" << threshold << ", Actual:" << decimation << ")";
        m_parameters->keepTextures = false;
        // A model without textures has nothing to bake, so the map options stay at their defaults.
        if (model != nullptr && model->hasTexture()) {
            m_parameters->diffuseMaps = true;
            m_parameters->normalMaps = m_mainMode;
            m_parameters->mapOptionA = false;
            m_parameters->mapOptionB = false;
            m_parameters->multipleMaps = false;
            m_parameters->mapWidth = GetTextureSize();
            m_parameters->mapHeight = GetTextureSize();
        }
    }

    if (!Kvl::Services::DocumentService::GetInstance().exportScene(m_scene, m_parameters.get())) {
        m_error = QStringLiteral("Export to OBJ model failed for publish: '%1'").arg(objPath);
        qCWarning(lcPublish).noquote() << m_error;
        return false;
    }
    // A successful return is not enough: the later steps need the OBJ on disk, so its presence is
    // checked too.
    if (!QFileInfo::exists(objPath)) {
        m_error = QStringLiteral("Failed to generate OBJ model file for publish: '%1'").arg(objPath);
        qCWarning(lcPublish).noquote() << m_error;
        return false;
    }
    // The package copy is optional. If it is missing, a warning is logged, its path stays empty
    // and the archive is still made.
    if (m_withMeshPackage) {
        if (QFileInfo::exists(packagePath))
            m_meshPackagePath = packagePath;
        else
            qCWarning(lcPublish).noquote() << "Failed to publish QVM model file for sharing:" << packagePath;
    }
    qCInfo(lcPublish) << "Actual exported mesh size for publish:"
                      << Utilities::Conversion::BytesToString(QFileInfo(objPath).size());
    return true;
}

QPair<QString, QString> ModelPacker::Pack()
{
    m_error.clear();
    const QString packFolder = Folder();
    if (packFolder.isEmpty()) {
        m_error = QStringLiteral("No private temporary folder could be made: %1").arg(m_folder.errorString());
        return {};
    }
    const QString objFolder = QDir(packFolder).filePath(QStringLiteral("obj"));
    if (!QDir(packFolder).mkpath(QStringLiteral("obj"))) {
        m_error = QStringLiteral("Could not make the folder '%1'").arg(objFolder);
        return {};
    }
    // Megabytes become bytes by a shift of 20, so 50 gives 52,428,800. The value is widened first
    // because a plain int would overflow from 2048 MB on.
    const double level = EstimateDecimation(static_cast<qint64>(m_sizeLimitInMB) << 20);
    qCInfo(lcPublish) << "Estimated decimation level for publish:" << level;
    if (!ExportModel(packFolder, objFolder, level))
        return {};
    // Unwanted textures go first, so no time is spent scaling them, and both steps must come
    // before the zip.
    KeepMainTextures(objFolder);
    DownsizeTextures(objFolder, GetTextureSize());

    const QString archive = QDir(packFolder).filePath(GetName() + QStringLiteral(".zip"));
    // The archive lies beside the "obj" folder, not in it, so the file list holds neither the
    // archive itself nor the package copy.
    if (!Utilities::Compress::CompressFiles(archive, FilesIn(objFolder, {}), &m_error))
        return {};
    qCInfo(lcPublish) << "Packaged mesh size for publish:"
                      << Utilities::Conversion::BytesToString(QFileInfo(archive).size());
    return {archive, m_meshPackagePath};
}

} // namespace Kvl::AppEdit
