#pragma once

#include "ILocatorData.h"
#include "kvl_app_service_export.h"

class CpelxLocator;

namespace Kvl::Data {

// Read-only view over one "L" element owned by a document that outlives the
// view. A null element, or an index out of range, answers 0 or the zero vector.
class KVL_APP_SERVICE_EXPORT LocatorData : public ILocatorData {
public:
    explicit LocatorData(const CpelxLocator* locator);
    ~LocatorData() override;

    int GetIndex() const override;
    int GetUsage() const override;
    unsigned GetPhotoIdCount() const override;
    unsigned GetPhotoId(unsigned index) const override;
    unsigned GetPositionCount() const override;
    Mavix::Objects::Vector3<double> GetPositionAt(unsigned index) const override;

private:
    const CpelxLocator* locator;
};

} // namespace Kvl::Data
