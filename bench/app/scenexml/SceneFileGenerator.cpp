/*
 * Builds the scene file from top to bottom through one buffered writer, which the section
 * functions share for output, random draws and the running byte count. GenerateSceneFile turns the
 * target size into a byte budget per section, and writeUntil repeats a unit until its section has
 * used that budget up. Locators and cameras come before the shots, because a shot refers to both
 * by number and must know how many exist. All draws come from a single engine, so adding, removing
 * or moving one shifts the values after it. A failed write does not stop the sections; it is
 * reported when the writer is closed.
 */
#include "SceneFileGenerator.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <tuple>

namespace Kvl::Bench {
namespace {

// Share of the file each section takes, so that the proportions stay those of
// real data whatever the target size.
constexpr double kLocatorShare = 0.16;
constexpr double kShotShare = 0.26;
constexpr double kMeshShare = 0.42;
constexpr double kAnimationShare = 0.06;
constexpr double kCameraShare = 0.04;
// The six shares add up to 1, so raising one means lowering another if the file is to stay near
// its target.
constexpr double kBlobShare = 0.06;

constexpr std::size_t kFlushBytes = std::size_t(1) << 20;
constexpr int kVerticesPerMesh = 6000;
constexpr int kMarkersPerShot = 12;
constexpr int kLutEntries = 64;
constexpr int kResponseSamples = 256;
constexpr int kFramesPerPath = 400;
constexpr int kBlobBytes = 48 * 1024;

// Buffered writer with a fixed-seed generator. The numbers come from the raw
// engine output (not from std distributions, whose results differ between
// standard libraries), so the file is identical everywhere.
class SceneWriter {
public:
    // Twice the flush size is reserved so that the append that crosses the 1 MiB mark fits without
    // a reallocation; the largest single piece, a blob, is about 50 KB.
    explicit SceneWriter(const std::string& path) : out(path, std::ios::binary) { buffer.reserve(kFlushBytes * 2); }

    bool isGood() const { return out.good(); }
    // Includes the bytes still in the buffer, so that writeUntil sees progress after each unit and
    // not only after a flush.
    std::uint64_t getWritten() const { return written + buffer.size(); }

    void text(const char* characters)
    {
        buffer += characters;
        flushIfFull();
    }
    void text(const std::string& characters)
    {
        buffer += characters;
        flushIfFull();
    }

    // The values come as a braced tuple because only a braced list fixes the
    // order in which its elements (here: random draws) are evaluated.
    template<class... Args>
    void format(const char* pattern, const std::tuple<Args...>& values)
    {
        // Longer output is cut: snprintf returns the length the whole text would have had, so a
        // result of 600 is clamped to the 511 characters that line really holds. Bulk text such as
        // a blob goes through text() instead.
        char line[512];
        const int length = std::apply(
            [&line, pattern](auto... args) { return std::snprintf(line, sizeof line, pattern, args...); }, values);
        if (length > 0)
            buffer.append(line, std::size_t(length) < sizeof line ? std::size_t(length) : sizeof line - 1);
        flushIfFull();
    }

    double real(double low, double high) { return low + (high - low) * (double(engine()) / double(engine.max())); }
    // Both ends are included: -20 to 20 takes the draw modulo 41, which gives 0 to 40, and shifts
    // it by -20. high must not be below low, since high = low - 1 would make the divisor 0.
    int integer(int low, int high) { return low + int(engine() % std::uint32_t(high - low + 1)); }

    bool finish()
    {
        // Writes the tail that never reached the flush size. A stream that failed once stays
        // failed, so the check after closing covers the earlier writes as well.
        flush();
        out.close();
        return !out.fail();
    }

private:
    void flushIfFull()
    {
        if (buffer.size() >= kFlushBytes)
            flush();
    }
    void flush()
    {
        out.write(buffer.data(), std::streamsize(buffer.size()));
        // Grows even if the write failed, so the loops in writeUntil still reach their budget and
        // end.
        written += buffer.size();
        buffer.clear();
    }

    std::ofstream out;
    std::string buffer;
    std::uint64_t written = 0;
    std::mt19937 engine{20260514u};
};

void writePreferences(SceneWriter& w, std::uint64_t budget)
{
    static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    w.text("<PREFS mode=\"accurate\">\n");
    w.text("<VINT n=\"threads\" v=\"8\"/>\n<VBOOL n=\"autosave\" v=\"1\"/>\n");
    w.text("<VREAL n=\"tolerance\" v=\"0.0025\"/>\n<VSTR n=\"operator\" v=\"site team &amp; survey\"/>\n");
    w.text("<VCLR n=\"background\" r=\"32\" g=\"36\" b=\"40\"/>\n");
    // The count is fixed in advance and is at least 1: a budget of 100,000 bytes gives 100,000 /
    // 49,152 + 1 = 3 blobs.
    const std::uint64_t blobs = budget / kBlobBytes + 1;
    for (std::uint64_t b = 0; b < blobs; ++b) {
        std::string data;
        data.reserve(kBlobBytes + kBlobBytes / 76 + 1);
        for (int i = 0; i < kBlobBytes; ++i) {
            data += kBase64[w.integer(0, 63)];
            if (i % 76 == 75)
                data += '\n';
        }
        // s is the decoded size: 49,152 Base64 characters make 12,288 groups of four and so 36,864
        // bytes, with no padding needed. The line breaks in the data are not counted.
        w.format("<VBLOB n=\"thumbnail%llu\" s=\"%d\">",
                 std::tuple{static_cast<unsigned long long>(b), kBlobBytes / 4 * 3});
        w.text(data);
        w.text("</VBLOB>\n");
    }
    w.text("</PREFS>\n");
}

void writeLocator(SceneWriter& w, int i)
{
    w.format("<L i=\"%d\" n=\"target %05d\" a=\"1\" s=\"%.3f\">\n", std::tuple{i, i, w.real(0.01, 0.2)});
    w.format("<P t=\"2\" x=\"%.6f\" y=\"%.6f\" z=\"%.6f\" csys=\"world\"/>\n",
             std::tuple{w.real(-500, 500), w.real(-500, 500), w.real(0, 80)});
    w.format("<C r=\"%d\" g=\"%d\" b=\"%d\"/>\n</L>\n",
             std::tuple{w.integer(0, 255), w.integer(0, 255), w.integer(0, 255)});
}

void writeCamera(SceneWriter& w, int i)
{
    w.format("<CINF i=\"%d\" n=\"camera %d\" sw=\"6000\" sh=\"4000\" fbw=\"36\" fbh=\"24\" fovx=\"%.4f\" "
             "rd=\"0.1\" ppx=\"%.5f\" ppy=\"%.5f\" a=\"1\">\n",
             std::tuple{i, i, w.real(40, 70), w.real(0.49, 0.51), w.real(0.49, 0.51)});
    w.text("<RESP>\n<FUNC dim=\"2\">");
    // Inputs run evenly from 0 to 1 (s / 255). A line ends after each eighth pair, and as 256 is a
    // multiple of 8 the last pair ends one too.
    for (int s = 0; s < kResponseSamples; ++s)
        w.format(s % 8 == 7 ? "%.5f %.5f\n" : "%.5f %.5f ", std::tuple{s / 255.0, w.real(0, 1)});
    w.text("</FUNC>\n</RESP>\n<DISTO>\n<FUNC dim=\"3\">");
    w.format("%.8f %.8f %.8f %.8f %.8f", std::tuple{w.real(-0.1, 0.1), w.real(-0.01, 0.01), w.real(-0.001, 0.001),
                                                    w.real(-1e-4, 1e-4), w.real(-1e-4, 1e-4)});
    w.text("</FUNC>\n</DISTO>\n</CINF>\n");
}

void writeShot(SceneWriter& w, int shot, int cameras, int locators)
{
    // The camera number stays within 1 to cameras: with 3 cameras, shot 1 uses camera 2 and shot 3
    // uses camera 1. cameras is a divisor and locators an upper bound below, so both must be at
    // least 1.
    w.format("<SHOT i=\"%d\" n=\"IMG_%05d\" ci=\"%d\" w=\"6000\" h=\"4000\" z=\"1\" tf=\"1\">\n",
             std::tuple{shot, shot, 1 + shot % cameras});
    w.format("<TRNG t=\"%d\" d=\"1\"/>\n", std::tuple{shot});
    w.format("<IPLN img=\"images/IMG_%05d.jpg\" hash=\"%08x%08x\" b=\"%d\" e=\"%d\" g=\"%.3f\">\n",
             std::tuple{shot, w.integer(0, 0xfffffff), w.integer(0, 0xfffffff), w.integer(-20, 20), w.integer(-2, 2),
                        w.real(0.8, 1.2)});
    w.format("<EXIF t=\"1\">\n<VINT n=\"iso\" v=\"%d\"/>\n<VREAL n=\"exposure\" v=\"%.5f\"/>\n"
             "<VSTR n=\"model\" v=\"survey body\"/>\n<VBOOL n=\"flash\" v=\"0\"/>\n</EXIF>\n",
             std::tuple{100 * w.integer(1, 16), w.real(0.0005, 0.02)});
    w.text("<IFRM t=\"1\" rl=\"1\">\n");
    for (int m = 0; m < kMarkersPerShot; ++m) {
        // Drawn ahead of the tuple because the marker and its rectangle share the position: x =
        // 100 gives a rectangle from 84 to 116.
        const double x = w.real(0, 6000);
        const double y = w.real(0, 4000);
        w.format("<M i=\"%d\" x=\"%.3f\" y=\"%.3f\" z=\"0\" re=\"%.4f\" cf=\"1\" ls=\"%d\">\n",
                 std::tuple{w.integer(1, locators), x, y, w.real(0, 1.5), w.integer(1, 4)});
        w.format("<TKP o=\"1\">\n<RECT l=\"%.1f\" r=\"%.1f\" t=\"%.1f\" b=\"%.1f\"/>\n</TKP>\n</M>\n",
                 std::tuple{x - 16, x + 16, y - 16, y + 16});
    }
    w.text("</IFRM>\n<EQLZ b=\"0.5\">\n");
    w.format("<EQPR i=\"%d\" ml=\"1\" w=\"6000\" h=\"4000\" x=\"0\" y=\"0\" dx=\"64\" dy=\"64\">\n<LUT>",
             std::tuple{shot});
    // The table always rises: entry e lies between 4e and 4e + 3, so the 64 entries run from 0..3
    // up to 252..255.
    for (int e = 0; e < kLutEntries; ++e)
        w.format(e + 1 < kLutEntries ? "%d " : "%d", std::tuple{e * 4 + w.integer(0, 3)});
    w.text("</LUT>\n</EQPR>\n</EQLZ>\n</IPLN>\n");
    w.format("<MPLN img=\"masks/IMG_%05d.png\" b=\"1\" v=\"1\"/>\n", std::tuple{shot});
    w.format("<CFRM n=\"pose\" fovx=\"%.4f\">\n<T x=\"%.6f\" y=\"%.6f\" z=\"%.6f\"/>\n"
             "<R x=\"%.6f\" y=\"%.6f\" z=\"%.6f\"/>\n</CFRM>\n</SHOT>\n",
             std::tuple{w.real(40, 70), w.real(-500, 500), w.real(-500, 500), w.real(20, 120), w.real(-180, 180),
                        w.real(-90, 90), w.real(-180, 180)});
}

void writeMaterials(SceneWriter& w)
{
    // Meshes pick their material as 1 + object % 8, so this count and that divisor must change
    // together.
    for (int i = 1; i <= 8; ++i) {
        w.format("<MTL i=\"%d\" n=\"texture %d\" a=\"1\">\n<C r=\"200\" g=\"200\" b=\"200\"/>\n", std::tuple{i, i});
        w.format("<MAP img=\"textures/atlas_%d.jpg\" sl=\"0-2\"/>\n</MTL>\n", std::tuple{i});
    }
}

void writeMesh(SceneWriter& w, int object)
{
    w.format("<SOBJ i=\"%d\" n=\"surface %d\">\n<MESH m=\"%d\">\n", std::tuple{object, object, 1 + object % 8});
    // One base point per mesh keeps its vertices within 20 units of each other's centre in x and
    // y, instead of spread over the whole site.
    const double baseX = w.real(-400, 400);
    const double baseY = w.real(-400, 400);
    for (int v = 0; v < kVerticesPerMesh; ++v)
        w.format("<V x=\"%.6f\" y=\"%.6f\" z=\"%.6f\"/>\n",
                 std::tuple{baseX + w.real(-20, 20), baseY + w.real(-20, 20), w.real(0, 40)});
    for (int v = 0; v < kVerticesPerMesh; ++v)
        w.format("<N x=\"%.5f\" y=\"%.5f\" z=\"%.5f\"/>\n", std::tuple{w.real(-1, 1), w.real(-1, 1), w.real(0, 1)});
    for (int v = 0; v < kVerticesPerMesh; ++v)
        w.format("<TC u=\"%.5f\" v=\"%.5f\"/>\n", std::tuple{w.real(0, 1), w.real(0, 1)});
    for (int f = 0; f < 2 * kVerticesPerMesh - 4; ++f) {
        const int a = w.integer(0, kVerticesPerMesh - 3);
        const int b = a + w.integer(1, 2);
        w.format("<F v=\"%d %d %d\" t=\"%d %d %d\"/>\n", std::tuple{a, b, b + 1, a, b, b + 1});
    }
    // The face range includes its last index: 2 x 6000 - 4 = 11,996 faces give 0-11995.
    w.format("<MG m=\"%d\" f=\"0-%d\"/>\n", std::tuple{1 + object % 8, 2 * kVerticesPerMesh - 5});
    w.text("</MESH>\n<XF t=\"1\">\n<S x=\"1\" y=\"1\" z=\"1\"/>\n</XF>\n</SOBJ>\n");
}

void writeAnimationPath(SceneWriter& w, int path)
{
    w.format("<ANIM i=\"%d\" n=\"flight %d\">\n", std::tuple{path, path});
    for (int f = 0; f < kFramesPerPath; ++f)
        w.format("<CFRM n=\"key\" t=\"%d\" fovx=\"55\">\n<T x=\"%.5f\" y=\"%.5f\" z=\"%.5f\"/>\n"
                 "<R x=\"%.4f\" y=\"%.4f\" z=\"%.4f\"/>\n</CFRM>\n",
                 std::tuple{f * 4, w.real(-600, 600), w.real(-600, 600), w.real(60, 200), w.real(-180, 180),
                            w.real(-90, 0), w.real(-180, 180)});
    w.text("</ANIM>\n");
}

// Keeps writing units of a section until its share of the file is written.
template<class WriteUnit>
int writeUntil(SceneWriter& w, std::uint64_t budget, WriteUnit writeUnit)
{
    // Units are numbered from 1, so the returned count is also the highest number in use. The last
    // unit may overshoot: a budget of 1000 with units of 300 bytes writes 4 units, 1200 bytes. A
    // budget of 0 writes none.
    const std::uint64_t start = w.getWritten();
    int units = 0;
    while (w.getWritten() - start < budget)
        writeUnit(++units);
    return units;
}

} // namespace

std::uint64_t GenerateSceneFile(const std::string& path, std::uint64_t targetBytes)
{
    SceneWriter w(path);
    if (!w.isGood())
        return 0;
    const auto share = [targetBytes](double fraction) { return std::uint64_t(double(targetBytes) * fraction); };
    w.text("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
    w.text("<PELX v=\"3.1\" app=\"kelvra\" path=\"/data/survey/site-a\" wrs=\"1\">\n");
    writePreferences(w, share(kBlobShare));
    w.text("<TRNG t=\"0\" d=\"3600\" f=\"25\"/>\n");
    const int locators = writeUntil(w, share(kLocatorShare), [&w](int i) { writeLocator(w, i); });
    const int cameras = writeUntil(w, share(kCameraShare), [&w](int i) { writeCamera(w, i); });
    writeUntil(w, share(kShotShare), [&](int i) { writeShot(w, i, cameras, locators); });
    writeMaterials(w);
    // Mesh numbers start at 1001. A mesh is by far the largest unit, over a megabyte, so this
    // section decides most of how far the file runs past its target.
    writeUntil(w, share(kMeshShare), [&w](int i) { writeMesh(w, 1000 + i); });
    writeUntil(w, share(kAnimationShare), [&w](int i) { writeAnimationPath(w, i); });
    w.text("</PELX>\n");
    // finish() has to come first: it moves the buffered tail into the written count and tells
    // whether the file is complete.
    return w.finish() ? w.getWritten() : 0;
}

} // namespace Kvl::Bench
