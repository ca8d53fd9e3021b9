#pragma once

#include "kvl_app_service_export.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace Kvl::Data {

// One image file picked for a reconstruction, with a reduced image for display.
class KVL_APP_SERVICE_EXPORT IRawPhotoData : public QObject {
    Q_OBJECT

public:
    IRawPhotoData();
    ~IRawPhotoData() override;

    virtual QString GetFilePath() const = 0;
    // Key of a pixmap already shown to the user, reused for the image.
    virtual void SetThumbnailKey(const QString& key) = 0;
    virtual QString GetThumbnailKey() const = 0;
    // Of the reduced image; 0 until it is loaded.
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The reduced image, loaded on first request; null when it cannot be loaded.
    virtual QImage GetImage() = 0;
    virtual bool IsListed() const = 0;
    virtual void SetListed(bool listed) = 0;
    virtual bool IsKeyed() const = 0;
    virtual void SetKeyed(bool keyed) = 0;
};

} // namespace Kvl::Data
