/*
 * Reads a locator element of the scene document through a borrowed pointer and copies values out
 * on request. Nothing is cached, so a later change to the element shows in the next call.
 */
#include "LocatorData.h"

#include <app_service/scenexml/CpelxLocator.h>
#include <app_service/scenexml/CpelxPosition.h>

namespace Kvl::Data {

LocatorData::LocatorData(const CpelxLocator* locatorElement) : locator(locatorElement) {}

LocatorData::~LocatorData() = default;

int LocatorData::GetIndex() const
{
    return locator != nullptr ? locator->getI() : 0;
}

int LocatorData::GetUsage() const
{
    return locator != nullptr ? locator->getU() : 0;
}

unsigned LocatorData::GetPhotoIdCount() const
{
    return locator != nullptr ? locator->getVCount() : 0u;
}

unsigned LocatorData::GetPhotoId(unsigned index) const
{
    // The count is 0 for a null element, so this test also keeps the null pointer from being used
    // below.
    if (index >= GetPhotoIdCount())
        return 0u;
    return static_cast<unsigned>(locator->getV(index));
}

unsigned LocatorData::GetPositionCount() const
{
    return locator != nullptr ? locator->getPositionCount() : 0u;
}

Mavix::Objects::Vector3<double> LocatorData::GetPositionAt(unsigned index) const
{
    const CpelxPosition* position = locator != nullptr ? locator->getPosition(index) : nullptr;
    if (position == nullptr)
        return {};
    return {position->getX(), position->getY(), position->getZ()};
}

} // namespace Kvl::Data
