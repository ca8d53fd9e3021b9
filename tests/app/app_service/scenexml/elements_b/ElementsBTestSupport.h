#pragma once

#include <app_service/scenexml/CxmlElement.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <sstream>
#include <string>

// The element as the writer puts it in a file (narrow, no declaration).
inline std::string writtenNarrow(const CxmlElement& element) {
  std::ostringstream stream;
  CxmlFormatter formatter(stream);
  formatter.writeElement(element);
  return stream.str();
}
