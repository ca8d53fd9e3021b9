/*
 * Reads, restores and records the part of a scene that ModelSetup describes. A caller takes the
 * state with Capture, changes the model, then hands the earlier state to Record, which captures
 * again and compares. The recorded action holds both states by value and calls Apply with the
 * earlier one for undo and the later one for redo. Apply writes just the parts that differ, so
 * running it on a matching state changes nothing.
 */
#include "ModelSetupStep.h"

#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>

namespace Kvl::AppEdit {

bool ModelSetup::operator==(const ModelSetup& other) const
{
    // A field added to ModelSetup must be compared here too: Record drops a change that this
    // operator doesn't see.
    return transform == other.transform && unit == other.unit && surveyPoints == other.surveyPoints && up == other.up
           && front == other.front;
}

namespace ModelSetupStep {

namespace {

Mavix::Graphics::QvmModel* MainModel(const Mavix::Graphics::QvmScene* scene)
{
    // Gives null both for a null scene and for a main model that is no QvmModel, so callers need
    // one check.
    return scene != nullptr ? dynamic_cast<Mavix::Graphics::QvmModel*>(scene->getMainModel()) : nullptr;
}

// Nodes that share the model's matrix (its overlays) move along.
void SetTransform(Mavix::Graphics::QvmModel& model, const Hwx::Objects::ADevMatrix& transform)
{
    if (model.getTransformMatrix() == transform)
        return;
    if (Hwx::Objects::SharedMatrix* shared = model.sharedWorldMatrix()) {
        shared->setMatrix(transform);
        model.setWorldMatrix(shared);
    } else {
        model.setWorldMatrix(new Hwx::Objects::SharedMatrix(transform));
    }
}

void SetSurveyPoints(Mavix::Graphics::QvmModel& model, const std::vector<Mavix::Objects::SurveyPoint>& points)
{
    // Order counts in this comparison: the same points in another order are removed and added
    // again.
    if (model.getSurveyPoints() == points)
        return;
    for (const Mavix::Objects::SurveyPoint& point : model.getSurveyPoints())
        (void)model.removeSurveyPoint(point.getLabel());
    for (const Mavix::Objects::SurveyPoint& point : points)
        model.addSurveyPoint(point);
}

} // namespace

bool Capture(const Mavix::Graphics::QvmScene* scene, ModelSetup& out)
{
    const Mavix::Graphics::QvmModel* model = MainModel(scene);
    if (model == nullptr)
        return false;
    out.transform = model->getTransformMatrix();
    out.unit = model->getUnit();
    out.surveyPoints = model->getSurveyPoints();
    out.up = scene->getUCSUp();
    out.front = scene->getUCSFront();
    return true;
}

void Apply(Mavix::Graphics::QvmScene* scene, const ModelSetup& setup)
{
    Mavix::Graphics::QvmModel* model = MainModel(scene);
    if (model == nullptr)
        return;
    // Each write below is guarded by a comparison, so an undo that differs in the unit alone
    // leaves matrix, points and UCS untouched.
    SetTransform(*model, setup.transform);
    if (model->getUnit() != setup.unit)
        model->setUnit(setup.unit);
    SetSurveyPoints(*model, setup.surveyPoints);
    if (scene->getUCSUp() != setup.up || scene->getUCSFront() != setup.front)
        scene->setUCS(setup.up, setup.front);
}

bool Record(Mavix::Graphics::QvmScene* scene, const ModelSetup& before)
{
    Mavix::Graphics::QvmModel* model = MainModel(scene);
    ModelSetup after;
    if (model == nullptr || !Capture(scene, after) || after == before)
        return false;
    // The size reported for the step covers two setups and the points of both: 2 points before and
    // 3 after add five SurveyPoint sizes.
    const uint64_t bytes =
        sizeof(ModelSetup) * 2
        + (before.surveyPoints.size() + after.surveyPoints.size()) * sizeof(Mavix::Objects::SurveyPoint);
    // The undo manager belongs to the scene, so the scene outlives the step.
    scene->undoManager()->recordAction(
        model, [scene, before, after](bool backwards) { Apply(scene, backwards ? before : after); }, bytes);
    return true;
}

} // namespace ModelSetupStep

} // namespace Kvl::AppEdit
