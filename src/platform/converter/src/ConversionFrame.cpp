/*
 * Settles the frame a package gets and puts it on a model. A request has to pass validateRequest
 * first, since resolveFrame normalizes its up vector and takes its scale as it comes. resolveFrame
 * then weighs the request against what the source states, and applyFrame carries the outcome into
 * the model. The functions share no state: what one decides reaches the next in a ResolvedFrame.
 */
#include "ConversionFrame.h"

#include <Ostrel/Veridane/Common/QVUnitService.h>

#include <cmath>
#include <limits>

namespace Mavix::Converter {

namespace Common = Ostrel::Veridane::Common;

bool validateRequest(const FrameRequest& request, std::string& error)
{
    // The finite test is needed beside the comparison: a NaN compares false with everything, so
    // the test against zero alone would let it through.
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
    // Example: a source stating 10 mm per unit, with scale 2, gives the factor 20 when its frame
    // is kept; otherwise request.unit supplies the millimetres.
    const double perUnit =
        trust && source.millimetresPerUnit ? *source.millimetresPerUnit : millimetresPerUnit(request.unit);
    frame.factor = double(request.scale) * perUnit;
    frame.displayUnit = trust && source.displayUnit ? *source.displayUnit : request.unit;
    if (trust && source.up && source.up->lengthSquared() > 0.0f) {
        frame.up = source.up->normalized();
        // A stated front counts only beside a stated up, and only if the cosine between them is
        // under 0.001, which is within about 0.06 degrees of a right angle. Otherwise the front is
        // derived from the up.
        const bool frontFits = source.front && source.front->lengthSquared() > 0.0f
                               && std::abs(source.front->normalized().dot(frame.up)) < 1e-3f;
        frame.front = frontFits ? source.front->normalized() : frontForUp(frame.up);
    } else {
        frame.up = request.up.normalized();
        frame.front = frontForUp(frame.up);
    }
    return frame;
}

namespace {

bool scalesFinitely(const IO::ModelData& model, double factor, std::string& error)
{
    // Tested as a double, before the cast below, because converting a double beyond the float
    // range to float is undefined.
    if (!std::isfinite(factor) || std::abs(factor) > double(std::numeric_limits<float>::max())) {
        error = "the scale times the unit (" + std::to_string(factor) + " mm per coordinate) is out of range";
        return false;
    }
    const float f = float(factor);
    for (auto vertex : model.mesh.vertices()) {
        // A finite factor is not enough: a coordinate of 1e36 times 1000 is 1e39, past the float
        // maximum of about 3.4e38.
        const auto p = model.mesh.point(vertex) * f;
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) {
            error = "vertex " + std::to_string(vertex.idx()) + " scaled by " + std::to_string(factor)
                    + " mm per coordinate is out of range";
            return false;
        }
    }
    for (const auto& survey : model.surveyPoints) {
        const auto p = survey.getUnitlessCoordinate() * f;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            error = "a survey point is out of range after scaling";
            return false;
        }
    }
    for (int k = 12; k < 15; ++k) {
        if (!std::isfinite(model.transform.data()[k] * factor)) {
            error = "the placement is out of range after scaling";
            return false;
        }
    }
    return true;
}

} // namespace

bool applyFrame(IO::ModelData& model, const ResolvedFrame& frame, std::string& error)
{
    if (frame.factor != 1.0) {
        // Everything is tested before the first coordinate changes, because a failure halfway
        // would leave the model scaled in part.
        if (!scalesFinitely(model, frame.factor, error))
            return false;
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
    return true;
}

} // namespace Mavix::Converter
