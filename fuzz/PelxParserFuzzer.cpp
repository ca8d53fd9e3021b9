// Feeds arbitrary bytes to the scene-description reader and checks that
// whatever it accepts it also writes back in a form it accepts again.

#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

std::string writeNarrow(const CxmlDocument& document) {
  std::ostringstream stream;
  CxmlFormatter formatter(stream);
  formatter.write(document);
  return stream.str();
}

// Bytes 1.. as UTF-16LE behind a byte-order mark, each byte one code unit;
// that reaches the reader's wide decoding path with the same markup.
std::string asUtf16(const std::uint8_t* data, std::size_t size) {
  std::string wide("\xFF\xFE", 2);
  for (std::size_t index = 1; index < size; ++index) {
    wide.push_back(static_cast<char>(data[index]));
    wide.push_back('\0');
  }
  return wide;
}

void fail(const char* what, const std::string& text) {
  std::fprintf(stderr, "%s\n--- written text (%zu bytes) ---\n%s\n--- end ---\n", what, text.size(),
               text.c_str());
  std::abort();
}

// Where two writings part, with some text of each around that point.
void failOnChange(const std::string& written, const std::string& rewritten) {
  std::size_t at = 0;
  while (at < written.size() && at < rewritten.size() && written[at] == rewritten[at]) {
    ++at;
  }
  const std::size_t from = at > 200 ? at - 200 : 0;
  std::fprintf(stderr, "first difference at byte %zu\n--- first writing ---\n%s\n--- second writing ---\n%s\n",
               at, written.substr(from, 400).c_str(), rewritten.substr(from, 400).c_str());
  fail("a written document changed when read back and written again", written);
}

// Reads back a text the formatter wrote; that must always succeed.
std::string readBackAndWrite(const std::string& written) {
  CpelxDocument document;
  CpelxParser parser;
  if (!parser.parseBuffer(written.data(), written.size(), &document)) {
    fail("an accepted document was written as text the reader rejects", written);
  }
  return writeNarrow(document);
}

// Whatever was read, its first writing must read back and write out to the
// very same bytes.
void roundTrip(const char* bytes, std::size_t size) {
  CpelxDocument first;
  CpelxParser firstParser;
  if (!firstParser.parseBuffer(bytes, size, &first)) {
    return;
  }
  const std::string written = writeNarrow(first);
  const std::string rewritten = readBackAndWrite(written);
  if (rewritten != written) {
    failOnChange(written, rewritten);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An input starting with 0x01 is read as UTF-16 instead.
  if (size > 0 && data[0] == 0x01) {
    const std::string wide = asUtf16(data, size);
    roundTrip(wide.data(), wide.size());
    return 0;
  }
  roundTrip(reinterpret_cast<const char*>(data), size);
  return 0;
}
