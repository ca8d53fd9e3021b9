/*
 * Keeps a table of untyped pointers keyed by interned text, held in a private object that the
 * attachable owns. Each table access takes the private object's mutex. The pointers are only
 * stored and handed back; no method here frees what they point to.
 */
#include <Hwx/Objects/AAttachable.h>
#include <Hwx/Objects/AAttachablePrivate.h>

#include <mutex>

namespace Hwx::Objects {

AAttachablePrivate::~AAttachablePrivate() = default;

AAttachable::AAttachable() : AAttachable(*new AAttachablePrivate) {}

AAttachable::AAttachable(AAttachablePrivate& dd) : d_ptr(&dd) {}

AAttachable::~AAttachable()
{
    delete d_ptr;
}

// Keeps an existing entry and returns false if the key is taken; SetVoidAttachment replaces it.
bool AAttachable::AddVoidAttachment(const Intern& key, void* data)
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->attachments.emplace(key, data).second;
}

void AAttachable::SetVoidAttachment(const Intern& key, void* data)
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    d_ptr->attachments.insert_or_assign(key, data);
}

void* AAttachable::GetAttachmentVoidData(const Intern& key) const
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    auto it = d_ptr->attachments.find(key);
    // Null means either no entry or an entry that stores null.
    return it != d_ptr->attachments.end() ? it->second : nullptr;
}

bool AAttachable::RemoveAttachment(const Intern& key)
{
    std::lock_guard<std::mutex> lock(d_ptr->mutex);
    return d_ptr->attachments.erase(key) > 0;
}

} // namespace Hwx::Objects
