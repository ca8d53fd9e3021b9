#include "CxmlStartTag.h"

#include "CxmlElement.h"

#include <algorithm>

namespace {

bool isSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

} // namespace

bool CxmlText16::equals(const std::wstring& text) const
{
    const std::size_t common = std::min(size, text.size());
    for (std::size_t index = 0; index < common; ++index) {
        if (isSurrogate(data[index])) {
            return toWide() == text; // from here on units and characters no longer line up
        }
        if (static_cast<wchar_t>(data[index]) != text[index]) {
            return false;
        }
    }
    // Every unit left over yields at least one character, and without units
    // left a longer text cannot match.
    return size == text.size();
}

// XMLCh is UTF-16 while wchar_t holds whole code points here, so surrogate
// pairs are joined.
std::wstring CxmlText16::toWide() const
{
    std::wstring result;
    if (data == nullptr) {
        return result;
    }
    result.reserve(size);
    for (std::size_t index = 0; index < size; ++index) {
        const char32_t unit = data[index];
        const bool isHigh = unit >= 0xD800 && unit <= 0xDBFF;
        if (isHigh && index + 1 < size && data[index + 1] >= 0xDC00 && data[index + 1] <= 0xDFFF) {
            const char32_t low = data[++index];
            result.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
        } else if (isSurrogate(unit)) {
            result.push_back(static_cast<wchar_t>(0xFFFD));
        } else {
            result.push_back(static_cast<wchar_t>(unit));
        }
    }
    return result;
}

bool CxmlStartTag::hasAttribute(const std::wstring& attributeName) const
{
    for (std::size_t index = 0; index < count; ++index) {
        if (attributes[index].name.equals(attributeName)) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<CxmlElement> CxmlStartTag::toElement() const
{
    auto element = std::make_unique<CxmlElement>(name.toWide());
    for (std::size_t index = 0; index < count; ++index) {
        element->addAttribute(attributes[index].name.toWide(), attributes[index].value.toWide());
    }
    return element;
}
