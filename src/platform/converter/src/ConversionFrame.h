#pragma once

#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/Vector3.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <optional>
#include <string>

namespace Mavix::Converter {

// What the caller asks for: the unit the source coordinates are in, a factor,
// and the source's up axis.
struct FrameRequest {
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    float scale = 1.0f;
    Objects::Vector3<float> up{0, 0, 1};
    bool keepSourceFrame = false;
};

// What the source states about itself, when it states anything.
struct SourceFrame {
    std::optional<double> millimetresPerUnit; // coordinates' unit
    std::optional<Ostrel::Veridane::Common::UnitType> displayUnit;
    std::optional<Objects::Vector3<float>> up;
    std::optional<Objects::Vector3<float>> front;
};

// The frame the package gets, settled from the request and the source.
struct ResolvedFrame {
    double factor = 1.0; // applied to the coordinates
    Ostrel::Veridane::Common::UnitType displayUnit = Ostrel::Veridane::Common::UT_Millimeter;
    Objects::Vector3<float> up{0, 0, 1};
    Objects::Vector3<float> front{0, -1, 0};
};

// False with a reason for a zero or non-finite up, or a scale that is not a
// positive finite number (a negative one would turn the surface inside out).
bool validateRequest(const FrameRequest& request, std::string& error);

ResolvedFrame resolveFrame(const FrameRequest& request, const SourceFrame& source);

// The UCS front for an up axis: the up's perpendicular, turned so that Z up
// gives (0, -1, 0), the front of a model seen from the default viewpoint.
Objects::Vector3<float> frontForUp(const Objects::Vector3<float>& up);

double millimetresPerUnit(Ostrel::Veridane::Common::UnitType unit);

// Scales the coordinates in place and sets the display unit and UCS. The
// geometry is not rotated: the UCS only records which way is up. False, with
// the model unchanged, when the factor or a scaled coordinate would not be a
// finite float (a huge scale times a unit overflows).
bool applyFrame(IO::ModelData& model, const ResolvedFrame& frame, std::string& error);

} // namespace Mavix::Converter
