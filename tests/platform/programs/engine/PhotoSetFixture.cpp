/*
 * Builds a synthetic object whose exact surface and colours are known, makes photos of it from
 * known cameras, and measures how closely a model rebuilt from those photos matches it. The
 * PhotoSet constructor makes the texture, the textured mesh and the cameras. Render and RayCast
 * write the photos, while KnownPose hands the same cameras on directly as a stitched scene.
 * Measuring goes the other way: AlignCentres brings a found scene into the source's frame, and
 * Measure refines that fit and compares surface and colour. CheckPackage runs this chain on a
 * package file and turns the figures into test expectations. Photo index, file name and camera
 * index have to agree throughout, because they are the link between photos and known cameras.
 */
#include "PhotoSetFixture.h"

#include "Colmap.h"
#include "EngineTestSupport.h"
#include "OcclusionRays.h"
#include "ParallelFor.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IImageCapture.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>
#include <embree3/rtcore.h>

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <unordered_map>

namespace Kvl::Engine::Test {

namespace {

using Mesh = Mavix::IO::QvmTriMesh;
using Vec3 = Eigen::Vector3d;

constexpr double kFieldOfView = 40.0 * M_PI / 180.0; // vertical
// Distance of each camera from the origin. The objects reach at most about 1.5 from the middle (a
// finger's tip, 1.05 + 0.45), so their surfaces lie roughly between 2.7 and 5.7 in front of a
// camera. The clip planes and the ray range further down have to keep enclosing that span.
constexpr double kRingDistance = 4.2;
constexpr int kTextureWidth = 2048, kTextureHeight = 1024;
constexpr double kBumpHeight = 0.05; // of the unit radius
// Points spread over each surface for the precision and recall.
constexpr size_t kSurfaceSamples = 200000;

// Focal length in pixels from the vertical field of view: a photo 1000 pixels high gives 500 /
// tan(20 degrees), about 1374. It serves for both axes, so pixels are taken as square, and the
// renderer, the ray caster, the Exif entry and the known pose have to agree on it.
double Focal(const PhotoLayout& layout)
{
    return 0.5 * layout.height / std::tan(0.5 * kFieldOfView);
}

// Polynomials in the unit direction, so that the surface is smooth at the
// poles as well: three bumps around the equator and a slight pear shape.
double Radius(const Vec3& direction)
{
    // Callers pass mesh positions as they come, so the direction is brought to unit length first;
    // the cubic terms would otherwise grow with the third power of its length.
    const Vec3 d = direction.normalized();
    // On the equator the first term is the sine of three times the longitude: the radius is 1.05
    // at 30, 150 and 270 degrees and 0.95 at 90, 210 and 330. The z term makes the north pole 1.03
    // and the south pole 0.97.
    return 1.0 + kBumpHeight * (3 * d.x() * d.x() * d.y() - d.y() * d.y() * d.y())
           + 0.6 * kBumpHeight * d.z() * d.z() * d.z();
}

// Z is up and longitude counts from +X. The result has unit length, which the dot products in
// ThinPartsRadius need in order to be cosines.
Vec3 Direction(double longitudeDegrees, double latitudeDegrees)
{
    const double lon = longitudeDegrees * M_PI / 180, lat = latitudeDegrees * M_PI / 180;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

// The thin parts: fingers standing out of the sphere, each a plateau of the
// radius over a small cone of directions, 2 to 5 % of the diagonal wide, and
// a hollow pressed into one side.
struct Finger {
    Vec3 axis;
    double halfAngle; // radians
};
constexpr double kFingerLength = 0.45, kFingerEdge = 0.012; // the edge's width in radians
constexpr double kHollowDepth = 0.3, kHollowAngle = 0.6;

const std::vector<Finger>& Fingers()
{
    // Built on the first call and shared from then on, since ThinPartsRadius asks for the list
    // once per vertex.
    static const std::vector<Finger> fingers = {
        {Direction(30, 0), 0.035}, {Direction(150, 25), 0.045}, {Direction(260, -15), 0.055}, {Direction(0, 65), 0.04}};
    return fingers;
}

double Smoothstep(double edge0, double edge1, double x)
{
    // The clamp keeps t within 0 to 1, so that values outside the edges give exactly 0 or 1;
    // halfway between them the result is 0.5. The two edges must differ, or this divides by zero.
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

double ThinPartsRadius(const Vec3& direction)
{
    const Vec3 d = direction.normalized();
    double radius = Radius(d);
    for (const Finger& finger : Fingers()) {
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN; the clamp prevents a NaN radius on a finger's very axis.
        const double angle = std::acos(std::clamp(d.dot(finger.axis), -1.0, 1.0));
        // Inside the half angle the step is 0 and the full 0.45 is added; past the edge it is 1
        // and nothing is. For the first finger the plateau ends at 0.035 radians and the sphere is
        // back at 0.047, so the flank is steep but still a single-valued radius.
        radius += kFingerLength * (1 - Smoothstep(finger.halfAngle, finger.halfAngle + kFingerEdge, angle));
    }
    // Angle from the hollow's middle as a share of its reach, 1 at the border. The depth is 0.3 in
    // the middle and 0.3 * 0.75^2, about 0.17, halfway out. The squared factor brings both depth
    // and slope to zero at the border, so the hollow joins the sphere without a crease.
    const double fromHollow = std::acos(std::clamp(d.dot(Direction(200, 10)), -1.0, 1.0)) / kHollowAngle;
    if (fromHollow < 1)
        radius -= kHollowDepth * std::pow(1 - fromHollow * fromHollow, 2);
    return radius;
}

// Blobs of many sizes and colours on white, repeating across the left and
// right edges so that the longitude seam does not show; for the faint sphere
// fewer, all pale.
QImage SourceTexture(EPhotoObject object)
{
    const bool faint = object == EPhotoObject::eFaintSphere;
    QImage texture(kTextureWidth, kTextureHeight, QImage::Format_RGB32);
    texture.fill(Qt::white);
    // A fixed seed, so that repeated runs draw the same texture and their measurements can be
    // compared.
    QRandomGenerator random(11);
    QPainter painter(&texture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Faint enough that colmap's own mapper places only a third of the photos
    // (two models of 10 of 32).
    constexpr int kFaintBlobs = 1500, kFaintLowest = 150;
    for (int i = 0; i < (faint ? kFaintBlobs : 5000); ++i) {
        if (faint)
            painter.setBrush(QColor::fromRgb(kFaintLowest + random.bounded(256 - kFaintLowest),
                                             kFaintLowest + random.bounded(256 - kFaintLowest),
                                             kFaintLowest + random.bounded(256 - kFaintLowest)));
        else
            painter.setBrush(QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        // Blobs are 4 to 26 pixels in radius, so the photos find detail both from near and at a
        // coarser scale.
        const double radius = 4 + random.bounded(22.0);
        const QPointF at(random.bounded(double(kTextureWidth)), random.bounded(double(kTextureHeight)));
        // A blob near one edge is drawn again a whole texture width to either side, and the
        // painter clips what falls outside. One at x = 5 with radius 20 also appears at x = 2053,
        // filling the columns from 2033 on that continue it across the seam.
        for (double shift : {-double(kTextureWidth), 0.0, double(kTextureWidth)})
            painter.drawEllipse(at + QPointF(shift, 0), radius, radius);
    }
    return texture;
}

// The machined part: a plate 2 wide and 0.4 thick whose top carries two
// round bosses 0.3 high and has two bores 0.25 deep; a height field on a fine
// grid with a flat bottom and side walls, so that every step is a wall one
// grid cell wide.
struct Circle {
    double x, y, radius, height;
};
// Heights along z. A boss top lies at 0.05 + 0.3 = 0.35 and a bore's floor at 0.05 - 0.25 = -0.2,
// which leaves 0.15 of material above the bottom. A deeper bore must stay above kPlateBottom, or
// top and bottom would cross.
constexpr double kPlateTop = 0.05, kPlateBottom = -0.35;
// Cells along each side of the plate, which is 2 wide, so one cell, and with it the foot of a
// step's wall, measures about 0.0083.
constexpr int kPlateCells = 240;

double PlateHeight(double x, double y)
{
    static const Circle features[] = {
        {0.5, 0.45, 0.2, 0.3}, {-0.55, -0.3, 0.16, 0.3}, {-0.45, 0.5, 0.17, -0.25}, {0.45, -0.45, 0.14, -0.25}};
    // The first circle that holds the point decides, so circles that overlapped would not add up.
    // The border belongs to the circle.
    for (const Circle& c : features)
        if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) <= c.radius * c.radius)
            return kPlateTop + c.height;
    return kPlateTop;
}

// The texture laid on each face from the axis its normal leans to most; each
// axis uses a part of the texture of its own.
OpenMesh::Vec2f PlanarUv(const Vec3& p, const Vec3& normal)
{
    // The components are only compared with one another, so the normal need not have unit length.
    // On a tie z wins over x and y, and x over y.
    const Vec3 a = normal.cwiseAbs();
    if (a.z() >= a.x() && a.z() >= a.y())
        return OpenMesh::Vec2f(float(0.25 * (p.x() + 1)), float(0.5 + 0.45 * p.y()));
    // The plate's faces along z use the left half of the texture and the walls the right half. Its
    // outer walls, 0.4 high, take v from 0.25 to 0.49 where they face x and from 0.55 to 0.79
    // where they face y.
    if (a.x() >= a.y())
        return OpenMesh::Vec2f(float(0.5 + 0.25 * (p.y() + 1)), float(0.25 + 0.6 * (p.z() - kPlateBottom)));
    return OpenMesh::Vec2f(float(0.5 + 0.25 * (p.x() + 1)), float(0.55 + 0.6 * (p.z() - kPlateBottom)));
}

// Stores the texture as PNG bytes inside the model. Faces refer to textures by their place in the
// list, and MachinedPartModel sets index 0 on its faces, so this has to be the first texture
// added.
void AttachTexture(Mavix::IO::ModelData& model, const QImage& texture)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    texture.save(&buffer, "PNG");
    Mavix::IO::Texture image;
    image.file = "diffuse_0.png";
    image.encoded = encoded;
    image.format = "png";
    image.width = texture.width();
    image.height = texture.height();
    model.textures.push_back(image);
}

Mavix::IO::ModelData MachinedPartModel(const QImage& texture)
{
    Mavix::IO::ModelData model;
    Mesh& mesh = model.mesh;
    const int n = kPlateCells;
    // Grid index to coordinate: 0 gives -1, 120 gives 0 and 240 gives 1. Dividing last keeps both
    // ends exact.
    const auto at = [n](int i) { return -1.0 + 2.0 * i / n; };
    // Two sheets of 241 x 241 vertices with the same numbering, so that the walls can join a rim
    // vertex to the one straight below it.
    std::vector<Mesh::VertexHandle> top((n + 1) * (n + 1)), bottom((n + 1) * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            const double x = at(i), y = at(j);
            top[size_t(j * (n + 1) + i)] = mesh.add_vertex(Mesh::Point(float(x), float(y), float(PlateHeight(x, y))));
            bottom[size_t(j * (n + 1) + i)] = mesh.add_vertex(Mesh::Point(float(x), float(y), float(kPlateBottom)));
        }
    const auto index = [n](int i, int j) { return size_t(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Upwards on the top, downwards on the bottom.
            mesh.add_face(top[index(i, j)], top[index(i + 1, j)], top[index(i + 1, j + 1)]);
            mesh.add_face(top[index(i, j)], top[index(i + 1, j + 1)], top[index(i, j + 1)]);
            // The bottom's triangles run the other way round than the top's. OpenMesh joins two
            // faces at an edge only when they pass along it in opposite directions, so the winding
            // of both sheets and of the walls has to stay consistent.
            mesh.add_face(bottom[index(i, j)], bottom[index(i + 1, j + 1)], bottom[index(i + 1, j)]);
            mesh.add_face(bottom[index(i, j)], bottom[index(i, j + 1)], bottom[index(i + 1, j + 1)]);
        }
    // The rim, counter-clockwise seen from above, walled down to the bottom facing out.
    std::vector<std::pair<int, int>> rim;
    // Each of the four runs stops one short of its corner, which the next run starts with. The rim
    // thus holds 4 * 240 = 960 different points, and a corner listed twice would make a wall of no
    // width.
    for (int i = 0; i < n; ++i)
        rim.emplace_back(i, 0);
    for (int j = 0; j < n; ++j)
        rim.emplace_back(n, j);
    for (int i = n; i > 0; --i)
        rim.emplace_back(i, n);
    for (int j = n; j > 0; --j)
        rim.emplace_back(0, j);
    for (size_t k = 0; k < rim.size(); ++k) {
        const auto [i0, j0] = rim[k];
        // The modulo joins the last rim point back to the first, which closes the wall.
        const auto [i1, j1] = rim[(k + 1) % rim.size()];
        // For the first stretch, along y = -1, the edges down and then along +x give a normal
        // towards -y, away from the plate. Reversing the rim's direction would turn the walls
        // inward.
        mesh.add_face(top[index(i0, j0)], bottom[index(i0, j0)], bottom[index(i1, j1)]);
        mesh.add_face(top[index(i0, j0)], bottom[index(i1, j1)], top[index(i1, j1)]);
    }
    model.hasUVs = true;
    AttachTexture(model, texture);
    // Stands after the flag and the texture are set and before the loop that writes texture
    // coordinates and texture indices; keep that order.
    Mavix::IO::MatchAttributeStorage(model);
    for (auto f : mesh.faces()) {
        std::array<Vec3, 3> corners;
        int k = 0;
        for (auto v : mesh.fv_range(f)) {
            const OpenMesh::Vec3f p = mesh.point(v);
            corners[size_t(k++)] = Vec3(p[0], p[1], p[2]);
        }
        const Vec3 normal = (corners[1] - corners[0]).cross(corners[2] - corners[0]);
        // The halfedges come in the same order as the vertices above, each pointing to its vertex,
        // so that corner k's position belongs to halfedge k. OpenMesh keeps the texture coordinate
        // of a halfedge for the vertex it points to.
        k = 0;
        for (auto h : mesh.fh_range(f))
            mesh.set_texcoord2D(h, PlanarUv(corners[size_t(k++)], normal));
        mesh.set_texture_index(f, 0);
    }
    return model;
}

// The subdivided icosahedron moved out to Radius(), with longitude and latitude
// texture coordinates per corner; faces across the seam take u above 1 (the
// renderer repeats textures).
Mavix::IO::ModelData SourceModel(const QImage& texture, EPhotoObject object)
{
    if (object == EPhotoObject::eMachinedPart) {
        return MachinedPartModel(texture);
    }
    // The fingers need finer faces to be round.
    const bool thin = object == EPhotoObject::eThinParts;
    Mavix::IO::ModelData model = MakeSphere(thin ? 7 : 6, 1.0f, OpenMesh::Vec3f(0, 0, 0), 0.0f);
    Mesh& mesh = model.mesh;
    for (auto v : mesh.vertices()) {
        const OpenMesh::Vec3f p = mesh.point(v);
        const Vec3 d(p[0], p[1], p[2]);
        // Scales the vertex along its own direction until its distance from the origin is the
        // wanted radius. Dividing by the length removes what the sphere's float coordinates are
        // off from 1. The faces stay as they were; only positions move.
        mesh.set_point(v, p * float((thin ? ThinPartsRadius(d) : Radius(d)) / d.norm()));
    }
    model.hasUVs = true;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    texture.save(&buffer, "PNG");
    Mavix::IO::Texture image;
    image.file = "diffuse_0.png";
    image.encoded = encoded;
    image.format = "png";
    image.width = texture.width();
    image.height = texture.height();
    model.textures.push_back(image);
    Mavix::IO::MatchAttributeStorage(model);
    for (auto f : mesh.faces()) {
        std::array<Mesh::HalfedgeHandle, 3> corners;
        std::array<OpenMesh::Vec2f, 3> uv;
        int k = 0;
        for (auto h : mesh.fh_range(f)) {
            const OpenMesh::Vec3f p = mesh.point(mesh.to_vertex_handle(h));
            const Vec3 d = Vec3(p[0], p[1], p[2]).normalized();
            corners[size_t(k)] = h;
            // Longitude -180 to 180 degrees becomes u from 0 to 1, with +X at 0.5, and latitude
            // becomes v from 0 at the south pole to 1 at the north pole. The direction alone
            // counts, so bumps and fingers do not shift the texture sideways.
            uv[size_t(k)] = OpenMesh::Vec2f(float((std::atan2(d.y(), d.x()) + M_PI) / (2 * M_PI)),
                                            float(0.5 + std::asin(std::clamp(d.z(), -1.0, 1.0)) / M_PI));
            ++k;
        }
        // A corner more than half a texture behind another lies across the seam and moves up by
        // one: u of 0.99, 0.01 and 0.98 becomes 0.99, 1.01 and 0.98. This has to come before the
        // pole's step below, which averages the other two corners: 0.99 and 1.01 give 1.00, where
        // 0.99 and 0.01 would give 0.50, the opposite side.
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = 0; j < 3; ++j)
                if (uv[j][0] - uv[i][0] > 0.5f)
                    uv[i][0] += 1.0f;
        // A pole's longitude is that of the face it serves.
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(uv[i][1] - 0.5f) > 0.4999f)
                uv[i][0] = 0.5f * (uv[(i + 1) % 3][0] + uv[(i + 2) % 3][0]);
        for (size_t i = 0; i < 3; ++i)
            mesh.set_texcoord2D(corners[i], uv[i]);
        mesh.set_texture_index(f, 0);
    }
    return model;
}

// The ring's cameras come first and the top's after them, and a camera's place in this list is the
// number of its photo. Each one looks at the origin, with x to the right, y down and z forwards.
std::vector<KnownCamera> KnownCameras(const PhotoLayout& layout)
{
    std::vector<KnownCamera> cameras;
    const auto add = [&](double azimuth, double elevation) {
        KnownCamera camera;
        camera.eye = kRingDistance
                     * Vec3(std::cos(elevation) * std::cos(azimuth), std::cos(elevation) * std::sin(azimuth),
                            std::sin(elevation));
        const Vec3 forward = (-camera.eye).normalized();
        // World up is +Z. A camera straight above or below the middle would look along it and
        // leave no usable right direction, so elevations have to stay off 90 degrees.
        const Vec3 right = forward.cross(Vec3(0, 0, 1)).normalized();
        // With the camera on +X, forward is -X, right is +Y and this product gives -Z, downwards
        // as image rows run. The three rows form a right-handed rotation, which the conversion to
        // a quaternion needs.
        const Vec3 down = forward.cross(right);
        camera.worldToCamera.row(0) = right;
        camera.worldToCamera.row(1) = down;
        camera.worldToCamera.row(2) = forward;
        cameras.push_back(camera);
    };
    for (int i = 0; i < layout.ring; ++i)
        add(2 * M_PI * i / layout.ring, layout.ringElevation * M_PI / 180);
    // The upper cameras are turned by half a step, so that with equal counts they stand between
    // those of the ring: with 8 of them the first is at 22.5 degrees.
    for (int i = 0; i < layout.top; ++i)
        add(2 * M_PI * (i + 0.5) / layout.top, layout.topElevation * M_PI / 180);
    return cameras;
}

// A camera writes its lens into the photo; the stitching reads the focal
// length from there, as it does for real photos. Without it the focal length
// of a ring of photos that all look at the middle is barely determined, and
// the object comes out a few per cent too large or too small. Adds an Exif
// segment with the 35 mm equivalent focal length after the JPEG's start.
bool AddFocalLengthExif(const QString& path, double focalPixels, int widestSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray jpeg = file.readAll();
    file.close();
    // A JPEG starts with the bytes FF D8. Anything else is refused here, before the file is opened
    // for writing, and so stays as it was.
    if (jpeg.size() < 4 || uchar(jpeg[0]) != 0xFF || uchar(jpeg[1]) != 0xD8)
        return false;
    // The 35 mm figure is a whole number, so the focal length comes back slightly rounded: 1374
    // pixels in a photo 1500 wide give 32, which stands for 32 * 1500 / 35, about 1371 pixels.
    const auto focal35 = quint16(std::lround(focalPixels * 35.0 / widestSide));
    QByteArray tiff;
    // Low byte first, matching the "II" byte order that the header declares.
    auto put16 = [&](quint16 v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)), put16(quint16(v >> 16)); };
    // The length is given because the fourth byte is zero and would otherwise end the string. The
    // number after it is the offset of the main directory, 8, straight behind this header.
    tiff.append("II*\0", 4);
    put32(8);
    // The main directory holds only the pointer to the Exif directory.
    put16(1);
    // A directory entry is tag, type, count and value; type 4 is a 32-bit number. The value is an
    // offset from the start of the TIFF header: 8 for the header, 2 for the entry count, 12 for
    // this entry and 4 for the next directory's offset make 26. Another entry here would move the
    // Exif directory by 12.
    put16(0x8769), put16(4), put32(1), put32(26);
    put32(0);
    // The Exif directory: FocalLengthIn35mmFilm.
    put16(1);
    // Type 3 is a 16-bit number, which sits at the front of the four-byte value field. In
    // low-byte-first order, writing it as 32 bits puts it there, followed by two zero bytes.
    put16(0xA405), put16(3), put32(1), put32(focal35);
    put32(0);
    QByteArray segment("\xFF\xE1", 2);
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    // Segment lengths in a JPEG are written high byte first, unlike the TIFF data inside, and
    // count their own two bytes: 6 + 44 bytes of body give 52.
    segment.append(char((body.size() + 2) >> 8)).append(char((body.size() + 2) & 0xFF)).append(body);
    // Directly behind the two bytes of the start marker, ahead of the segments that the writer put
    // there.
    jpeg.insert(2, segment);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(jpeg) == jpeg.size();
}

// Renders every camera's photo into `folder`; false with a reason when the
// capture cannot run here.
bool RenderPhotos(const Mavix::IO::ModelData& source, const std::vector<KnownCamera>& cameras,
                  const PhotoLayout& layout, const QString& folder, QString& reason)
{
    auto* graphics = Mavix::Graphics::GetYgsCtrl();
    // Without a usable graphics context the caller gets a reason to report, before any photo is
    // written.
    if (graphics->Initialize() != Mavix::Core::eQvmSuccess || !graphics->isRenderingAvailable()) {
        reason = "no OpenGL 3.3 context: run under a display (xvfb-run -a)";
        return false;
    }
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene());
    scene->addSceneItem(Mavix::Graphics::QvmModel::create(std::make_shared<Mavix::IO::ModelData>(source)).get(),
                        Mavix::Graphics::eSceneItemModel);
    for (size_t i = 0; i < cameras.size(); ++i) {
        Mavix::Objects::CameraInfo camera;
        Mavix::Objects::Matrix4<float> pose;
        // Camera to world, looking along -Z with +Y up.
        const Eigen::Matrix3d& r = cameras[i].worldToCamera;
        for (int row = 0; row < 3; ++row) {
            // Turns the camera from x right, y down, z forward into the renderer's x right, y up,
            // z backward by negating two axes. Reading r(axis, row) transposes it as well, because
            // the pose maps camera to world; the last column is the camera's place.
            pose(row, 0) = float(r(0, row));
            pose(row, 1) = float(-r(1, row));
            pose(row, 2) = float(-r(2, row));
            pose(row, 3) = float(cameras[i].eye[row]);
        }
        camera.setPose(pose);
        camera.setPerspective(true);
        camera.setFieldOfView(float(kFieldOfView));
        camera.setImageWidth(layout.width);
        camera.setImageHeight(layout.height);
        camera.setClipPlanes(0.5f, 20.0f);
        Mavix::Graphics::IImageCapture* capture = graphics->createImageCapture(scene.get());
        if (capture == nullptr) {
            reason = "no image capture";
            return false;
        }
        capture->setMode(0);
        capture->setCameraInfo(camera);
        capture->setSize(layout.width, layout.height);
        capture->setDisplayMode(4);
        for (int slot = 0; slot < 3; ++slot)
            capture->setBackgroundColor(slot, Mavix::Objects::Color3{0.35f, 0.35f, 0.35f});
        // The name carries the camera's index, by which CentreSimilarity finds the photo's camera
        // again.
        const QString photo = QDir(folder).filePath(PhotoSet::PhotoName(i));
        // The steps run in this order and stop at the first that fails; the Exif segment can only
        // be added to a file that has been saved.
        const bool written = capture->prepare() && capture->save(photo.toStdWString())
                             && AddFocalLengthExif(photo, Focal(layout), std::max(layout.width, layout.height));
        // Released before the result is looked at, so that a failed photo gives its capture back
        // too. Photos written before a failure stay in the folder.
        graphics->releaseImageCapture(capture);
        if (!written) {
            reason = "the capture failed";
            return false;
        }
    }
    return true;
}

// Declared here because the ray caster below uses them ahead of their definitions.
OpenMesh::Vec2f CornerUv(const Mesh& mesh, Mesh::FaceHandle face, const Vec3& barycentric);
QColor TextureAt(const QImage& texture, OpenMesh::Vec2f uv);

// The ray caster's light: at the camera, so that a face's shade follows its
// angle to each photo, with a specular highlight where it faces the camera.
constexpr double kAmbient = 0.3, kDiffuse = 0.7, kSpecular = 0.35, kShininess = 40;

// One photo's pixels, 2 x 2 rays each, through Embree; rows on all cores.
QImage CastPhoto(RTCScene scene, const Mesh& mesh, const std::vector<Vec3>& normals, const QImage& texture,
                 const KnownCamera& camera, const PhotoLayout& layout)
{
    // RGB32 keeps four bytes per pixel, which the cast of a scan line to QRgb relies on.
    QImage photo(layout.width, layout.height, QImage::Format_RGB32);
    const double focal = Focal(layout);
    const Eigen::Matrix3d cameraToWorld = camera.worldToCamera.transpose();
    // Each call writes to its own scan line and otherwise only reads what the calls share. The
    // photo has no second owner yet, so scanLine has nothing to detach while several threads ask
    // for it.
    ParallelFor(size_t(layout.height), [&](size_t row) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(int(row)));
        RTCIntersectContext context;
        for (int x = 0; x < layout.width; ++x) {
            Vec3 sum(0, 0, 0);
            for (int sample = 0; sample < 4; ++sample) {
                // The four samples sit at 0.25 and 0.75 of the pixel in each direction: sample 3
                // of pixel (10, 20) goes through (10.75, 20.75). Averaging them smooths the
                // outline and the blobs' edges.
                const double px = x + 0.25 + 0.5 * (sample % 2), py = double(row) + 0.25 + 0.5 * (sample / 2);
                const Vec3 direction =
                    (cameraToWorld * Vec3((px - 0.5 * layout.width) / focal, (py - 0.5 * layout.height) / focal, 1.0))
                        .normalized();
                RTCRayHit hit;
                hit.ray.org_x = float(camera.eye.x());
                hit.ray.org_y = float(camera.eye.y());
                hit.ray.org_z = float(camera.eye.z());
                hit.ray.dir_x = float(direction.x());
                hit.ray.dir_y = float(direction.y());
                hit.ray.dir_z = float(direction.z());
                hit.ray.tnear = 0.1f;
                hit.ray.tfar = 100.0f;
                hit.ray.mask = 0xFFFFFFFFu;
                hit.ray.flags = 0;
                hit.ray.time = 0;
                // Embree leaves the hit as it is when the ray meets nothing, so the invalid id has
                // to be set before every ray; it is what tells a miss afterwards.
                hit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
                hit.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
                rtcInitIntersectContext(&context);
                rtcIntersect1(scene, &context, &hit);
                if (hit.hit.geomID == RTC_INVALID_GEOMETRY_ID) {
                    // The background grey of the rendered photos, 0.35 * 255 = 89.25, so that both
                    // kinds of photo have the same surroundings.
                    sum += Vec3(89, 89, 89);
                    continue;
                }
                // One geometry is attached and its triangles were written in the order of the face
                // indices, so Embree's primitive id is the face's index.
                const Mesh::FaceHandle face(int(hit.hit.primID));
                // Embree's u and v weigh the second and third vertex, and the first gets the rest.
                // This fits CornerUv because the index buffer was filled in the same corner order.
                const QColor colour =
                    TextureAt(texture, CornerUv(mesh, face, Vec3(1.0 - hit.hit.u - hit.hit.v, hit.hit.u, hit.hit.v)));
                // The absolute value shades a face the same from either side.
                const double facing = std::abs(normals[size_t(face.idx())].dot(direction));
                const double shade = kAmbient + kDiffuse * facing;
                // The highlight is narrow: about 89 is added where the surface faces the ray
                // squarely, and at a cosine of 0.9, some 26 degrees off, 0.9^40 leaves little more
                // than 1.
                const double highlight = 255 * kSpecular * std::pow(facing, kShininess);
                sum += Vec3(colour.red(), colour.green(), colour.blue()) * shade + Vec3::Constant(highlight);
            }
            // Limited after averaging, since colour and highlight together can pass 255, and qRgb
            // would keep only the low bits of a larger value.
            const Vec3 c = (sum / 4).cwiseMin(255).cwiseMax(0);
            line[x] = qRgb(int(c.x()), int(c.y()), int(c.z()));
        }
    });
    return photo;
}

// Takes the photos without a graphics context: it copies the mesh into an Embree scene and casts
// the cameras one after the other, with the rows of each photo shared among threads. Returns false
// with a reason at the first failure; photos already written stay.
bool RayCastPhotos(const Mavix::IO::ModelData& source, const QImage& texture, const std::vector<KnownCamera>& cameras,
                   const PhotoLayout& layout, const QString& folder, QString& reason)
{
    const Mesh& mesh = source.mesh;
    RTCDevice device = rtcNewDevice(nullptr);
    if (device == nullptr) {
        reason = "Embree does not start";
        return false;
    }
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                                 3 * sizeof(float), mesh.n_vertices()));
    auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                   3 * sizeof(unsigned), mesh.n_faces()));
    // One flat normal per face, looked up by primitive id while casting.
    std::vector<Vec3> normals(mesh.n_faces());
    for (auto v : mesh.vertices())
        for (int a = 0; a < 3; ++a)
            vertices[3 * size_t(v.idx()) + size_t(a)] = mesh.point(v)[a];
    for (auto f : mesh.faces()) {
        std::array<Vec3, 3> corners;
        int k = 0;
        for (auto v : mesh.fv_range(f)) {
            // Vertices and faces are written at their own indices, so the mesh must be numbered
            // without gaps for the buffers' sizes to fit.
            indices[3 * size_t(f.idx()) + size_t(k)] = unsigned(v.idx());
            const OpenMesh::Vec3f p = mesh.point(v);
            corners[size_t(k++)] = Vec3(p[0], p[1], p[2]);
        }
        normals[size_t(f.idx())] = (corners[1] - corners[0]).cross(corners[2] - corners[0]).normalized();
    }
    // Embree takes up the filled buffers on commit: first the geometry, then, once it is attached,
    // the scene. Rays may be cast only after both.
    rtcCommitGeometry(geometry);
    RTCScene scene = rtcNewScene(device);
    rtcAttachGeometry(scene, geometry);
    // The scene holds its own reference to the attached geometry, so this gives up ours without
    // freeing it.
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    // Embree's calls report trouble through the device, so a single query here covers the building
    // steps above.
    bool written = rtcGetDeviceError(device) == RTC_ERROR_NONE;
    if (!written)
        reason = "Embree could not build the scene";
    for (size_t i = 0; i < cameras.size() && written; ++i) {
        const QString photo = QDir(folder).filePath(PhotoSet::PhotoName(i));
        written = CastPhoto(scene, mesh, normals, texture, cameras[i], layout).save(photo, "JPG", 95)
                  && AddFocalLengthExif(photo, Focal(layout), std::max(layout.width, layout.height));
        if (!written)
            reason = "a photo could not be written";
    }
    // Reached after success and failure alike, because the loop ends through `written` and not by
    // returning. The scene goes before its device.
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);
    return written;
}

std::array<double, 4> Quaternion(const Eigen::Matrix3d& rotation)
{
    const Eigen::Quaterniond q(rotation);
    // Real part first. Eigen stores its quaternions with w last, so copying the coefficients as
    // they lie would mix up the parts.
    return {q.w(), q.x(), q.y(), q.z()};
}

QColor TextureAt(const QImage& texture, OpenMesh::Vec2f uv)
{
    // Drops whole turns, so the u above 1 of faces across the seam reads the right column: 1.01
    // becomes 0.01, column 20 of 2048.
    const double u = uv[0] - std::floor(uv[0]);
    const int x = std::clamp(int(u * texture.width()), 0, texture.width() - 1);
    // Image rows run downwards while v runs upwards, so v = 1 is row 0. At v = 0 the product
    // equals the height, one past the last row, which the clamp brings back.
    const int y = std::clamp(int((1.0 - uv[1]) * texture.height()), 0, texture.height() - 1);
    return texture.pixelColor(x, y);
}

// The chain's "pose": the known cameras and points sampled on the source, each
// listed with the photos that face it.
StitchScene PoseOf(const Mavix::IO::ModelData& source, const QImage& texture, const std::vector<KnownCamera>& cameras,
                   const PhotoLayout& layout)
{
    StitchScene scene;
    // One camera for all photos, since they share size and focal length. Images refer to it by the
    // id 1.
    scene.cameras.push_back(
        {1, layout.width, layout.height, Focal(layout), layout.width / 2.0, layout.height / 2.0, 0});
    for (size_t i = 0; i < cameras.size(); ++i) {
        StitchImage image;
        // Image ids count from 1 while the cameras' indices count from 0; the points' lists of
        // images below add the same one.
        image.id = int(i) + 1;
        image.camera = 1;
        image.rotation = Quaternion(cameras[i].worldToCamera);
        // A world point X lands at R * X + t in the camera, so t is -R * eye. As each camera looks
        // at the origin from 4.2 away, t comes out as (0, 0, 4.2) up to rounding.
        const Vec3 t = -cameras[i].worldToCamera * cameras[i].eye;
        image.translation = {t.x(), t.y(), t.z()};
        image.registered = true;
        image.path = PhotoSet::PhotoName(i);
        scene.images.push_back(image);
    }
    // A copy, because requesting and updating normals changes the mesh and the source is const.
    // Vertex normals are made from face normals, so both are requested.
    Mesh mesh = source.mesh;
    mesh.request_vertex_normals();
    mesh.request_face_normals();
    mesh.update_normals();
    for (auto v : mesh.vertices()) {
        // Every seventh vertex is enough for a sparse cloud.
        if (v.idx() % 7 != 0)
            continue;
        const OpenMesh::Vec3f p = mesh.point(v), n = mesh.normal(v);
        StitchPoint point;
        point.position = {p[0], p[1], p[2]};
        for (size_t c = 0; c < cameras.size(); ++c) {
            const Vec3 toEye = (cameras[c].eye - Vec3(p[0], p[1], p[2])).normalized();
            // A photo counts when it sees the point within about 72 degrees of the normal. Parts
            // of the object standing in between are not considered here.
            if (toEye.dot(Vec3(n[0], n[1], n[2])) > 0.3)
                point.images.push_back(int(c) + 1);
        }
        // An incoming halfedge points to this vertex, so its texture coordinate is the one for
        // this vertex. Across the seam the faces' values differ by whole turns, which TextureAt
        // drops.
        const QColor colour = TextureAt(texture, mesh.texcoord2D(*mesh.vih_begin(v)));
        point.colour = {colour.red(), colour.green(), colour.blue()};
        point.error = 0.5;
        // A point needs two photos to be placed by triangulation, so those with fewer are left
        // out.
        if (point.images.size() >= 2)
            scene.points.push_back(point);
    }
    return scene;
}

// Closest points on a mesh through a grid of face boxes.
class MeshLocator {
public:
    // The defaults stand for "nothing found": an infinite distance and an invalid face, which is
    // what a mesh without faces gives for every query.
    struct Hit {
        double distance = std::numeric_limits<double>::infinity();
        Mesh::FaceHandle face;
        Vec3 barycentric{1, 0, 0};
        Vec3 point{0, 0, 0};
    };

    // Enters each face in all the cells its bounding box touches. Mesh and points are kept by
    // reference and must outlive the locator. The points may differ from the mesh's own positions,
    // which is how a transformed mesh is searched without copying it, but there must be one per
    // vertex index.
    MeshLocator(const Mesh& mesh, const std::vector<Vec3>& points) : m_mesh(mesh), m_points(points)
    {
        double edges = 0;
        for (auto e : mesh.edges())
            edges += (points[size_t(mesh.to_vertex_handle(mesh.halfedge_handle(e, 0)).idx())]
                      - points[size_t(mesh.from_vertex_handle(mesh.halfedge_handle(e, 0)).idx())])
                         .norm();
        // Cells are twice the mean edge long, so that a typical face touches few cells and a cell
        // holds few faces. The lower limits keep the division defined for a mesh without edges and
        // the cell above zero when all its points coincide.
        m_cell = std::max(2.0 * edges / std::max<double>(1, double(mesh.n_edges())), 1e-6);
        for (auto f : mesh.faces()) {
            Eigen::AlignedBox3d box;
            for (auto v : mesh.fv_range(f))
                box.extend(points[size_t(v.idx())]);
            const auto low = CellOf(box.min()), high = CellOf(box.max());
            for (long x = low[0]; x <= high[0]; ++x)
                for (long y = low[1]; y <= high[1]; ++y)
                    for (long z = low[2]; z <= high[2]; ++z)
                        m_grid[Key({x, y, z})].push_back(f);
            m_bounds.extend(box);
        }
        if (!m_bounds.isEmpty()) {
            m_low = CellOf(m_bounds.min());
            m_high = CellOf(m_bounds.max());
        }
    }

    // Rings are cubes of cells around the query's cell, visited only where
    // they overlap the occupied cells: a point far from the mesh (an outlier
    // of a sparse cloud) costs at most one look-up per occupied cell.
    Hit Closest(const Vec3& query) const
    {
        Hit best;
        if (m_grid.empty())
            return best;
        const auto centre = CellOf(query);
        std::array<long, 3> low, high;
        long first = 0, last = 0;
        for (size_t a = 0; a < 3; ++a) {
            // The occupied cells' range relative to the query's cell. If it spans 5 to 9 in x and
            // -2 to 2 in y and z, the search starts at ring 5 and ends at ring 9; for a query
            // inside the range it starts at ring 0.
            low[a] = m_low[a] - centre[a];
            high[a] = m_high[a] - centre[a];
            first = std::max({first, low[a], -high[a]});
            last = std::max({last, -low[a], high[a]});
        }
        for (long ring = first; ring <= last; ++ring) {
            const long x0 = std::max(-ring, low[0]), x1 = std::min(ring, high[0]);
            const long y0 = std::max(-ring, low[1]), y1 = std::min(ring, high[1]);
            const long z0 = std::max(-ring, low[2]), z1 = std::min(ring, high[2]);
            for (long x = x0; x <= x1; ++x)
                for (long y = y0; y <= y1; ++y) {
                    // Off the ring's sides in x and y only its top and bottom remain.
                    const bool side = std::abs(x) == ring || std::abs(y) == ring;
                    // On the ring's sides z passes every cell, elsewhere just -ring and +ring.
                    // Ring 0 counts as a side, which matters: the other step, 2 * ring, would be 0
                    // there and the loop would not end.
                    for (long z = side ? z0 : -ring; z <= (side ? z1 : ring); z += side ? 1 : 2 * ring) {
                        // The two single cells at -ring and +ring are not cut to the occupied
                        // range beforehand, so they are checked here.
                        if (z < z0 || z > z1)
                            continue;
                        const auto found = m_grid.find(Key({centre[0] + x, centre[1] + y, centre[2] + z}));
                        if (found == m_grid.end())
                            continue;
                        for (auto f : found->second)
                            Test(query, f, best);
                    }
                }
            // Cells not yet visited lie at least `ring` whole cells away from the query, wherever
            // in its own cell it is, so nothing nearer can follow. After ring 0 that limit is
            // zero, and so the neighbouring cells are searched too unless the distance is exactly
            // 0.
            if (best.distance <= double(ring) * m_cell)
                break;
        }
        return best;
    }

private:
    std::array<long, 3> CellOf(const Vec3& p) const
    {
        // Rounds down and not towards zero: with cells of 0.1, -0.05 belongs to cell -1. A plain
        // cast would merge the cells on both sides of zero into one of double width.
        return {long(std::floor(p.x() / m_cell)), long(std::floor(p.y() / m_cell)), long(std::floor(p.z() / m_cell))};
    }
    static long long Key(const std::array<long, 3>& c)
    {
        // Packs 21 bits of each index into one number; the mask maps -1 to 2097151. Cells 2^21
        // apart along an axis share a key, which only adds faces to be tested, since Test measures
        // the real distance.
        return ((long long)(c[0] & 0x1fffff) << 42) | ((long long)(c[1] & 0x1fffff) << 21)
               | (long long)(c[2] & 0x1fffff);
    }
    // Keeps the nearer of the best hit and this face. A face entered in several cells may be
    // tested again, which changes nothing, as equal distances do not replace the hit.
    void Test(const Vec3& p, Mesh::FaceHandle f, Hit& best) const
    {
        std::array<Vec3, 3> t;
        int k = 0;
        for (auto v : m_mesh.fv_range(f))
            t[size_t(k++)] = m_points[size_t(v.idx())];
        const Vec3 bary = ClosestBarycentric(p, t[0], t[1], t[2]);
        const double distance = (bary[0] * t[0] + bary[1] * t[1] + bary[2] * t[2] - p).norm();
        if (distance < best.distance)
            best = {distance, f, bary, bary[0] * t[0] + bary[1] * t[1] + bary[2] * t[2]};
    }
    // Ericson, closest point on a triangle, as barycentric weights.
    static Vec3 ClosestBarycentric(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
    {
        // Tries the corners and edges in turn, reusing the dot products, and takes the inside of
        // the triangle if none of them fits. The order of the tests is part of the method: later
        // ones rely on the earlier ones having failed.
        const Vec3 ab = b - a, ac = c - a, ap = p - a;
        const double d1 = ab.dot(ap), d2 = ac.dot(ap);
        if (d1 <= 0 && d2 <= 0)
            return {1, 0, 0};
        const Vec3 bp = p - b;
        const double d3 = ab.dot(bp), d4 = ac.dot(bp);
        if (d3 >= 0 && d4 <= d3)
            return {0, 1, 0};
        // vc, vb and va are proportional to the weights of c, b and a for the point's projection;
        // one that is not positive puts the projection on or beyond the edge opposite that corner.
        // For a = (0, 0), b = (1, 0), c = (0, 1) and p = (0.25, -1), vc is -1 and v = 0.25 / (0.25
        // + 0.75), giving the weights 0.75, 0.25, 0.
        const double vc = d1 * d4 - d3 * d2;
        if (vc <= 0 && d1 >= 0 && d3 <= 0) {
            const double v = d1 / (d1 - d3);
            return {1 - v, v, 0};
        }
        const Vec3 cp = p - c;
        const double d5 = ab.dot(cp), d6 = ac.dot(cp);
        if (d6 >= 0 && d5 <= d6)
            return {0, 0, 1};
        const double vb = d5 * d2 - d1 * d6;
        if (vb <= 0 && d2 >= 0 && d6 <= 0) {
            const double w = d2 / (d2 - d6);
            return {1 - w, 0, w};
        }
        const double va = d3 * d6 - d5 * d4;
        if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
            const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
            return {0, 1 - w, w};
        }
        // Scales the three to sum to 1. In the same triangle, a point above (0.25, 0.25) has va =
        // 0.5 and vb = vc = 0.25, which gives the weights 0.5, 0.25, 0.25.
        const double denominator = 1 / (va + vb + vc);
        const double v = vb * denominator, w = vc * denominator;
        return {1 - v - w, v, w};
    }

    const Mesh& m_mesh;
    const std::vector<Vec3>& m_points;
    double m_cell = 1;
    Eigen::AlignedBox3d m_bounds;
    std::array<long, 3> m_low{0, 0, 0}, m_high{0, 0, 0}; // the occupied cells
    std::unordered_map<long long, std::vector<Mesh::FaceHandle>> m_grid;
};

// The vertices' positions in index order, taken through the transform. The users of the result
// look positions up by vertex index, so no vertex may be skipped or reordered.
std::vector<Vec3> Points(const Mesh& mesh, const Eigen::Matrix4d& transform = Eigen::Matrix4d::Identity())
{
    std::vector<Vec3> points;
    for (auto v : mesh.vertices()) {
        const OpenMesh::Vec3f p = mesh.point(v);
        points.push_back((transform * Eigen::Vector4d(p[0], p[1], p[2], 1)).head<3>());
    }
    return points;
}

// Points spread evenly by area over the mesh (its vertices taken through
// `points`), with their faces' normals: the precision and recall are shares
// of surface, which a mesh's vertices are not where its faces differ in size.
struct SurfaceSample {
    Vec3 point;
    Vec3 normal;
};

std::vector<SurfaceSample> AreaSamples(const Mesh& mesh, const std::vector<Vec3>& points, size_t count)
{
    double total = 0;
    for (auto f : mesh.faces()) {
        std::array<Vec3, 3> t;
        int k = 0;
        for (auto v : mesh.fv_range(f))
            t[size_t(k++)] = points[size_t(v.idx())];
        total += 0.5 * (t[1] - t[0]).cross(t[2] - t[0]).norm();
    }
    std::vector<SurfaceSample> samples;
    // Written as a negation so that a NaN area ends here too, as does a mesh without any area;
    // callers get an empty list and must not divide by its size.
    if (!(total > 0))
        return samples;
    // Fixed seed, so that a mesh gives the same samples on every run.
    QRandomGenerator random(5);
    double carry = 0;
    for (auto f : mesh.faces()) {
        std::array<Vec3, 3> t;
        int k = 0;
        for (auto v : mesh.fv_range(f))
            t[size_t(k++)] = points[size_t(v.idx())];
        const Vec3 cross = (t[1] - t[0]).cross(t[2] - t[0]);
        // The samples due are added up over the faces and the fraction passes to the next one.
        // With an area of 2 and 10 samples, a face of 0.3 is due 1.5: it gets one and leaves 0.5.
        // Small faces thus get their share together, where rounding per face would give them none.
        carry += 0.5 * cross.norm() / total * double(count);
        for (; carry >= 1; carry -= 1) {
            double a = random.generateDouble(), b = random.generateDouble();
            // The two numbers cover a parallelogram; folding the far half back onto the triangle
            // keeps the samples even. For example (0.8, 0.6) becomes (0.2, 0.4).
            if (a + b > 1)
                a = 1 - a, b = 1 - b;
            samples.push_back({t[0] + a * (t[1] - t[0]) + b * (t[2] - t[0]), cross.normalized()});
        }
    }
    return samples;
}

// Photos fix a shape only up to a similarity, and the focal length the
// stitching settles on trades against the cameras' distance: a ring that comes
// out a few per cent wider leaves the object's shape as it was but moves it
// against the cameras' centres. The shape's own fit onto the source starts
// from the cameras' alignment and takes, a number of times, the similarity
// onto the closest source points of the nearest share of the model's points,
// so that an outlier or a surface made up where no photo looks does not pull it.
Eigen::Matrix4d FitOntoSource(const MeshLocator& onSource, const std::vector<Vec3>& all, Eigen::Matrix4d toSource)
{
    constexpr int kIterations = 20;
    constexpr double kNearestShare = 0.8;
    constexpr size_t kMostPoints = 4000; // an even spread of them fits as well as all
    std::vector<Vec3> points;
    // Takes every step-th point: 10000 points give a step of 3 and 3334 points. Adding one keeps
    // the step from being 0 for small models.
    for (size_t i = 0, step = all.size() / kMostPoints + 1; i < all.size(); i += step)
        points.push_back(all[i]);
    // Too few points to fix a similarity, so the cameras' alignment is returned as it came.
    if (points.size() < 4)
        return toSource;
    for (int iteration = 0; iteration < kIterations; ++iteration) {
        std::vector<std::pair<double, size_t>> order;
        std::vector<Vec3> closest(points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            const MeshLocator::Hit hit = onSource.Closest((toSource * points[i].homogeneous()).head<3>());
            closest[i] = hit.point;
            order.emplace_back(hit.distance, i);
        }
        // At least 4, which the check above guarantees there are; of 3334 points 2667 take part.
        const size_t kept = std::max<size_t>(4, size_t(kNearestShare * double(points.size())));
        // Moves the `kept` nearest pairs to the front in no particular order, which is enough for
        // the fit and cheaper than sorting.
        std::nth_element(order.begin(), order.begin() + long(kept) - 1, order.end());
        Eigen::Matrix3Xd from(3, long(kept)), to(3, long(kept));
        for (size_t k = 0; k < kept; ++k) {
            // The model's points go in untransformed, so each round's result is the whole
            // similarity and replaces the last one instead of being multiplied onto it.
            from.col(long(k)) = points[order[k].second];
            to.col(long(k)) = closest[order[k].second];
        }
        const Eigen::Matrix4d next = Eigen::umeyama(from, to, true);
        const double change = (next - toSource).norm();
        toSource = next;
        // The pairs hardly change any more, so further rounds would add nothing.
        if (change < 1e-6)
            break;
    }
    return toSource;
}

OpenMesh::Vec2f CornerUv(const Mesh& mesh, Mesh::FaceHandle face, const Vec3& barycentric)
{
    OpenMesh::Vec2f uv(0, 0);
    std::array<OpenMesh::Vec2f, 3> corners;
    int k = 0;
    for (auto h : mesh.fh_range(face))
        corners[size_t(k++)] = mesh.texcoord2D(h);
    // fv_range starts at the vertex the face's first halfedge points to, as fh_range does.
    for (size_t i = 0; i < 3; ++i)
        uv += corners[i] * float(barycentric[long(i)]);
    return uv;
}

// Whether at least two photos face the point within 60 degrees of its
// normal: the region a reconstruction can answer for (the bottom cap is never
// photographed squarely).
bool Seen(const Vec3& point, const Vec3& normal, const std::vector<KnownCamera>& cameras,
          const OcclusionRays* occlusion = nullptr)
{
    int count = 0;
    // The angle is tested first, so a ray is cast only for photos that face the point. Without
    // `occlusion`, facing alone decides.
    for (const KnownCamera& camera : cameras)
        count += (camera.eye - point).normalized().dot(normal) > 0.5
                 && (occlusion == nullptr
                     || occlusion->Visible({point.x(), point.y(), point.z()},
                                           {camera.eye.x(), camera.eye.y(), camera.eye.z()}, 1e-3));
    return count >= 2;
}

// Seen() for every vertex of the source, by vertex index. The normals are computed on a copy,
// since the source is const.
std::vector<bool> SeenVertices(const Mesh& source, const std::vector<KnownCamera>& cameras,
                               const OcclusionRays* occlusion)
{
    Mesh mesh = source;
    mesh.request_vertex_normals();
    mesh.request_face_normals();
    mesh.update_normals();
    std::vector<bool> seen(mesh.n_vertices(), false);
    for (auto v : mesh.vertices()) {
        const OpenMesh::Vec3f p = mesh.point(v), n = mesh.normal(v);
        seen[size_t(v.idx())] = Seen(Vec3(p[0], p[1], p[2]), Vec3(n[0], n[1], n[2]), cameras, occlusion);
    }
    return seen;
}

// Points along the machined part's rims, where a level face (the plate's top,
// a boss's top) meets a wall, that photos see on both faces, a diagonal /
// kEdgeStepsPerDiagonal apart. The walls' own edges are left out: a wall one
// grid cell wide around a round boss stands in steps of a cell, finer than
// the photos resolve.
constexpr double kLevelCosine = 0.9, kWallCosine = 0.5;
constexpr double kEdgeStepsPerDiagonal = 4000;

std::vector<Vec3> SeenSharpEdgePoints(const Mesh& source, const std::vector<Vec3>& points,
                                      const std::vector<KnownCamera>& cameras, const OcclusionRays* occlusion,
                                      double diagonal)
{
    const auto faceNormal = [&](Mesh::FaceHandle f) {
        std::array<Vec3, 3> t;
        int k = 0;
        for (auto v : source.fv_range(f))
            t[size_t(k++)] = points[size_t(v.idx())];
        return Vec3((t[1] - t[0]).cross(t[2] - t[0]).normalized());
    };
    // The plate measures 2 x 2 x 0.7, a diagonal of about 2.91, so points are some 0.0007 apart:
    // 11 on an edge one cell long.
    const double step = diagonal / kEdgeStepsPerDiagonal;
    // Level means within about 26 degrees of the z axis, wall at least 60 degrees away from it.
    // The order of the arguments matters, so the caller tries both.
    const auto rim = [](const Vec3& n, const Vec3& m) {
        return std::abs(n.z()) > kLevelCosine && std::abs(m.z()) < kWallCosine;
    };
    std::vector<Vec3> samples;
    for (auto e : source.edges()) {
        // A boundary edge has a face on one side only, so there is no second normal to compare.
        if (source.is_boundary(e))
            continue;
        const auto h = source.halfedge_handle(e, 0);
        const Vec3 n = faceNormal(source.face_handle(h));
        const Vec3 m = faceNormal(source.face_handle(source.opposite_halfedge_handle(h)));
        if (!rim(n, m) && !rim(m, n))
            continue;
        const Vec3 a = points[size_t(source.from_vertex_handle(h).idx())];
        const Vec3 b = points[size_t(source.to_vertex_handle(h).idx())];
        const int steps = std::max(1, int(std::lround((b - a).norm() / step)));
        for (int i = 0; i < steps; ++i) {
            // The middles of equal stretches, so that edges meeting at a vertex do not both place
            // a point on it.
            const Vec3 p = a + (b - a) * ((i + 0.5) / steps);
            if (Seen(p, n, cameras, occlusion) && Seen(p, m, cameras, occlusion))
                samples.push_back(p);
        }
    }
    return samples;
}

// Whether the source's texture is even around the point, so that a colour
// comparison does not hinge on where exactly a blob's edge falls.
bool EvenAround(const QImage& texture, OpenMesh::Vec2f uv)
{
    const double u = uv[0] - std::floor(uv[0]);
    const int x = int(u * texture.width()), y = int((1.0 - uv[1]) * texture.height());
    // The window reaches 6 rows up and down and, unlike the columns, rows do not wrap around, so
    // points near the poles are refused.
    if (y < 6 || y >= texture.height() - 6)
        return false;
    const QColor centre = texture.pixelColor(std::clamp(x, 0, texture.width() - 1), y);
    for (int dy = -6; dy <= 6; dy += 2)
        for (int dx = -6; dx <= 6; dx += 2) {
            // Columns wrap as the texture does; adding the width first keeps the modulo from going
            // negative. A neighbour may differ from the centre by 12 in total over the three
            // channels.
            const QColor c = texture.pixelColor((x + dx + texture.width()) % texture.width(), y + dy);
            if (std::abs(c.red() - centre.red()) + std::abs(c.green() - centre.green())
                    + std::abs(c.blue() - centre.blue())
                > 12)
                return false;
        }
    return true;
}

// Fits the package onto the source, then measures both ways: from the package to the source for
// precision, and from the seen source to the package for recall. Colours are compared last, at
// source vertices. Distances are in the source's units, and the tolerances are shares of
// `diagonal`.
PackageMeasures MeasurePackage(const Mavix::IO::ModelData& source, const QImage& sourceTexture,
                               const std::vector<KnownCamera>& cameras, const Mavix::IO::ModelData& package,
                               const Eigen::Matrix4d& packageToSource, double diagonal, bool occluded, bool sharpEdges)
{
    PackageMeasures result;
    OcclusionRays rays;
    // Null when occlusion is not asked for or the rays cannot be built; whether a point is seen
    // then depends on the angle alone.
    const OcclusionRays* occlusion = occluded && rays.Build(source.mesh) ? &rays : nullptr;
    const std::vector<Vec3> sourcePoints = Points(source.mesh);
    const MeshLocator onSource(source.mesh, sourcePoints);
    const Eigen::Matrix4d fitted = FitOntoSource(onSource, Points(package.mesh), packageToSource);
    // The determinant of a rotation scaled by s is s^3, so the cube root of the ratio is the size
    // of the fit against that of the cameras' alignment: 1.03 means the shape had to be enlarged
    // by 3 %.
    result.shapeFitScale =
        std::cbrt(fitted.topLeftCorner<3, 3>().determinant() / packageToSource.topLeftCorner<3, 3>().determinant());
    const std::vector<Vec3> packagePoints = Points(package.mesh, fitted);
    const MeshLocator onPackage(package.mesh, packagePoints);
    const auto toSource = [&result](const Vec3& p, double distance) {
        if (distance > result.hausdorffToSource) {
            result.hausdorffToSource = distance;
            result.worstPackagePoint = p;
        }
    };
    for (const Vec3& p : packagePoints)
        toSource(p, onSource.Closest(p).distance);
    std::array<size_t, 2> precise{0, 0}, recalled{0, 0};
    const std::vector<SurfaceSample> packageSamples = AreaSamples(package.mesh, packagePoints, kSurfaceSamples);
    for (const SurfaceSample& sample : packageSamples) {
        const double distance = onSource.Closest(sample.point).distance;
        // The samples count for the largest distance as well as the vertices, because a large face
        // can stray from the source between its corners.
        toSource(sample.point, distance);
        for (size_t k = 0; k < kFScoreShares.size(); ++k)
            precise[k] += distance <= kFScoreShares[k] * diagonal ? 1 : 0;
    }
    size_t seenCount = 0;
    for (const SurfaceSample& sample : AreaSamples(source.mesh, sourcePoints, kSurfaceSamples)) {
        // Surface that the photos do not show is left out, so recall does not blame the package
        // for it.
        if (!Seen(sample.point, sample.normal, cameras, occlusion))
            continue;
        const double distance = onPackage.Closest(sample.point).distance;
        ++seenCount;
        for (size_t k = 0; k < kFScoreShares.size(); ++k)
            recalled[k] += distance <= kFScoreShares[k] * diagonal ? 1 : 0;
        if (distance > result.hausdorffFromSource) {
            result.hausdorffFromSource = distance;
            result.worstSourcePoint = sample.point;
        }
    }
    if (sharpEdges) {
        std::vector<double> distances;
        for (const Vec3& p : SeenSharpEdgePoints(source.mesh, sourcePoints, cameras, occlusion, diagonal))
            distances.push_back(onPackage.Closest(p).distance);
        result.edgeSamples = distances.size();
        if (!distances.empty()) {
            std::sort(distances.begin(), distances.end());
            // The upper of the two middle values when the count is even.
            result.edgeMedian = distances[distances.size() / 2];
            result.edgeWithin = double(std::count_if(distances.begin(), distances.end(),
                                                     [&](double d) { return d <= kFScoreShares[0] * diagonal; }))
                                / double(distances.size());
        }
    }
    const std::vector<bool> seen = SeenVertices(source.mesh, cameras, occlusion);
    // Stays null when there is no texture or it cannot be decoded; then no colours are collected
    // and the colour figures keep their defaults.
    QImage texture = package.textures.empty() ? QImage() : QImage::fromData(package.textures.front().encoded);
    std::vector<std::array<double, 6>> colours; // found rgb, wanted rgb
    for (auto v : source.mesh.vertices()) {
        if (!seen[size_t(v.idx())])
            continue;
        // The seen vertices extend the largest distance beyond the random samples, which can miss
        // the tip of a thin part. They do not count towards recall.
        const MeshLocator::Hit hit = onPackage.Closest(sourcePoints[size_t(v.idx())]);
        if (hit.distance > result.hausdorffFromSource) {
            result.hausdorffFromSource = hit.distance;
            result.worstSourcePoint = sourcePoints[size_t(v.idx())];
        }
        if (v.idx() % 5 != 0 || texture.isNull() || !hit.face.is_valid())
            continue;
        // halfedge_handle(v) leaves the vertex, so its opposite points to it and holds the texture
        // coordinate for it.
        const OpenMesh::Vec2f sourceUv =
            source.mesh.texcoord2D(source.mesh.opposite_halfedge_handle(source.mesh.halfedge_handle(v)));
        if (!EvenAround(sourceTexture, sourceUv))
            continue;
        const QColor found = TextureAt(texture, CornerUv(package.mesh, hit.face, hit.barycentric));
        const QColor wanted = TextureAt(sourceTexture, sourceUv);
        colours.push_back({double(found.red()), double(found.green()), double(found.blue()), double(wanted.red()),
                           double(wanted.green()), double(wanted.blue())});
    }
    result.hausdorff = std::max(result.hausdorffToSource, result.hausdorffFromSource);
    for (size_t k = 0; k < kFScoreShares.size(); ++k) {
        result.precision[k] = packageSamples.empty() ? 0 : double(precise[k]) / double(packageSamples.size());
        result.recall[k] = seenCount == 0 ? 0 : double(recalled[k]) / double(seenCount);
        const double sum = result.precision[k] + result.recall[k];
        // The harmonic mean, which a low value of either pulls down: precision 0.9 and recall 0.8
        // give about 0.85. Both at zero give 0 instead of a division by zero.
        result.fScore[k] = sum > 0 ? 2 * result.precision[k] * result.recall[k] / sum : 0;
    }
    result.colourSamples = colours.size();
    if (colours.empty())
        return result;
    double foundSum = 0, wantedSum = 0;
    for (const auto& c : colours) {
        foundSum += c[0] + c[1] + c[2];
        wantedSum += c[3] + c[4] + c[5];
    }
    // One brightness factor for all channels, since shading makes the photos as a whole darker or
    // lighter than the texture. Found values adding up to 300 against 330 wanted give 1.1. A shift
    // in hue is not evened out and stays in the errors.
    result.gain = foundSum > 0 ? wantedSum / foundSum : 1;
    std::vector<double> errors;
    // Mean difference of the three channels after the gain. Values are capped at 255 like a pixel:
    // 220 at a gain of 1.25 counts as 255, not 275.
    for (const auto& c : colours)
        errors.push_back((std::abs(std::min(255.0, c[0] * result.gain) - c[3])
                          + std::abs(std::min(255.0, c[1] * result.gain) - c[4])
                          + std::abs(std::min(255.0, c[2] * result.gain) - c[5]))
                         / 3);
    std::sort(errors.begin(), errors.end());
    result.colourMedian = errors[errors.size() / 2];
    result.colourShareWithin =
        double(std::count_if(errors.begin(), errors.end(), [](double e) { return e <= kColourTolerance; }))
        / double(errors.size());
    return result;
}

// Similarity (package frame to source frame) from the cameras' centres.
Eigen::Matrix4d CentreSimilarity(const StitchScene& found, const std::vector<KnownCamera>& cameras)
{
    Eigen::Matrix3Xd from(3, long(cameras.size())), to(3, long(cameras.size()));
    long n = 0;
    for (size_t i = 0; i < cameras.size(); ++i) {
        // Photos are matched by file name, not by id or position, because a found scene may list
        // them in another order or with some missing. Those without a registered image are left
        // out.
        const StitchImage* image = nullptr;
        for (const StitchImage& candidate : found.images)
            if (QFileInfo(candidate.path).fileName() == PhotoSet::PhotoName(i) && candidate.registered)
                image = &candidate;
        if (image == nullptr)
            continue;
        const auto c = image->Centre();
        from.col(n) = Vec3(c[0], c[1], c[2]);
        to.col(n) = cameras[i].eye;
        ++n;
    }
    // Just the filled columns; the rest was never set. The similarity is determined only if at
    // least three centres were matched that do not lie on one line.
    return Eigen::umeyama(from.leftCols(n), to.leftCols(n), true);
}

// `plateToSource`, for the machined part: its package frame to the source's,
// where the faces of its top look up (its bores' walls face their own middle).
void ExpectSound(const Mavix::IO::ModelData& package, const char* run, const Eigen::Matrix4d* plateToSource)
{
    const Mesh& mesh = package.mesh;
    EXPECT_GT(mesh.n_faces(), 100u) << run;
    size_t complex = 0;
    for (auto v : mesh.vertices())
        complex += mesh.is_manifold(v) ? 0 : 1;
    EXPECT_EQ(complex, 0u) << run << ": vertices where the surface is not a disc";
    // Consistent, outward orientation: the faces that look mostly along the
    // line from the middle look away from it (a finger's sides look across it).
    OpenMesh::Vec3f middle(0, 0, 0);
    for (auto v : mesh.vertices())
        middle += mesh.point(v) / float(mesh.n_vertices());
    // By area: a simplified mesh's faces crowd where it bends most.
    double radial = 0, outward = 0;
    for (auto f : mesh.faces()) {
        std::array<OpenMesh::Vec3f, 3> t;
        int k = 0;
        for (auto v : mesh.fv_range(f))
            t[size_t(k++)] = mesh.point(v);
        const OpenMesh::Vec3f cross = OpenMesh::cross(t[1] - t[0], t[2] - t[0]);
        const float area = 0.5f * cross.norm();
        // A face without area has no normal to judge; dividing by the area below would give NaN.
        if (!(area > 0))
            continue;
        OpenMesh::Vec3f away = (mesh.calc_face_centroid(f) - middle).normalized();
        if (plateToSource != nullptr) {
            const OpenMesh::Vec3f c = mesh.calc_face_centroid(f);
            // The height is judged in the source's frame. The limit of 0.03 keeps the plate's top
            // at 0.05 and the bosses at 0.35 and drops the bores' floors at -0.2.
            const Eigen::Vector4d centre = *plateToSource * Eigen::Vector4d(c[0], c[1], c[2], 1);
            // The top and the bosses' tops: what the meshing closes under the
            // unseen bottom may face any way.
            if (centre.z() < kPlateTop - 0.02)
                continue;
            // The source's up in the package's frame.
            const Eigen::Vector3d up =
                (plateToSource->topLeftCorner<3, 3>().transpose() * Eigen::Vector3d(0, 0, 1)).normalized();
            away = OpenMesh::Vec3f(float(up.x()), float(up.y()), float(up.z()));
        }
        const float cosine = OpenMesh::dot(cross / (2 * area), away);
        // Faces within 60 degrees of the line, either way, make up the total, and those pointing
        // away the part that passes. If no face qualifies both are zero, and the strict comparison
        // below fails the mesh.
        radial += std::abs(cosine) > 0.5f ? area : 0;
        outward += cosine > 0.5f ? area : 0;
    }
    // Of the plate's top, 0.92 to 0.95 of the area came out looking up; what
    // faces down there is yet to be explained.
    EXPECT_GT(outward, (plateToSource != nullptr ? 0.9 : 0.97) * radial) << run << ": faces facing inward";
    EXPECT_TRUE(package.hasUVs) << run;
    // Ends this function when there is no texture, since front() on an empty list is undefined.
    // CheckPackage carries on after it.
    ASSERT_FALSE(package.textures.empty()) << run;
    EXPECT_FALSE(QImage::fromData(package.textures.front().encoded).isNull()) << run;
    size_t untextured = 0;
    // Texture indices can be read only if the mesh carries them; a mesh without them fails the
    // expectation below instead.
    if (mesh.has_face_texture_index())
        for (auto f : mesh.faces())
            untextured += mesh.texture_index(f) < 0 ? 1 : 0;
    EXPECT_TRUE(mesh.has_face_texture_index()) << run;
    EXPECT_EQ(untextured, 0u) << run;
}

} // namespace

// Members are initialised in the order the header declares them, so m_texture has to be declared
// before m_source, which is built from it. The diagonal is that of the source's bounding box and
// is the length that the shares in the bounds refer to.
PhotoSet::PhotoSet(EPhotoObject object, const PhotoLayout& layout)
    : m_texture(SourceTexture(object)), m_source(SourceModel(m_texture, object)), m_layout(layout),
      m_cameras(KnownCameras(layout)), m_occlusion(object == EPhotoObject::eMachinedPart),
      m_sharpEdges(object == EPhotoObject::eMachinedPart)
{
    Eigen::AlignedBox3d box;
    for (const Vec3& p : Points(m_source.mesh))
        box.extend(p);
    m_diagonal = box.diagonal().norm();
}

// Zero-padded to two digits: index 7 gives photo_07.jpg, and index 100 gives photo_100.jpg. The
// photo writers, KnownPose and the matching of centres all go through this name, so it can be
// changed here alone.
QString PhotoSet::PhotoName(size_t index)
{
    return QString("photo_%1.jpg").arg(index, 2, 10, QChar('0'));
}

bool PhotoSet::Render(const QString& folder, QString& reason) const
{
    return RenderPhotos(m_source, m_cameras, m_layout, folder, reason);
}

bool PhotoSet::RayCast(const QString& folder, QString& reason) const
{
    return RayCastPhotos(m_source, m_texture, m_cameras, m_layout, folder, reason);
}

StitchScene PhotoSet::KnownPose() const
{
    return PoseOf(m_source, m_texture, m_cameras, m_layout);
}

// A rebuilt scene has its own origin, turn and size; this gives the similarity from its frame to
// the source's, the starting point that Measure expects.
Eigen::Matrix4d PhotoSet::AlignCentres(const StitchScene& found) const
{
    return CentreSimilarity(found, m_cameras);
}

PackageMeasures PhotoSet::Measure(const Mavix::IO::ModelData& package, const Eigen::Matrix4d& packageToSource) const
{
    return MeasurePackage(m_source, m_texture, m_cameras, package, packageToSource, m_diagonal, m_occlusion,
                          m_sharpEdges);
}

// Distances of the model's vertices to the source after the shape's own fit, which starts from
// `toSource`. It works on vertices, not on area, so it also takes a point cloud without faces. A
// model without vertices gives false and leaves the three results untouched.
bool PhotoSet::DistancesFromSource(const Mavix::IO::ModelData& model, const Eigen::Matrix4d& toSource, double& median,
                                   double& percentile95, double& largest) const
{
    if (model.mesh.n_vertices() == 0)
        return false;
    const std::vector<Vec3> sourcePoints = Points(m_source.mesh);
    const MeshLocator onSource(m_source.mesh, sourcePoints);
    std::vector<double> distances;
    for (const Vec3& p : Points(model.mesh, FitOntoSource(onSource, Points(model.mesh), toSource)))
        distances.push_back(onSource.Closest(p).distance);
    std::sort(distances.begin(), distances.end());
    median = distances[distances.size() / 2];
    // Rounded down to an index that is valid for any size above zero: 200 distances take number
    // 190, a single one number 0.
    percentile95 = distances[distances.size() * 95 / 100];
    largest = distances.back();
    return true;
}

// Reads the package, checks the mesh by itself and then against the source. The figures are
// printed ahead of the expectations on them, so that a failing run shows them as well.
void PhotoSet::CheckPackage(const char* run, const QString& path, const StitchScene& cameras,
                            const PackageBounds& bounds) const
{
    Mavix::IO::ModelData package;
    // Leaves the function when the package cannot be read, as there would be nothing to measure.
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->readPackage(path.toStdWString(), package, {}), Mavix::IO::eMeshLoaded)
        << run;
    const Eigen::Matrix4d toSource = AlignCentres(cameras);
    // m_occlusion is set for the machined part alone and so also tells ExpectSound to judge by the
    // plate's top. Turning occlusion on for another object would apply that test to it too.
    ExpectSound(package, run, m_occlusion ? &toSource : nullptr);
    const PackageMeasures measures = Measure(package, AlignCentres(cameras));
    std::printf("[%s] package: %zu faces; Hausdorff %.4f (%.2f %% of the diagonal %.3f; to the source %.4f, from "
                "the seen source %.4f)\n",
                run, package.mesh.n_faces(), measures.hausdorff, 100 * measures.hausdorff / m_diagonal, m_diagonal,
                measures.hausdorffToSource, measures.hausdorffFromSource);
    const Vec3& worst = measures.worstSourcePoint;
    const Vec3& off = measures.worstPackagePoint;
    std::printf("[%s] farthest from the seen source at (%.2f, %.2f, %.2f), the package farthest from the source at "
                "(%.2f, %.2f, %.2f); the shape's fit scales the cameras' alignment by %.3f\n",
                run, worst.x(), worst.y(), worst.z(), off.x(), off.y(), off.z(), measures.shapeFitScale);
    std::printf("[%s] texture: %zu samples, gain %.3f, median error %.1f, %.1f %% within %.0f\n", run,
                measures.colourSamples, measures.gain, measures.colourMedian, 100 * measures.colourShareWithin,
                kColourTolerance);
    for (size_t k = 0; k < kFScoreShares.size(); ++k) {
        std::printf("[%s] at %.1f %% of the diagonal: precision %.4f, recall %.4f, F-score %.4f\n", run,
                    100 * kFScoreShares[k], measures.precision[k], measures.recall[k], measures.fScore[k]);
        EXPECT_GE(measures.fScore[k], bounds.fScore[k]) << run << " at " << 100 * kFScoreShares[k] << " %";
    }
    if (m_sharpEdges) {
        std::printf("[%s] sharp edges: %zu seen points, median distance %.3f %% of the diagonal, %.4f within %.1f "
                    "%%\n",
                    run, measures.edgeSamples, 100 * measures.edgeMedian / m_diagonal, measures.edgeWithin,
                    100 * kFScoreShares[0]);
        // Guards the share below: with few points seen it would say little about the edges, and
        // with none it would not have been computed.
        EXPECT_GT(measures.edgeSamples, 1000u) << run;
        EXPECT_GE(measures.edgeWithin, bounds.edgeWithin) << run << ": edges rounded";
    }
    EXPECT_LT(measures.hausdorff, bounds.hausdorffShare * m_diagonal) << run;
    // The size is checked separately because Measure's fit takes out a wrong scale before the
    // distances are measured.
    EXPECT_NEAR(measures.shapeFitScale, 1.0, kScaleTolerance) << run << ": the object's size against the cameras";
    EXPECT_GT(measures.colourSamples, 200u) << run;
    EXPECT_GE(measures.colourShareWithin, bounds.colourShareWithin) << run;
    EXPECT_LE(measures.colourMedian, bounds.colourMedian) << run;
    // The gain evens out overall brightness before colours are compared, so a texture that is far
    // too dark or too light shows up only in these two limits.
    EXPECT_GT(measures.gain, 0.8) << run;
    EXPECT_LT(measures.gain, 1.25) << run;
}

bool HasColmap()
{
    return !FindColmap().isEmpty();
}

} // namespace Kvl::Engine::Test
