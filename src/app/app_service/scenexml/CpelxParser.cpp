#include "CpelxParser.h"

#include "CpelxDocument.h"
#include "CxmlElement.h"
#include "PelxBuilders.h"

#include <vector>

class CpelxParserPrivate {
public:
  std::vector<std::unique_ptr<CxmlElement>> detachedProjects;
};

CpelxParser::CpelxParser() : d(std::make_unique<CpelxParserPrivate>()) {}

CpelxParser::~CpelxParser() = default;

std::size_t CpelxParser::getDetachedProjectCount() const {
  return d->detachedProjects.size();
}

CxmlElement* CpelxParser::buildElement(CxmlElement* read, CxmlElement* parent) {
  if (read == nullptr) {
    return CxmlParser::buildElement(read, parent);
  }
  PelxBuilders::Context context;
  context.document = getDocument();
  context.pelxDocument = dynamic_cast<CpelxDocument*>(context.document);
  context.transcoder = this;
  context.detached = &d->detachedProjects;
  CxmlElement* built = nullptr;
  if (PelxBuilders::build(read->getTag(), *read, parent, context, built)) {
    return built;
  }
  // An unknown tag stays the plain element as read.
  return CxmlParser::buildElement(read, parent);
}
