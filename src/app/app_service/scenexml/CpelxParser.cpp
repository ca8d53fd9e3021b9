#include "CpelxParser.h"

#include "CpelxDocument.h"
#include "CxmlAttribute.h"
#include "CxmlElement.h"
#include "CxmlParserPrivate.h"
#include "CxmlStartTag.h"
#include "PelxBuilders.h"

#include <QString>

#include <string>
#include <vector>

class CpelxParserPrivate : public CxmlParserPrivate {
public:
    std::vector<std::unique_ptr<CxmlElement>> detachedProjects;
    // The builders' context, renewed only when the target document changes.
    CxmlDocument* contextDocument = nullptr;
    PelxBuilders::Context context;
};

CpelxParser::CpelxParser() : CxmlParser(std::make_unique<CpelxParserPrivate>()) {}

CpelxParser::~CpelxParser() = default;

CpelxParserPrivate* CpelxParser::d_func()
{
    return static_cast<CpelxParserPrivate*>(d_ptr.get());
}

const CpelxParserPrivate* CpelxParser::d_func() const
{
    return static_cast<const CpelxParserPrivate*>(d_ptr.get());
}

std::size_t CpelxParser::getDetachedProjectCount() const
{
    return d_func()->detachedProjects.size();
}

PelxBuilders::Context& CpelxParser::builderContext()
{
    CxmlDocument* document = getDocument();
    CpelxParserPrivate* d = d_func();
    if (document != d->contextDocument || d->context.transcoder == nullptr) {
        d->contextDocument = document;
        d->context.document = document;
        d->context.pelxDocument = dynamic_cast<CpelxDocument*>(document);
        d->context.transcoder = this;
        d->context.detached = &d->detachedProjects;
    }
    return d->context;
}

CxmlElement* CpelxParser::buildFromStartTag(const CxmlStartTag& tag, CxmlElement* parent)
{
    CxmlElement* built = nullptr;
    if (PelxBuilders::build(tag, parent, builderContext(), built)) {
        return built;
    }
    // An unknown tag stays the plain element as read.
    return CxmlParser::buildFromStartTag(tag, parent);
}

// The same rules for an element handed over already read: its tag and
// records are given to the builders in the reader's form.
CxmlElement* CpelxParser::buildElement(CxmlElement* read, CxmlElement* parent)
{
    if (read == nullptr) {
        return CxmlParser::buildElement(read, parent);
    }
    std::vector<std::u16string> texts;
    auto keep = [&texts](const std::wstring& text) {
        texts.emplace_back(QString::fromStdWString(text).toStdU16String());
        return CxmlText16{texts.back().data(), texts.back().size()};
    };
    const int count = read->getAttributeCount();
    texts.reserve(static_cast<std::size_t>(count) * 2 + 1); // the views point into these strings
    const CxmlText16 name = keep(read->getTag());
    if (!PelxBuilders::isKnownTag(name)) {
        return CxmlParser::buildElement(read, parent);
    }
    std::vector<CxmlStartTag::Attribute> attributes;
    for (int index = 0; index < count; ++index) {
        const CxmlAttribute* attribute = read->getAttribute(index);
        const CxmlText16 attributeName = keep(attribute->getName());
        attributes.push_back({attributeName, keep(attribute->getValue())});
    }
    // The typed element takes everything read carries; the caller drops read.
    CxmlElement* built = nullptr;
    PelxBuilders::build(CxmlStartTag(name, attributes.data(), attributes.size()), parent, builderContext(), built);
    return built;
}
