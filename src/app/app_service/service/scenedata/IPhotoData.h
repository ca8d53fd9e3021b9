#pragma once

#include "kvl_app_service_export.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Kvl::Data {

class ICameraFrameData;
struct ImagePlane;

// One photo of a photo scene, as the views and the scripting side see it.
class KVL_APP_SERVICE_EXPORT IPhotoData : public QObject {
    Q_OBJECT
    Q_PROPERTY(uint id READ GetId)
    Q_PROPERTY(QString name READ GetName)
    Q_PROPERTY(QString imageUrl READ GetImageUrl)
    Q_PROPERTY(uint width READ GetWidth)
    Q_PROPERTY(uint height READ GetHeight)
    Q_PROPERTY(EViewUpCorrection viewUpCorrection READ GetViewUpCorrection)

public:
    // How the photo must be turned to stand upright; 1 to 4 are the "vup"
    // values "n", "r90cw", "r180", "r90ccw" of the scene description.
    enum EViewUpCorrection {
        EViewUpCorrection_NotDefined = 0,
        EViewUpCorrection_None = 1,
        EViewUpCorrection_R90CW = 2,
        EViewUpCorrection_R180 = 3,
        EViewUpCorrection_R90CCW = 4,
        EViewUpCorrection_Count_ = 5
    };
    Q_ENUM(EViewUpCorrection)

    // Bits of GetRelativeDirectionFromCamera, in the camera's axes: the axis
    // the photo's viewing direction is closest to (X, or Z), plus a Y bit when
    // it leans more than 45 degrees towards -Y or +Y.
    enum EDirection {
        EDirection_NegativeX = 1,
        EDirection_PositiveX = 2,
        EDirection_NegativeY = 4,
        EDirection_PositiveY = 8,
        EDirection_PositiveZ = 16,
        EDirection_NegativeZ = 32
    };

    IPhotoData();
    ~IPhotoData() override;

    // The largest uint when the photo has no shot.
    virtual uint GetId() const = 0;
    virtual QString GetName() const = 0;
    // The photo file, next to the scene file.
    virtual QString GetImageUrl() const = 0;
    virtual QString GetMaskImage() const = 0;
    virtual void SetMaskImage(const QString& image) = 0;
    virtual QString GetMaskUrl() const = 0;
    virtual void SetMaskUrl(const QString& url) = 0;
    virtual QString GetMaskHash() const = 0;
    virtual void SetMaskHash(const QString& hash) = 0;
    virtual uint GetWidth() const = 0;
    virtual uint GetHeight() const = 0;
    virtual EViewUpCorrection GetViewUpCorrection() const = 0;
    virtual uint GetCameraFrameCount() const = 0;
    // Empty when index is out of range.
    virtual std::shared_ptr<ICameraFrameData> GetCameraFrame(uint index) const = 0;
    // The photos that share views with this one, with the strength of the link.
    Q_INVOKABLE virtual uint GetLinkedPhotoDataCount() const = 0;
    // The largest uint when index is out of range.
    Q_INVOKABLE virtual uint GetLinkedPhotoDataId(uint index) const = 0;
    // -1 when index is out of range.
    Q_INVOKABLE virtual qreal GetLinkedPhotoDataStrength(uint index) const = 0;
    // From 0 (looking exactly along the camera) to 0.5.
    Q_INVOKABLE virtual qreal GetDistanceFromCamera() const = 0;
    // EDirection bits.
    Q_INVOKABLE virtual int GetRelativeDirectionFromCamera() const = 0;
    // Computed on first request; null when the photo cannot have one.
    virtual const ImagePlane* GetImagePlane() const = 0;

signals:
    void DistanceFromCameraChanged(qreal distance);
};

} // namespace Kvl::Data
