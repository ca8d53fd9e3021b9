// Z10B6 and Z10B7, the smart texturing of the extended run: an atlas written
// as smarttex.obj (+ .mtl, smarttex.png), then painted from the photos, first
// blurred over the whole atlas, then sharp wherever a photo sees the surface.

#include "EngineSteps.h"
#include "MeshFiles.h"
#include "PendingOutput.h"
#include "PhotoViews.h"
#include "TextureAtlas.h"
#include "TextureBaking.h"

#include <Mavix/IO/Formats.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>

#include <map>

namespace Kvl::Engine {
namespace {

using Mesh = Mavix::IO::QvmTriMesh;

// Lower limit for both edge options, and for each side of the reduced atlas in the blurred pass.
constexpr int kMinimumAtlasEdge = 64;
// Shrinks the photos and the atlas alike in the blurred pass, so a 4096 atlas is painted at 512.
constexpr int kBlurScaleDivisor = 8;
constexpr int kDefaultAtlasEdge = 4096; // without an atlas image to take the size from

// Takes three whole numbers from 0 to 255 with optional spaces, such as "128, 64, 0". Anything
// else returns false and leaves the output colour untouched.
bool ParseFill(const QString& text, QColor& out)
{
    const QStringList parts = text.split(',');
    if (parts.size() != 3)
        return false;
    int channels[3];
    for (int c = 0; c < 3; ++c) {
        bool ok = false;
        channels[c] = parts[c].trimmed().toInt(&ok);
        if (!ok || channels[c] < 0 || channels[c] > 255)
            return false;
    }
    out = QColor(channels[0], channels[1], channels[2]);
    return true;
}

// The mesh with its vertices split where charts meet, so that every vertex has
// one texture coordinate; the atlas follows the new corners.
Mavix::IO::ModelData SplitAtSeams(const Mavix::IO::ModelData& source, TextureAtlas& atlas)
{
    // A corner is a halfedge and belongs to the vertex it points to; cornerUV is indexed by
    // halfedge and faceChart by face. The source mesh must therefore be free of deleted elements,
    // which the caller sees to with garbage_collection.
    const Mesh& mesh = source.mesh;
    Mavix::IO::ModelData split;
    // One copy per vertex and chart: a cube whose six sides are separate charts goes from 8
    // vertices to 24, as each corner touches three charts.
    std::map<std::pair<int, int>, Mesh::VertexHandle> copies; // (vertex, chart)
    // Runs parallel to the split mesh's vertices: each add_vertex is paired with one push, so a
    // vertex index finds its coordinate.
    std::vector<OpenMesh::Vec2f> uvs;
    std::vector<int> charts;
    for (auto f : mesh.faces()) {
        const int chart = atlas.faceChart[size_t(f.idx())];
        std::vector<Mesh::VertexHandle> corners;
        for (auto h : mesh.fh_range(f)) {
            const auto key = std::make_pair(mesh.to_vertex_handle(h).idx(), chart);
            auto found = copies.find(key);
            if (found == copies.end()) {
                found = copies.emplace(key, split.mesh.add_vertex(mesh.point(mesh.to_vertex_handle(h)))).first;
                uvs.push_back(atlas.cornerUV[size_t(h.idx())]);
            }
            corners.push_back(found->second);
        }
        // A face the split mesh cannot join where it is gets corners of its own.
        if (!split.mesh.add_face(corners).is_valid()) {
            for (auto& corner : corners) {
                const auto copy = split.mesh.add_vertex(split.mesh.point(corner));
                uvs.push_back(uvs[size_t(corner.idx())]);
                corner = copy;
            }
            split.mesh.add_face(corners);
        }
        // Pushed once per source face, in the order the faces are added, so the list lines up with
        // the split mesh's face indices.
        charts.push_back(chart);
    }
    TextureAtlas rebuilt;
    rebuilt.width = atlas.width;
    rebuilt.height = atlas.height;
    rebuilt.chartCount = atlas.chartCount;
    rebuilt.faceChart = charts;
    // The split mesh numbers its halfedges anew, so the old corner list no longer fits. Boundary
    // halfedges have no face and keep (0, 0).
    rebuilt.cornerUV.assign(split.mesh.n_halfedges(), OpenMesh::Vec2f(0, 0));
    for (auto h : split.mesh.halfedges())
        if (split.mesh.face_handle(h).is_valid())
            rebuilt.cornerUV[size_t(h.idx())] = uvs[size_t(split.mesh.to_vertex_handle(h).idx())];
    // Replaced last, because the loop and the fields above still read the old atlas.
    atlas = std::move(rebuilt);
    return split;
}

// OBJ text with one "vt" per corner, or per vertex when every vertex has one.
QByteArray ObjText(const Mesh& mesh, const TextureAtlas& atlas, const QString& materialFile, bool perVertex)
{
    QByteArray text;
    QTextStream out(&text);
    // Nine significant digits are enough to bring a float back exactly.
    out.setRealNumberPrecision(9);
    out << "mtllib " << materialFile << "\nusemtl smarttex\n";
    for (auto v : mesh.vertices()) {
        const auto& p = mesh.point(v);
        out << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
    }
    // Atlas coordinates are in pixels with y running down, while OBJ wants fractions with v
    // running up: pixel (1024, 1024) of a 4096 atlas becomes 0.25 0.75.
    auto writeUV = [&](const OpenMesh::Vec2f& pixel) {
        out << "vt " << pixel[0] / float(atlas.width) << ' ' << 1.0f - pixel[1] / float(atlas.height) << '\n';
    };
    if (perVertex) {
        // Written in vertex order, so a vertex and its coordinate share one number in the face
        // lines. If corners of a vertex disagreed the last one would win, which is why
        // SplitAtSeams has to run first.
        std::vector<OpenMesh::Vec2f> vertexUV(mesh.n_vertices(), OpenMesh::Vec2f(0, 0));
        for (auto h : mesh.halfedges())
            if (mesh.face_handle(h).is_valid())
                vertexUV[size_t(mesh.to_vertex_handle(h).idx())] = atlas.cornerUV[size_t(h.idx())];
        for (const auto& uv : vertexUV)
            writeUV(uv);
    } else {
        // This order must match the face loop below, which numbers the corners by counting them:
        // the first triangle uses coordinates 1 to 3, the second 4 to 6.
        for (auto f : mesh.faces())
            for (auto h : mesh.fh_range(f))
                writeUV(atlas.cornerUV[size_t(h.idx())]);
    }
    int corner = 0;
    for (auto f : mesh.faces()) {
        out << 'f';
        for (auto h : mesh.fh_range(f)) {
            // OBJ indices start at 1, mesh indices at 0.
            const int v = mesh.to_vertex_handle(h).idx() + 1;
            out << ' ' << v << '/' << (perVertex ? v : ++corner);
        }
        out << '\n';
    }
    // The stream buffers its output; without the flush the returned bytes could lack the end of
    // the text.
    out.flush();
    return text;
}

// The chart mask: opaque where a chart's face covers the texel.
std::vector<uint8_t> ChartMask(const Mesh& mesh, const TextureAtlas& atlas)
{
    std::vector<uint8_t> mask(size_t(atlas.width) * size_t(atlas.height), 0);
    for (auto f : mesh.faces()) {
        OpenMesh::Vec2f c[3];
        int k = 0;
        for (auto h : mesh.fh_range(f))
            c[k++] = atlas.cornerUV[size_t(h.idx())];
        // Twice the signed area, negative for a triangle wound the other way. Slivers are skipped
        // because the inside test divides by it.
        const float area = (c[1][0] - c[0][0]) * (c[2][1] - c[0][1]) - (c[1][1] - c[0][1]) * (c[2][0] - c[0][0]);
        if (std::abs(area) < 1e-12f)
            continue;
        // The bounding box is cut to the atlas, so a corner on or beyond the border cannot index
        // outside the mask.
        const int x0 = std::max(0, int(std::min({c[0][0], c[1][0], c[2][0]})));
        const int x1 = std::min(atlas.width - 1, int(std::max({c[0][0], c[1][0], c[2][0]})));
        const int y0 = std::max(0, int(std::min({c[0][1], c[1][1], c[2][1]})));
        const int y1 = std::min(atlas.height - 1, int(std::max({c[0][1], c[1][1], c[2][1]})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // A texel is judged by its centre. Dividing by the signed area turns each edge
                // test into a barycentric weight, whatever the winding. For corners (0,0), (4,0),
                // (0,4) the area term is 16; texel (1,1) gets weights 0.25, 0.375 and 0.375 and is
                // inside, while texel (3,3) gets -0.75 first and is out. The small negative limit
                // keeps centres lying on an edge two faces share.
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                bool inside = true;
                for (int e = 0; e < 3 && inside; ++e) {
                    const auto& p = c[(e + 1) % 3];
                    const auto& q = c[(e + 2) % 3];
                    inside = ((q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0])) / area >= -1e-5f;
                }
                if (inside)
                    mask[size_t(y) * size_t(atlas.width) + size_t(x)] = 255;
            }
    }
    return mask;
}

// A write can succeed into QFile's buffer alone, so the flush is part of the test: it brings out
// failures such as a full disk.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

// QFile::rename does not overwrite, so an existing target has to go first. The result of the
// removal is ignored because a missing target is normal; a target that could not be removed makes
// the rename fail.
bool MoveBeside(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::rename(from, to);
}

} // namespace

int RunSmartAtlas(const EngineRun& run)
{
    const EngineArguments& arguments = run.Arguments();
    QString output;
    int code = eEngineSuccess;
    if (!run.RequiredPath("-o", output, code))
        return code;
    if (arguments.Positional().isEmpty())
        return run.Fail(eEngineUsage, "the mesh is required");
    double smoothing = 0, edge = 0, mode = 0;
    QString error;
    if (!arguments.Number("--tex_smooth", 0, 0, 1000, smoothing, error)
        || !arguments.Number("--tex_size", 4096, kMinimumAtlasEdge, 1e9, edge, error)
        || !arguments.Number("-m", 0, 0, 10, mode, error))
        return run.Fail(eEngineUsage, error);
    QColor fill(128, 128, 128);
    if (arguments.Has("--tex_fill") && !ParseFill(arguments.Value("--tex_fill"), fill))
        return run.Fail(eEngineUsage,
                        QString("option \"--tex_fill\" needs r,g,b, not \"%1\"").arg(arguments.Value("--tex_fill")));
    // The views and visibility only matter when they are not switched off;
    // the charts come from the geometry either way.
    if (!arguments.Has("--no_visibility"))
        for (const QString option : {"--views", "--visib"})
            if (arguments.Has(option) && !QFileInfo(arguments.Path(option)).isFile())
                return run.Fail(eEngineUnreadable, QString("the input \"%1\" is missing").arg(arguments.Path(option)));
    // A larger --tex_size is cut to the limit, not refused.
    const int atlasEdge = std::min(int(edge), kMaxAtlasEdge);

    Mavix::IO::ModelData model;
    if ((code = ReadStepMesh(run, NormalisedPath(arguments.Positional().first()), model)) != eEngineSuccess)
        return code;
    // Deleted elements would leave gaps in the numbering, and the atlas arrays are indexed by face
    // and halfedge number.
    model.mesh.garbage_collection();
    if (model.mesh.n_faces() == 0)
        return run.Fail(eEngineFailed, "the input has no faces");
    TextureAtlas atlas;
    if (!BuildTextureAtlas(model.mesh, atlasEdge, atlasEdge, atlas, error, int(smoothing)))
        return run.Fail(eEngineFailed, error);
    // Mesh and atlas are exchanged together, before the coverage, the mask and the OBJ text are
    // worked out, since all of these look up the atlas by the mesh's indices.
    const bool perVertex = arguments.Has("--one_uv_per_vertex");
    if (perVertex)
        model = SplitAtSeams(model, atlas);
    run.Progress(QString("%1 charts in a %2 x %2 atlas, %3 % of it covered")
                     .arg(atlas.chartCount)
                     .arg(atlasEdge)
                     .arg(100 * AtlasFill(model.mesh, atlas), 0, 'f', 1));

    QImage image(atlasEdge, atlasEdge, QImage::Format_ARGB32);
    if (image.isNull())
        return run.Fail(eEngineOutOfMemory, "no memory for the atlas");
    image.fill(fill);
    // The colour stays the same everywhere; only alpha changes, 255 inside the charts and 0
    // between them.
    if (arguments.Has("--alpha_only")) {
        const std::vector<uint8_t> mask = ChartMask(model.mesh, atlas);
        for (int y = 0; y < atlasEdge; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < atlasEdge; ++x)
                row[x] = qRgba(fill.red(), fill.green(), fill.blue(), mask[size_t(y) * size_t(atlasEdge) + size_t(x)]);
        }
    }

    const QFileInfo target(output);
    // The three files share the output's base name, and the OBJ and material refer to their
    // neighbours by bare file name, so they have to end up in one folder.
    const QString base = target.completeBaseName();
    PendingOutput pending(output);
    const QString partial = QFileInfo(pending.TemporaryPath()).absolutePath();
    const QString mtl = base + ".mtl", png = base + ".png";
    const QByteArray material = "newmtl smarttex\nKa 1 1 1\nKd 1 1 1\nmap_Kd " + png.toUtf8() + "\n";
    // All three are written in full before the first is moved, so a failed write stops the run
    // before MoveBeside removes an earlier texture or material.
    if (!image.save(partial + "/" + png, "PNG") || !WriteBytes(partial + "/" + mtl, material)
        || !WriteBytes(pending.TemporaryPath(), ObjText(model.mesh, atlas, mtl, perVertex)))
        return run.Fail(eEngineFailed, QString("cannot write \"%1\"").arg(output));
    // The OBJ goes last, so that it never names a library or texture not there yet.
    const QDir folder = target.absoluteDir();
    if (!MoveBeside(partial + "/" + png, folder.filePath(png))
        || !MoveBeside(partial + "/" + mtl, folder.filePath(mtl)))
        return run.Fail(eEngineFailed, QString("cannot write beside \"%1\"").arg(output));
    if (!pending.Commit(error))
        return run.Fail(eEngineFailed, error);
    run.Progress(QString("wrote %1, %2, %3").arg(target.fileName(), mtl, png));
    return eEngineSuccess;
}

int RunAtlasTexturing(const EngineRun& run)
{
    const EngineArguments& arguments = run.Arguments();
    if (arguments.Positional().size() < 2)
        return run.Fail(eEngineUsage, "the cameras file and the atlas mesh are required");
    const QString camerasPath = NormalisedPath(arguments.Positional()[0]);
    const QString meshPath = NormalisedPath(arguments.Positional()[1]);
    double maximum = 0;
    QString error;
    if (!arguments.Number("--maxsize", kMaxAtlasEdge, kMinimumAtlasEdge, 1e9, maximum, error))
        return run.Fail(eEngineUsage, error);
    const bool blur = arguments.Has("--blur");
    if (!QFileInfo(meshPath).isFile())
        return run.Fail(eEngineUnreadable, QString("the input \"%1\" is missing").arg(meshPath));
    // The atlas is found by the mesh's base name: smarttex.obj leads to smarttex.png, the naming
    // RunSmartAtlas uses.
    const QString folder = arguments.Has("--base") ? arguments.Path("--base") : QFileInfo(meshPath).absolutePath();
    const QString atlasPath = QDir(folder).filePath(QFileInfo(meshPath).completeBaseName() + ".png");

    Mavix::IO::ModelData model;
    std::string readError;
    if (!Mavix::IO::Formats::readMesh(meshPath.toStdWString(), model, {}, readError))
        return run.Fail(eEngineUnreadable,
                        QString("cannot read \"%1\": %2").arg(meshPath, QString::fromStdString(readError)));
    // The image to paint is read on its own below, so textures that came with the mesh are
    // dropped.
    model.textures.clear();
    if (model.mesh.n_faces() == 0 || !model.hasUVs)
        return run.Fail(eEngineFailed, "the atlas mesh has no textured faces");
    // The atlas keeps its size up to the cap; the sharp pass paints over the blurred one.
    QImageReader reader(atlasPath);
    QSize size = reader.size();
    // The sharp pass needs the earlier image, because texels no photo reaches keep its colour; the
    // blurred pass uses at most its size.
    if (!blur && !size.isValid())
        return run.Fail(eEngineUnreadable, QString("the blurred atlas \"%1\" is missing").arg(atlasPath));
    if (!size.isValid())
        size = QSize(kDefaultAtlasEdge, kDefaultAtlasEdge);
    const int cap = std::min(int(maximum), kMaxAtlasEdge);
    // Each side is clamped by itself, so the shape may change: under a cap of 2048, 4096 x 1024
    // becomes 2048 x 1024. The mesh still fits, as its coordinates are fractions of the atlas.
    const QSize edge(std::clamp(size.width(), kMinimumAtlasEdge, cap),
                     std::clamp(size.height(), kMinimumAtlasEdge, cap));
    QImage image(edge, QImage::Format_RGB32);
    if (image.isNull())
        return run.Fail(eEngineOutOfMemory, "no memory for the atlas");
    image.fill(QColor(128, 128, 128));
    if (!blur) {
        // Has to be set before read(), so that the decoded image has the very size the charts are
        // laid out for.
        reader.setScaledSize(edge);
        const QImage blurred = reader.read();
        if (blurred.isNull())
            return run.Fail(eEngineUnreadable, QString("cannot decode \"%1\"").arg(atlasPath));
        image = blurred.convertToFormat(QImage::Format_RGB32);
    }

    std::vector<PhotoView> views;
    PhotoLoadOptions options;
    options.camerasPath = camerasPath;
    options.photoFolder = arguments.Path("--photodir");
    options.scaleDivisor = blur ? kBlurScaleDivisor : 1;
    int code = LoadPhotoViews(run, options, views);
    if (code != eEngineSuccess)
        return code;
    PhotoProjection projection(model.mesh, views);
    // Visibility and exposure are dealt with before either pass bakes, and a failure in one of
    // them ends the run with the atlas file untouched.
    if (!projection.Prepare())
        return run.Fail(eEngineFailed, "cannot cast visibility rays over the mesh");
    if (!projection.MatchExposure(error))
        return run.Fail(eEngineUnreadable, error);
    std::vector<uint8_t> covered;
    const TextureAtlas charts = AtlasFromCoordinates(model.mesh, edge.width(), edge.height());
    run.Progress(QString("%1 charts in a %2 x %3 atlas, %4 % of it covered")
                     .arg(charts.chartCount)
                     .arg(edge.width())
                     .arg(edge.height())
                     .arg(100 * AtlasFill(model.mesh, charts), 0, 'f', 1));
    if (blur) {
        // Low-frequency colour needs no more texels than the reduced photos
        // have; it reaches every texel, gutters and unseen parts too.
        const QSize reduced(std::max(kMinimumAtlasEdge, edge.width() / kBlurScaleDivisor),
                            std::max(kMinimumAtlasEdge, edge.height() / kBlurScaleDivisor));
        QImage small = image.scaled(reduced);
        // Chart corners are in pixels, so the reduced image needs its own layout; the full-size
        // charts would point outside it.
        const TextureAtlas atlas = AtlasFromCoordinates(model.mesh, reduced.width(), reduced.height());
        if (!projection.Bake(atlas, projection.ChartViews(atlas), small, covered, error))
            return run.Fail(eEngineUnreadable, error);
        // Has to precede the enlargement: smooth scaling mixes neighbouring texels and would
        // otherwise draw the grey background into the chart borders.
        FillUncoveredTexels(small, covered);
        // Back to the full edge, so the saved file has the size that a following sharp pass reads
        // from it.
        image = small.scaled(edge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        if (!projection.Bake(charts, projection.ChartViews(charts), image, covered, error))
            return run.Fail(eEngineUnreadable, error);
    }

    PendingOutput pending(atlasPath);
    // The format is named outright, so it does not depend on how the temporary path ends.
    if (!image.save(pending.TemporaryPath(), "PNG"))
        return run.Fail(eEngineFailed, QString("cannot write \"%1\"").arg(atlasPath));
    if (!pending.Commit(error))
        return run.Fail(eEngineFailed, error);
    run.Progress(QString("painted %1 (%2 x %3%4)")
                     .arg(QFileInfo(atlasPath).fileName())
                     .arg(edge.width())
                     .arg(edge.height())
                     .arg(blur ? ", blurred" : ""));
    return eEngineSuccess;
}

} // namespace Kvl::Engine
