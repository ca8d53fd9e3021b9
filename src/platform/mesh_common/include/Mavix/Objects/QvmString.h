#pragma once

#include <mvx_mesh_common_export.h>

#include <string>
#include <utility>
#include <vector>

namespace Mavix::Objects {

// The framework's string: a std::basic_string that callers read with c_str().
template<class C>
class QvmBasicString : public std::basic_string<C> {
public:
    using std::basic_string<C>::basic_string;
    QvmBasicString() = default;
    // The inherited constructors leave out the one from the base itself.
    QvmBasicString(const std::basic_string<C>& text) : std::basic_string<C>(text) {}
    QvmBasicString(std::basic_string<C>&& text) : std::basic_string<C>(std::move(text)) {}
};

using QvmWString = QvmBasicString<wchar_t>;

class MVX_MESH_COMMON_EXPORT QvmWStringList : public std::vector<QvmWString> {
public:
    void append(const QvmWString& text);
};

} // namespace Mavix::Objects
