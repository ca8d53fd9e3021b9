#pragma once

#include "Ostrel/Veridane/Common/Veridane.h"
#include "orvl_qv_common_export.h"

#include <string>

namespace Ostrel::Veridane::Common {

// Wide text as the unit service hands it out. It converts to
// const std::wstring& so that callers expecting either type compile.
class ORVL_QV_COMMON_EXPORT QVString {
public:
    QVString();
    QVString(const std::wstring& text);

    const wchar_t* c_str() const;
    operator const std::wstring&() const;
    bool empty() const;

private:
    std::wstring m_text;
};

} // namespace Ostrel::Veridane::Common
