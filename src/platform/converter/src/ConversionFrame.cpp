#include "ConversionFrame.h"

#include <Ostrel/Veridane/Common/QVUnitService.h>

#include <cmath>

namespace Mavix::Converter {

namespace Common = Ostrel::Veridane::Common;

bool validateRequest(const FrameRequest& request, std::string& error)
{
    if (!std::isfinite(request.scale) || request.scale <= 0.0f) {
        error = "the scale must be a positive number, not " + std::to_string(request.scale);
        return false;
    }
    const float length = request.up.length();
    if (!std::isfinite(length) || length == 0.0f) {
        error = "the up vector must be a non-zero finite vector";
        return false;
    }
    return true;
}

double millimetresPerUnit(Common::UnitType unit)
{
    return Common::QVUnitService::convertUnits(1.0, unit, Common::UT_Millimeter, 1);
}

Objects::Vector3<float> frontForUp(const Objects::Vector3<float>& up)
{
    return -up.normalized().getPerpendicularVector();
}

ResolvedFrame resolveFrame(const FrameRequest& request, const SourceFrame& source)
{
    ResolvedFrame frame;
    const bool trust = request.keepSourceFrame;
    const double perUnit = trust && source.millimetresPerUnit ? *source.millimetresPerUnit
                                                              : millimetresPerUnit(request.unit);
    frame.factor = double(request.scale) * perUnit;
    frame.displayUnit = trust && source.displayUnit ? *source.displayUnit : request.unit;
    if (trust && source.up && source.up->lengthSquared() > 0.0f) {
        frame.up = source.up->normalized();
        const bool frontFits = source.front && source.front->lengthSquared() > 0.0f
            && std::abs(source.front->normalized().dot(frame.up)) < 1e-3f;
        frame.front = frontFits ? source.front->normalized() : frontForUp(frame.up);
    } else {
        frame.up = request.up.normalized();
        frame.front = frontForUp(frame.up);
    }
    return frame;
}

void applyFrame(IO::ModelData& model, const ResolvedFrame& frame)
{
    if (frame.factor != 1.0) {
        const float factor = float(frame.factor);
        for (auto vertex : model.mesh.vertices())
            model.mesh.set_point(vertex, model.mesh.point(vertex) * factor);
        // A uniform positive scale leaves the normals as they are. Survey points
        // and the placement's translation are model lengths too; a survey
        // point's reference coordinate belongs to the surveyor and stays.
        for (auto& survey : model.surveyPoints)
            survey = Objects::SurveyPoint(survey.getLabel(), survey.getUnitlessCoordinate() * factor,
                                          survey.getReferenceCoordinate());
        for (int k = 12; k < 15; ++k)
            model.transform.data()[k] *= frame.factor;
    }
    model.unit = frame.displayUnit;
    model.ucsUp = frame.up;
    model.ucsFront = frame.front;
}

} // namespace Mavix::Converter
