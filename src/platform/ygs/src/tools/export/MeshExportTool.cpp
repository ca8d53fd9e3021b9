#include "MeshExportTool.h"

#include "ExportFrame.h"
#include "ExportOutput.h"
#include "MapBake.h"
#include "MeshDecimation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QStringList>

namespace Mavix::Graphics {

MeshExportTool::MeshExportTool(QvmScene* scene) : ToolBase(EQvmToolKind::MeshExport, scene) {}

MeshExportTool::~MeshExportTool()
{
    waitForIdle();
}

void MeshExportTool::setOutput(const std::wstring& target, const std::wstring& packageCopy,
                               const std::wstring& textureBaseName)
{
    m_target = target;
    m_packageCopy = packageCopy;
    m_textureBaseName = textureBaseName;
}

void MeshExportTool::setMaps(bool diffuse, bool normal, bool displacement)
{
    m_diffuse = diffuse;
    m_normal = normal;
    m_displacement = displacement;
}

void MeshExportTool::setMapOptions(bool ambientOcclusionMap, bool ambientOcclusionInDiffuse)
{
    m_ambientOcclusionMap = ambientOcclusionMap;
    m_ambientOcclusionInDiffuse = ambientOcclusionInDiffuse;
}

void MeshExportTool::setMapSize(int width, int height)
{
    m_mapWidth = width;
    m_mapHeight = height;
}

int32_t MeshExportTool::onStart()
{
    if (m_target.empty())
        return eOpInvalidInput;
    if (!ExportOutput::isMeshSuffix(ExportOutput::suffixOf(m_target))) {
        ExportOutput::logWarning(L"no mesh writer for " + m_target);
        return eOpNotSupported;
    }
    // Normal and displacement maps go with an OBJ's materials; refusing is
    // better than handing back a file without the maps that were asked for.
    if (!m_noMaps && (m_normal || m_displacement) && ExportOutput::suffixOf(m_target) != L"obj") {
        ExportOutput::logWarning(L"normal and displacement maps are written with OBJ files only");
        return eOpNotSupported;
    }
    return eOpSuccess;
}

int32_t MeshExportTool::doWork()
{
    int32_t written = eOpFailed;
    if (writeInPlace(written))
        return written;
    std::shared_ptr<IO::ModelData> data = workingData();
    if (!data)
        return eOpInvalidInput;
    // The bounds the UCS origin comes from cost a pass over every vertex.
    const auto ucs = m_coordSysType == eCoordSysUCS ? ExportOutput::worldToUCS(scene(), insideComposite(), *data)
                                                    : Objects::Matrix4<double>();
    MapBake::ExtraMaps extra;
    extra.normal = m_normal;
    extra.displacement = m_displacement;
    const bool bake = bakesMaps();
    // The maps are baked from the working copy into another; without them the
    // working copy itself is moved into the target frame when no later
    // sub-tool needs it (a copy of millions of faces saved).
    std::shared_ptr<IO::ModelData> own = bake ? std::make_shared<IO::ModelData>(*data) : ownWorkingData();
    if (!own)
        return eOpInvalidInput;
    IO::ModelData& copy = *own;
    if (bake) {
        const int32_t baked = bakeMaps(copy, data, extra);
        if (baked != eOpSuccess)
            return baked;
    }
    data.reset();
    ExportOutput::toTargetFrame(copy, m_coordSysType, ucs);
    if (m_noMaps)
        dropTextures(copy);
    IO::Formats::WriteOptions options;
    options.yUp = m_yUp;
    options.noTextures = m_noMaps;
    options.textureBaseName = m_textureBaseName;
    options.unit = copy.unit; // the file's numbers read in the model's unit
    int32_t status = ExportOutput::writeMeshFile(copy, m_target, options);
    if (status == eOpSuccess && (extra.normal || extra.displacement) && !m_noMaps)
        status = writeExtraMaps(extra);
    if (status == eOpSuccess && !m_packageCopy.empty())
        status = ExportOutput::writePackageFile(copy, m_packageCopy);
    return status;
}

bool MeshExportTool::bakesMaps() const
{
    return (m_diffuse || m_normal || m_displacement) && !m_noMaps;
}

// A model exported as it stands needs no copy of its millions of faces: with
// no maps to bake, no package copy, no texture coordinates to leave out and
// no move into another frame, the writer reads the scene's model in place.
bool MeshExportTool::writeInPlace(int32_t& status)
{
    if (bakesMaps() || !m_packageCopy.empty() || m_coordSysType == eCoordSysUCS)
        return false;
    bool suitable = false;
    const bool read = readSourceInPlace([&](const IO::ModelData& source, const ToolRunner::Placement& placement) {
        suitable = ExportFrame::isIdentity(placement.transform) && !(m_noMaps && source.hasUVs);
        if (!suitable)
            return;
        IO::Formats::WriteOptions options;
        options.yUp = m_yUp;
        options.noTextures = m_noMaps;
        options.textureBaseName = m_textureBaseName;
        options.unit = placement.unit;
        options.ucsGiven = true;
        options.ucsUp = placement.ucsUp;
        options.ucsFront = placement.ucsFront;
        status = ExportOutput::writeMeshFile(source, m_target, options);
    });
    return read && suitable;
}

// The maps come from the model as the scene holds it; inside a composite the
// working copy may be decimated, outside it is that model already.
int32_t MeshExportTool::bakeMaps(IO::ModelData& copy, const std::shared_ptr<IO::ModelData>& working,
                                 MapBake::ExtraMaps& extra)
{
    const std::shared_ptr<IO::ModelData> source = insideComposite() ? SnapshotMainModel(scene()) : working;
    if (!source)
        return eOpInvalidInput;
    m_running = true;
    std::string problem;
    const bool baked = MapBake::BakeMaps(copy, *source, m_mapWidth, m_mapHeight, extra, problem);
    m_running = false;
    m_progress = 1.0f;
    if (!baked) {
        ExportOutput::logWarning(L"the maps were not baked: " + QString::fromStdString(problem).toStdWString());
        return eOpInvalidInput;
    }
    return eOpSuccess;
}

// The extra maps beside the OBJ, named after it, and entered in every
// material of its library; on a failure the maps go again and the export fails.
int32_t MeshExportTool::writeExtraMaps(const MapBake::ExtraMaps& extra)
{
    const QFileInfo target(QString::fromStdWString(m_target));
    const QDir folder = target.absoluteDir();
    const QString base = target.completeBaseName();
    QStringList written;
    QString entries;
    const auto save = [&](const QImage& map, const QString& name, const QString& lines) {
        const QString path = folder.filePath(name);
        if (!map.save(path, "PNG"))
            return false;
        written << path;
        entries += lines.arg(name);
        return true;
    };
    bool saved = true;
    if (extra.normal)
        saved = save(extra.normalMap, base + QStringLiteral("_normal.png"), QStringLiteral("norm %1\nmap_Bump %1\n"));
    if (saved && extra.displacement)
        saved = save(extra.displacementMap, base + QStringLiteral("_displacement.png"), QStringLiteral("disp %1\n"));
    QFile library(folder.filePath(base + QStringLiteral(".mtl")));
    QString text;
    if (saved && library.open(QIODevice::ReadOnly)) {
        text = QString::fromUtf8(library.readAll());
        library.close();
    } else {
        saved = false;
    }
    if (saved) {
        QString patched;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            patched += line + QLatin1Char('\n');
            if (line.startsWith(QLatin1String("map_Kd ")))
                patched += entries;
        }
        QSaveFile out(library.fileName());
        saved = out.open(QIODevice::WriteOnly) && out.write(patched.trimmed().toUtf8() + "\n") > 0 && out.commit();
    }
    if (saved)
        return eOpSuccess;
    for (const QString& path : written)
        QFile::remove(path);
    ExportOutput::logWarning(L"the extra maps of " + m_target + L" could not be written");
    return eOpIOError;
}

} // namespace Mavix::Graphics
