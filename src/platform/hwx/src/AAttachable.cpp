#include <Hwx/Objects/AAttachable.h>

#include <map>
#include <mutex>

namespace Hwx::Objects {

class AAttachablePrivate {
public:
    mutable std::mutex mutex;
    std::map<Intern, void*> attachments;
};

AAttachable::AAttachable() : d(std::make_unique<AAttachablePrivate>()) {}

AAttachable::~AAttachable() = default;

bool AAttachable::AddVoidAttachment(const Intern& key, void* data)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->attachments.emplace(key, data).second;
}

void AAttachable::SetVoidAttachment(const Intern& key, void* data)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->attachments.insert_or_assign(key, data);
}

void* AAttachable::GetAttachmentVoidData(const Intern& key) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    auto it = d->attachments.find(key);
    return it != d->attachments.end() ? it->second : nullptr;
}

bool AAttachable::RemoveAttachment(const Intern& key)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->attachments.erase(key) > 0;
}

} // namespace Hwx::Objects
