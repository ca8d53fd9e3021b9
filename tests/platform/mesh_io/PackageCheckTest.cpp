/*
 * Checks that damage in a package is judged alike by the inspector working on the mapped file, by
 * a full load, and by the open. Sound packages are made once by the library and held in memory;
 * each test writes a copy, alters it through its entries or its raw bytes, and hands over the
 * path. Further tests cover the size bound on images, the decoded textures an open passes on, and
 * opening a package as it is despite damage.
 */
#include "PackageTestSupport.h"
#include "package/PackageInspector.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Mavix::IO;
using namespace Mavix::IO::PackageTest;
using Mavix::IO::Package::PackageInspector;

namespace {

// The same package twice: the file's raw bytes for cuts and flipped bits, and its parsed entries
// for changes to the content.
struct Package {
    QByteArray bytes;
    ZipContent content;
};

Package MakePackage(int cells, int parts)
{
    // The folder goes away on return, so both members have to be filled from the file before that.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("base.qvm"));
    Package made;
    // A failed write leaves the result empty, which tests notice by asserting that the bytes are
    // not empty.
    if (GetMeshIOService()->writePackage(MakeGridModel(cells, parts), W(path), {}) == eMeshSaved) {
        made.bytes = ReadFile(path);
        ReadZip(path, made.content);
    }
    return made;
}

const Package& Small()
{
    // Made on first use and shared by the tests after that, so a test has to copy it before
    // changing anything.
    static const Package package = MakePackage(8, eEverything);
    return package;
}

// Large enough that the faces are summed in several slices.
const Package& Large()
{
    static const Package package = MakePackage(850, eNormals);
    return package;
}

// The check from the map and the check by a full load, which it replaces.
void ExpectBothFind(const QString& path, bool damaged)
{
    std::string why;
    const MeshStatus mapped = PackageInspector::inspect(W(path), why);
    // The two checks together rule out a third status: a sound package must give exactly
    // eMeshLoaded, a damaged one exactly eMeshLoadFailed.
    EXPECT_EQ(mapped == eMeshLoadFailed, damaged) << why;
    EXPECT_EQ(mapped == eMeshLoaded, !damaged) << why;
    EXPECT_EQ(PackageInspector::inspectByLoading(W(path), why), mapped) << why;
    EXPECT_EQ(GetMeshIOService()->isQvmCorrupted(W(path)), damaged);
    // The open judges in its one read what the check judges.
    ModelData opened;
    const MeshStatus open = GetMeshIOService()->openPackage(W(path), opened, {});
    EXPECT_EQ(open, damaged ? eMeshCorrupted : eMeshLoaded);
    // A refused open must not hand over part of a mesh, and a good one must bring faces.
    EXPECT_EQ(opened.mesh.n_faces() == 0, damaged);
}

// A named way to put a damaged package at a path; make answers false when the file could not be
// prepared.
struct Damage {
    const char* name;
    std::function<bool(const QString& path)> make;
};

void PrintTo(const Damage& damage, std::ostream* os)
{
    *os << damage.name;
}

bool Rewritten(const QString& path, const std::function<void(ZipContent&)>& change)
{
    // Puts the sound package in place first and then changes it there, so each case starts from
    // the same file.
    return WriteFile(path, Small().bytes) && RewritePackage(path, change);
}

bool Rezipped(const QString& path, const std::function<void(ZipContent&)>& change)
{
    // Works on a copy, as the shared package must stay sound. The archive is written anew from the
    // list of entries, which suits changes to which entries exist or how they are stored.
    ZipContent content = Small().content;
    change(content);
    return WriteZip(path, content);
}

void SetFace(ZipContent& content, int face, uint32_t a, uint32_t b, uint32_t c)
{
    const uint32_t corners[3] = {a, b, c};
    // A face is three 4-byte indices, 12 bytes, so face 20 starts at byte 240.
    std::memcpy(content.data["mesh/faces.u32"].data() + 12 * face, corners, sizeof(corners));
}

uint32_t Corner(const ZipContent& content, int i)
{
    uint32_t v;
    // Counts corners, not faces: the corners of face 20 are 60, 61 and 62. The copy avoids reading
    // an integer through a pointer that may not be aligned for it.
    std::memcpy(&v, content.data.at("mesh/faces.u32").constData() + 4 * i, 4);
    return v;
}

// Faults whose CRCs all match: only what the entries say is wrong.
std::vector<Damage> ContentDamage()
{
    return {
        {"FlippedFace",
         [](const QString& path) {
             return Rewritten(path, [](ZipContent& content) {
                 // Swapping two corners turns the face over. Its indices stay valid, but its edges
                 // now run the same way as those of its neighbours, so only a check of the
                 // connectivity can find it.
                 SetFace(content, 20, Corner(content, 61), Corner(content, 60), Corner(content, 62));
             });
         }},
        {"RepeatedCorner",
         [](const QString& path) {
             return Rewritten(path, [](ZipContent& content) {
                 // Face 3 has corners 9 to 11; using corner 9 twice leaves a triangle without
                 // area.
                 SetFace(content, 3, Corner(content, 9), Corner(content, 9), Corner(content, 11));
             });
         }},
        {"FaceTextureOutOfRange",
         [](const QString& path) {
             return Rewritten(path, [](ZipContent& content) {
                 const int16_t bad = 7;
                 // Each face has a 2-byte texture index, so this changes face 9 at byte 18.
                 std::memcpy(content.data["mesh/facetex.i16"].data() + 2 * 9, &bad, 2);
             });
         }},
        {"ShortNormals",
         [](const QString& path) {
             // 12 bytes are one normal of three floats, so the array no longer fits the vertex
             // count.
             return Rewritten(path, [](ZipContent& content) { content.data["mesh/normals.f32"].chop(12); });
         }},
        {"BrokenThumbnail",
         [](const QString& path) {
             // Only the PNG signature is left: the type is recognised, but there is no image to
             // decode.
             return Rewritten(path, [](ZipContent& content) { content.data["thumbnail.png"] = "\x89PNG\r\n\x1a\n"; });
         }},
        {"BrokenJpegTexture",
         [](const QString& path) {
             return Rewritten(path, [](ZipContent& content) { content.data["textures/diffuse_1.jpg"].truncate(40); });
         }},
        {"ListedEntryMissing",
         [](const QString& path) {
             return Rezipped(path, [](ZipContent& content) {
                 // Only the name is taken out of the list; the manifest that still mentions the
                 // entry is left as it was.
                 content.names.erase(std::find(content.names.begin(), content.names.end(), "cameras.pxi"));
             });
         }},
        {"DeflatedArray",
         [](const QString& path) {
             // The content is right here. Compressing an array that should be stored plainly
             // counts as damage by itself.
             return Rezipped(path, [](ZipContent& content) { content.deflated.insert("mesh/colors.u8"); });
         }},
        {"CutInsideTheDirectory", [](const QString& path) { return WriteFile(path, Small().bytes.chopped(10)); }},
    };
}

class PackageCheckDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(PackageCheckDamage, IsFoundAsTheLoadFindsIt)
{
    ASSERT_FALSE(Small().bytes.isEmpty());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    ASSERT_TRUE(GetParam().make(path));
    ExpectBothFind(path, true);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PackageCheckDamage, ::testing::ValuesIn(ContentDamage()),
                         [](const auto& info) { return std::string(info.param.name); });

// A PNG of one pixel whose header claims `width` x `height`.
QByteArray PngClaiming(quint32 width, quint32 height)
{
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixel.save(&buffer, "PNG");
    // The signature (8), the IHDR chunk's length and type (8), then width and height.
    for (int i = 0; i < 4; ++i) {
        // PNG numbers have the highest byte first: 20000 is 0x4E20 and is written as 00 00 4E 20.
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    // The chunk's checksum covers its type and data, 4 + 13 = 17 bytes from offset 12, and stands
    // right after them at 29. Left stale, it would get the image refused for the checksum, and the
    // size bound would go untested.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17));
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

TEST(PackageCheck, AnImageClaimingAHugeSizeIsRefusedUndecoded)
{
    // Patched with its true size the picture still decodes, so the refusals below come from the
    // claimed size and not from the patching.
    EXPECT_TRUE(PackageInspector::decodes(PngClaiming(1, 1)));
    EXPECT_TRUE(PackageInspector::decodes(MakeImage("PNG", 64, 32, 3)));
    EXPECT_FALSE(PackageInspector::decodes(PngClaiming(20000, 20000)));
    // One column more than 16384 x 16384, or 268,451,840 pixels.
    EXPECT_FALSE(PackageInspector::decodes(PngClaiming(16385, 16384)));
    EXPECT_FALSE(PackageInspector::decodes(QByteArray("not an image")));
    // The claimed size decides, before any decoding: a sound picture above the bound is refused.
    EXPECT_TRUE(PackageInspector::decodes(MakeImage("PNG", 64, 32, 3), 64 * 32));
    // The bound itself is allowed: 64 * 32 = 2048 pixels pass with a bound of 2048 and fail with
    // 2047.
    EXPECT_FALSE(PackageInspector::decodes(MakeImage("PNG", 64, 32, 3), 64 * 32 - 1));
}

TEST(PackageCheck, FindsNoDamageInSoundPackages)
{
    QTemporaryDir folder;
    const QString small = folder.filePath(QStringLiteral("small.qvm"));
    ASSERT_TRUE(WriteFile(small, Small().bytes));
    ExpectBothFind(small, false);
    ASSERT_FALSE(Large().bytes.isEmpty());
    const QString large = folder.filePath(QStringLiteral("large.qvm"));
    ASSERT_TRUE(WriteFile(large, Large().bytes));
    ExpectBothFind(large, false);
}

// Bytes where slices of a large array's sum meet, and where one stored entry
// ends and the next begins, are summed to the entry they belong to.
TEST(PackageCheck, FindsOneFlippedByteAnywhereInALargePackage)
{
    ASSERT_FALSE(Large().bytes.isEmpty());
    const ZipContent& content = Large().content;
    std::vector<std::pair<std::string, uint64_t>> places;
    for (const std::string name : {"mesh/positions.f32", "mesh/faces.u32", "mesh/normals.f32"}) {
        const uint64_t at = content.dataOffset.at(name);
        const uint64_t size = uint64_t(content.data.at(name).size());
        // The first and last bytes lie next to the neighbouring data in the file, and the three
        // around the middle lie where an array split in halves would be joined.
        for (const uint64_t offset : {uint64_t(0), size / 2 - 1, size / 2, size / 2 + 1, size - 1})
            places.emplace_back(name + " +" + std::to_string(offset), at + offset);
    }
    // Guards the test's own premise: with less than 16 MiB of faces it might no longer cover a sum
    // made in slices.
    ASSERT_GT(content.data.at("mesh/faces.u32").size(), 16 << 20);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    for (const auto& [where, at] : places) {
        SCOPED_TRACE(where);
        // A fresh copy for each place, so the file never has more than one changed byte.
        QByteArray bytes = Large().bytes;
        // The exclusive or flips a single bit, which a CRC-32 is certain to notice.
        bytes[int(at)] = char(bytes[int(at)] ^ 0x20);
        ASSERT_TRUE(WriteFile(path, bytes));
        std::string why;
        EXPECT_EQ(PackageInspector::inspect(W(path), why), eMeshLoadFailed);
        // The label begins with the entry's name up to the space, and the message has to contain
        // that name. A byte counted towards the neighbouring entry would still be found as damage
        // but fail here.
        EXPECT_NE(why.find(where.substr(0, where.find(' '))), std::string::npos) << why;
    }
}

TEST(PackageCheck, FindsALargePackageCutShort)
{
    ASSERT_FALSE(Large().bytes.isEmpty());
    const uint64_t faces = Large().content.dataOffset.at("mesh/faces.u32");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    // The first cut ends inside the face array. The second takes 10 bytes off the end, which
    // breaks the zip's closing record of at least 22 bytes, although the arrays are all there.
    for (const uint64_t keep : {faces + 12345, uint64_t(Large().bytes.size() - 10)}) {
        SCOPED_TRACE(keep);
        ASSERT_TRUE(WriteFile(path, Large().bytes.left(int(keep))));
        ExpectBothFind(path, true);
    }
}

// The open that judged the textures keeps what it decoded: the scene draws
// them without decoding them again. A load that does not judge decodes none.
TEST(PackageCheck, AJudgedOpenHandsItsTexturesOnDecoded)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("small.qvm"));
    ASSERT_TRUE(WriteFile(path, Small().bytes));
    ModelData judged;
    ASSERT_EQ(GetMeshIOService()->openPackage(W(path), judged, {}), eMeshLoaded);
    // Without textures the loop below would pass without checking anything.
    ASSERT_FALSE(judged.textures.empty());
    for (const Texture& texture : judged.textures) {
        const QImage expected = QImage::fromData(texture.encoded);
        ASSERT_FALSE(texture.decoded.isNull()) << texture.file;
        EXPECT_EQ(texture.decoded.size(), expected.size()) << texture.file;
        // Both sides are brought to one pixel format, so the comparison is about the picture and
        // not about how it is held in memory.
        EXPECT_EQ(texture.decoded.convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32))
            << texture.file;
    }
    ModelData read;
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), read, {}), eMeshLoaded);
    for (const Texture& texture : read.textures)
        EXPECT_TRUE(texture.decoded.isNull()) << texture.file;
}

} // namespace

// A package the user chose to open unrepaired is read once as the load alone
// judges it: damaged extras, such as a thumbnail that does not decode, pass
// as they did before the open judged them; the next open judges again.
TEST(PackageCheck, AnOpenAsItIsReadsAsTheLoadAloneJudges)
{
    ASSERT_FALSE(Small().bytes.isEmpty());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("model.qvm"));
    const std::vector<Damage> damages = ContentDamage();
    // Looked up by name, so the order of the damage list may change.
    const auto thumbnail = std::find_if(damages.begin(), damages.end(),
                                        [](const Damage& d) { return std::string(d.name) == "BrokenThumbnail"; });
    ASSERT_NE(thumbnail, damages.end());
    ASSERT_TRUE(thumbnail->make(path));

    ModelData judged;
    EXPECT_EQ(GetMeshIOService()->openPackage(W(path), judged, {}), eMeshCorrupted);
    ModelData read;
    // The plain load accepts the file the open has just refused, and its face count is the measure
    // for the open as it is.
    ASSERT_EQ(GetMeshIOService()->readPackage(W(path), read, {}), eMeshLoaded);

    ModelData asIs;
    EXPECT_EQ(GetMeshIOService()->openPackage(W(path), asIs, {}, EPackageCheck::eAsItIs), eMeshLoaded);
    EXPECT_EQ(asIs.mesh.n_faces(), read.mesh.n_faces());
    ModelData again;
    EXPECT_EQ(GetMeshIOService()->openPackage(W(path), again, {}), eMeshCorrupted);
}
