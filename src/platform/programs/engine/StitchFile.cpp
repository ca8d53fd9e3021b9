/*
 * Reads and writes a stitch scene as lines of text, one record a line, the first word telling its
 * kind. Reading splits each line into words, hands them to the parser for that kind and stops at
 * the first line that does not fit, so a scene counts only when the read returned true. The
 * parsers check word counts and number ranges but do not look up whether the ids they read refer
 * to anything. Writing puts out the same word order, so the parsers and the writer must change
 * together.
 */
#include "StitchFile.h"

#include "TextOutput.h"

#include <QFile>
#include <QTextStream>

#include <cmath>

namespace Kvl::Engine {
namespace {

// The cast comes before the shift, as 2 << 30 does not fit a 32-bit int.
constexpr qint64 kMaxFileBytes = qint64(2) << 30;
// A point line with the longest track fits in this.
constexpr qint64 kMaxLineChars = qint64(2) << 20;

class LineFields {
public:
    // Runs of blanks give no empty words, so Size() counts real words and the parsers can rely on
    // fixed positions.
    explicit LineFields(const QString& line) : m_fields(line.split(' ', Qt::SkipEmptyParts)) {}

    int Size() const { return m_fields.size(); }
    const QString& Word(int i) const { return m_fields[i]; }
    bool Number(int i, double& out) const
    {
        bool ok = false;
        out = i < m_fields.size() ? m_fields[i].toDouble(&ok) : 0;
        return ok && std::isfinite(out);
    }
    bool Integer(int i, int& out) const
    {
        bool ok = false;
        out = i < m_fields.size() ? m_fields[i].toInt(&ok) : 0;
        return ok;
    }
    // The words from i on, joined as they were (paths may hold spaces).
    QString Rest(const QString& line, int i) const
    {
        // Each word is sought from the end of the one before, so repeated words are not confused:
        // in "image 1 1" with i = 2, "image" ends at 5, the first "1" at 7, and the second "1" is
        // what remains. Cutting the line itself keeps double blanks inside a path.
        int at = 0;
        for (int word = 0; word < i; ++word) {
            at = line.indexOf(m_fields[word], at) + m_fields[word].size();
        }
        return line.mid(at).trimmed();
    }

private:
    QStringList m_fields;
};

bool ParseCamera(const LineFields& f, StitchCamera& camera)
{
    // The word count is tested first, since Word() does not check its index.
    return f.Size() == 9 && f.Integer(1, camera.id) && f.Word(2) == "SIMPLE_RADIAL" && f.Integer(3, camera.width)
           && f.Integer(4, camera.height) && f.Number(5, camera.focal) && f.Number(6, camera.cx)
           && f.Number(7, camera.cy) && f.Number(8, camera.k1) && camera.width > 0 && camera.height > 0
           && camera.focal > 0;
}

bool ParseImage(const QString& line, const LineFields& f, StitchImage& image)
{
    int registered = 0;
    // Eleven words come before the path, which adds at least one; there is no upper limit because
    // blanks in a path make more words.
    if (f.Size() < 12 || !f.Integer(1, image.id) || !f.Integer(2, image.camera))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!f.Number(3 + i, image.rotation[size_t(i)]))
            return false;
    if (!IsRotation(image.rotation))
        return false;
    for (int i = 0; i < 3; ++i)
        if (!f.Number(7 + i, image.translation[size_t(i)]))
            return false;
    if (!f.Integer(10, registered) || (registered != 0 && registered != 1))
        return false;
    image.registered = registered == 1;
    image.path = f.Rest(line, 11);
    return !image.path.isEmpty();
}

bool ParsePoint(const LineFields& f, StitchPoint& point)
{
    int track = 0;
    if (f.Size() < 9)
        return false;
    for (int i = 0; i < 3; ++i)
        if (!f.Number(1 + i, point.position[size_t(i)]) || !f.Integer(4 + i, point.colour[size_t(i)]))
            return false;
    // The track length must agree with the words present before anything is sized by it: "point 0
    // 0 0 255 255 255 0.5 2 1 3" has 11 words, 9 + 2. A track of 0 is accepted.
    if (!f.Number(7, point.error) || !f.Integer(8, track) || track < 0 || track > kMaxTrackLength
        || f.Size() != 9 + track)
        return false;
    point.images.resize(size_t(track));
    for (int i = 0; i < track; ++i)
        if (!f.Integer(9 + i, point.images[size_t(i)]))
            return false;
    return true;
}

} // namespace

bool IsRotation(const std::array<double, 4>& q)
{
    // Finite components can still overflow when squared (1e200 does), hence the test on the sum.
    // The limit is on the squared length, so the length must exceed 1e-6; it need not be 1.
    const double norm2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    return std::isfinite(norm2) && norm2 > 1e-12;
}

bool StitchCamera::IsUsable() const
{
    return std::isfinite(focal) && focal > 0 && std::abs(k1) < 1 && cx >= 0 && cy >= 0 && cx <= width && cy <= height;
}

std::array<double, 3> StitchImage::Centre() const
{
    // The quaternion is scaled to unit length here, so stored rotations may have another length,
    // but one that fails IsRotation() would divide by zero or give no finite result.
    const double w = rotation[0], x = rotation[1], y = rotation[2], z = rotation[3];
    const double norm = std::sqrt(w * w + x * x + y * y + z * z);
    const double a = w / norm, b = x / norm, c = y / norm, d = z / norm;
    const double r[3][3] = {{1 - 2 * (c * c + d * d), 2 * (b * c - a * d), 2 * (b * d + a * c)},
                            {2 * (b * c + a * d), 1 - 2 * (b * b + d * d), 2 * (c * d - a * b)},
                            {2 * (b * d - a * c), 2 * (c * d + a * b), 1 - 2 * (b * b + c * c)}};
    std::array<double, 3> centre{};
    // r[0][i], r[1][i], r[2][i] run down a column, which applies the transpose, the inverse of a
    // rotation. With no rotation and a translation of (0, 0, 5) the centre is (0, 0, -5).
    for (int i = 0; i < 3; ++i)
        centre[size_t(i)] = -(r[0][i] * translation[0] + r[1][i] * translation[1] + r[2][i] * translation[2]);
    return centre;
}

const StitchImage* StitchScene::Image(int id) const
{
    for (const StitchImage& image : images)
        if (image.id == id)
            return &image;
    return nullptr;
}

bool ReadStitchFile(const QString& path, StitchScene& out, QString& error)
{
    QFile file(path);
    QTextStream stream;
    if (!OpenHeadedTextFile(file, stream, "KSTITCH 1", kMaxFileBytes, error))
        return false;
    for (int number = 2; !stream.atEnd(); ++number) {
        const QString line = stream.readLine(kMaxLineChars).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const LineFields fields(line);
        bool ok = false;
        if (fields.Word(0) == "camera") {
            // The entry is appended before it is parsed, so after a failure `out` ends in a
            // half-filled one. Nothing is cleared at the start either: records add to what `out`
            // already holds.
            out.cameras.emplace_back();
            ok = ParseCamera(fields, out.cameras.back());
        } else if (fields.Word(0) == "image") {
            if (out.images.size() >= size_t(kMaxStitchImages)) {
                error = QString("\"%1\" lists more than %2 images").arg(path).arg(kMaxStitchImages);
                return false;
            }
            out.images.emplace_back();
            ok = ParseImage(line, fields, out.images.back());
        } else if (fields.Word(0) == "point") {
            out.points.emplace_back();
            ok = ParsePoint(fields, out.points.back());
        }
        // A line with an unknown first word reached no parser and still has `ok` false, so it ends
        // here as well.
        if (!ok) {
            error = QString("\"%1\" line %2 is malformed").arg(path).arg(number);
            return false;
        }
    }
    return true;
}

bool WriteStitchFile(const QString& path, const StitchScene& scene, QString& error)
{
    return WriteTextFile(
        path,
        [&](QTextStream& stream) {
            // Seventeen significant digits bring a double back unchanged when read; the stream's
            // default of six would not.
            stream.setRealNumberPrecision(17);
            stream << "KSTITCH 1\n";
            for (const StitchCamera& c : scene.cameras)
                stream << "camera " << c.id << " SIMPLE_RADIAL " << c.width << ' ' << c.height << ' ' << c.focal << ' '
                       << c.cx << ' ' << c.cy << ' ' << c.k1 << '\n';
            for (const StitchImage& i : scene.images) {
                stream << "image " << i.id << ' ' << i.camera;
                for (double q : i.rotation)
                    stream << ' ' << q;
                for (double t : i.translation)
                    stream << ' ' << t;
                stream << ' ' << (i.registered ? 1 : 0) << ' ' << i.path << '\n';
            }
            for (const StitchPoint& p : scene.points) {
                stream << "point " << p.position[0] << ' ' << p.position[1] << ' ' << p.position[2] << ' '
                       << p.colour[0] << ' ' << p.colour[1] << ' ' << p.colour[2] << ' ' << p.error << ' '
                       << int(p.images.size());
                for (int image : p.images)
                    stream << ' ' << image;
                stream << '\n';
            }
        },
        error);
}

} // namespace Kvl::Engine
