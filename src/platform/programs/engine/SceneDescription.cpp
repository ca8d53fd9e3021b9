/*
 * Turns a stitched scene into XML text and parses such text back into cameras and photos. Writing
 * walks the images once, looks up each one's camera and converts pose and lens into angles,
 * fractions and a field of view; reading applies the inverse conversions. The parser streams:
 * element handlers only collect values in DocumentReader's members, and a photo is completed when
 * the next shot starts or the document ends, because its frame, centre and angles arrive as later
 * elements. A reason recorded in m_error stops the loop.
 */
#include "SceneDescription.h"

#include "TextOutput.h"

#include <Eigen/Geometry>

#include <QFile>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kvl::Engine {
namespace {

// Compared with the file's size before any parsing; shifted right by 20 bits it gives the 64 of
// the error message.
constexpr qint64 kMaxDocumentBytes = qint64(64) * 1024 * 1024;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;

// toHtmlEscaped has to run first: it rewrites every ampersand, so an apostrophe replaced before it
// would have its own entity escaped a second time.
QString Escaped(const QString& text)
{
    QString escaped = text.toHtmlEscaped(); // & < > "
    return escaped.replace('\'', "&apos;");
}

// Seventeen significant digits let a finite double be parsed back to exactly the same value.
QString Real(double value)
{
    return QString::number(value, 'g', 17);
}

// The format's view rotation is built from the negated angles E = Rz(-z)
// Ry(-y) Rx(-x), transposed, with its first two axes turned round: E^T D with
// D = diag(-1, -1, 1). That equals the camera-to-world rotation R^T of the
// world-to-camera R when E = D R.
Eigen::Vector3d AnglesOf(const Eigen::Matrix3d& worldToCamera)
{
    // D is its own inverse, so this one factor takes R to E here and E back to R in
    // WorldToCameraOf. The clamp below keeps an entry that rounding pushed just past 1 from
    // turning asin into NaN.
    const Eigen::Matrix3d e = Eigen::Vector3d(-1, -1, 1).asDiagonal() * worldToCamera;
    // E = Rz(c) Ry(b) Rx(a).
    const double b = std::asin(std::clamp(-e(2, 0), -1.0, 1.0));
    double a = 0, c = 0;
    // With b at plus or minus 90 degrees a and c turn about the same axis and both atan2 calls
    // would see arguments near zero. Then a stays 0 and c takes the whole turn from the second
    // column, which is (-sin c, cos c, 0) when a is 0.
    if (std::abs(std::cos(b)) > 1e-9) {
        a = std::atan2(e(2, 1), e(2, 2));
        c = std::atan2(e(1, 0), e(0, 0));
    } else {
        c = std::atan2(-e(0, 1), e(1, 1));
    }
    // For an identity R, E is diag(-1, -1, 1): a and b are 0 and c is half a turn, so the z angle
    // is 180 degrees in size.
    return Eigen::Vector3d(-a, -b, -c) * kDegrees;
}

// Inverse of AnglesOf: undoes the sign and the unit, then rebuilds E. The factors must stay in the
// order z, y, x, or poses turned about more than one axis come back different.
Eigen::Matrix3d WorldToCameraOf(const Eigen::Vector3d& angles)
{
    const Eigen::Vector3d radians = -angles / kDegrees;
    const Eigen::Matrix3d e = (Eigen::AngleAxisd(radians.z(), Eigen::Vector3d::UnitZ())
                               * Eigen::AngleAxisd(radians.y(), Eigen::Vector3d::UnitY())
                               * Eigen::AngleAxisd(radians.x(), Eigen::Vector3d::UnitX()))
                                  .toRotationMatrix();
    return Eigen::Vector3d(-1, -1, 1).asDiagonal() * e;
}

// The stored order is w, x, y, z, the order FinishShot fills. Normalising matters because only a
// unit quaternion converts to a pure rotation.
Eigen::Matrix3d RotationOf(const StitchImage& image)
{
    const auto& q = image.rotation;
    return Eigen::Quaterniond(q[0], q[1], q[2], q[3]).normalized().toRotationMatrix();
}

// The first match wins. The pointer leads into scene.cameras, so it holds only until that vector
// changes.
const StitchCamera* CameraOf(const StitchScene& scene, int id)
{
    for (const StitchCamera& camera : scene.cameras)
        if (camera.id == id)
            return &camera;
    return nullptr;
}

// Divides by the focal length, width and height, so the caller must have checked that all three
// are positive.
void WriteFrame(QTextStream& stream, const StitchImage& image, const StitchCamera& camera)
{
    // A photo 4000 pixels wide with a focal length of 4000 gets 2 atan(0.5), about 53.13 degrees;
    // FinishShot turns that back into 4000 / (2 * 0.5) = 4000.
    const double fovx = 2.0 * std::atan(camera.width / (2.0 * camera.focal)) * kDegrees;
    const std::array<double, 3> centre = image.Centre();
    const Eigen::Vector3d angles = AnglesOf(RotationOf(image));
    stream << "\t\t<CFRM cf=\"1\" fovx=\"" << Real(fovx) << "\" ppx=\"" << Real(camera.cx / camera.width) << "\" ppy=\""
           << Real(camera.cy / camera.height) << "\" rd=\"" << Real(camera.k1) << "\">\n"
           << "\t\t\t<T x=\"" << Real(centre[0]) << "\" y=\"" << Real(centre[1]) << "\" z=\"" << Real(centre[2])
           << "\"/>\n"
           << "\t\t\t<R x=\"" << Real(angles.x()) << "\" y=\"" << Real(angles.y()) << "\" z=\"" << Real(angles.z())
           << "\"/>\n\t\t</CFRM>\n";
}

// The attributes read from one document, checked as they arrive.
class DocumentReader {
public:
    explicit DocumentReader(QXmlStreamReader& xml) : m_xml(xml) {}

    bool Read(StitchScene& out, QString& error)
    {
        while (!m_xml.atEnd() && m_error.isEmpty()) {
            if (m_xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QStringRef name = m_xml.name();
            if (name == QLatin1String("SHOT"))
                StartShot(out);
            else if (name == QLatin1String("CFRM"))
                StartFrame();
            else if (name == QLatin1String("T")) {
                // The flag tells a centre at the origin from an absent one; StartShot clears it
                // for the next photo.
                m_centre = Vector();
                m_hasCentre = m_error.isEmpty();
            } else if (name == QLatin1String("R")) {
                m_angles = Vector();
                m_hasAngles = m_error.isEmpty();
            } else if (name == QLatin1String("IPLN") && m_shot)
                m_shot->path = m_xml.attributes().value("img").toString();
        }
        if (m_error.isEmpty() && m_xml.hasError())
            m_error = m_xml.errorString();
        // No further SHOT follows to close the last photo, so it is completed here.
        if (m_error.isEmpty())
            FinishShot(out);
        if (!m_error.isEmpty()) {
            // The line is where the parser stands now: a fault found while completing a photo
            // carries the line of the next shot or of the document's end.
            error = QString("line %1: %2").arg(m_xml.lineNumber()).arg(m_error);
            return false;
        }
        return true;
    }

private:
    double Number(const char* name, double fallback, bool required = false)
    {
        const QStringRef text = m_xml.attributes().value(name);
        if (text.isEmpty()) {
            if (required)
                m_error = QString("the attribute %1 is missing").arg(name);
            return fallback;
        }
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok || !std::isfinite(value)) {
            m_error = QString("the attribute %1 is not a finite number").arg(name);
            return fallback;
        }
        return value;
    }

    // A whole number an int holds; ids beyond it are refused, not wrapped.
    int Integer(const char* name, int fallback)
    {
        const double value = Number(name, double(fallback));
        // The range is tested on the double, since casting a value an int cannot hold is
        // undefined.
        if (value != std::floor(value) || value < 0 || value > double(std::numeric_limits<int>::max())) {
            m_error = QString("the attribute %1 is not a whole number from 0 to %2")
                          .arg(name)
                          .arg(std::numeric_limits<int>::max());
            return fallback;
        }
        return int(value);
    }

    Eigen::Vector3d Vector() { return {Number("x", 0, true), Number("y", 0, true), Number("z", 0, true)}; }

    void StartShot(StitchScene& out)
    {
        // Must come before emplace_back, which may move the images and leave m_shot dangling, and
        // before the members below are overwritten with the new photo's values.
        FinishShot(out);
        if (out.images.size() >= size_t(kMaxStitchImages)) {
            m_error = QString("more than %1 photos").arg(kMaxStitchImages);
            return;
        }
        out.images.emplace_back();
        m_shot = &out.images.back();
        // Without "i" the id is the photo's position from 0, and without "ci" the photo gets a
        // camera numbered like itself.
        m_shot->id = Integer("i", int(out.images.size() - 1));
        m_shot->camera = Integer("ci", m_shot->id);
        m_width = Number("w", 0);
        m_height = Number("h", 0);
        m_hasFrame = m_hasCentre = m_hasAngles = false;
    }

    void StartFrame()
    {
        if (!m_shot) {
            m_error = "a camera frame stands outside a shot";
            return;
        }
        // Only a frame with cf="1" registers the photo and must have a field of view; the
        // principal point defaults to the middle.
        m_hasFrame = m_xml.attributes().value("cf") == QLatin1String("1");
        m_fovx = Number("fovx", 0, m_hasFrame);
        m_ppx = Number("ppx", 0.5);
        m_ppy = Number("ppy", 0.5);
        m_rd = Number("rd", 0);
    }

    // A registered shot needs its size, a field of view and a whole pose.
    void FinishShot(StitchScene& out)
    {
        if (!m_shot)
            return;
        StitchImage& image = *m_shot;
        m_shot = nullptr;
        if (!m_hasFrame)
            return;
        // The upper bound on the size keeps the int casts below in range, and a field of view
        // strictly between 0 and 180 degrees keeps the tangent positive and finite.
        if (!m_hasCentre || !m_hasAngles || m_width < 1 || m_height < 1 || m_width > 1e6 || m_height > 1e6
            || m_fovx <= 0 || m_fovx >= 180) {
            m_error = QString("the camera frame of photo %1 has no usable size, field of view or pose").arg(image.id);
            return;
        }
        StitchCamera camera;
        camera.id = image.camera;
        camera.width = int(m_width);
        camera.height = int(m_height);
        camera.focal = camera.width / (2.0 * std::tan(m_fovx / kDegrees / 2.0));
        camera.cx = m_ppx * camera.width;
        camera.cy = m_ppy * camera.height;
        camera.k1 = m_rd;
        // Photos may share a camera: the first one registered with an id fixes the lens, and later
        // values for that id are checked but not stored.
        if (!CameraOf(out, camera.id))
            out.cameras.push_back(camera);
        const Eigen::Matrix3d rotation = WorldToCameraOf(m_angles);
        const Eigen::Quaterniond q(rotation);
        image.rotation = {q.w(), q.x(), q.y(), q.z()};
        // The document holds the centre C while the scene holds t = -R C; with R the identity, a
        // centre of (1, 2, 3) becomes (-1, -2, -3).
        const Eigen::Vector3d t = -(rotation * m_centre);
        image.translation = {t.x(), t.y(), t.z()};
        image.registered = true;
    }

    QXmlStreamReader& m_xml;
    QString m_error;
    StitchImage* m_shot = nullptr;
    double m_width = 0, m_height = 0, m_fovx = 0, m_ppx = 0.5, m_ppy = 0.5, m_rd = 0;
    bool m_hasFrame = false, m_hasCentre = false, m_hasAngles = false;
    Eigen::Vector3d m_centre = Eigen::Vector3d::Zero(), m_angles = Eigen::Vector3d::Zero();
};

} // namespace

bool WriteSceneDescription(const QString& path, const StitchScene& scene, QString& error)
{
    return WriteTextFile(
        path,
        [&](QTextStream& stream) {
            stream << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PELX>\n";
            for (const StitchImage& image : scene.images) {
                const StitchCamera* camera = CameraOf(scene, image.camera);
                stream << "\t<SHOT i=\"" << image.id << "\" ci=\"" << image.camera << "\"";
                if (camera)
                    stream << " w=\"" << camera->width << "\" h=\"" << camera->height << "\"";
                stream << ">\n";
                if (image.registered && camera && camera->focal > 0 && camera->width > 0 && camera->height > 0)
                    WriteFrame(stream, image, *camera);
                else if (image.registered)
                    stream << "\t\t<CFRM cf=\"1\"/>\n"; // stitched, with no lens to place it by
                stream << "\t\t<IPLN img=\"" << Escaped(image.path) << "\"/>\n\t</SHOT>\n";
            }
            stream << "</PELX>\n";
        },
        error);
}

bool ReadSceneDescription(const QString& path, StitchScene& out, QString& error)
{
    // Cleared before anything can fail, so no earlier scene survives; a failed parse can still
    // leave the photos read so far.
    out = StitchScene();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("cannot open the scene description \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxDocumentBytes) {
        error = QString("the scene description \"%1\" is larger than %2 MiB").arg(path).arg(kMaxDocumentBytes >> 20);
        return false;
    }
    QXmlStreamReader xml(&file);
    DocumentReader reader(xml);
    if (!reader.Read(out, error)) {
        error = QString("the scene description \"%1\", %2").arg(path, error);
        return false;
    }
    return true;
}

} // namespace Kvl::Engine
