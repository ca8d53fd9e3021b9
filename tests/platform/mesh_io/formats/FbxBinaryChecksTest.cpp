/*
 * Changes binary FBX files at the level of their node tree and checks that the reader refuses them
 * with the expected message. A grid is written as FBX, its bytes are parsed into nodes, one change
 * is made to the tree, and the tree is written between the original header and footer. The
 * property bytes are kept raw, so parsing and writing need to understand just the record layout.
 * Since records hold absolute file offsets, the writer computes them anew for each node. A last
 * test shows that an unchanged tree gives back the same bytes.
 */
#include "FormatsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

// The node tree of a binary FBX file with 64-bit offsets (version 7500 and
// later), enough to change a written file and write it again.
struct Node {
    std::string name;
    // Kept apart from the raw bytes, because the number of properties cannot be told from them
    // without decoding each one. Code that edits `properties` must update it too.
    uint64_t propertyCount = 0;
    std::string properties; // as stored
    std::vector<Node> children;
};

constexpr size_t kHeaderBytes = 27;
// Three 64-bit values, namely the end offset, the property count and the size of the properties,
// then one byte for the length of the name: 3 * 8 + 1.
constexpr size_t kRecordBytes = 25;

// Little-endian, so it starts with the highest byte: 2c 01 and six zeros give 1, then 1 * 256 + 44
// = 300. The cast to uint8_t keeps bytes above 127 from being extended as negative numbers.
uint64_t loadU64(const std::string& bytes, size_t at)
{
    uint64_t value = 0;
    for (size_t i = 8; i-- > 0;)
        value = value << 8 | uint8_t(bytes[at + i]);
    return value;
}

// Overwrites eight bytes that must already be there; it does not lengthen the string.
void storeU64(std::string& bytes, size_t at, uint64_t value)
{
    for (size_t i = 0; i < 8; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

// Reads the nodes from `at` up to their closing null record.
std::vector<Node> readNodes(const std::string& bytes, size_t& at, size_t end)
{
    std::vector<Node> nodes;
    // An end offset of zero marks the null record that closes a list.
    while (at + kRecordBytes <= end && loadU64(bytes, at) != 0) {
        const size_t nodeEnd = size_t(loadU64(bytes, at));
        Node node;
        node.propertyCount = loadU64(bytes, at + 8);
        const size_t propertyBytes = size_t(loadU64(bytes, at + 16));
        node.name = bytes.substr(at + kRecordBytes, uint8_t(bytes[at + 24]));
        size_t cursor = at + kRecordBytes + node.name.size();
        node.properties = bytes.substr(cursor, propertyBytes);
        cursor += propertyBytes;
        // Bytes left between the properties and the end of the node are its own list of children,
        // with a closing null record of its own.
        if (cursor < nodeEnd)
            node.children = readNodes(bytes, cursor, nodeEnd);
        nodes.push_back(std::move(node));
        at = nodeEnd;
    }
    // Steps over the null record. After the top-level call `at` is therefore where the footer
    // begins, which the tests use to copy it.
    at += kRecordBytes;
    return nodes;
}

// A node list ends in a null record; so does a node's own list, written
// (as the file format's own writers do) when it has children or no properties.
void writeNodes(std::string& out, const std::vector<Node>& nodes)
{
    // `out` must already hold the file's header, because its size is taken as the offset in the
    // file.
    for (const Node& node : nodes) {
        const size_t start = out.size();
        // The first 24 bytes are placeholders: the end offset is not known until the children have
        // been written. The length of the name has one byte, so a name can have at most 255.
        out += std::string(24, '\0') + char(node.name.size()) + node.name + node.properties;
        if (!node.children.empty() || node.propertyCount == 0)
            writeNodes(out, node.children);
        storeU64(out, start, out.size());
        storeU64(out, start + 8, node.propertyCount);
        storeU64(out, start + 16, node.properties.size());
    }
    out += std::string(kRecordBytes, '\0');
}

// A type letter, the length as four little-endian bytes, then the text: "KTime" becomes S, 05 00
// 00 00 and five letters, ten bytes in all.
std::string stringProperty(const std::string& text)
{
    std::string out = "S" + std::string(4, '\0') + text;
    for (size_t i = 0; i < 4; ++i)
        out[1 + i] = char(text.size() >> (8 * i));
    return out;
}

std::string longProperty(uint64_t value)
{
    std::string out = "L" + std::string(8, '\0');
    storeU64(out, 1, value);
    return out;
}

// Looks at one level and returns the first match. The pointer goes into the vector, so it is no
// longer valid once that same vector grows.
Node* child(std::vector<Node>& nodes, const std::string& name)
{
    for (Node& node : nodes)
        if (node.name == name)
            return &node;
    return nullptr;
}

// The count of 5 must agree with the bytes that follow it: four strings and one 64-bit number.
Node timeProperty()
{
    return {"P",
            5,
            stringProperty("Offset") + stringProperty("KTime") + stringProperty("Time") + stringProperty("")
                + longProperty(0),
            {}};
}

using Change = std::function<bool(std::vector<Node>&)>;

bool loopConnection(std::vector<Node>& top)
{
    Node* objects = child(top, "Objects");
    Node* connections = child(top, "Connections");
    Node* model = objects ? child(objects->children, "Model") : nullptr;
    // The id is read from byte 1, which is right just when the first property is a 64-bit number.
    // A model without properties fails the test too, as the first character of an empty string is
    // a null character.
    if (!model || !connections || model->properties[0] != 'L')
        return false;
    const uint64_t id = loadU64(model->properties, 1);
    // The model is named as both ends of the connection, the shortest loop there can be.
    connections->children.push_back({"C", 3, stringProperty("OO") + longProperty(id) + longProperty(id), {}});
    return true;
}

bool timeInModelProperties(std::vector<Node>& top)
{
    Node* objects = child(top, "Objects");
    Node* model = objects ? child(objects->children, "Model") : nullptr;
    Node* properties = model ? child(model->children, "Properties70") : nullptr;
    // Returning false fails the test's assertion, so a written file without the expected nodes
    // cannot be mistaken for a changed one.
    if (!properties)
        return false;
    properties->children.push_back(timeProperty());
    return true;
}

// The model loses its own properties and the models' template gains a time.
bool timeInTheTemplateOfAModelWithout(std::vector<Node>& top)
{
    Node* objects = child(top, "Objects");
    Node* model = objects ? child(objects->children, "Model") : nullptr;
    Node* properties = model ? child(model->children, "Properties70") : nullptr;
    Node* definitions = child(top, "Definitions");
    if (!properties || !definitions)
        return false;
    // Under another name the list remains in the file, but a search for the model's own
    // "Properties70" finds nothing.
    properties->name = "Unused70";
    Node modelType{"ObjectType", 1, stringProperty("Model"), {}};
    Node nodeTemplate{"PropertyTemplate", 1, stringProperty("FbxNode"), {}};
    // The template must be complete before it is added to `modelType`, and that before it joins
    // the definitions, as each `push_back` stores a copy.
    nodeTemplate.children.push_back({"Properties70", 0, "", {timeProperty()}});
    modelType.children.push_back(nodeTemplate);
    definitions->children.push_back(modelType);
    return true;
}

bool layerWithoutIndex(std::vector<Node>& top)
{
    Node* objects = child(top, "Objects");
    Node* geometry = objects ? child(objects->children, "Geometry") : nullptr;
    Node* layer = geometry ? child(geometry->children, "Layer") : nullptr;
    if (!layer)
        return false;
    // Count and bytes are cleared together, so the record stays well formed and lacks nothing but
    // its index.
    layer->propertyCount = 0;
    layer->properties.clear();
    return true;
}

struct BinaryCase {
    const char* name;
    Change change;
    // Part of the message the reader must give, so that a file refused for some other reason does
    // not pass.
    const char* problem;
};

void PrintTo(const BinaryCase& c, std::ostream* os)
{
    *os << c.name;
}

const BinaryCase kCases[] = {
    {"ConnectionToItself", loopConnection, "the object connections form a loop"},
    {"ModelPropertyOfTime", timeInModelProperties, "a model property of type KTime"},
    {"ModelWithoutPropertiesAndATimeInItsTemplate", timeInTheTemplateOfAModelWithout,
     "a model without properties takes its template's"},
    {"GeometryLayerWithoutItsIndex", layerWithoutIndex, "a geometry layer without its index"},
};

class FbxBinaryChecksTest : public ::testing::TestWithParam<BinaryCase> {};

// A file the writer made, changed in one place the importer cannot survive.
TEST_P(FbxBinaryChecksTest, RefuseWhatTheImporterCannotSurvive)
{
    QTemporaryDir dir;
    const std::wstring written = tempPath(dir, "written.fbx");
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(makeGridModel(eWithNormals), written, {}, error)) << error;
    const std::string bytes = readBytes(written);
    ASSERT_GT(bytes.size(), kHeaderBytes);
    // Serves as a cursor: the header is skipped here, and `readNodes` moves it on to the footer.
    size_t at = kHeaderBytes;
    std::vector<Node> top = readNodes(bytes, at, bytes.size());
    ASSERT_TRUE(GetParam().change(top));

    std::string changed = bytes.substr(0, kHeaderBytes);
    writeNodes(changed, top);
    changed += bytes.substr(at); // the footer
    const std::wstring path = tempPath(dir, "changed.fbx");
    ASSERT_TRUE(writeBytes(path, changed));
    ModelData model;
    EXPECT_FALSE(Formats::readMesh(path, model, {}, error));
    EXPECT_NE(error.find("changed.fbx: damaged binary FBX file: "), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Cases, FbxBinaryChecksTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same tree written back unchanged reads as before, so the changes above
// are the only reason for the refusals.
TEST(FbxBinaryTreeTest, UnchangedTreeReadsBack)
{
    QTemporaryDir dir;
    const std::wstring written = tempPath(dir, "written.fbx");
    std::string error;
    const ModelData grid = makeGridModel(eWithNormals);
    ASSERT_TRUE(Formats::writeMesh(grid, written, {}, error)) << error;
    const std::string bytes = readBytes(written);
    size_t at = kHeaderBytes;
    const std::vector<Node> top = readNodes(bytes, at, bytes.size());
    std::string again = bytes.substr(0, kHeaderBytes);
    writeNodes(again, top);
    again += bytes.substr(at);
    // Comparing the bytes is stricter than reading the file again, and covers offsets, null
    // records and footer at once. A plain truth check keeps the binary content out of the failure
    // message.
    EXPECT_TRUE(again == bytes);
}

} // namespace
