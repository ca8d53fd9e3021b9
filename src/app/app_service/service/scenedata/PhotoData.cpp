/*
 * Presents one shot element of a photo scene as a photo: names, mask and size are read from the
 * element at each call, and the mask setters write back into it. Camera frame views and the image
 * plane are computed on demand and kept. UpdateDistanceFromCamera compares the frames' viewing
 * directions with the viewer's camera and stores the result, which the distance and direction
 * getters then report. The image plane also needs the owning scene, which supplies the locators
 * the photo sees.
 */
#include "PhotoData.h"

#include "CameraFrameData.h"
#include "ILocatorData.h"
#include "ImagePlane.h"
#include "PhotoSceneData.h"

#include <app_service/scenexml/CpelxMaskPlane.h>
#include <app_service/scenexml/CpelxShot.h>
#include <common_util/Dir.h>

#include <QFileInfo>
#include <QMap>
#include <QMatrix4x4>
#include <QVector3D>
#include <QVector4D>

#include <cmath>
#include <limits>
#include <string>

namespace Kvl::Data {

namespace {

// Stands for "no photo" when the shot is missing or a link index is out of range, since 0 can be a
// real id.
constexpr uint kNoId = std::numeric_limits<uint>::max();
// Start of every best-match search: any positive match beats it.
constexpr double kSmallestMatch = std::numeric_limits<double>::min();
// cos(45 degrees): the photo leans clearly towards the camera's Y axis.
constexpr double kLeaningMatch = 0.7071;

QString FromWide(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// The document's strings end at the first NUL.
std::wstring ToWide(const QString& text)
{
    const int nul = text.indexOf(QChar(0));
    return (nul < 0 ? text : text.left(nul)).toStdWString();
}

// Narrows double to float, so about seven significant digits survive in the sums and products
// built on it.
QVector3D ToQVector(const ICameraFrameData::Vector& vector)
{
    return QVector3D(float(vector.x), float(vector.y), float(vector.z));
}

QVector3D Column(const QMatrix4x4& matrix, int index)
{
    return matrix.column(index).toVector3D();
}

// Picks the camera axis among -X, X, Z and -Z that the photo's Z axis matches best, then adds a Y
// flag if the photo also leans up or down. With an identity camera, a direction of (0.6, 0, 0.8)
// scores 0.6 on X, then 0.8 on Z, and gives PositiveZ alone.
int DirectionFlags(const QMatrix4x4& camera, const ICameraFrameData* frame)
{
    if (frame == nullptr)
        return 0;
    const QVector3D direction = ToQVector(frame->GetAxisZ());
    const QVector3D x = Column(camera, 0);
    const QVector3D y = Column(camera, 1);
    const QVector3D z = Column(camera, 2);
    const struct {
        QVector3D axis;
        int flag;
    } candidates[] = {{-x, IPhotoData::EDirection_NegativeX},
                      {x, IPhotoData::EDirection_PositiveX},
                      {z, IPhotoData::EDirection_PositiveZ},
                      {-z, IPhotoData::EDirection_NegativeZ}};
    double best = kSmallestMatch;
    int flags = 0;
    for (const auto& candidate : candidates) {
        const double match = QVector3D::dotProduct(direction, candidate.axis);
        // Strictly greater, so on a tie the earlier candidate stays. A direction straight along Y
        // scores 0 on all four and leaves flags at 0 for the Y test.
        if (match > best) {
            best = match;
            flags = candidate.flag;
        }
    }
    // At most one of the two Y flags is added, and flags holds at most one other flag by now, so
    // adding cannot count a flag twice.
    if (QVector3D::dotProduct(direction, -y) > kLeaningMatch)
        flags += IPhotoData::EDirection_NegativeY;
    else if (QVector3D::dotProduct(direction, y) > kLeaningMatch)
        flags += IPhotoData::EDirection_PositiveY;
    return flags;
}

} // namespace

// State behind PhotoData. Const getters fill cameraFrames and imagePlane through the d pointer
// without a lock, so a photo must be used from one thread at a time. A distance of -1 means that
// no camera update has run yet.
class PhotoDataPrivate {
public:
    CpelxShot* shot = nullptr;
    const PhotoSceneData* scene = nullptr;
    QMap<uint, std::shared_ptr<ICameraFrameData>> cameraFrames;
    QList<PhotoData::LinkedPhoto> linkedPhotos;
    double distance = -1.0;
    int direction = 0;
    ImagePlane imagePlane;

    // The mask plane, created when asked for and missing; null without a shot.
    CpelxMaskPlane* MaskPlane(bool create) const
    {
        if (shot == nullptr)
            return nullptr;
        // Changes the scene document, although the method is const; getters therefore pass false,
        // so that reading a mask never adds an element.
        if (shot->getMaskPlane() == nullptr && create)
            shot->addMaskPlane();
        return shot->getMaskPlane();
    }

    // Distance from position to the centre of the photo's locators, -1
    // when the photo sees none.
    double LocatorCentreDistance(uint photoId, const QVector3D& position) const
    {
        // The locators are looked up in the scene, so the image plane can be asked for only on a
        // photo built with a non-null scene.
        const auto locators = scene->GetLocatorDataOfPhoto(photoId);
        if (locators.empty())
            return -1.0;
        QVector3D sum;
        for (const auto& locator : locators) {
            for (unsigned index = 0; index < locator->GetPositionCount(); ++index)
                sum += ToQVector(locator->GetPositionAt(index));
        }
        const QVector3D centre = sum / float(locators.size());
        return double((position - centre).length());
    }
};

PhotoData::PhotoData(CpelxShot* shot, const PhotoSceneData* scene) : d(std::make_unique<PhotoDataPrivate>())
{
    d->shot = shot;
    d->scene = scene;
    d->imagePlane.Init();
}

PhotoData::~PhotoData() = default;

uint PhotoData::GetId() const
{
    return d->shot != nullptr ? static_cast<uint>(d->shot->getI()) : kNoId;
}

QString PhotoData::GetName() const
{
    return d->shot != nullptr ? FromWide(d->shot->getN()) : QString();
}

QString PhotoData::GetImageUrl() const
{
    const QString sceneFile = d->scene != nullptr ? d->scene->GetName() : QString();
    return Kvl::Utilities::Dir::CombinePaths(QFileInfo(sceneFile).absolutePath(), GetName());
}

QString PhotoData::GetMaskImage() const
{
    const CpelxMaskPlane* mask = d->MaskPlane(false);
    return mask != nullptr ? FromWide(mask->getImg()) : QString();
}

void PhotoData::SetMaskImage(const QString& image)
{
    // Creates the mask plane even when the given text is empty; the other two mask setters work
    // the same way.
    if (CpelxMaskPlane* mask = d->MaskPlane(true))
        mask->setImg(ToWide(image));
}

QString PhotoData::GetMaskUrl() const
{
    const CpelxMaskPlane* mask = d->MaskPlane(false);
    return mask != nullptr ? FromWide(mask->getUrl()) : QString();
}

void PhotoData::SetMaskUrl(const QString& url)
{
    if (CpelxMaskPlane* mask = d->MaskPlane(true))
        mask->setUrl(ToWide(url));
}

QString PhotoData::GetMaskHash() const
{
    const CpelxMaskPlane* mask = d->MaskPlane(false);
    return mask != nullptr ? FromWide(mask->getHash()) : QString();
}

void PhotoData::SetMaskHash(const QString& hash)
{
    if (CpelxMaskPlane* mask = d->MaskPlane(true))
        mask->setHash(ToWide(hash));
}

uint PhotoData::GetWidth() const
{
    return d->shot != nullptr ? static_cast<uint>(d->shot->getW()) : 0u;
}

uint PhotoData::GetHeight() const
{
    return d->shot != nullptr ? static_cast<uint>(d->shot->getH()) : 0u;
}

IPhotoData::EViewUpCorrection PhotoData::GetViewUpCorrection() const
{
    const int value = d->shot != nullptr ? d->shot->getVup() : 0;
    // The value comes from the document, so anything outside the enum's range is mapped to
    // NotDefined before the cast.
    if (value < EViewUpCorrection_NotDefined || value >= EViewUpCorrection_Count_)
        return EViewUpCorrection_NotDefined;
    return static_cast<EViewUpCorrection>(value);
}

uint PhotoData::GetCameraFrameCount() const
{
    return d->shot != nullptr ? d->shot->getCameraFrameCount() : 0u;
}

std::shared_ptr<ICameraFrameData> PhotoData::GetCameraFrame(uint index) const
{
    // Views are cached by index, and repeated calls return the same object. Failed lookups are not
    // cached, so a frame that is added later can still be found.
    const auto cached = d->cameraFrames.constFind(index);
    if (cached != d->cameraFrames.constEnd())
        return cached.value();
    if (index >= GetCameraFrameCount())
        return {};
    const CpelxCameraFrame* frame = d->shot->getCameraFrame(index);
    if (frame == nullptr)
        return {};
    auto view = std::make_shared<CameraFrameData>(frame);
    d->cameraFrames.insert(index, view);
    return view;
}

uint PhotoData::GetLinkedPhotoDataCount() const
{
    return static_cast<uint>(d->linkedPhotos.size());
}

uint PhotoData::GetLinkedPhotoDataId(uint index) const
{
    return index < GetLinkedPhotoDataCount() ? d->linkedPhotos.at(int(index)).first : kNoId;
}

qreal PhotoData::GetLinkedPhotoDataStrength(uint index) const
{
    return index < GetLinkedPhotoDataCount() ? d->linkedPhotos.at(int(index)).second : -1.0;
}

qreal PhotoData::GetDistanceFromCamera() const
{
    return d->distance;
}

int PhotoData::GetRelativeDirectionFromCamera() const
{
    return d->direction;
}

// Computes the plane on the first successful call and returns a pointer into the photo, valid as
// long as the photo lives. Once computed it is kept, so locators and frames have to be in place
// before the first call. A null result stores nothing, and the next call tries again.
const ImagePlane* PhotoData::GetImagePlane() const
{
    ImagePlane& plane = d->imagePlane;
    if (plane.fovY >= 0.0 && plane.width >= 0.0 && plane.height >= 0.0)
        return &plane;
    const uint frameCount = GetCameraFrameCount();
    if (frameCount == 0 || GetWidth() == 0 || GetHeight() == 0)
        return nullptr;

    double fovSum = 0.0;
    QVector3D positionSum;
    for (uint index = 0; index < frameCount; ++index) {
        const auto frame = GetCameraFrame(index);
        // Sums are held in locals, so leaving here does not half-fill the plane.
        if (!frame)
            return nullptr;
        fovSum += frame->GetFovX();
        positionSum += ToQVector(frame->GetPosition());
    }
    const double aspect = double(GetWidth()) / double(GetHeight());
    const QVector3D meanPosition = positionSum / float(frameCount);

    if (plane.fovY < 0.0) {
        const double meanFov = fovSum / frameCount;
        // Turns the mean horizontal field of view into the vertical one. For a 6000 x 4000 photo
        // the aspect is 1.5; with 90 degrees across, tan(45) / 1.5 is 0.667, and twice its
        // arctangent is about 67.4 degrees, stored in radians.
        plane.fovY = 2.0 * std::atan((1.0 / aspect) * std::tan(meanFov * 0.5));
    }
    if (plane.width < 0.0 || plane.height < 0.0) {
        const double distance = d->LocatorCentreDistance(GetId(), meanPosition);
        // Half the height the view covers at that distance: with tan(fovY / 2) = 0.667 and
        // distance 3 it is 2, so height is 4, bottom -2, left -3 and width 6. The absolute value
        // keeps the sizes from going negative when the distance is -1, as negative sizes mean "not
        // computed".
        const double halfHeight = std::fabs(std::tan(plane.fovY * 0.5) * distance);
        plane.distance = distance;
        plane.bottom = -halfHeight;
        plane.height = 2.0 * halfHeight;
        plane.left = -halfHeight * aspect;
        plane.width = 2.0 * halfHeight * aspect;

        QMatrix4x4 towardsPlane;
        // The offset goes into the fourth row, whereas QMatrix4x4::translate would put it in the
        // fourth column, so the two are not interchangeable here.
        towardsPlane.setRow(3, QVector4D(0.0f, 0.0f, float(-distance), 1.0f));
        // The placement follows the first frame's view matrix, while the distance was measured
        // from the mean position of all frames.
        plane.transform = (GetCameraFrame(0)->GetViewMatrix() * towardsPlane).inverted();
    }
    return &plane;
}

void PhotoData::SetLinkedPhotos(const QList<LinkedPhoto>& photos)
{
    d->linkedPhotos = photos;
}

void PhotoData::UpdateDistanceFromCamera(const QMatrix4x4& camera)
{
    d->direction = 0;
    d->distance = kSmallestMatch;
    // The same column that DirectionFlags takes as the camera's Z axis.
    const QVector3D cameraDirection = Column(camera, 2);
    double bestMatch = kSmallestMatch;
    uint bestIndex = 0;
    const uint frameCount = GetCameraFrameCount();
    for (uint index = 0; index < frameCount; ++index) {
        const auto frame = GetCameraFrame(index);
        // Ends the update with direction 0 and without the signal.
        if (!frame)
            return;
        const double match = QVector3D::dotProduct(ToQVector(frame->GetAxisZ()), cameraDirection);
        if (match > bestMatch) {
            bestMatch = match;
            bestIndex = index;
        }
    }
    d->direction = DirectionFlags(camera, GetCameraFrame(bestIndex).get());
    // Maps a match of 1 to 0, 0.8 to 0.1, and a right angle or more to 0.5, because bestMatch
    // never falls below its tiny positive start. A photo without frames also gets 0.5, with
    // direction 0. This holds for unit-length axes.
    d->distance = (1.0 - bestMatch) * 0.5;
    emit DistanceFromCameraChanged(d->distance);
}

} // namespace Kvl::Data
