#pragma once

#include <mvx_mesh_common_export.h>

#include <Mavix/Objects/Vector3.h>

#include <string>

namespace Mavix::Objects {

// A labelled point on the model with the coordinate it should have in the
// surveyor's reference frame. The unitless coordinate is in model millimetres.
class MVX_MESH_COMMON_EXPORT SurveyPoint {
public:
    SurveyPoint(const std::wstring& label, const Vector3<float>& unitless, const Vector3<float>& reference);
    // A placeholder that only carries a label (and a position for both coordinates).
    SurveyPoint(const std::wstring& label, const Vector3<float>& v);

    const std::wstring& getLabel() const;
    const Vector3<float>& getReferenceCoordinate() const;
    void setReferenceCoordinate(const Vector3<float>& reference);
    const Vector3<float>& getUnitlessCoordinate() const;

    bool operator==(const SurveyPoint& other) const;
    bool operator!=(const SurveyPoint& other) const { return !(*this == other); }

private:
    std::wstring m_label;
    Vector3<float> m_unitless;
    Vector3<float> m_reference;
};

} // namespace Mavix::Objects
