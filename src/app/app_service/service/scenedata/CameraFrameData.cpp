#include "CameraFrameData.h"

#include <Mavix/Objects/Matrix3.h>
#include <Mavix/Objects/Matrix4.h>
#include <Ostrel/Veridane/Common/Math.h>
#include <app_service/scenexml/CpelxCameraFrame.h>
#include <app_service/scenexml/CpelxRotation.h>
#include <app_service/scenexml/CpelxTranslation.h>

namespace Kvl::Data {

using Mavix::Objects::Matrix3;
using Mavix::Objects::Matrix4;
using Ostrel::Veridane::Common::Math::toRadians;

namespace {

// The file gives the camera's rotation as XYZ Euler angles in degrees; the
// view rotation is built from the negated angles, transposed, with its first
// two axes turned round, as the format defines it.
Matrix3<double> RotationOf(const CpelxRotation& rotation)
{
    const Matrix3<double> inverse = Matrix3<double>::FromEulerXYZ(
        -toRadians(rotation.getX()), -toRadians(rotation.getY()), -toRadians(rotation.getZ()));
    const Matrix3<double> turned = inverse.Transpose();
    Matrix4<double> view;
    view.SetIdentity();
    view.FromQuaternion(turned.ToQuaternion());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column)
            view(row, column) = -view(row, column);
    }
    return view.ToMatrix3();
}

} // namespace

class CameraFrameDataPrivate {
public:
    const CpelxCameraFrame* frame = nullptr;
    Matrix3<double> rotation;             // R
    ICameraFrameData::Vector translation; // t = -(R . P)
    ICameraFrameData::Vector position;    // P
    double fov = 0.0;
    double pr = 1.0;
};

CameraFrameData::CameraFrameData(const CpelxCameraFrame* frame) : d(std::make_unique<CameraFrameDataPrivate>())
{
    d->frame = frame;
    if (frame == nullptr)
        return;
    if (const CpelxRotation* rotation = frame->getRotation())
        d->rotation = RotationOf(*rotation);
    if (const CpelxTranslation* translation = frame->getTranslation()) {
        d->position = Vector(translation->getX(), translation->getY(), translation->getZ());
        d->translation = -(d->rotation ^ d->position);
    }
    d->fov = toRadians(frame->getFovx());
    d->pr = frame->getPr();
}

CameraFrameData::~CameraFrameData() = default;

QMatrix4x4 CameraFrameData::GetViewMatrix() const
{
    Matrix4<double> view = d->rotation.ToMatrix4();
    view.overrideTranslation(d->translation);
    // Storage entry k becomes row k / 4, column k % 4, which puts the
    // translation into the fourth row.
    const double* m = view.data();
    return QMatrix4x4(float(m[0]), float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5]), float(m[6]),
                      float(m[7]), float(m[8]), float(m[9]), float(m[10]), float(m[11]), float(m[12]), float(m[13]),
                      float(m[14]), float(m[15]));
}

QMatrix4x4 CameraFrameData::GetInverseViewMatrix() const
{
    return GetViewMatrix().inverted();
}

ICameraFrameData::Vector CameraFrameData::GetTranslation() const
{
    return d->translation;
}

ICameraFrameData::Vector CameraFrameData::GetPosition() const
{
    return d->position;
}

ICameraFrameData::Vector CameraFrameData::GetAxisY() const
{
    return Vector(d->rotation(0, 1), d->rotation(1, 1), d->rotation(2, 1));
}

ICameraFrameData::Vector CameraFrameData::GetAxisZ() const
{
    return Vector(d->rotation(0, 2), d->rotation(1, 2), d->rotation(2, 2));
}

double CameraFrameData::GetFovX() const
{
    return d->fov;
}

double CameraFrameData::GetPr() const
{
    return d->pr;
}

bool CameraFrameData::GetCf() const
{
    return d->frame != nullptr && d->frame->getCf();
}

std::pair<double, double> CameraFrameData::GetPrincipalPoint() const
{
    if (d->frame == nullptr)
        return {0.0, 0.0};
    return {d->frame->getPpx(), d->frame->getPpy()};
}

double CameraFrameData::GetRd() const
{
    return d->frame != nullptr ? d->frame->getRd() : 0.0;
}

double CameraFrameData::GetRd2() const
{
    return d->frame != nullptr ? d->frame->getRd2() : 0.0;
}

} // namespace Kvl::Data
