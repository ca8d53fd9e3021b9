/*
 * Keeps one process-wide ILocalCreation that Set replaces and Get shares, and gives the interface
 * its permissive defaults.
 */
#include "LocalCreation.h"

#include <utility>

namespace Kvl::AppCreate {

namespace {

std::shared_ptr<ILocalCreation>& Registered()
{
    // Built on first use, so it is null until SetLocalCreation stores something.
    static std::shared_ptr<ILocalCreation> creation;
    return creation;
}

} // namespace

ILocalCreation::~ILocalCreation() = default;

bool ILocalCreation::CanStart(QString&) const
{
    return true;
}

bool ILocalCreation::IsRunning() const
{
    return false;
}

void SetLocalCreation(std::shared_ptr<ILocalCreation> creation)
{
    Registered() = std::move(creation);
}

std::shared_ptr<ILocalCreation> GetLocalCreation()
{
    return Registered();
}

} // namespace Kvl::AppCreate
