#pragma once

#include <hwx_objects_export.h>

#include <string>

namespace Hwx::Objects {

// An interned key: the same text always gives the same key, in every library
// of the process, so keys compare by pointer.
class HWX_OBJECTS_EXPORT Intern {
public:
    explicit Intern(const char* text);
    Intern(const std::string& text);

    bool operator==(const Intern& other) const { return m_text == other.m_text; }
    bool operator!=(const Intern& other) const { return m_text != other.m_text; }
    bool operator<(const Intern& other) const { return m_text < other.m_text; } // pointer order

    const std::string& text() const { return *m_text; }

private:
    const std::string* m_text; // owned by the process-wide table; never freed
};

} // namespace Hwx::Objects
