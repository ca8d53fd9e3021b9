// Picking a scene-graph node moved away from the origin: the ray is tested
// against the node's geometry where the node is drawn.
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <Mavix/Graphics/Viewport.h>
#include <Vistrel/CameraParameters.h>

#include <gtest/gtest.h>

#include <QPointF>

#include <cmath>
#include <vector>

namespace {

using namespace Mavix::Graphics;
using Mavix::Objects::Vector3;

// Cases() brackets this radius, with 1.9 as a hit and 2.1 as a miss, so a change here needs new
// distances there.
constexpr float kRadius = 2.0f;

enum class EMove { Position, TranslateBy, TransformBy };

struct RayCase {
    EMove move;         // how the sphere got to (0, -5, 0)
    float missDistance; // how far the pixel's ray passes from the sphere's centre
    bool hits;
};

class SphereNodePick : public ::testing::TestWithParam<RayCase> {
protected:
    void SetUp() override
    {
        Vistrel::CameraParameters camera;
        camera.eye = Vistrel::Vector3(0, -20, 0);
        camera.target = Vistrel::Vector3(0, 0, 0);
        camera.up = Vistrel::Vector3(0, 0, 1);
        camera.pivot = camera.target;
        camera.nearPlane = 1;
        camera.farPlane = 100;
        viewport.cameraController()->setCameraParameters(camera);
        sphere = QvmSphereNode::createGraphicsNode();
        sphere->ReleaseRef(); // the AutoPtr keeps one
        sphere->setRadius(kRadius);
        const Hwx::vec3<float> centre(0.0f, -5.0f, 0.0f);
        // Each case moves a fresh node just once, so all three ways must end at the same centre.
        switch (GetParam().move) {
        case EMove::Position: sphere->setPosition(centre); break;
        case EMove::TranslateBy: sphere->translateBy(centre); break;
        case EMove::TransformBy: sphere->transformBy(Hwx::Objects::ADevMatrix::Translation(centre)); break;
        }
        ASSERT_TRUE(sphere->addToScene(scene.get(), eSceneItemDisplayAid));
        tool = GetYgsCtrl()->toolsController()->acquirePickTool(&viewport, eSceneItemDisplayAid);
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override
    {
        // Google Test runs TearDown even after a failed ASSERT in SetUp, so the tool can still be
        // null here.
        if (tool != nullptr)
            GetYgsCtrl()->toolsController()->releaseTool(tool);
    }

    // The pixel beside the centre whose ray passes the centre at the distance, found along +X.
    QPointF pixelPassing(float distance) const
    {
        // The eye is at y = -20 and the centre at y = -5, and asin needs a distance of at most
        // these 15. The pixel lies focal * tan(angle) right of the middle (200, 150) of the 400 x
        // 300 viewport. With focal about 412, a distance of 1.9 gives x of about 252.6.
        const double depth = 15.0; // eye to centre
        const double angle = std::asin(distance / depth);
        const double focal = 150.0 / std::tan(0.6981317 / 2.0); // pixels, vertical 40 degrees over 300
        return QPointF(200.0 + focal * std::tan(angle), 150.0);
    }

    // The viewport is built from scene.get(), so scene has to be declared before it.
    Hwx::Objects::AutoPtr<QvmScene> scene{new QvmScene()};
    Viewport viewport{400, 300, 0, scene.get()};
    Hwx::Objects::AutoPtr<QvmSphereNode> sphere;
    IPointSelectionTool* tool = nullptr;
};

TEST_P(SphereNodePick, HitsWithinItsRadiusOnly)
{
    const QPointF at = pixelPassing(GetParam().missDistance);
    Vector3<float> hit;
    const bool picked = tool->pickNode(float(at.x()), float(at.y()), hit) != nullptr;
    EXPECT_EQ(picked, GetParam().hits) << "ray passing " << GetParam().missDistance << " from the centre";
    if (picked) {
        // Adding 5 to y measures from the moved centre (0, -5, 0). The central ray would meet a
        // sphere left at the origin at (0, -2, 0), 3 away from that centre instead of 2.
        EXPECT_NEAR(std::hypot(hit.x, hit.y + 5.0f, hit.z), kRadius, 0.05f);
    }
}

std::vector<RayCase> Cases()
{
    std::vector<RayCase> cases;
    for (EMove move : {EMove::Position, EMove::TranslateBy, EMove::TransformBy}) {
        // The ray for 1.8 passes 20 * 1.8 / 15 = 2.4 from the origin, so it would miss a sphere
        // that had not moved.
        for (float inside : {0.0f, 0.5f, 1.0f, 1.49f, 1.8f, 1.9f})
            cases.push_back({move, inside, true});
        for (float outside : {2.1f, 2.5f})
            cases.push_back({move, outside, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AcrossTheOutline, SphereNodePick, ::testing::ValuesIn(Cases()));

} // namespace
