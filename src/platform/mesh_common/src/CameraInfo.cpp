/*
 * Holds a camera's pose, name, lens and clipping values in a private object reached through d.
 * Each camera owns its own such object: copies duplicate it, while moves swap the pointers, so d
 * stays non-null and the accessors use it unchecked. Setters store what they are given, without
 * range checks and without adjusting related values.
 */
#include <Mavix/Objects/CameraInfo.h>

namespace Mavix::Objects {

class CameraInfoPrivate {
public:
    Matrix4<float> pose;
    QvmBasicString<wchar_t> name;
    float fieldOfView = 0.785398163f; // 45 degrees
    float imageWidth = 0;
    float imageHeight = 0;
    // Stored apart from the image size: setting width 1920 and height 1080 leaves this at 1 until
    // setAspectRatio is called.
    float aspectRatio = 1;
    bool perspective = true;
    float orthoHeight = 1000;    // mm
    float targetDistance = 1000; // mm
    float nearPlane = 1;         // mm
    float farPlane = 100000;     // mm
};

CameraInfo::CameraInfo() : d(std::make_unique<CameraInfoPrivate>()) {}

CameraInfo::CameraInfo(const CameraInfo& other) : d(std::make_unique<CameraInfoPrivate>(*other.d)) {}

// A moved-from camera keeps a valid default state, so that it stays usable.
CameraInfo::CameraInfo(CameraInfo&& other) noexcept : d(std::make_unique<CameraInfoPrivate>())
{
    d.swap(other.d);
}

// Assigns into the existing private object, so references handed out earlier by getPose() or
// getName() stay valid and show the new values.
CameraInfo& CameraInfo::operator=(const CameraInfo& other)
{
    if (this != &other)
        *d = *other.d;
    return *this;
}

// The source is left with this camera's former state, not with defaults. Moving a camera onto
// itself changes nothing.
CameraInfo& CameraInfo::operator=(CameraInfo&& other) noexcept
{
    d.swap(other.d);
    return *this;
}

// Defaulted here, where CameraInfoPrivate is a complete type, as deleting it requires.
CameraInfo::~CameraInfo() = default;

const Matrix4<float>& CameraInfo::getPose() const
{
    return d->pose;
}
void CameraInfo::setPose(const Matrix4<float>& pose)
{
    d->pose = pose;
}
const QvmBasicString<wchar_t>& CameraInfo::getName() const
{
    return d->name;
}
void CameraInfo::setName(const QvmBasicString<wchar_t>& name)
{
    d->name = name;
}

float CameraInfo::getFieldOfView() const
{
    return d->fieldOfView;
}
void CameraInfo::setFieldOfView(float radiansVertical)
{
    d->fieldOfView = radiansVertical;
}
float CameraInfo::getImageWidth() const
{
    return d->imageWidth;
}
void CameraInfo::setImageWidth(float width)
{
    d->imageWidth = width;
}
float CameraInfo::getImageHeight() const
{
    return d->imageHeight;
}
void CameraInfo::setImageHeight(float height)
{
    d->imageHeight = height;
}
float CameraInfo::getAspectRatio() const
{
    return d->aspectRatio;
}
void CameraInfo::setAspectRatio(float ratio)
{
    d->aspectRatio = ratio;
}

bool CameraInfo::isPerspective() const
{
    return d->perspective;
}
void CameraInfo::setPerspective(bool perspective)
{
    d->perspective = perspective;
}
float CameraInfo::getOrthoHeight() const
{
    return d->orthoHeight;
}
void CameraInfo::setOrthoHeight(float height)
{
    d->orthoHeight = height;
}
float CameraInfo::getTargetDistance() const
{
    return d->targetDistance;
}
void CameraInfo::setTargetDistance(float distance)
{
    d->targetDistance = distance;
}

float CameraInfo::getNear() const
{
    return d->nearPlane;
}
float CameraInfo::getFar() const
{
    return d->farPlane;
}

void CameraInfo::setClipPlanes(float nearPlane, float farPlane)
{
    d->nearPlane = nearPlane;
    d->farPlane = farPlane;
}

} // namespace Mavix::Objects
