/*
 * Exercises models outside a scene: their placement, measures and shallow copies, and then the
 * start and stop of the graphics system. Flat square grids serve as meshes, so the expected boxes
 * and areas follow from simple arithmetic. A transform changes the model's own matrix, whereas a
 * change of unit rewrites the geometry that shallow copies share. The surface area arrives through
 * a callback, and a promise carries it back to the test.
 */
#include "YgsTestSupport.h"

#include <Mavix/Core/EQvmStatus.h>
#include <Mavix/Core/IProfilerSource.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/MeshMeasures.h>
#include <Mavix/Graphics/QvmModel.h>

#include <gtest/gtest.h>

#include <cmath>
#include <future>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
using Ostrel::Veridane::Common::UT_Centimeter;
using Ostrel::Veridane::Common::UT_Meter;

namespace {

TEST(ModelTest, TransformsActOnTheWorldMatrixAndResetRestores)
{
    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(2)); // (0,0)-(2,2)
    model->translate(Hwx::float3(10, 0, 0));
    EXPECT_EQ(model->getPosition(), Mavix::Objects::Vector3<float>(10, 0, 0));
    EXPECT_DOUBLE_EQ(model->getBoundingBox().min.x, 10.0);

    // The moved box runs from 10 to 12 in x. Doubling its half width of 1 about the centre at 11
    // gives 9 to 13, and the centre stays where it was.
    model->scale(2.0f); // about the box centre (11, 1, 0)
    const auto box = model->getBoundingBox();
    EXPECT_NEAR(box.min.x, 9.0, 1e-5);
    EXPECT_NEAR(box.max.x, 13.0, 1e-5);
    EXPECT_NEAR(box.center().y, 1.0, 1e-5);

    // The axis passes through the box centre, so a quarter turn keeps the centre, and the 4 by 4
    // square still measures 4 in y.
    model->rotate(float(M_PI / 2), Hwx::Objects::XLine<float>({11, 1, 0}, {0, 0, 1}));
    EXPECT_NEAR(model->getBoundingBox().center().x, 11.0, 1e-4);
    EXPECT_NEAR(model->getBoundingBox().yLength(), 4.0, 1e-4);

    model->addSurveyPoint(Mavix::Objects::SurveyPoint(L"B", {1, 1, 1}));
    model->addSurveyPoint(Mavix::Objects::SurveyPoint(L"A", {2, 2, 2}));
    ASSERT_EQ(model->getSurveyPoints().size(), 2u);
    // The points were added as B, then A: the list is ordered by label, not by insertion.
    EXPECT_EQ(model->getSurveyPoints()[0].getLabel(), L"A");

    model->reset();
    EXPECT_TRUE(model->worldMatrix().IsIdentity());
    EXPECT_TRUE(model->getSurveyPoints().empty());
}

TEST(ModelTest, SurfaceAreaComesOnAWorkerInTheAskedUnit)
{
    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(10)); // 100 mm2
    std::promise<std::pair<double, std::wstring>> answer;
    model->requestSurfaceArea(
        [&](double area, const std::wstring& unit) {
            answer.set_value({area, unit});
        },
        UT_Centimeter);
    auto future = answer.get_future();
    // The bounded wait turns a callback that never comes into a failure instead of a hang.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto [area, unit] = future.get();
    // 100 mm2 is 1 cm2, since a centimetre squared holds 10 x 10 square millimetres.
    EXPECT_NEAR(area, 1.0, 1e-9);
    EXPECT_FALSE(unit.empty());

    std::wstring text;
    EXPECT_NEAR(model->convertLength(2500.0, text, UT_Meter), 2.5, 1e-12);
    EXPECT_FALSE(text.empty());
}

// The information panel's figures follow a scale given through the
// placement, as the surface area and the bounding box do.
TEST(ModelTest, MeasuresAreTakenAsTheModelIsPlaced)
{
    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(10)); // 10 x 10 mm, 100 mm2
    model->scale(2.0f);
    model->rotate(float(M_PI / 2), Hwx::Objects::XLine<float>({0, 0, 0}, {1, 0, 0}));
    const MeshMeasures m = MeasureModel(model.get());
    // Doubling both sides gives 20 x 20 = 400. The quarter turn about the x axis then carries the
    // y extent over to z, which leaves the flat grid with no thickness in y.
    EXPECT_NEAR(m.area, 400.0, 1e-3);
    EXPECT_NEAR(m.bounds.xLength(), 20.0, 1e-4);
    EXPECT_NEAR(m.bounds.yLength(), 0.0, 1e-4);
    EXPECT_NEAR(m.bounds.zLength(), 20.0, 1e-4);
}

TEST(ModelTest, ShallowCopySharesGeometryButNotPlacement)
{
    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(2));
    AutoPtr<Hwx::Graphics::QVMRenderNode> copyNode = model->shallowCopy();
    auto* copy = dynamic_cast<QvmModel*>(copyNode.get());
    ASSERT_NE(copy, nullptr);
    // Both nodes point to the same holder, not to equal copies of it.
    EXPECT_EQ(copy->holder(), model->holder());
    copy->translate(Hwx::float3(5, 0, 0));
    EXPECT_TRUE(model->worldMatrix().IsIdentity());
    // The unit is set on the original alone, yet the copy's box below grows from 2 to 4. The
    // copy's own shift does not affect its length.
    model->setUnit(1.0, 2.0, UT_Centimeter); // doubles the shared geometry
    EXPECT_NEAR(copy->getBoundingBox().xLength(), 4.0, 1e-6);
    EXPECT_EQ(model->getUnit(), UT_Centimeter);
}

TEST(ControllerTest, InitializesUnderAGuiApplicationAndStoresSettings)
{
    IGraphicsSystem* system = GetYgsCtrl();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->Initialize(), Mavix::Core::eQvmSuccess);
    // A repeated Initialize has to succeed as well, just as Shutdown may be called twice at the
    // end.
    EXPECT_EQ(system->Initialize(), Mavix::Core::eQvmSuccess);
    // A minimum frame rate of zero switches interactive camera operations off, and a positive one
    // switches them on.
    system->settings()->setMinFrameRate(0.0f);
    EXPECT_FALSE(system->settings()->interactiveCameraOperations());
    system->settings()->setMinFrameRate(10.0f);
    EXPECT_TRUE(system->settings()->interactiveCameraOperations());
    EXPECT_GT(system->hardwareInfo()->physicalMemory(), 0u);
    ASSERT_NE(system->profilerSource(), nullptr);
    EXPECT_NE(system->profilerSource()->ProfilerSnapshot().find(L"ygsScenes="), std::wstring::npos);
    system->Shutdown();
    system->Shutdown();
}

} // namespace
