// Feeds arbitrary bytes to the scene-description reader and checks that
// whatever it accepts it also writes back in a form it accepts again, and
// that reading that form gives the tree the input gave.

#include "PelxTreeView.h"

#include <app_service/scenexml/CpelxDocument.h>
#include <app_service/scenexml/CpelxParser.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string writeNarrow(const CxmlDocument& document)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.write(document);
    return stream.str();
}

// Bytes 1.. as UTF-16LE behind a byte-order mark, each byte one code unit;
// that reaches the reader's wide decoding path with the same markup.
std::string asUtf16(const std::uint8_t* data, std::size_t size)
{
    std::string wide("\xFF\xFE", 2);
    for (std::size_t index = 1; index < size; ++index) {
        wide.push_back(static_cast<char>(data[index]));
        wide.push_back('\0');
    }
    return wide;
}

void fail(const char* what, const std::string& text)
{
    std::fprintf(stderr, "%s\n--- written text (%zu bytes) ---\n%s\n--- end ---\n", what, text.size(), text.c_str());
    std::abort();
}

// The document budget of the parsers here. The default (1 GiB) lets one
// input cost seconds; a small one reaches the same limits at the speed the
// fuzzer needs.
constexpr std::size_t kExpansionBudget = std::size_t(32) << 20;

// Reads back a text the formatter wrote; that must always succeed.
void readBack(const std::string& written, CpelxDocument& document)
{
    CpelxParser parser;
    parser.setExpansionBudget(kExpansionBudget);
    if (!parser.parseBuffer(written.data(), written.size(), &document)) {
        fail("an accepted document was written as text the reader rejects", written);
    }
}

// Where the two readings part, with some lines of each around that point.
void failOnChange(const std::vector<std::string>& read, const std::vector<std::string>& reread, long at,
                  const std::string& written)
{
    auto show = [at](const char* title, const std::vector<std::string>& lines) {
        std::fprintf(stderr, "--- %s (%zu elements) ---\n", title, lines.size());
        const long from = at > 3 ? at - 3 : 0;
        for (long index = from; index < at + 3 && index < static_cast<long>(lines.size()); ++index) {
            std::fprintf(stderr, "%s%s\n", index == at ? "> " : "  ", lines[static_cast<std::size_t>(index)].c_str());
        }
    };
    std::fprintf(stderr, "first difference at element %ld\n", at);
    show("reading of the input", read);
    show("reading of the written file", reread);
    fail("the written file reads back to another tree than the input", written);
}

// Whatever was read must be what the written file reads back to: the same
// tree, tags, attributes, text and order (see PelxTreeView).
void roundTrip(const char* bytes, std::size_t size)
{
    CpelxDocument first;
    CpelxParser firstParser;
    firstParser.setExpansionBudget(kExpansionBudget);
    if (!firstParser.parseBuffer(bytes, size, &first)) {
        return;
    }
    const std::string written = writeNarrow(first);
    CpelxDocument second;
    readBack(written, second);
    PelxTreeView::TreeView view;
    const std::vector<std::string> read = view.linesOf(first);
    const std::vector<std::string> reread = view.linesOf(second);
    const long at = PelxTreeView::firstDifference(read, reread);
    if (at >= 0) {
        failOnChange(read, reread, at, written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An input starting with 0x01 is read as UTF-16 instead.
    if (size > 0 && data[0] == 0x01) {
        const std::string wide = asUtf16(data, size);
        roundTrip(wide.data(), wide.size());
        return 0;
    }
    roundTrip(reinterpret_cast<const char*>(data), size);
    return 0;
}
