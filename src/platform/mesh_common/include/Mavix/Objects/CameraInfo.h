#pragma once

#include <mvx_mesh_common_export.h>

#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/QvmString.h>

#include <memory>
#include <vector>

namespace Mavix::Objects {

class CameraInfoPrivate;

// A camera: its pose (camera to world; the camera looks along -Z with +Y up),
// name, projection and image size. A copy is independent of the original.
class MVX_MESH_COMMON_EXPORT CameraInfo {
public:
    CameraInfo();
    CameraInfo(const CameraInfo& other);
    CameraInfo(CameraInfo&& other) noexcept;
    CameraInfo& operator=(const CameraInfo& other);
    CameraInfo& operator=(CameraInfo&& other) noexcept;
    ~CameraInfo();

    const Matrix4<float>& getPose() const;
    void setPose(const Matrix4<float>& pose);
    const QvmBasicString<wchar_t>& getName() const;
    void setName(const QvmBasicString<wchar_t>& name);

    float getFieldOfView() const; // vertical, radians
    void setFieldOfView(float radiansVertical);
    float getImageWidth() const;
    void setImageWidth(float width);
    float getImageHeight() const;
    void setImageHeight(float height);
    float getAspectRatio() const; // width / height, as last set
    void setAspectRatio(float ratio);

    bool isPerspective() const;
    void setPerspective(bool perspective);
    float getOrthoHeight() const; // scene units (mm)
    void setOrthoHeight(float height);
    float getTargetDistance() const;
    void setTargetDistance(float distance);

    float getNear() const;
    float getFar() const;
    void setClipPlanes(float nearPlane, float farPlane);

private:
    std::unique_ptr<CameraInfoPrivate> d;
};

using CameraInfoList = std::vector<CameraInfo>;

} // namespace Mavix::Objects
