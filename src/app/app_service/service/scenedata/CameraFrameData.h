#pragma once

#include "ICameraFrameData.h"
#include "kvl_app_service_export.h"

#include <memory>

class CpelxCameraFrame;

namespace Kvl::Data {

class CameraFrameDataPrivate;

// Read-only view over one "CFRM" element; the pose is computed once, when the
// view is built. The element belongs to the scene's document, which outlives
// the view. A null element gives the identity pose and zeros.
class KVL_APP_SERVICE_EXPORT CameraFrameData : public ICameraFrameData {
public:
    explicit CameraFrameData(const CpelxCameraFrame* frame);
    ~CameraFrameData() override;
    CameraFrameData(const CameraFrameData&) = delete;
    CameraFrameData& operator=(const CameraFrameData&) = delete;

    QMatrix4x4 GetViewMatrix() const override;
    QMatrix4x4 GetInverseViewMatrix() const override;
    Vector GetTranslation() const override;
    Vector GetPosition() const override;
    Vector GetAxisY() const override;
    Vector GetAxisZ() const override;
    double GetFovX() const override;
    double GetPr() const override;
    bool GetCf() const override;
    std::pair<double, double> GetPrincipalPoint() const override;
    double GetRd() const override;
    double GetRd2() const override;

private:
    std::unique_ptr<CameraFrameDataPrivate> d;
};

} // namespace Kvl::Data
