#include <Hwx/Objects/Intern.h>

#include <mutex>
#include <unordered_set>

namespace Hwx::Objects {
namespace {

// One table per process; its strings live until the process ends, so keys
// may be kept in statics of any library.
const std::string* InternText(const std::string& text)
{
    static std::mutex mutex;
    static auto* table = new std::unordered_set<std::string>();
    std::lock_guard<std::mutex> lock(mutex);
    return &*table->insert(text).first;
}

} // namespace

Intern::Intern(const char* text) : m_text(InternText(text != nullptr ? std::string(text) : std::string())) {}

Intern::Intern(const std::string& text) : m_text(InternText(text)) {}

} // namespace Hwx::Objects
