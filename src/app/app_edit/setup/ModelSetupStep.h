#pragma once

#include <kvl_app_edit_export.h>

#include <Hwx/Objects/ADevMatrix.h>
#include <Mavix/Objects/SurveyPoint.h>
#include <Mavix/Objects/Vector3.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <vector>

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::AppEdit {

// What the model-setup commands change besides the geometry: the main
// model's transform, unit and survey points and the scene's UCS. Taken
// before a change and recorded with the state after it as one undo step.
struct KVL_APP_EDIT_EXPORT ModelSetup {
    Hwx::Objects::ADevMatrix transform;
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    std::vector<Mavix::Objects::SurveyPoint> surveyPoints;
    Mavix::Objects::Vector3<float> up{0.0f, 0.0f, 1.0f};
    Mavix::Objects::Vector3<float> front{0.0f, -1.0f, 0.0f};

    bool operator==(const ModelSetup& other) const;
    bool operator!=(const ModelSetup& other) const { return !(*this == other); }
};

namespace ModelSetupStep {

// False, leaving `out` alone, without a scene or main model.
KVL_APP_EDIT_EXPORT bool Capture(const Mavix::Graphics::QvmScene* scene, ModelSetup& out);
// Puts the model and the UCS into the state; survey points are replaced as a whole.
KVL_APP_EDIT_EXPORT void Apply(Mavix::Graphics::QvmScene* scene, const ModelSetup& setup);
// One undo step from `before` to the current state; nothing when they are
// the same or there is no main model. True when a step was recorded.
KVL_APP_EDIT_EXPORT bool Record(Mavix::Graphics::QvmScene* scene, const ModelSetup& before);

} // namespace ModelSetupStep

} // namespace Kvl::AppEdit
