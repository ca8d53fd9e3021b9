#include "CxmlFormatter.h"

#include "CdualStreamT.h"
#include "CxmlAttribute.h"
#include "CxmlDocument.h"
#include "CxmlElement.h"

#include <cstdint>
#include <ostream>

namespace {

// Double output: 17 significant digits make every double read back exactly.
constexpr std::streamsize kDoublePrecision = 17;

const std::wstring kStandaloneEnding = L" standalone=\"yes\"?>";
const std::wstring kDoctypeOpening = L"?>\n<!DOCTYPE ";
const std::wstring kDoctypeSystem = L" SYSTEM \"";
const std::wstring kDoctypeClosing = L".dtd\">";

// Characters XML 1.0 can carry at all (tab, line feed and carriage return
// among the controls).
bool isXmlCharacter(wchar_t character) {
  const std::uint32_t code = static_cast<std::uint32_t>(character);
  if (code < 0x20) {
    return code == 0x9 || code == 0xA || code == 0xD;
  }
  if (code >= 0xD800 && code <= 0xDFFF) {
    return false;
  }
  return code != 0xFFFE && code != 0xFFFF && code <= 0x10FFFF;
}

}  // namespace

class CxmlFormatterPrivate {
public:
  CxmlFormatterPrivate(CdualStream* stream, bool indent) : stream(stream), indent(indent) {}

  void writeIndentation() {
    for (int step = 0; step < depth; ++step) {
      stream->put('\t');
    }
  }

  void writeEndTag(const CxmlElement& element) {
    stream->put('<').put('/') << element.getTag();
    stream->put('>').put('\n');
  }

  std::unique_ptr<CdualStream> stream;
  bool indent;
  int depth = 0;
};

CxmlFormatter::CxmlFormatter(std::wostream& stream)
    : d(new CxmlFormatterPrivate(new CdualStreamT<std::wostream>(stream), true)) {}

CxmlFormatter::CxmlFormatter(std::ostream& stream)
    : d(new CxmlFormatterPrivate(new CdualStreamT<std::ostream>(stream), false)) {}

CxmlFormatter::~CxmlFormatter() = default;

void CxmlFormatter::write(const CxmlDocument& document) {
  CdualStream& out = *d->stream;
  out.writeXmlDeclaration();
  const CxmlElement* root = document.getRoot();
  if (root != nullptr && !document.getDtdName().empty()) {
    out << kDoctypeOpening << root->getTag() << kDoctypeSystem << document.getDtdName() << kDoctypeClosing;
  } else {
    out << kStandaloneEnding;
  }
  out.put('\n');
  if (root != nullptr) {
    writeElement(*root);
  }
}

namespace {

// Default children are left out; an element whose children are all left out
// is written as one without children, so that the file reads back to itself.
bool hasWrittenChildren(const CxmlElement& element) {
  for (int index = 0; index < element.getChildCount(); ++index) {
    if (!element.getChild(index)->isDefault()) {
      return true;
    }
  }
  return false;
}

}  // namespace

void CxmlFormatter::writeElement(const CxmlElement& element) {
  if (element.isDefault()) {
    return;
  }
  CdualStream& out = *d->stream;
  d->writeIndentation();
  out.put('<') << element.getTag();
  element.writeAttributes(*this);
  for (int index = 0; index < element.getAttributeCount(); ++index) {
    const CxmlAttribute* attribute = element.getAttribute(index);
    writeAttribute(attribute->getName(), attribute->getValue());
  }
  if (hasWrittenChildren(element)) {
    out.put('>').put('\n');
    if (element.hasText()) {
      element.writeText(*this);
      out.put('\n');
    }
    if (d->indent) {
      ++d->depth;
    }
    for (int index = 0; index < element.getChildCount(); ++index) {
      writeElement(*element.getChild(index));
    }
    if (d->indent) {
      --d->depth;
    }
    d->writeIndentation();
    d->writeEndTag(element);
  } else if (element.hasText()) {
    out.put('>');
    element.writeText(*this);
    d->writeEndTag(element);
  } else {
    out.put('/').put('>').put('\n');
  }
}

void CxmlFormatter::writeAttribute(const std::wstring& name, const std::wstring& value) {
  d->stream->put(' ') << name;
  d->stream->put('=').put('"') << escapeAttributeValue(value);
  d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, const wchar_t* value) {
  writeAttribute(name, value != nullptr ? std::wstring(value) : std::wstring());
}

void CxmlFormatter::writeAttribute(const std::wstring& name, int value) {
  d->stream->put(' ') << name;
  d->stream->put('=').put('"') << value;
  d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, unsigned int value) {
  d->stream->put(' ') << name;
  d->stream->put('=').put('"') << value;
  d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, double value) {
  d->stream->put(' ') << name;
  d->stream->put('=').put('"');
  const std::streamsize previous = d->stream->setPrecision(kDoublePrecision);
  *d->stream << value;
  if (previous > 0) {
    d->stream->setPrecision(previous);
  }
  d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, bool value) {
  d->stream->put(' ') << name;
  d->stream->put('=').put('"') << value;
  d->stream->put('"');
}

void CxmlFormatter::writeAttribute(const std::wstring& name, const std::vector<int>& values, bool collapseRuns) {
  writeAttribute(name, formatIntegerList(values, collapseRuns));
}

int CxmlFormatter::getDepth() const { return d->depth; }

void CxmlFormatter::writeString(const std::wstring& text) { *d->stream << text; }

void CxmlFormatter::writeEscapedText(const std::wstring& text) { *d->stream << escapeText(text); }

std::wstring CxmlFormatter::escapeAttributeValue(const std::wstring& value) {
  std::wstring escaped;
  escaped.reserve(value.size());
  for (wchar_t character : value) {
    switch (character) {
      case L'&': escaped += L"&amp;"; break;
      case L'<': escaped += L"&lt;"; break;
      case L'>': escaped += L"&gt;"; break;
      case L'"': escaped += L"&quot;"; break;
      // Raw white space in a value would read back as a space.
      case L'\t': escaped += L"&#9;"; break;
      case L'\n': escaped += L"&#10;"; break;
      case L'\r': escaped += L"&#13;"; break;
      default:
        if (isXmlCharacter(character)) {
          escaped += character;
        }
    }
  }
  return escaped;
}

std::wstring CxmlFormatter::escapeText(const std::wstring& text) {
  std::wstring escaped;
  escaped.reserve(text.size());
  for (wchar_t character : text) {
    switch (character) {
      case L'&': escaped += L"&amp;"; break;
      case L'<': escaped += L"&lt;"; break;
      case L'>': escaped += L"&gt;"; break;
      // A raw carriage return would be read back as a line feed.
      case L'\r': escaped += L"&#13;"; break;
      default:
        if (isXmlCharacter(character)) {
          escaped += character;
        }
    }
  }
  return escaped;
}

std::wstring CxmlFormatter::formatIntegerList(const std::vector<int>& values, bool collapseRuns) {
  std::wstring text;
  auto appendValue = [&text](std::uint32_t value) {
    if (!text.empty()) {
      text += L' ';
    }
    text += std::to_wstring(value);
  };
  if (!collapseRuns) {
    for (int value : values) {
      appendValue(static_cast<std::uint32_t>(value));
    }
    return text;
  }
  bool runOpen = false;
  std::uint32_t runStart = 0;
  std::uint32_t runEnd = 0;
  auto flushRun = [&]() {
    appendValue(runStart);
    if (runEnd - runStart >= 2) {
      text += L'-';
      text += std::to_wstring(runEnd);
    } else if (runEnd > runStart) {
      appendValue(runEnd);
    }
    runOpen = false;
  };
  for (int signedValue : values) {
    const std::uint32_t value = static_cast<std::uint32_t>(signedValue);
    // A range may not start at 0 (it reads back as its two ends) nor cross
    // the int limit.
    const bool extends =
        runOpen && runStart != 0 && runEnd < static_cast<std::uint32_t>(INT32_MAX) && value == runEnd + 1;
    if (extends) {
      runEnd = value;
      continue;
    }
    if (runOpen) {
      flushRun();
    }
    runOpen = true;
    runStart = value;
    runEnd = value;
  }
  if (runOpen) {
    flushRun();
  }
  return text;
}

CdualStream& CxmlFormatter::getStream() { return *d->stream; }

std::wostream& operator<<(std::wostream& stream, const CxmlDocument& document) {
  CxmlFormatter formatter(stream);
  formatter.write(document);
  return stream;
}
