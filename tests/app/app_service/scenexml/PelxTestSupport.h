#pragma once

// Helpers shared by the element-class tests.

#include <app_service/scenexml/CxmlElement.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace PelxTestSupport {

// A new element of the class, as the write tables make their fresh cases.
template<class Element>
std::unique_ptr<CxmlElement> fresh()
{
    return std::make_unique<Element>();
}

// The element as the writer puts it in a file: narrow (no indentation) or
// wide (one tab per level), without the declaration.
inline std::string written(const CxmlElement& element)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.writeElement(element);
    return stream.str();
}

inline std::wstring writtenWide(const CxmlElement& element)
{
    std::wostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.writeElement(element);
    return stream.str();
}

// The tags of the generic child list, in order.
inline std::vector<std::wstring> childTags(const CxmlElement& element)
{
    std::vector<std::wstring> tags;
    for (int index = 0; index < element.getChildCount(); ++index)
        tags.push_back(element.getChild(index)->getTag());
    return tags;
}

} // namespace PelxTestSupport
