#pragma once

// The tree a scene-description reading gives, as a list of lines that can
// be compared: one line per element in document order, its depth, tag,
// attributes and text as the writer puts them. Used to check that writing
// loses nothing: reading the input and reading what was written from it
// must give the same list.
//
// The writer leaves some children out (see CxmlElement::leavesOutChild);
// such a child is left out of the list too, but only when it holds nothing
// a fresh element of its class would not hold, so a write that drops
// content shows as a difference.

#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CxmlAttribute.h>
#include <app_service/scenexml/CxmlDocument.h>
#include <app_service/scenexml/CxmlElement.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace PelxTreeView {

// Tag, attributes (the class's own, then the records) and text as written.
inline std::string ownContent(const CxmlElement& element)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    stream << "<";
    formatter.writeString(element.getTag());
    element.writeAttributes(formatter);
    for (int index = 0; index < element.getAttributeCount(); ++index) {
        const CxmlAttribute* attribute = element.getAttribute(index);
        formatter.writeAttribute(attribute->getName(), attribute->getValue());
    }
    stream << ">";
    if (element.hasText()) {
        element.writeText(formatter);
    }
    return stream.str();
}

class TreeView {
public:
    // The lines of the document's tree; empty without a root.
    std::vector<std::string> linesOf(const CxmlDocument& document)
    {
        std::vector<std::string> lines;
        const CxmlElement* root = document.getRoot();
        if (root == nullptr || (root->isDefault() && holdsNothing(*root))) {
            return lines;
        }
        struct Open {
            const CxmlElement* element;
            std::size_t depth;
        };
        std::vector<Open> pending{{root, 0}}; // next last
        while (!pending.empty()) {
            const Open open = pending.back();
            pending.pop_back();
            lines.push_back(std::to_string(open.depth) + " " + ownContent(*open.element));
            const CxmlElement& element = *open.element;
            for (int index = element.getChildCount() - 1; index >= 0; --index) {
                const CxmlElement& child = *element.getChild(index);
                if (!(element.leavesOutChild(child) && holdsNothing(child))) {
                    pending.push_back({&child, open.depth + 1});
                }
            }
        }
        return lines;
    }

private:
    // Nothing but what a fresh element of the class holds, all the way down.
    // An element of a tag nothing knows is content by being there.
    bool holdsNothing(const CxmlElement& element)
    {
        if (typeid(element) == typeid(CxmlElement) || ownContent(element) != freshContent(element.getTag())) {
            return false;
        }
        for (int index = 0; index < element.getChildCount(); ++index) {
            if (!holdsNothing(*element.getChild(index))) {
                return false;
            }
        }
        return true;
    }

    // A fresh element of the tag's class, as the reader builds it from an
    // empty start tag.
    const std::string& freshContent(const std::wstring& tag)
    {
        auto known = freshByTag.find(tag);
        if (known != freshByTag.end()) {
            return known->second;
        }
        std::ostringstream text;
        CxmlFormatter formatter(text);
        formatter.writeString(L"<" + tag + L"/>");
        CpelxDocument document;
        CpelxParser parser;
        std::string content;
        if (parser.parseBuffer(text.str().data(), text.str().size(), &document) && document.getRoot() != nullptr) {
            content = ownContent(*document.getRoot());
        }
        return freshByTag.emplace(tag, content).first->second;
    }

    std::map<std::wstring, std::string> freshByTag;
};

// The first line where two lists part, or -1 when they are the same.
inline long firstDifference(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    const std::size_t common = std::min(first.size(), second.size());
    for (std::size_t index = 0; index < common; ++index) {
        if (first[index] != second[index]) {
            return static_cast<long>(index);
        }
    }
    return first.size() == second.size() ? -1 : static_cast<long>(common);
}

} // namespace PelxTreeView
