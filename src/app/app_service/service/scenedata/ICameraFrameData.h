#pragma once

#include "kvl_app_service_export.h"

#include <Mavix/Objects/Vector3.h>

#include <QMatrix4x4>

#include <utility>

namespace Kvl::Data {

// One camera pose of a photo, read from the scene description. Angles are
// radians, the view matrix keeps its translation in the fourth row (m41..m43).
class KVL_APP_SERVICE_EXPORT ICameraFrameData {
public:
    using Vector = Mavix::Objects::Vector3<double>;

    virtual ~ICameraFrameData();

    virtual QMatrix4x4 GetViewMatrix() const = 0;
    virtual QMatrix4x4 GetInverseViewMatrix() const = 0;
    // -(R . P): the translation part of the view transform.
    virtual Vector GetTranslation() const = 0;
    // The camera's position in the scene.
    virtual Vector GetPosition() const = 0;
    virtual Vector GetAxisY() const = 0;
    virtual Vector GetAxisZ() const = 0;
    // Horizontal field of view.
    virtual double GetFovX() const = 0;
    // Pixel ratio.
    virtual double GetPr() const = 0;
    virtual bool GetCf() const = 0;
    virtual std::pair<double, double> GetPrincipalPoint() const = 0;
    // Radial distortion terms.
    virtual double GetRd() const = 0;
    virtual double GetRd2() const = 0;
};

} // namespace Kvl::Data
