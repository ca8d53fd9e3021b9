#include "Ostrel/Veridane/Common/QVString.h"

namespace Ostrel::Veridane::Common {

QVString::QVString() = default;

QVString::QVString(const std::wstring& text) : m_text(text) {}

const wchar_t* QVString::c_str() const
{
    return m_text.c_str();
}

QVString::operator const std::wstring&() const
{
    return m_text;
}

bool QVString::empty() const
{
    return m_text.empty();
}

} // namespace Ostrel::Veridane::Common
