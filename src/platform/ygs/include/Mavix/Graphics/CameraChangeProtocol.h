#pragma once

#include <mvx_ygs_export.h>

#include <Vistrel/CameraParameters.h>

namespace Mavix::Graphics {

// What a camera controller tells its observers. The bodies are empty, so an
// observer overrides only what it needs. A change is told once per call and
// only when the parameters differ; an operation (a drag, a run of wheel
// steps) is bracketed by began and ended.
class MVX_YGS_EXPORT CameraChangeProtocol {
public:
    virtual ~CameraChangeProtocol();
    virtual void cameraParametersChanged(const Vistrel::CameraParameters& previous,
                                         const Vistrel::CameraParameters& current);
    virtual void cameraOperationBegan(const Vistrel::CameraParameters& current);
    virtual void cameraOperationEnded(const Vistrel::CameraParameters& current);
};

} // namespace Mavix::Graphics
