#pragma once

#include <app_service/scenexml/CxmlElement.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <sstream>
#include <string>

// The element as the writer puts it in a file: narrow (no indentation) or
// wide (one tab per level), without the declaration.
inline std::string written(const CxmlElement& element) {
  std::ostringstream stream;
  CxmlFormatter formatter(stream);
  formatter.writeElement(element);
  return stream.str();
}

inline std::wstring writtenWide(const CxmlElement& element) {
  std::wostringstream stream;
  CxmlFormatter formatter(stream);
  formatter.writeElement(element);
  return stream.str();
}
