// Z10B1: the package writer. The mesh gets a texture atlas painted from the
// photos (or vertex colours with --convert) and goes into a package together
// with the cameras.

#include "EngineSteps.h"
#include "MeshFiles.h"
#include "PendingOutput.h"
#include "PhotoViews.h"
#include "SceneDescription.h"
#include "StitchFile.h"
#include "TextureAtlas.h"
#include "TextureBaking.h"

#include <Mavix/IO/MeshIOService.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Kvl::Engine {
namespace {

constexpr qint64 kMaxCamerasFileBytes = qint64(64) * 1024 * 1024;
// Texels beyond twice the photos' resolution (along each side) add nothing
// but size; the charts cover about this share of the atlas.
constexpr double kTexelsPerPhotoPixel = 4.0;
constexpr double kExpectedFill = 0.7;
constexpr int kCapStep = 256;

// The texture edge: "--size" pixels from 256 on, else size class 1, 2 or 3;
// halved for a draft, never beyond the atlas bound.
bool TextureEdge(const EngineRun& run, int& edge, int& exitCode)
{
    double size = 0;
    QString error;
    if (!run.Arguments().Number("--size", 1, 0, 1e9, size, error)) {
        exitCode = run.Fail(eEngineUsage, error);
        return false;
    }
    const int requested = int(size);
    if (requested >= 256)
        edge = requested;
    else if (requested >= 1 && requested <= 3)
        edge = 1024 << requested;
    else
        edge = 2048;
    if (run.Arguments().Has("--draft"))
        edge /= 2;
    edge = std::clamp(edge, 128, kMaxAtlasEdge);
    return true;
}

// The scene-description text of the cameras, with their poses, made from the
// cameras file: the stitch result that "--stitch" names holds the poses from
// before the bundle adjustment, so the refined ones are described instead.
int CamerasDocument(const EngineRun& run, const QString& camerasPath, QByteArray& out)
{
    StitchScene scene;
    QString error;
    ScratchFolder scratch("kvl-cameras");
    const QString path = scratch.Path() + "/cameras.pxi";
    if (!scratch.IsValid() || !ReadStitchFile(camerasPath, scene, error) || !WriteSceneDescription(path, scene, error))
        return run.Fail(eEngineFailed, QString("cannot describe the cameras: %1").arg(error));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxCamerasFileBytes)
        return run.Fail(eEngineFailed, "cannot read the cameras back");
    out = file.readAll();
    return eEngineSuccess;
}

// The texture edge no larger than the photos can fill: the multiple of 256
// that holds the surface's pixels in its best photos at twice their
// resolution along each side.
int CappedEdge(const EngineRun& run, const PhotoProjection& projection, int edge)
{
    const double wanted = std::sqrt(kTexelsPerPhotoPixel * projection.PhotoPixels() / kExpectedFill);
    const int cap = kCapStep * std::max(1, int(std::ceil(wanted / kCapStep)));
    if (cap >= edge)
        return edge;
    run.Progress(QString("texture edge %1 instead of %2: the photos show the surface in %3 pixels")
                     .arg(cap)
                     .arg(edge)
                     .arg(qint64(projection.PhotoPixels())));
    return cap;
}

int PaintVertexColours(const EngineRun& run, PhotoProjection& projection, Mavix::IO::ModelData& model)
{
    std::vector<OpenMesh::Vec4uc> colours;
    QString error;
    if (!projection.VertexColours(colours, error))
        return run.Fail(eEngineUnreadable, error);
    model.hasColors = true;
    Mavix::IO::MatchAttributeStorage(model);
    for (auto v : model.mesh.vertices())
        model.mesh.set_color(v, colours[size_t(v.idx())]);
    return eEngineSuccess;
}

int PaintTexture(const EngineRun& run, PhotoProjection& projection, int edge, Mavix::IO::ModelData& model)
{
    TextureAtlas atlas;
    QString error;
    if (!BuildTextureAtlas(model.mesh, edge, edge, atlas, error))
        return run.Fail(eEngineFailed, error);
    run.Progress(QString("%1 charts in a %2 x %2 atlas, %3 % of it covered")
                     .arg(atlas.chartCount)
                     .arg(edge)
                     .arg(100 * AtlasFill(model.mesh, atlas), 0, 'f', 1));
    QImage image(edge, edge, QImage::Format_RGB32);
    if (image.isNull())
        return run.Fail(eEngineOutOfMemory, "no memory for the texture");
    image.fill(QColor(128, 128, 128));
    std::vector<uint8_t> covered;
    if (!projection.Bake(atlas, projection.ChartViews(atlas), image, covered, error))
        return run.Fail(eEngineUnreadable, error);
    GrowCoveredTexels(image, covered, 2 * kAtlasGutter);
    Mavix::IO::Texture texture;
    QBuffer buffer(&texture.encoded);
    buffer.open(QIODevice::WriteOnly);
    // Lossless: JPEG's halved chroma would bleed neighbouring charts' colours
    // across the narrow gutters into the faces along chart borders.
    if (!image.save(&buffer, "PNG"))
        return run.Fail(eEngineFailed, "cannot encode the texture");
    texture.file = "diffuse_0.png";
    texture.format = "png";
    texture.width = edge;
    texture.height = edge;
    model.textures.assign(1, std::move(texture));
    StoreAtlasCoordinates(atlas, model);
    return eEngineSuccess;
}

} // namespace

int RunPackageWriter(const EngineRun& run)
{
    QString input, output;
    int code = eEngineSuccess;
    if (!run.RequiredPath("--input", input, code) || !run.RequiredPath("--output", output, code))
        return code;
    if (run.Arguments().Positional().isEmpty())
        return run.Fail(eEngineUsage, "the cameras file is required");
    const QString camerasPath = NormalisedPath(run.Arguments().Positional().first());
    int edge = 0;
    if (!TextureEdge(run, edge, code))
        return code;

    Mavix::IO::ModelData model;
    if ((code = ReadStepMesh(run, input, model)) != eEngineSuccess)
        return code;
    model.mesh.garbage_collection();
    if (model.mesh.n_faces() == 0)
        return run.Fail(eEngineFailed, "the input has no faces");
    // Milestones of this step's work, as the batch modes show it.
    run.Fraction(0.1, 1.0);
    std::vector<PhotoView> views;
    PhotoLoadOptions options;
    options.camerasPath = camerasPath;
    options.photoFolder = run.Arguments().Path("--photodir");
    if ((code = LoadPhotoViews(run, options, views)) != eEngineSuccess)
        return code;
    if ((code = CamerasDocument(run, camerasPath, model.camerasPxi)) != eEngineSuccess)
        return code;

    run.Fraction(0.3, 1.0);
    PhotoProjection projection(model.mesh, views);
    if (!projection.Prepare())
        return run.Fail(eEngineFailed, "cannot cast visibility rays over the mesh");
    QString error;
    if (!projection.MatchExposure(error))
        return run.Fail(eEngineUnreadable, error);
    run.Progress("ranked the photos of every face");
    run.Fraction(0.5, 1.0);
    code = run.Arguments().Has("--convert") ? PaintVertexColours(run, projection, model)
                                            : PaintTexture(run, projection, CappedEdge(run, projection, edge), model);
    if (code != eEngineSuccess)
        return code;

    model.thumbnailPng.clear();
    PendingOutput pending(output);
    run.Fraction(0.8, 1.0);
    // The writer's geometry, then its textures, as the last fifth.
    const Mavix::IO::ProgressFn writing = [&run](Mavix::IO::MeshStatus code, float fraction) {
        run.Fraction(code == Mavix::IO::eMeshWriteProgress ? 0.98 + 0.02 * fraction : 0.8 + 0.18 * fraction, 1.0);
        return true;
    };
    const auto status =
        Mavix::IO::GetMeshIOService()->writePackage(model, pending.TemporaryPath().toStdWString(), writing);
    if (status != Mavix::IO::eMeshSaved)
        return run.Fail(eEngineFailed, QString("cannot write the package \"%1\"").arg(output));
    if (!pending.Commit(error))
        return run.Fail(eEngineFailed, error);
    run.Progress(QString("wrote %1 (%2 faces)").arg(QFileInfo(output).fileName()).arg(model.mesh.n_faces()));
    return eEngineSuccess;
}

} // namespace Kvl::Engine
