#pragma once

// Internal to the scene-description library: the builders that turn a read
// start tag into the typed element of its tag. Not installed.

#include <memory>
#include <string>
#include <vector>

class CpelxDocument;
class CxmlDocument;
class CxmlElement;
class CxmlStartTag;
struct CxmlText16;
class CxmlTranscoder;

namespace PelxBuilders {

// What one builder call may change besides the new element.
struct Context {
    CxmlDocument* document = nullptr;      // target of the parse; may be null
    CpelxDocument* pelxDocument = nullptr; // the same when it has id indexes
    CxmlTranscoder* transcoder = nullptr;  // the parser: list reading keeps state
    // Projects read while the document already had a root: attached to
    // nothing, so someone must own them until the parser goes.
    std::vector<std::unique_ptr<CxmlElement>>* detached = nullptr;
};

// True (and result set) when the tag read is one of the format's tags;
// result is the typed element that stays open, or null to leave the subtree
// out. False for an unknown tag, which the caller treats as a plain element.
bool build(const CxmlStartTag& read, CxmlElement* parent, Context& context, CxmlElement*& result);

// True for the format's tags (those build makes typed elements for).
bool isKnownTag(const CxmlText16& tag);

// Number of tags with a builder (all tags of the vocabulary).
std::size_t getBuilderCount();

} // namespace PelxBuilders
