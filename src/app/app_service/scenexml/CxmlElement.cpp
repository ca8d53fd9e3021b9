#include "CxmlElement.h"

#include "CxmlAttribute.h"
#include "CxmlFormatter.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kWrapColumn = 80;

bool isBlank(wchar_t character)
{
    return character == L' ' || character == L'\t' || character == L'\n';
}

} // namespace

class CxmlElementPrivate {
public:
    std::wstring ownTag; // used only when the tag is not a shared constant
    std::vector<CxmlAttribute*> attributes;
    std::vector<CxmlElement*> children;
    std::wstring text;
    // Where the normalising append left off, so that each chunk costs only
    // its own length: the column of text's last line, and whether text ends
    // in a separator. Valid while appendColumnKnown; setText and the raw
    // append, which change text otherwise, clear it.
    int appendColumn = 0;
    bool appendColumnKnown = false;
};

namespace {

const std::wstring& emptyText()
{
    static const std::wstring empty;
    return empty;
}

} // namespace

CxmlElement::CxmlElement(const std::wstring& tag) : tag(nullptr), d_ptr(new CxmlElementPrivate)
{
    CxmlElementPrivate* d = d_func();
    d->ownTag = tag;
    this->tag = &d->ownTag;
}

CxmlElement::CxmlElement(const std::wstring* sharedTag) : tag(sharedTag) {}

CxmlElement::~CxmlElement()
{
    CxmlElementPrivate* d = d_func();
    if (!d) {
        return;
    }
    for (CxmlAttribute* attribute : d->attributes) {
        delete attribute;
    }
    // A tree built by code may be nested deeper than the stack allows, so the
    // subtree is taken apart with a work list: each child gives up its own
    // children before it is deleted, and so never recurses. Typed members of
    // derived classes are already gone; detaching is moot.
    // Children go in document order (the list is kept reversed, next last).
    std::vector<CxmlElement*> pending(d->children.rbegin(), d->children.rend());
    d->children.clear();
    while (!pending.empty()) {
        CxmlElement* next = pending.back();
        pending.pop_back();
        if (next->d_ptr && !next->d_ptr->children.empty()) {
            pending.insert(pending.end(), next->d_ptr->children.rbegin(), next->d_ptr->children.rend());
            next->d_ptr->children.clear();
        }
        delete next;
    }
}

CxmlElementPrivate& CxmlElement::state()
{
    if (!d_ptr) {
        d_ptr.reset(new CxmlElementPrivate);
    }
    return *d_ptr;
}

const std::wstring& CxmlElement::getTag() const
{
    return *tag;
}

void CxmlElement::setTag(const std::wstring& newTag)
{
    if (&newTag == tag) {
        return;
    }
    CxmlElementPrivate& own = state();
    own.ownTag = newTag;
    tag = &own.ownTag;
}

int CxmlElement::getAttributeCount() const
{
    const CxmlElementPrivate* d = d_func();
    return d ? static_cast<int>(d->attributes.size()) : 0;
}

CxmlAttribute* CxmlElement::getAttribute(int index) const
{
    const CxmlElementPrivate* d = d_func();
    if (!d || index < 0 || static_cast<std::size_t>(index) >= d->attributes.size()) {
        return nullptr;
    }
    return d->attributes[static_cast<std::size_t>(index)];
}

CxmlAttribute* CxmlElement::addAttribute(const std::wstring& name, const std::wstring& value)
{
    std::vector<CxmlAttribute*>& attributes = state().attributes;
    attributes.push_back(new CxmlAttribute(name, value));
    return attributes.back();
}

CxmlAttribute* CxmlElement::addAttribute(const CxmlAttribute& attribute)
{
    std::vector<CxmlAttribute*>& attributes = state().attributes;
    attributes.push_back(new CxmlAttribute(attribute));
    return attributes.back();
}

int CxmlElement::getChildCount() const
{
    const CxmlElementPrivate* d = d_func();
    return d ? static_cast<int>(d->children.size()) : 0;
}

CxmlElement* CxmlElement::getChild(int index) const
{
    const CxmlElementPrivate* d = d_func();
    if (!d || index < 0 || static_cast<std::size_t>(index) >= d->children.size()) {
        return nullptr;
    }
    return d->children[static_cast<std::size_t>(index)];
}

CxmlElement* CxmlElement::addChild(const std::wstring& childTag)
{
    return addChild(new CxmlElement(childTag));
}

CxmlElement* CxmlElement::addChild(CxmlElement* child)
{
    if (child == nullptr || child == this) {
        return nullptr;
    }
    state().children.push_back(child);
    return child;
}

bool CxmlElement::removeChild(CxmlElement* child)
{
    CxmlElementPrivate* d = d_func();
    if (child == nullptr || !d) {
        return false;
    }
    auto entry = std::find(d->children.begin(), d->children.end(), child);
    if (entry == d->children.end()) {
        return false;
    }
    d->children.erase(entry);
    detachTypedChild(child);
    return true;
}

bool CxmlElement::deleteChild(CxmlElement* child)
{
    if (!removeChild(child)) {
        return false;
    }
    delete child;
    return true;
}

void CxmlElement::shrinkToFit()
{
    CxmlElementPrivate* d = d_func();
    if (d) {
        d->attributes.shrink_to_fit();
        d->children.shrink_to_fit();
    }
}

void CxmlElement::detachTypedChild(CxmlElement*) {}

const std::wstring& CxmlElement::getText() const
{
    const CxmlElementPrivate* d = d_func();
    return d ? d->text : emptyText();
}

void CxmlElement::setText(const std::wstring& text)
{
    if (d_func() != nullptr || !text.empty()) {
        CxmlElementPrivate& own = state();
        own.text = text;
        own.appendColumnKnown = false;
    }
}

void CxmlElement::appendRawText(const std::wstring& characters)
{
    if (!characters.empty()) {
        CxmlElementPrivate& own = state();
        own.text += characters;
        own.appendColumnKnown = false;
    }
}

bool CxmlElement::isDefault() const
{
    return false;
}

bool CxmlElement::leavesOutChild(const CxmlElement& child) const
{
    return child.isDefault();
}

bool CxmlElement::holdsNothingUnknown() const
{
    const CxmlElementPrivate* d = d_func();
    if (!d) {
        return true;
    }
    if (!d->attributes.empty() || !d->text.empty()) {
        return false;
    }
    return std::all_of(d->children.begin(), d->children.end(),
                       [this](const CxmlElement* child) { return leavesOutChild(*child); });
}

void CxmlElement::writeAttributes(CxmlFormatter&) const {}

bool CxmlElement::hasText() const
{
    const CxmlElementPrivate* d = d_func();
    return d && !d->text.empty();
}

void CxmlElement::writeText(CxmlFormatter& formatter) const
{
    formatter.writeEscapedText(getText());
}

void CxmlElement::appendText(const std::wstring& characters)
{
    // The reader hands text over in chunks wherever it likes (at entities, at
    // buffer ends); carrying the column and the blank state over from the text
    // so far makes the result independent of where the chunks were cut, so a
    // written text reads back to itself.
    if (d_func() == nullptr && std::all_of(characters.begin(), characters.end(), isBlank)) {
        return; // blanks alone add nothing to an empty text
    }
    CxmlElementPrivate& own = state();
    std::wstring& text = own.text;
    if (!own.appendColumnKnown) {
        const std::size_t lineStart = text.find_last_of(L'\n');
        own.appendColumn =
            static_cast<int>(lineStart == std::wstring::npos ? text.size() : text.size() - lineStart - 1);
        own.appendColumnKnown = true;
    }
    int column = own.appendColumn;
    bool inBlank = text.empty() || isBlank(text.back()); // drops leading blanks of the text
    for (wchar_t character : characters) {
        if (!isBlank(character)) {
            text += character;
            ++column;
            inBlank = false;
        } else if (!inBlank) {
            inBlank = true;
            if (column >= kWrapColumn) {
                text += L'\n';
                column = 0;
            } else {
                text += L' ';
                ++column;
            }
        }
    }
    own.appendColumn = column;
}

std::size_t CxmlElement::getContentSize() const
{
    const CxmlElementPrivate* d = d_func();
    return d ? d->text.size() * sizeof(wchar_t) : 0;
}

bool CxmlElement::isContentTruncated() const
{
    return false;
}
