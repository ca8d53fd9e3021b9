// The environment choices drawn into a real mesh view over the bunny, stood
// up on its feet (the user coordinate system's up along +Y) and seen from a
// fixed camera above and in front: the box and the grid draw where their
// lines project, and the ground shadow darkens the ground beneath the model
// and nowhere beside it. The frames are kept as build artefacts.
#include "EnvironmentTestSupport.h"

#include <Hwx/Objects/SBox3.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/Ray3.h>
#include <Vistrel/CameraParameters.h>
#include <ui_toolkit/commands/environment/GroundShadowNode.h>
#include <ui_widgets/widgets/CoordinateGridWidget.h>
#include <view/ViewportAccess.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kvl::UiToolkit::EnvironmentTest {
namespace {

using Vec3f = Hwx::vec3<float>;
using Vec3d = Mavix::Objects::Vector3<double>;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Sum of the three channel differences, from 0 to 765, with alpha left out. The tests take up to 3
// as unchanged and 12 or more as a drawn line.
int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

int Luminance(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

class EnvironmentDisplayTest : public EnvironmentFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Mavix::Graphics::GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        ASSERT_TRUE(Mavix::Graphics::GetYgsCtrl()->isRenderingAvailable())
            << "the display tests need an OpenGL 3.3 context";
        setUpView(kWidth, kHeight, true);
        scene->setUCS({0, 1, 0}, {0, 0, 1});
        Testing::settle();
        const Hwx::Objects::SBox3 bounds = model()->modelBounds();
        const Hwx::vec3<double> c = bounds.Center();
        centre = Vec3f(float(c.x), float(c.y), float(c.z));
        // Above and in front, a little from the side, far enough for the whole
        // ground disc: the ground shows round the feet.
        Mavix::Graphics::CameraController* camera = view->getCameraController();
        // Fitting serves only to learn a distance that suits the model; the eye and the target it
        // leaves are replaced below.
        camera->fitToScene(1.0f, Vec3d(0, 0, 0), true);
        Vistrel::CameraParameters p = camera->cameraParameters();
        const Vec3f fittedEye(float(p.eye.x), float(p.eye.y), float(p.eye.z));
        const Vec3f fittedTarget(float(p.target.x), float(p.target.y), float(p.target.z));
        const float distance = (fittedEye - fittedTarget).length() * 2.2f;
        const Vec3f from(0.35f, 0.8f, 1.0f);
        // Dividing by the length of from, about 1.33, makes the offset exactly distance long
        // whatever the three parts are.
        const Vec3f eye = centre + from * (distance / from.length());
        p.eye = Vistrel::Vector3(eye.x, eye.y, eye.z);
        p.target = Vistrel::Vector3(centre.x, centre.y, centre.z);
        p.pivot = p.target;
        p.up = Vistrel::Vector3(0, 1, 0);
        camera->setCameraParameters(p);
        Testing::settle();
    }

    Mavix::Graphics::QvmModel* model() const
    {
        return dynamic_cast<Mavix::Graphics::QvmModel*>(scene->getMainModelInternal().get());
    }

    // Switches to one choice, lets the event loop run until the view has drawn it, then saves and
    // returns the picture. The test fails if no frame came.
    QImage frameWith(int position, const QString& name)
    {
        Mavix::Graphics::Viewport* viewport = view->getViewport();
        // Read before the choice is made, or a frame drawn at once would be missed and the loop
        // would wait for another.
        const uint64_t before = Mavix::Graphics::ViewportAccess::framesDrawn(*viewport);
        // The command asks for the frame itself; none is forced here.
        choice(position)->setChecked(true);
        waitForShadow();
        QElapsedTimer waited;
        waited.start();
        // A new frame alone is not enough: another may still be pending, or it may show older
        // meshes. After 20 seconds the loop gives up.
        while (waited.elapsed() < 20000
               && (Mavix::Graphics::ViewportAccess::framesDrawn(*viewport) == before
                   || Mavix::Graphics::ViewportAccess::framePending(*viewport)
                   || !viewport->lastFrameShowsCurrentMeshes()))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_GT(Mavix::Graphics::ViewportAccess::framesDrawn(*viewport), before) << "no frame was drawn";
        // The window shows the colour channels as drawn, whatever alpha the
        // blending leaves; a conversion would divide the colours by it.
        const QImage drawn = viewport->grabFrame().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both formats hold 32 bits a pixel with the colours in the same place, so the bytes are
        // read again as opaque instead of converted. The wrapping image does not own them, hence
        // the copy() before drawn is gone.
        const QImage image =
            QImage(drawn.constBits(), drawn.width(), drawn.height(), drawn.bytesPerLine(), QImage::Format_RGB32).copy();
        QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
        image.save(QStringLiteral(KVL_ARTIFACT_DIR "/environment_%1.png").arg(name));
        return image;
    }

    // Rounds to the nearest pixel and refuses points within two pixels of the border, so that the
    // neighbourhoods read around it stay inside the image: x = 797 is taken and reads up to 799,
    // the last column.
    bool pixelOf(const Vec3f& point, QPoint& pixel) const
    {
        double x = 0, y = 0;
        view->getCameraController()->projectToScreen(Vec3d(point.x, point.y, point.z), x, y);
        pixel = QPoint(int(std::lround(x)), int(std::lround(y)));
        return pixel.x() >= 2 && pixel.y() >= 2 && pixel.x() < kWidth - 2 && pixel.y() < kHeight - 2;
    }

    // Nothing of the model within two pixels: every pixel there is the background.
    static bool OffModel(const QImage& plain, const QPoint& at, QRgb background)
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (ColourDistance(plain.pixel(at.x() + dx, at.y() + dy), background) > 3)
                    return false;
        return true;
    }

    // The largest change within a pixel of the point.
    static int ChangeNear(const QImage& a, const QImage& b, const QPoint& at)
    {
        // The neighbours are read as well because a line may be rasterised a pixel away from where
        // its point rounds to.
        int most = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                most = std::max(most,
                                ColourDistance(a.pixel(at.x() + dx, at.y() + dy), b.pixel(at.x() + dx, at.y() + dy)));
        return most;
    }

    // Of the points that project clear of the model, how many show a change.
    struct Seen {
        // Points outside the view or over the model are not tried, so changed is judged against
        // tried and not against the number of points given.
        int tried = 0;
        int changed = 0;
    };
    Seen changedAt(const std::vector<Vec3f>& points, const QImage& plain, const QImage& drawn, QRgb background) const
    {
        Seen seen;
        for (const Vec3f& point : points) {
            QPoint at;
            if (!pixelOf(point, at) || !OffModel(plain, at, background))
                continue;
            ++seen.tried;
            if (ChangeNear(drawn, plain, at) >= 12)
                ++seen.changed;
        }
        return seen;
    }

    Vec3f centre;
};

TEST_F(EnvironmentDisplayTest, BoxEdgesDrawWhereTheyProject)
{
    const QImage plain = frameWith(Choice::eNothing, QStringLiteral("nothing"));
    const QImage drawn = frameWith(Choice::eBoundingBox, QStringLiteral("box"));
    const QRgb background = plain.pixel(1, 1);
    const Hwx::Objects::SBox3 b = model()->modelBounds();
    // Bit 0 of k picks the larger x, bit 1 the larger y and bit 2 the larger z: k = 5 is the
    // corner (Max.x, Min.y, Max.z).
    auto corner = [&b](int k) {
        return Vec3f(float((k & 1) ? b.Max.x : b.Min.x), float((k & 2) ? b.Max.y : b.Min.y),
                     float((k & 4) ? b.Max.z : b.Min.z));
    };
    std::vector<Vec3f> onEdges;
    // Going only from a clear bit to the same bit set meets each of the twelve edges once, for
    // instance corner 3 to corner 7 for bit 4; five points on each make 60, none at a corner.
    for (int from = 0; from < 8; ++from)
        for (int bit : {1, 2, 4})
            if ((from & bit) == 0)
                for (float t : {0.2f, 0.35f, 0.5f, 0.65f, 0.8f})
                    onEdges.push_back(corner(from) + (corner(from | bit) - corner(from)) * t);
    const Seen seen = changedAt(onEdges, plain, drawn, background);
    // Without a minimum, a box hidden by the model or out of view would pass with 0 of 0. At 15
    // tried, the next line asks for 13.
    EXPECT_GE(seen.tried, 15);
    EXPECT_GE(seen.changed, seen.tried * 9 / 10) << seen.changed << " of " << seen.tried;
    // Far from the box, nothing changed.
    EXPECT_LE(ColourDistance(drawn.pixel(2, 2), plain.pixel(2, 2)), 3);
    // Unchecked, the box only hides, which the scene hears nothing of: the
    // command itself asks for the frame that shows it gone.
    EXPECT_EQ(frameWith(Choice::eNothing, QStringLiteral("box_gone")), plain);
}

TEST_F(EnvironmentDisplayTest, GridLinesDrawWhereTheyProject)
{
    const QImage plain = frameWith(Choice::eNothing, QStringLiteral("nothing"));
    const QImage drawn = frameWith(Choice::eCoordinateGrid, QStringLiteral("grid"));
    const QRgb background = plain.pixel(1, 1);
    const float cell = grid()->gridWidget()->getScale();
    const int half = CoordinateGridCommand::kHalfLineCount;
    std::vector<Vec3f> onLines, between;
    // Each line point lies halfway between two crossing lines and each cell point in the middle of
    // a cell. With a cell of 10, k = 2 and j = 1 give (20, 15) and (15, 20) on lines and (25, 15)
    // between them.
    for (int k = -half; k <= half; k += 2)
        for (int j = -half; j < half; j += 3) {
            onLines.push_back(Vec3f(k * cell, (j + 0.5f) * cell, 0.0f));
            onLines.push_back(Vec3f((j + 0.5f) * cell, k * cell, 0.0f));
            between.push_back(Vec3f((k + 0.5f) * cell, (j + 0.5f) * cell, 0.0f));
        }
    const Seen seen = changedAt(onLines, plain, drawn, background);
    EXPECT_GE(seen.tried, 40);
    EXPECT_GE(seen.changed, seen.tried * 9 / 10) << seen.changed << " of " << seen.tried;
    // Inside the cells the background shows through.
    int quiet = 0, tried = 0;
    for (const Vec3f& point : between) {
        QPoint at;
        if (!pixelOf(point, at) || !OffModel(plain, at, background))
            continue;
        ++tried;
        // Compares the pixel itself and not its neighbours, since in distant cells a line can be
        // only a pixel away.
        if (ColourDistance(drawn.pixel(at), plain.pixel(at)) <= 3)
            ++quiet;
    }
    EXPECT_GE(quiet, tried * 8 / 10) << quiet << " of " << tried;
}

TEST_F(EnvironmentDisplayTest, ShadowDarkensTheGroundBeneathTheModelOnly)
{
    const QImage plain = frameWith(Choice::eNothing, QStringLiteral("nothing"));
    const QImage drawn = frameWith(Choice::eGroundShadow, QStringLiteral("shadow"));
    const QRgb background = plain.pixel(1, 1);
    const GroundShadowNode* cast = shadow()->shadowNode();
    ASSERT_NE(cast, nullptr);
    const Mavix::Graphics::GroundShadowImage& image = cast->shadow();
    ASSERT_TRUE(image.rgba);
    const Vec3f origin = cast->getPosition(), xAxis = cast->getXDirection(), yAxis = cast->getYDirection();
    const Vec3f up = cast->getZDirection();
    const Mavix::Graphics::QvmCircleNode* disc = shadow()->groundDisc();
    const float radius = disc->getRadius();
    uint8_t darkest = 0;
    // The strongest value sets the scale: at 200, an alpha of 180 or more counts as full shadow
    // below.
    for (uint8_t a : *image.rgba)
        darkest = std::max(darkest, a);

    int under = 0, underDarker = 0, beside = 0, besideDarker = 0;
    // Walks the screen and goes back to the ground: each background pixel's ray is met with the
    // shadow's plane, and the shadow image at that place says whether the pixel should have
    // darkened.
    for (int y = 4; y < kHeight - 4; y += 4)
        for (int x = 4; x < kWidth - 4; x += 4) {
            const QPoint at(x, y);
            if (!OffModel(plain, at, background))
                continue;
            Mavix::Objects::Ray3<float> ray;
            ASSERT_TRUE(view->getCameraController()->rayThroughPixel(float(x), float(y), ray));
            const Vec3f from(ray.origin.x, ray.origin.y, ray.origin.z);
            const Vec3f along(ray.direction.x, ray.direction.y, ray.direction.z);
            // Negative when the ray goes down to the ground. Level or rising rays do not meet it
            // ahead of the eye, and skipping them keeps a zero out of the division.
            const float facing = along.dot(up);
            if (facing >= 0.0f)
                continue;
            // The distance along the ray is height over slope: 10 above the plane with facing -0.5
            // gives -10 / -0.5 = 20. Taking origin off leaves the hit relative to the node, as the
            // two axes need.
            const Vec3f hit = from + along * ((origin - from).dot(up) / facing) - origin;
            const float u = hit.dot(xAxis), v = hit.dot(yAxis);
            // floor() and not a bare cast, which would turn -0.5 into texel 0 and take a point
            // outside the image for one inside.
            const int alpha = image.alphaAt(int(std::floor((u - image.minU) / image.texel)),
                                            int(std::floor((v - image.minV) / image.texel)));
            const int drop = Luminance(plain.pixel(at)) - Luminance(drawn.pixel(at));
            // Only full shadow and none at all are judged; the values between belong to neither
            // count.
            if (alpha >= darkest * 9 / 10) {
                ++under;
                underDarker += drop > 60 ? 1 : 0;
            } else if (alpha == 0 && std::hypot(u, v) < 0.95f * radius) {
                // The faint ground plane tints, the shadow would darken.
                ++beside;
                besideDarker += drop > 20 ? 1 : 0;
            }
        }
    // Minimum counts, so the shares cannot hold over nothing: of 30 pixels under the model, 28
    // must be darker.
    EXPECT_GE(under, 30);
    EXPECT_GE(underDarker, under * 95 / 100) << underDarker << " of " << under;
    EXPECT_GE(beside, 100);
    EXPECT_EQ(besideDarker, 0) << "of " << beside;
}

} // namespace
} // namespace Kvl::UiToolkit::EnvironmentTest
