/*
 * Gives camera tests a small closed model, a scene that shows it, an observer that logs camera
 * notifications, and tolerance checks on vectors. A test builds SceneWithModel, drives a camera on
 * it, lets pending main-queue work finish with DrainMainQueue, then reads what RecordingObserver
 * stored. The functions are inline so that several test sources can include them.
 */
#pragma once

// Scenes, observers and checks shared by the camera tests.
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/ModelData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace CameraTest {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

// A tetrahedron spanning (-3, -2, -1) .. (5, 4, 6).
inline std::shared_ptr<Mavix::IO::ModelData> MakeTetrahedron()
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    auto& mesh = data->mesh;
    const auto a = mesh.add_vertex({-3.0f, -2.0f, -1.0f});
    const auto b = mesh.add_vertex({5.0f, 1.0f, 0.0f});
    const auto c = mesh.add_vertex({0.0f, 4.0f, 1.0f});
    const auto d = mesh.add_vertex({1.0f, 0.0f, 6.0f});
    // The corner order turns each face normal outwards: a, c, b gives (0, 13, -39), which points
    // away from d. Keep the order when editing, or neighbouring faces disagree on their shared
    // edge.
    mesh.add_face(a, c, b);
    mesh.add_face(a, b, d);
    mesh.add_face(b, c, d);
    mesh.add_face(c, a, d);
    return data;
}

// A scene whose main model is the tetrahedron; the test holds the reference.
struct SceneWithModel {
    SceneWithModel() : scene(new Mavix::Graphics::QvmScene())
    {
        model = Mavix::Graphics::QvmModel::create(MakeTetrahedron());
        scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel);
    }
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    // Declared after the scene, so it is destroyed first and the scene's reference goes last.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model;
};

struct Change {
    Vistrel::CameraParameters previous;
    Vistrel::CameraParameters current;
};

// Records every notification in order.
class RecordingObserver : public Mavix::Graphics::CameraChangeProtocol {
public:
    void cameraParametersChanged(const Vistrel::CameraParameters& previous,
                                 const Vistrel::CameraParameters& current) override
    {
        changes.push_back({previous, current});
        // Shares one list with began and ended, so a test can check how changes fall between them.
        events.push_back("changed");
    }
    void cameraOperationBegan(const Vistrel::CameraParameters&) override { events.push_back("began"); }
    void cameraOperationEnded(const Vistrel::CameraParameters&) override { events.push_back("ended"); }

    std::vector<Change> changes;
    std::vector<std::string> events;
};

using Vec3f = Mavix::Objects::Vector3<float>;
using Vec3d = Mavix::Objects::Vector3<double>;

inline Vec3d ToVec(const Vistrel::Vector3& v)
{
    return Vec3d(v.x, v.y, v.z);
}

inline void ExpectNear(const Vec3d& actual, const Vec3d& expected, double tolerance, const std::string& what = "")
{
    // Compares each axis by itself, so the distance between the points may exceed the tolerance.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

inline void DrainMainQueue()
{
    EXPECT_TRUE(Mavix::Core::Testing::drainMainQueue(30000));
}

} // namespace CameraTest
