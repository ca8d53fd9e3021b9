/*
 * Feeds ASCII FBX text to Formats::readMesh and checks that damaged text is refused with a named
 * problem, while text just inside the limits still loads. Most variants start from the cube
 * fixture in kCube, with one passage swapped through replaced(). Two tables pair a function that
 * makes the text with the expected outcome, and a parameterised test for each table writes the
 * text to a temporary folder, reads it back and compares. The fixture strings have to stay above
 * the tables, since kDamaged works out line numbers from them while it is being initialised.
 */
#include "FormatsTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <string>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

std::string fixtureText(const char* name)
{
    QFile file(QString(KVL_TEST_DATA_DIR) + "/meshes/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

const std::string kCube = fixtureText("cube_ascii.fbx");
const std::string kFirstCoordinates = "a: 0.000000,0.000000,0.000000,1.000000";

// Swaps the first match only. A passage that is not found gives an empty string and not the
// unchanged text, so an edit that no longer fits the fixture cannot pass as an undamaged cube.
// Emptiness also carries through chained calls.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
}

std::string withFirstCoordinate(const std::string& value)
{
    return replaced(kCube, kFirstCoordinates, "a: " + value + ",0.000000,0.000000,1.000000");
}

std::string lineOfFirstCoordinates()
{
    const size_t at = kCube.find(kFirstCoordinates);
    return "line " + std::to_string(std::count(kCube.begin(), kCube.begin() + std::ptrdiff_t(at), '\n') + 1);
}

std::string withModelProperty(const std::string& property)
{
    const std::string first = "\t\t\tP: \"RotationActive\", \"bool\", \"\", \"\", 1\n";
    return replaced(kCube, first, first + "\t\t\tP: " + property + "\n");
}

// The cube with a time property in the models' template; `ownProperties`
// false takes the model's own away, so it falls back on the template's.
std::string withTimeInModelTemplate(bool ownProperties)
{
    const std::string templateStart = "PropertyTemplate: \"FbxNode\" {\n\t\t\tProperties70:  {\n";
    std::string text =
        replaced(kCube, templateStart, templateStart + "\t\t\t\tP: \"Offset\", \"KTime\", \"Time\", \"\", 0\n");
    // Renaming the block to Unused keeps its braces balanced, so the text stays well formed and
    // only the model's properties are gone.
    return ownProperties ? text
                         : replaced(text, "\t\tVersion: 232\n\t\tProperties70:  {", "\t\tVersion: 232\n\t\tUnused:  {");
}

std::string withConnections(const std::string& extra)
{
    return replaced(kCube, "Connections:  {\n", "Connections:  {\n" + extra);
}

// Opens and closes the same number of braces, so only the depth is unusual: a depth of 2 gives A:
// {A: {}}.
std::string nestedElements(size_t depth)
{
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += "A: {";
    return text + std::string(depth, '}');
}

std::string nestedBraces(size_t depth)
{
    return "; FBX 7.5.0 project file\nFBXHeaderExtension:  {\n" + nestedElements(depth) + "\n}\n";
}

// Links each id to the one before it: a length of 3 joins 2000001 to 2000000, 2000002 to 2000001
// and 2000003 to 2000002, one path without a loop.
std::string chainOfModels(int length)
{
    std::string connections;
    for (int i = 1; i <= length; ++i)
        connections += "\tC: \"OO\", " + std::to_string(2000000 + i) + ", " + std::to_string(2000000 + i - 1) + "\n";
    return withConnections(connections);
}

struct DamagedCase {
    const char* name;
    // Called inside the test, so the larger texts are built only when their case runs.
    std::function<std::string()> content;
    std::string problem; // part of the expected error text
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

// The array rows rest on the cube's 8 vertices times 3 coordinates, 24 values, and its 12
// triangles times 3 corners, 36 indices. -1e999 is too large even for a double, so the error gives
// its line; 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the error
// names the mesh and vertex instead. The overlong number has 42 characters, two for "0." and 40
// zeros.
const DamagedCase kDamaged[] = {
    {"NestedTooDeep", [] { return nestedBraces(200000); }, "braces nested more than 128 deep"},
    {"BraceNotClosed", [] { return kCube.substr(0, kCube.rfind('}')); }, "a brace is not closed"},
    {"StrayClosingBrace", [] { return kCube + "}\n"; }, "a closing brace without its opening one"},
    {"ArrayClaimsMoreThanItHolds", [] { return replaced(kCube, "Vertices: *24", "Vertices: *999999999999"); },
     "an array declares 999999999999 values and holds 24"},
    {"ArrayClaimsLessThanItHolds", [] { return replaced(kCube, "Vertices: *24", "Vertices: *23"); },
     "an array declares 23 values and holds 24"},
    {"ArrayWithoutValues",
     [] { return replaced(kCube, "PolygonVertexIndex: *36 {", "PolygonVertexIndex: *36\n\t\tX: {"); },
     "an array without its values"},
    {"NanCoordinate", [] { return withFirstCoordinate("nan"); },
     lineOfFirstCoordinates() + ": a number that is not finite"},
    {"InfiniteCoordinate", [] { return withFirstCoordinate("-1e999"); },
     lineOfFirstCoordinates() + ": a number that is not finite"},
    {"OverlongNumber", [] { return withFirstCoordinate("0." + std::string(40, '0')); },
     lineOfFirstCoordinates() + ": a number longer than 31 characters"},
    {"CoordinateBeyondFloat", [] { return withFirstCoordinate("1e39"); },
     "mesh 0 \"\", vertex 0: a coordinate is not finite"},
    {"ConnectionToItself", [] { return withConnections("\tC: \"OO\", 1000003, 1000003\n"); },
     "the object connections form a loop"},
    {"ConnectionLoop", [] { return withConnections("\tC: \"OO\", 1000009, 1000003\n\tC: \"OO\", 1000003, 1000009\n"); },
     "the object connections form a loop"},
    {"ConnectionChainTooDeep", [] { return chainOfModels(1100); }, "objects nested more than 1024 deep"},
    {"ModelPropertyOfTime", [] { return withModelProperty("\"Offset\", \"KTime\", \"Time\", \"\", 0"); },
     "a model property of type \"KTime\""},
    {"ModelPropertyOfColourAndAlpha",
     [] { return withModelProperty("\"Tint\", \"ColorAndAlpha\", \"\", \"\", 1, 1, 1, 1"); },
     "a model property of type \"ColorAndAlpha\""},
    {"ModelWithoutPropertiesAndATimeInItsTemplate", [] { return withTimeInModelTemplate(false); },
     "a model without properties takes its template's"},
    {"GeometryLayerWithoutItsIndex", [] { return replaced(kCube, "\t\tLayer: 0 {", "\t\tLayer: {"); },
     "a geometry layer without its index"},
};

class FbxDamagedTextTest : public ::testing::TestWithParam<DamagedCase> {};

// Damaged text never reaches the importer, which could overflow its stack or
// allocate what the file only claims.
TEST_P(FbxDamagedTextTest, IsRefusedWithTheProblem)
{
    const DamagedCase& c = GetParam();
    const std::string content = c.content();
    // Catches an edit whose passage was missing, which could otherwise be refused for the wrong
    // reason.
    ASSERT_FALSE(content.empty());
    QTemporaryDir dir;
    const std::wstring path = tempPath(dir, "damaged.fbx");
    ASSERT_TRUE(writeBytes(path, content));
    ModelData model;
    std::string error;
    EXPECT_FALSE(Formats::readMesh(path, model, {}, error));
    EXPECT_NE(error.find("damaged.fbx: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    EXPECT_EQ(model.mesh.n_vertices(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, FbxDamagedTextTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

struct SoundCase {
    const char* name;
    std::function<std::string()> content;
    size_t vertices;
    size_t faces;
};

void PrintTo(const SoundCase& c, std::ostream* os)
{
    *os << c.name;
}

// Some rows are the near side of limits that kDamaged breaks: a number of exactly 31 characters
// ("0." and 29 zeros), and 1000 links where 1100 are refused.
const SoundCase kSound[] = {
    {"Cube", [] { return kCube; }, 8, 12},
    {"TexturedQuad", [] { return fixtureText("textured_quad_ascii.fbx"); }, 9, 5},
    {"NestedAtTheLimit",
     [] { return replaced(kCube, "Culling: \"CullingOff\"", "Culling: \"CullingOff\"\n" + nestedElements(125)); }, 8,
     12},
    {"LongestNumber", [] { return withFirstCoordinate("0." + std::string(29, '0')); }, 8, 12},
    {"ChainAtTheLimit", [] { return chainOfModels(1000); }, 8, 12},
    {"TimeInTheTemplateOfAModelWithProperties", [] { return withTimeInModelTemplate(true); }, 8, 12},
    {"ModelPropertyOfAKeptType", [] { return withModelProperty("\"Big\", \"ULongLong\", \"\", \"\", 5"); }, 8, 12},
};

class FbxSoundTextTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(FbxSoundTextTest, IsRead)
{
    const SoundCase& c = GetParam();
    QTemporaryDir dir;
    // Copied before the read and for each row, so a model that refers to checker.png finds it in
    // its own folder.
    ASSERT_TRUE(QFile::copy(QString(KVL_TEST_DATA_DIR) + "/meshes/checker.png", dir.filePath("checker.png")));
    const std::wstring path = tempPath(dir, "sound.fbx");
    ASSERT_TRUE(writeBytes(path, c.content()));
    ModelData model;
    std::string error;
    ASSERT_TRUE(Formats::readMesh(path, model, {}, error)) << error;
    EXPECT_EQ(model.mesh.n_vertices(), c.vertices);
    EXPECT_EQ(model.mesh.n_faces(), c.faces);
}

INSTANTIATE_TEST_SUITE_P(Cases, FbxSoundTextTest, ::testing::ValuesIn(kSound),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
