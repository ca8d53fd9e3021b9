#pragma once

#include "kvl_app_service_export.h"

#include <Mavix/Objects/Vector3.h>

namespace Kvl::Data {

// One locator: a 3D point of the scene seen in several photos.
class KVL_APP_SERVICE_EXPORT ILocatorData {
public:
    virtual ~ILocatorData();

    virtual int GetIndex() const = 0;
    // 1 "n", 2 "k", 3 "p", 4 "a".
    virtual int GetUsage() const = 0;
    // The ids of the photos the locator is seen in.
    virtual unsigned GetPhotoIdCount() const = 0;
    virtual unsigned GetPhotoId(unsigned index) const = 0;
    virtual unsigned GetPositionCount() const = 0;
    virtual Mavix::Objects::Vector3<double> GetPositionAt(unsigned index) const = 0;
};

} // namespace Kvl::Data
