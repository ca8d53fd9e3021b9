#pragma once

// A shown mesh view of a real controller with the analysis commands
// registered on it, over a scene of a given mesh.
#include "../display/DisplayTestSupport.h"

#include <ui_toolkit/commands/analysis/MeasureDistanceCommand.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisCommand.h>
#include <ui_toolkit/commands/analysis/MeshReportCommand.h>

#include <chrono>
#include <thread>

namespace Kvl::UiToolkit::AnalysisTest {

// Runs the main queue until the condition holds; false after a minute.
template<class Condition>
bool SettleUntil(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Testing::settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class AnalysisFixture : public DisplayTest::DisplayFixture {
protected:
    void setUpAnalysis(std::shared_ptr<Mavix::IO::ModelData> mesh, int width = 640, int height = 480)
    {
        setUpAnalysis(DisplayTest::SceneOf(std::move(mesh)), width, height);
    }

    void setUpAnalysis(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> shown, int width, int height)
    {
        setUpView(width, height);
        analysis = new MeshAnalysisCommand(controller);
        measure = new MeasureDistanceCommand(controller);
        report = new MeshReportCommand(controller);
        ASSERT_NE(controller->addCommand(analysis), nullptr);
        ASSERT_NE(controller->addCommand(measure), nullptr);
        ASSERT_NE(controller->addCommand(report), nullptr);
        scene = std::move(shown);
        ASSERT_NE(scene.get(), nullptr);
        showScene(scene.get());
    }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    MeshAnalysisCommand* analysis = nullptr;
    MeasureDistanceCommand* measure = nullptr;
    MeshReportCommand* report = nullptr;
};

} // namespace Kvl::UiToolkit::AnalysisTest
