#include "CxmlElement.h"

#include "CxmlAttribute.h"
#include "CxmlFormatter.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kWrapColumn = 80;

bool isBlank(wchar_t character) { return character == L' ' || character == L'\t' || character == L'\n'; }

}  // namespace

class CxmlElementPrivate {
public:
  explicit CxmlElementPrivate(const std::wstring& tag) : tag(tag) {}

  std::wstring tag;
  std::vector<CxmlAttribute*> attributes;
  std::vector<CxmlElement*> children;
  std::wstring text;
};

CxmlElement::CxmlElement(const std::wstring& tag) : d(new CxmlElementPrivate(tag)) {}

CxmlElement::~CxmlElement() {
  for (CxmlAttribute* attribute : d->attributes) {
    delete attribute;
  }
  // Typed members of derived classes are already gone; detaching is moot.
  for (CxmlElement* child : d->children) {
    delete child;
  }
}

const std::wstring& CxmlElement::getTag() const { return d->tag; }

void CxmlElement::setTag(const std::wstring& tag) { d->tag = tag; }

int CxmlElement::getAttributeCount() const { return static_cast<int>(d->attributes.size()); }

CxmlAttribute* CxmlElement::getAttribute(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= d->attributes.size()) {
    return nullptr;
  }
  return d->attributes[static_cast<std::size_t>(index)];
}

CxmlAttribute* CxmlElement::addAttribute(const std::wstring& name, const std::wstring& value) {
  d->attributes.push_back(new CxmlAttribute(name, value));
  return d->attributes.back();
}

CxmlAttribute* CxmlElement::addAttribute(const CxmlAttribute& attribute) {
  d->attributes.push_back(new CxmlAttribute(attribute));
  return d->attributes.back();
}

int CxmlElement::getChildCount() const { return static_cast<int>(d->children.size()); }

CxmlElement* CxmlElement::getChild(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= d->children.size()) {
    return nullptr;
  }
  return d->children[static_cast<std::size_t>(index)];
}

CxmlElement* CxmlElement::addChild(const std::wstring& tag) { return addChild(new CxmlElement(tag)); }

CxmlElement* CxmlElement::addChild(CxmlElement* child) {
  if (child == nullptr || child == this) {
    return nullptr;
  }
  d->children.push_back(child);
  return child;
}

bool CxmlElement::removeChild(CxmlElement* child) {
  if (child == nullptr) {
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

bool CxmlElement::deleteChild(CxmlElement* child) {
  if (!removeChild(child)) {
    return false;
  }
  delete child;
  return true;
}

void CxmlElement::detachTypedChild(CxmlElement*) {}

const std::wstring& CxmlElement::getText() const { return d->text; }

void CxmlElement::setText(const std::wstring& text) { d->text = text; }

void CxmlElement::appendRawText(const std::wstring& characters) { d->text += characters; }

bool CxmlElement::isDefault() const { return false; }

void CxmlElement::writeAttributes(CxmlFormatter&) const {}

bool CxmlElement::hasText() const { return !d->text.empty(); }

void CxmlElement::writeText(CxmlFormatter& formatter) const { formatter.writeEscapedText(d->text); }

void CxmlElement::appendText(const std::wstring& characters) {
  std::wstring result;
  result.reserve(characters.size());
  // The reader hands text over in chunks wherever it likes (at entities, at
  // buffer ends); carrying the column and the blank state over from the text
  // so far makes the result independent of where the chunks were cut, so a
  // written text reads back to itself.
  const std::wstring& text = d->text;
  const std::size_t lineStart = text.find_last_of(L'\n');
  int column = static_cast<int>(lineStart == std::wstring::npos ? text.size() : text.size() - lineStart - 1);
  bool inBlank = text.empty() || isBlank(text.back());  // drops leading blanks of the text
  for (wchar_t character : characters) {
    if (!isBlank(character)) {
      result += character;
      ++column;
      inBlank = false;
    } else if (!inBlank) {
      inBlank = true;
      if (column >= kWrapColumn) {
        result += L'\n';
        column = 0;
      } else {
        result += L' ';
        ++column;
      }
    }
  }
  d->text += result;
}
