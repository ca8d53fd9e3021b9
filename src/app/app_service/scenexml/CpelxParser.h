#pragma once

#include "CxmlParser.h"
#include <kvl_app_service_export.h>

#include <cstddef>
#include <memory>

class CpelxParserPrivate;

namespace PelxBuilders {
struct Context;
}

// Scene-description reader: every start tag becomes the typed element of
// its tag, attached through its parent's adder where the parent expects it
// and to the parent's generic child list otherwise; the numbered elements
// enter the id indexes of a CpelxDocument target. Nothing read is dropped:
// unknown tags stay plain elements, unknown attributes stay records,
// unreadable numbers read as 0. Only the XML reader's own errors make a
// parse fail.
class KVL_APP_SERVICE_EXPORT CpelxParser : public CxmlParser {
public:
    CpelxParser();
    ~CpelxParser() override;

    // Projects read as outermost element into a document that already had a
    // root: they belong to no tree and are kept (and freed) by the parser.
    std::size_t getDetachedProjectCount() const;

protected:
    CxmlElement* buildElement(CxmlElement* read, CxmlElement* parent) override;
    CxmlElement* buildFromStartTag(const CxmlStartTag& tag, CxmlElement* parent) override;

private:
    PelxBuilders::Context& builderContext();
    CpelxParserPrivate* d_func();
    const CpelxParserPrivate* d_func() const;
};
