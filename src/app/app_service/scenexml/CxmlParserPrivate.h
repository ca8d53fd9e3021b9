#pragma once

// Internal to the scene-description library: the private part of
// CxmlParser, which derived parsers extend with their own.

#include "CxmlParser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CxmlDocument;

class CxmlParserPrivate {
public:
    CxmlParserPrivate() = default;
    virtual ~CxmlParserPrivate();
    CxmlParserPrivate(const CxmlParserPrivate&) = delete;
    CxmlParserPrivate& operator=(const CxmlParserPrivate&) = delete;

    CxmlDocument* document = nullptr;
    int errorCount = 0;
    std::vector<CxmlParseIssue> issues;
    std::size_t maxTextLength = CxmlParser::kDefaultMaxTextLength;
    std::size_t maxInflatedSize = CxmlParser::kDefaultMaxInflatedSize;
    std::size_t maxDepth = CxmlParser::kDefaultMaxDepth;
    std::uint64_t currentLine = 0; // where the reader is, for issues found outside it
};
