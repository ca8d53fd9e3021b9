#include "../PelxTestSupport.h"

using PelxTestSupport::written;
using PelxTestSupport::writtenWide;

#include <app_service/scenexml/CpelxCameraFrame.h>
#include <app_service/scenexml/CpelxCameraResponse.h>
#include <app_service/scenexml/CpelxFace.h>
#include <app_service/scenexml/CpelxFunc.h>
#include <app_service/scenexml/CpelxKeyGroup.h>
#include <app_service/scenexml/CpelxKeyPoint.h>
#include <app_service/scenexml/CpelxLine.h>
#include <app_service/scenexml/CpelxLookupTable.h>
#include <app_service/scenexml/CpelxMaterialGroup.h>
#include <app_service/scenexml/CpelxMesh.h>
#include <app_service/scenexml/CpelxNormal.h>
#include <app_service/scenexml/CpelxPairEqualizationFunc.h>
#include <app_service/scenexml/CpelxPosition.h>
#include <app_service/scenexml/CpelxRectangle.h>
#include <app_service/scenexml/CpelxReferenceAxis.h>
#include <app_service/scenexml/CpelxRenderArea.h>
#include <app_service/scenexml/CpelxRotation.h>
#include <app_service/scenexml/CpelxRotationAxis.h>
#include <app_service/scenexml/CpelxScaling.h>
#include <app_service/scenexml/CpelxSharpEdge.h>
#include <app_service/scenexml/CpelxTextureCoordinate.h>
#include <app_service/scenexml/CpelxTextureMap.h>
#include <app_service/scenexml/CpelxTrackingPattern.h>
#include <app_service/scenexml/CpelxTransform.h>
#include <app_service/scenexml/CpelxVertex.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::size_t countOf(const std::string& text, char character)
{
    std::size_t count = 0;
    for (char c : text)
        count += (c == character) ? 1 : 0;
    return count;
}

// ---- enumerations by text ----------------------------------------------

struct EnumerationCase {
    const char* name;
    std::function<int(const std::wstring&)> parse;
    std::function<const std::wstring&(int)> format;
    int count;
    std::vector<std::pair<std::wstring, int>> texts;
};

const EnumerationCase kEnumerationCases[] = {
    {"ReferenceAxisA",
     CpelxReferenceAxis::parseAAttribute,
     CpelxReferenceAxis::formatAAttribute,
     3,
     {{L"x", 1}, {L"y", 2}, {L"z", 3}, {L"X", 0}, {L"", 0}, {L"y ", 0}}},
    {"RenderAreaK",
     CpelxRenderArea::parseKAttribute,
     CpelxRenderArea::formatKAttribute,
     3,
     {{L"pln", 1}, {L"cyl", 2}, {L"sph", 3}, {L"CYL", 1}, {L"", 1}}},
    {"LookupTableC",
     CpelxLookupTable::parseCAttribute,
     CpelxLookupTable::formatCAttribute,
     4,
     {{L"l", 1}, {L"r", 2}, {L"g", 3}, {L"b", 4}, {L"G", 1}, {L"a", 1}}},
};

class GeometryElementsEnumerationTest : public ::testing::TestWithParam<EnumerationCase> {};

TEST_P(GeometryElementsEnumerationTest, ParsesCaseSensitivelyAndFormatsOnlyListedNumbers)
{
    const EnumerationCase& param = GetParam();
    for (const auto& text : param.texts) {
        EXPECT_EQ(param.parse(text.first), text.second) << std::string(text.first.begin(), text.first.end());
    }
    for (int number = 1; number <= param.count; ++number) {
        EXPECT_EQ(param.parse(param.format(number)), number);
    }
    EXPECT_EQ(param.format(0), L"");
    EXPECT_EQ(param.format(param.count + 1), L"");
}

INSTANTIATE_TEST_SUITE_P(Lists, GeometryElementsEnumerationTest, ::testing::ValuesIn(kEnumerationCases),
                         [](const ::testing::TestParamInfo<EnumerationCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- integer lists -----------------------------------------------------

TEST(GeometryElementsListTest, IndexOutsideTheListReadsZeroAndWritesNothing)
{
    CpelxSharpEdge edge;
    edge.addV(4);
    EXPECT_EQ(edge.getV(1), 0);
    edge.setV(1, 9);
    EXPECT_EQ(edge.getVCount(), 1u);
    edge.setV(0, 9);
    EXPECT_EQ(edge.getV(0), 9);

    CpelxTextureMap map;
    map.addSl(3);
    map.setSl(1, 5);
    EXPECT_EQ(map.getSlCount(), 1u);
    EXPECT_EQ(map.getSl(1), 0);
    map.clearSl();
    EXPECT_EQ(written(map), "<MAP img=\"\"/>\n");

    CpelxMaterialGroup group;
    group.addF(2);
    group.clearF();
    EXPECT_EQ(group.getFCount(), 0u);
}

// ---- transform ---------------------------------------------------------

TEST(GeometryElementsTransformTest, SecondPartStaysGenericAndKeepsTheTransformWritten)
{
    CpelxTransform transform;
    CpelxScaling* first = transform.addScaling();
    CpelxScaling* second = transform.addScaling();
    second->setX(5.0);
    EXPECT_EQ(transform.getScaling(), first);
    EXPECT_EQ(transform.getChildCount(), 2);
    EXPECT_FALSE(transform.isDefault());

    transform.removeScaling();
    EXPECT_EQ(transform.getScaling(), nullptr);
    EXPECT_EQ(transform.getChildCount(), 1);
    EXPECT_EQ(transform.getChild(0), second);
}

TEST(GeometryElementsTransformTest, CopyCreatesMissingPartsAndKeepsOnesTheSourceLacks)
{
    CpelxTransform source;
    source.setT(4);
    source.addScaling()->setY(2.0);
    source.addRotationAxis()->setZ(1.0);

    CpelxTransform target;
    CpelxRotation* rotation = target.addRotation();
    rotation->setX(30.0);
    EXPECT_TRUE(target.copyFrom(source));

    EXPECT_EQ(target.getT(), 4u);
    EXPECT_EQ(target.getRotation(), rotation);
    EXPECT_EQ(rotation->getX(), 30.0);
    ASSERT_NE(target.getScaling(), nullptr);
    EXPECT_EQ(target.getScaling()->getY(), 2.0);
    ASSERT_NE(target.getRotationAxis(), nullptr);
    EXPECT_EQ(target.getRotationAxis()->getZ(), 1.0);
    EXPECT_EQ(target.getChildCount(), 3);
    EXPECT_EQ(target.getTranslation(), nullptr);
}

TEST(GeometryElementsTransformTest, CopyLeavesGenericPartAlone)
{
    CpelxReferenceAxis source;
    source.setA(3);
    source.setL1(1);
    source.setL3(9);
    source.addAttribute(L"extra", L"1");
    CpelxReferenceAxis target;
    EXPECT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getAttributeCount(), 0);
    EXPECT_EQ(written(target), "<RAXIS a=\"z\" l1=\"1\" l3=\"9\"/>\n");
}

// ---- mesh and line -----------------------------------------------------

TEST(GeometryElementsMeshTest, ChildrenAreWrittenInTheOrderAdded)
{
    CpelxMesh mesh;
    mesh.addNormal()->setZ(1.0);
    mesh.addVertex()->setX(2.0);
    mesh.addTextureCoordinate()->setU(0.25);
    EXPECT_EQ(written(mesh), "<MESH>\n<N x=\"0\" y=\"0\" z=\"1\"/>\n<V x=\"2\" y=\"0\" z=\"0\"/>\n"
                             "<TC u=\"0.25\" v=\"0\"/>\n</MESH>\n");
}

TEST(GeometryElementsMeshTest, RemovingAFaceKeepsTheOthersInOrder)
{
    CpelxMesh mesh;
    CpelxFace* first = mesh.addFace();
    mesh.addFace();
    CpelxFace* third = mesh.addFace();
    mesh.removeFace(7);
    EXPECT_EQ(mesh.getFaceCount(), 3u);
    mesh.removeFace(1);
    ASSERT_EQ(mesh.getFaceCount(), 2u);
    EXPECT_EQ(mesh.getFace(0), first);
    EXPECT_EQ(mesh.getFace(1), third);
    EXPECT_EQ(mesh.getFace(2), nullptr);
    ASSERT_EQ(mesh.getChildCount(), 2);
    EXPECT_EQ(mesh.getChild(0), first);
    EXPECT_EQ(mesh.getChild(1), third);
}

TEST(GeometryElementsMeshTest, CopyGivesNewEntriesForEveryList)
{
    CpelxMesh source;
    source.setM(2);
    for (double x : {1.0, 2.0, 3.0})
        source.addVertex()->setX(x);
    source.addSharpEdge()->addV(5);
    CpelxMaterialGroup* group = source.addMaterialGroup();
    group->setM(4);
    group->addF(8);

    CpelxMesh target;
    EXPECT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getM(), 2u);
    ASSERT_EQ(target.getVertexCount(), 3u);
    for (unsigned int index = 0; index < 3; ++index) {
        EXPECT_NE(target.getVertex(index), source.getVertex(index));
        EXPECT_EQ(target.getVertex(index)->getX(), index + 1.0);
        EXPECT_EQ(target.getChild(static_cast<int>(index)), target.getVertex(index));
    }
    ASSERT_EQ(target.getSharpEdgeCount(), 1u);
    EXPECT_EQ(target.getSharpEdge(0)->getV(0), 5);
    ASSERT_EQ(target.getMaterialGroupCount(), 1u);
    EXPECT_EQ(target.getMaterialGroup(0)->getM(), 4u);
    EXPECT_EQ(target.getMaterialGroup(0)->getF(0), 8);
    EXPECT_EQ(written(target), written(source));
}

TEST(GeometryElementsMeshTest, LineCopiesItsVertices)
{
    CpelxLine source;
    source.addVertex()->setY(1.5);
    source.addVertex()->setZ(-2.0);
    CpelxLine target;
    target.copyFrom(source);
    ASSERT_EQ(target.getVertexCount(), 2u);
    EXPECT_EQ(target.getVertex(0)->getY(), 1.5);
    EXPECT_EQ(target.getVertex(1)->getZ(), -2.0);
    target.clearVertex();
    EXPECT_EQ(target.getChildCount(), 0);
}

// ---- tracking ----------------------------------------------------------

TEST(GeometryElementsTrackingTest, KeyGroupCopyBuildsPositionAndKeyPointsInOrder)
{
    CpelxKeyGroup source;
    source.setPid(L"g");
    source.addPosition()->setX(1.0);
    source.addKeyPoint()->setSid(3);
    source.addKeyPoint()->setY(4.0);

    CpelxKeyGroup target;
    target.removePosition();
    EXPECT_EQ(target.getChildCount(), 0);
    EXPECT_TRUE(target.copyFrom(source));
    EXPECT_EQ(target.getPid(), L"g");
    ASSERT_EQ(target.getChildCount(), 3);
    EXPECT_EQ(target.getChild(0), target.getPosition());
    EXPECT_EQ(target.getChild(1), target.getKeyPoint(0));
    EXPECT_EQ(target.getChild(2), target.getKeyPoint(1));
    EXPECT_EQ(target.getPosition()->getX(), 1.0);
    EXPECT_EQ(target.getKeyPoint(0)->getSid(), 3u);
    EXPECT_EQ(target.getKeyPoint(1)->getY(), 4.0);
}

TEST(GeometryElementsTrackingTest, SecondRectangleIsWrittenAfterTheFirst)
{
    CpelxTrackingPattern pattern;
    CpelxRectangle* first = pattern.addRectangle();
    pattern.addRectangle()->setL(2.0);
    EXPECT_EQ(pattern.getRectangle(), first);
    EXPECT_EQ(written(pattern),
              "<TKP>\n<RECT l=\"0\" r=\"0\" t=\"0\" b=\"0\"/>\n<RECT l=\"2\" r=\"0\" t=\"0\" b=\"0\"/>\n</TKP>\n");

    CpelxTrackingPattern copy;
    copy.copyFrom(pattern);
    EXPECT_EQ(copy.getChildCount(), 1);
    EXPECT_EQ(copy.getRectangle()->getL(), 0.0);
}

// ---- function and lookup-table text -------------------------------------

struct FuncReadCase {
    const char* name;
    unsigned int dim;
    const wchar_t* text;
    std::vector<std::vector<double>> rows;
};

const FuncReadCase kFuncReadCases[] = {
    {"DimTwo", 2, L"0 0.5 1 1.5", {{0.0, 0.5}, {1.0, 1.5}}},
    {"DimOne", 1, L"0 0.5\n1\t1.5", {{0.0}, {0.5}, {1.0}, {1.5}}},
    {"DimZeroIgnoresText", 0, L"0 0.5 1 1.5", {}},
    {"IncompleteLastGroupDropped", 3, L"1 2 3 4", {{1.0, 2.0, 3.0}}},
    {"NoNumbers", 2, L"  \n ", {}},
};

class GeometryElementsFuncReadTest : public ::testing::TestWithParam<FuncReadCase> {};

TEST_P(GeometryElementsFuncReadTest, TextBecomesRowsOfDimValues)
{
    CpelxFunc func;
    func.setDim(GetParam().dim);
    func.appendText(GetParam().text);
    ASSERT_EQ(func.getRowCount(), GetParam().rows.size());
    for (unsigned int index = 0; index < func.getRowCount(); ++index) {
        EXPECT_EQ(func.getRow(index), GetParam().rows[index]);
    }
    EXPECT_TRUE(func.getRow(func.getRowCount()).empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, GeometryElementsFuncReadTest, ::testing::ValuesIn(kFuncReadCases),
                         [](const ::testing::TestParamInfo<FuncReadCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(GeometryElementsTextTest, FuncAppendKeepsEarlierRowsAndCopyTakesRows)
{
    CpelxFunc func;
    func.appendText(L"1 2");
    func.appendText(L" 3");
    EXPECT_EQ(func.getRowCount(), 3u);
    CpelxFunc copy;
    copy.copyFrom(func);
    EXPECT_EQ(copy.getRow(2), std::vector<double>{3.0});
    func.clearRows();
    EXPECT_TRUE(func.isDefault());
}

TEST(GeometryElementsTextTest, FuncWritesTenRowsALine)
{
    CpelxFunc func;
    for (int row = 0; row < 25; ++row)
        func.addRow({static_cast<double>(row)});
    const std::string text = written(func);
    // A break before each of the three lines of rows, one after the last,
    // and the end tag's own line feed.
    EXPECT_EQ(countOf(text, '\n'), 5u);
    EXPECT_NE(text.find("\n0.000000 1.000000 "), std::string::npos);
    EXPECT_NE(text.find("9.000000 \n10.000000 "), std::string::npos);
    EXPECT_NE(text.find("24.000000 \n</FUNC>"), std::string::npos);
}

TEST(GeometryElementsTextTest, WideFormatterIndentsTextLinesAtTheElementsDepth)
{
    CxmlElement root(L"X");
    CpelxCameraResponse* response = new CpelxCameraResponse();
    root.addChild(response);
    CpelxFunc* func = response->addFunc();
    func->setDim(2);
    func->addRow({0.0, 0.0});
    func->addRow({0.5, 1.0});
    EXPECT_EQ(writtenWide(root),
              L"<X>\n\t<RESP>\n\t\t<FUNC dim=\"2\">\n\t\t0.000000 0.000000 0.500000 1.000000 \n\t\t</FUNC>\n"
              L"\t</RESP>\n</X>\n");
}

TEST(GeometryElementsTextTest, LookupTableReadsBytesAndWritesSixteenALine)
{
    CpelxLookupTable table;
    table.appendText(L"0 128 255 256");
    ASSERT_EQ(table.getEntryCount(), 4u);
    EXPECT_EQ(table.getEntry(1), 128);
    EXPECT_EQ(table.getEntry(2), 255);
    EXPECT_EQ(table.getEntry(3), 0);
    EXPECT_EQ(table.getEntry(4), 0);

    table.clearEntries();
    for (int value = 0; value < 256; ++value)
        table.addEntry(static_cast<std::uint8_t>(value));
    const std::string text = written(table);
    EXPECT_EQ(countOf(text, '\n'), 18u);
    EXPECT_EQ(text.substr(0, 6 + 16 * 4), "<LUT>\n  0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15 ");
    EXPECT_NE(text.find("\n240 "), std::string::npos);
}

TEST(GeometryElementsTextTest, PairEqualizationCopyGivesNewLookupTables)
{
    CpelxPairEqualizationFunc source;
    source.setI(2);
    source.setMl(0.5);
    source.setDy(-1.0);
    CpelxLookupTable* red = source.addLookupTable();
    red->setC(2);
    red->addEntry(9);
    source.addLookupTable()->setC(4);

    CpelxPairEqualizationFunc target;
    EXPECT_TRUE(target.copyFrom(source));
    ASSERT_EQ(target.getLookupTableCount(), 2u);
    EXPECT_NE(target.getLookupTable(0), red);
    EXPECT_EQ(target.getLookupTable(0)->getC(), 2);
    EXPECT_EQ(target.getLookupTable(0)->getEntry(0), 9);
    EXPECT_EQ(target.getLookupTable(1)->getC(), 4);
    EXPECT_EQ(target.getChildCount(), 2);
    EXPECT_EQ(written(target), written(source));
}

TEST(GeometryElementsTextTest, CameraResponseCopyCreatesTheFunction)
{
    CpelxCameraResponse source;
    CpelxFunc* func = source.addFunc();
    func->setDim(2);
    func->addRow({1.0, 2.0});
    CpelxCameraResponse target;
    target.copyFrom(source);
    ASSERT_NE(target.getFunc(), nullptr);
    EXPECT_EQ(target.getFunc()->getDim(), 2u);
    EXPECT_EQ(target.getFunc()->getRow(0), (std::vector<double>{1.0, 2.0}));
    target.removeFunc();
    EXPECT_TRUE(target.isDefault());
}

// ---- render area -------------------------------------------------------

TEST(GeometryElementsRenderAreaTest, CopyCreatesRectangleAndCameraFrame)
{
    CpelxRenderArea source;
    source.setW(10);
    source.setH(20);
    source.setK(2);
    source.addRectangle()->setB(4.0);
    source.addCameraFrame()->setN(L"cam");

    CpelxRenderArea target;
    EXPECT_TRUE(target.copyFrom(source));
    ASSERT_NE(target.getRectangle(), nullptr);
    ASSERT_NE(target.getCameraFrame(), nullptr);
    EXPECT_EQ(target.getRectangle()->getB(), 4.0);
    EXPECT_EQ(target.getCameraFrame()->getN(), L"cam");
    EXPECT_EQ(written(target), written(source));

    target.removeRectangle();
    EXPECT_EQ(target.getRectangle(), nullptr);
    EXPECT_EQ(target.getChildCount(), 1);
}

} // namespace
