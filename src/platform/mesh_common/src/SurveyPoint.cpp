/*
 * Pairs a label with two coordinates, which start equal when a single vector is given. Setting the
 * reference coordinate leaves the unitless one alone.
 */
#include <Mavix/Objects/SurveyPoint.h>

namespace Mavix::Objects {

SurveyPoint::SurveyPoint(const std::wstring& label, const Vector3<float>& unitless, const Vector3<float>& reference)
    : m_label(label), m_unitless(unitless), m_reference(reference)
{}

SurveyPoint::SurveyPoint(const std::wstring& label, const Vector3<float>& v) : SurveyPoint(label, v, v) {}

const std::wstring& SurveyPoint::getLabel() const
{
    return m_label;
}

const Vector3<float>& SurveyPoint::getReferenceCoordinate() const
{
    return m_reference;
}

void SurveyPoint::setReferenceCoordinate(const Vector3<float>& reference)
{
    m_reference = reference;
}

const Vector3<float>& SurveyPoint::getUnitlessCoordinate() const
{
    return m_unitless;
}

// Both coordinates count, so two points with the same label and unitless coordinate differ once
// their references do.
bool SurveyPoint::operator==(const SurveyPoint& other) const
{
    return m_label == other.m_label && m_unitless == other.m_unitless && m_reference == other.m_reference;
}

} // namespace Mavix::Objects
