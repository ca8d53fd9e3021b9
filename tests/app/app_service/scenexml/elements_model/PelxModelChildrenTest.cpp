// The typed children of the project-level classes: every family's adder,
// copy and the order the children are written and copied in.

#include <app_service/scenexml/CpelxBinaryObject.h>
#include <app_service/scenexml/CpelxBooleanValue.h>
#include <app_service/scenexml/CpelxCalibrationSystem.h>
#include <app_service/scenexml/CpelxCameraConstraint.h>
#include <app_service/scenexml/CpelxCameraDistortion.h>
#include <app_service/scenexml/CpelxCameraInfo.h>
#include <app_service/scenexml/CpelxCameraResponse.h>
#include <app_service/scenexml/CpelxCluster.h>
#include <app_service/scenexml/CpelxColorValue.h>
#include <app_service/scenexml/CpelxCompactMesh.h>
#include <app_service/scenexml/CpelxEqualizationFunction.h>
#include <app_service/scenexml/CpelxExif.h>
#include <app_service/scenexml/CpelxExportPreferences.h>
#include <app_service/scenexml/CpelxFaceGroup.h>
#include <app_service/scenexml/CpelxImageFrame.h>
#include <app_service/scenexml/CpelxImagePlane.h>
#include <app_service/scenexml/CpelxIntegerValue.h>
#include <app_service/scenexml/CpelxLine.h>
#include <app_service/scenexml/CpelxMappingGroup.h>
#include <app_service/scenexml/CpelxMaterial.h>
#include <app_service/scenexml/CpelxMesh.h>
#include <app_service/scenexml/CpelxMosaic.h>
#include <app_service/scenexml/CpelxPreferences.h>
#include <app_service/scenexml/CpelxProject.h>
#include <app_service/scenexml/CpelxRealValue.h>
#include <app_service/scenexml/CpelxReferenceAxis.h>
#include <app_service/scenexml/CpelxReferenceDistance.h>
#include <app_service/scenexml/CpelxReferenceSystem.h>
#include <app_service/scenexml/CpelxRuler.h>
#include <app_service/scenexml/CpelxSceneObject.h>
#include <app_service/scenexml/CpelxStringValue.h>
#include <app_service/scenexml/CpelxTrack.h>
#include <app_service/scenexml/CpelxTransform.h>
#include <app_service/scenexml/CpelxTranslation.h>
#include <app_service/scenexml/CpelxVertex.h>
#include <app_service/scenexml/CxmlFormatter.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes the element and its subtree without an XML declaration, unlike a whole document. Two
// elements that give the same text agree in tags, written attributes and child order, which is how
// the copy tests compare them.
std::string written(const CxmlElement& element)
{
    std::ostringstream stream;
    CxmlFormatter formatter(stream);
    formatter.writeElement(element);
    return stream.str();
}

// Reads the generic child list, which holds children of all families in one sequence. Only direct
// children are visited. The typed getters can't show this order, because each of them sees just
// its own family.
std::vector<std::wstring> childTags(const CxmlElement& element)
{
    std::vector<std::wstring> tags;
    for (int index = 0; index < element.getChildCount(); ++index)
        tags.push_back(element.getChild(index)->getTag());
    return tags;
}

// One typed child family of one parent class, seen through CxmlElement so
// that every family runs through the same checks.
struct FamilyCase {
    // Becomes the suffix of the test name, so googletest needs it to be unique within the suite
    // and made of letters, digits and underscores.
    const char* name;
    // True where the parent has one typed slot for the member, false where it has a list. The
    // tests branch on it, because the two kinds differ on a second add and on a copy from an empty
    // source.
    bool single;
    std::wstring tag;
    // Each call gives a fresh parent without children. The caller destroys it through a
    // CxmlElement pointer, which relies on a virtual destructor in that class.
    std::function<std::unique_ptr<CxmlElement>()> makeParent;
    // Returns the new child, which stays owned by the parent, so the tests must not delete it.
    std::function<CxmlElement*(CxmlElement&)> add;
    std::function<unsigned int(const CxmlElement&)> count;
    // Gives null for an index past the end, so callers may probe beyond the count.
    std::function<const CxmlElement*(const CxmlElement&, unsigned int)> at;
    // Both arguments must really be of the family's parent class, since the casts behind this
    // function are unchecked. Elements from makeParent of the same case meet that condition.
    std::function<bool(CxmlElement&, const CxmlElement&)> copy;
};

// Wraps functions written for a concrete Parent into functions on CxmlElement, so that one
// FamilyCase type can describe every parent class. Parent must be named explicitly at the call,
// because it can't be deduced from lambdas passed as std::function arguments.
template<class Parent>
FamilyCase family(const char* name, bool single, const std::wstring& tag, std::function<CxmlElement*(Parent&)> add,
                  std::function<unsigned int(const Parent&)> count,
                  std::function<const CxmlElement*(const Parent&, unsigned int)> at)
{
    // The lambdas capture add, count and at by value because the returned case outlives this call;
    // references to the parameters would dangle. Each one casts the element back to Parent before
    // it calls the typed function.
    return FamilyCase{
        name,
        single,
        tag,
        [] { return std::unique_ptr<CxmlElement>(new Parent()); },
        [add](CxmlElement& parent) { return add(static_cast<Parent&>(parent)); },
        [count](const CxmlElement& parent) { return count(static_cast<const Parent&>(parent)); },
        [at](const CxmlElement& parent, unsigned int index) { return at(static_cast<const Parent&>(parent), index); },
        [](CxmlElement& target, const CxmlElement& source) {
            // The cast on both sides selects Parent's own copyFrom, which knows the typed members.
            return static_cast<Parent&>(target).copyFrom(static_cast<const Parent&>(source));
        }};
}

// Builds the accessor names by token pasting. For example, (CpelxRuler, Vertex, L"V") gives a case
// named CpelxRuler_Vertex that calls addVertex, getVertexCount and getVertex(i). A class must
// follow this naming scheme to be listed through the macro.
#define KVL_LIST_FAMILY(Parent, Member, Tag)                                                                           \
    family<Parent>(                                                                                                    \
        #Parent "_" #Member, false, Tag, [](Parent& p) -> CxmlElement* { return p.add##Member(); },                    \
        [](const Parent& p) { return p.get##Member##Count(); },                                                        \
        [](const Parent& p, unsigned int i) -> const CxmlElement* { return p.get##Member(i); })
// A single member has neither a count nor an index, so both are emulated from its getter: null
// counts as 0 and a pointer as 1, and any index except 0 gives null. The shared tests can then
// treat it like a list of at most one entry.
#define KVL_SINGLE_FAMILY(Parent, Member, Tag)                                                                         \
    family<Parent>(                                                                                                    \
        #Parent "_" #Member, true, Tag, [](Parent& p) -> CxmlElement* { return p.add##Member(); },                     \
        [](const Parent& p) { return p.get##Member() == nullptr ? 0u : 1u; },                                          \
        [](const Parent& p, unsigned int i) -> const CxmlElement* { return i == 0 ? p.get##Member() : nullptr; })

// The fixture needs no state: each test builds its own parents from the case it is given, so the
// cases can't influence each other.
class ChildFamilyTest : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(ChildFamilyTest, AdderAttachesToTypedAndGenericLists)
{
    const FamilyCase& c = GetParam();
    auto parent = c.makeParent();
    // Adding twice is what separates the kinds. A list grows to two entries, while a single member
    // stays on its first child even though the second call also returns a new element.
    CxmlElement* first = c.add(*parent);
    CxmlElement* second = c.add(*parent);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getTag(), c.tag);
    // The generic list takes both children for either kind. For a single family it therefore holds
    // one child more than the typed view reports.
    EXPECT_EQ(parent->getChildCount(), 2);
    EXPECT_EQ(parent->getChild(0), first);
    EXPECT_EQ(parent->getChild(1), second);
    EXPECT_EQ(c.at(*parent, 0), first);
    if (c.single) {
        // A single member keeps the first; the second is only a generic child.
        EXPECT_EQ(c.count(*parent), 1u);
    } else {
        EXPECT_EQ(c.count(*parent), 2u);
        EXPECT_EQ(c.at(*parent, 1), second);
    }
    // Two children occupy at most indexes 0 and 1, so 2 is past the end for lists and singles
    // alike.
    EXPECT_EQ(c.at(*parent, 2), nullptr);
}

TEST_P(ChildFamilyTest, CopyCreatesTheFamilyInAnEmptyTarget)
{
    const FamilyCase& c = GetParam();
    auto source = c.makeParent();
    // A list gets two children so that the copy has to create more than one. A single gets one,
    // because a second would be visible only in the generic list and the typed and generic counts
    // would no longer agree.
    c.add(*source);
    if (!c.single)
        c.add(*source);
    auto target = c.makeParent();
    // The target starts without children, so everything found in it afterwards was created by the
    // copy.
    ASSERT_TRUE(c.copy(*target, *source));
    ASSERT_EQ(c.count(*target), c.count(*source));
    for (unsigned int index = 0; index < c.count(*target); ++index) {
        ASSERT_NE(c.at(*target, index), nullptr);
        // Different addresses show that the copy made its own elements. Sharing them would leave
        // two parents owning one child.
        EXPECT_NE(c.at(*target, index), c.at(*source, index));
        EXPECT_EQ(c.at(*target, index)->getTag(), c.tag);
    }
    // The generic list is checked apart from the typed count, since a copy could fill one and miss
    // the other.
    EXPECT_EQ(target->getChildCount(), source->getChildCount());
    EXPECT_EQ(written(*target), written(*source));
}

TEST_P(ChildFamilyTest, CopyFromAnEmptySourceDropsListsAndKeepsSingles)
{
    const FamilyCase& c = GetParam();
    auto target = c.makeParent();
    // The target starts with one child and the source has none. A list must shrink from 1 to 0,
    // while a single stays at 1.
    c.add(*target);
    auto empty = c.makeParent();
    ASSERT_TRUE(c.copy(*target, *empty));
    // A list takes the source's count; a single the source lacks is left alone.
    EXPECT_EQ(c.count(*target), c.single ? 1u : 0u);
    // A list child dropped by the copy must leave the generic list too, or it would still be
    // written with the parent.
    EXPECT_EQ(target->getChildCount(), c.single ? 1 : 0);
}

// Each entry runs through all three tests above. The parent is part of the case name, which keeps
// pairs such as CameraConstraint under CpelxProject and under CpelxCameraInfo apart. The kind
// belongs to the pair and not to the child class: Transform is a single under CpelxRuler but a
// list under CpelxSceneObject.
INSTANTIATE_TEST_SUITE_P(
    WiredFamilies, ChildFamilyTest,
    ::testing::Values(
        KVL_SINGLE_FAMILY(CpelxProject, Mosaic, L"MOSAIC"),
        KVL_SINGLE_FAMILY(CpelxProject, ExportPreferences, L"EXPORT"),
        KVL_LIST_FAMILY(CpelxProject, ReferenceSystem, L"RSYS"),
        KVL_LIST_FAMILY(CpelxProject, CameraConstraint, L"CCSTR"), KVL_LIST_FAMILY(CpelxProject, Material, L"MTL"),
        KVL_LIST_FAMILY(CpelxProject, Cluster, L"XCLUSTER"), KVL_LIST_FAMILY(CpelxProject, Track, L"TRK"),
        KVL_LIST_FAMILY(CpelxCalibrationSystem, ReferenceAxis, L"RAXIS"),
        KVL_SINGLE_FAMILY(CpelxCalibrationSystem, ReferenceDistance, L"RDST"),
        KVL_LIST_FAMILY(CpelxCameraInfo, CameraConstraint, L"CCSTR"),
        KVL_SINGLE_FAMILY(CpelxCameraInfo, CameraDistortion, L"DISTO"),
        KVL_SINGLE_FAMILY(CpelxCameraInfo, CameraResponse, L"RESP"),
        KVL_LIST_FAMILY(CpelxImagePlane, ImageFrame, L"IFRM"), KVL_LIST_FAMILY(CpelxImagePlane, Exif, L"EXIF"),
        KVL_SINGLE_FAMILY(CpelxImagePlane, EqualizationFunction, L"EQLZ"), KVL_LIST_FAMILY(CpelxRuler, Vertex, L"V"),
        KVL_SINGLE_FAMILY(CpelxRuler, Transform, L"XF"), KVL_LIST_FAMILY(CpelxMappingGroup, FaceGroup, L"FG"),
        KVL_LIST_FAMILY(CpelxPreferences, IntegerValue, L"VINT"),
        KVL_LIST_FAMILY(CpelxPreferences, BooleanValue, L"VBOOL"),
        KVL_LIST_FAMILY(CpelxPreferences, RealValue, L"VREAL"), KVL_LIST_FAMILY(CpelxPreferences, StringValue, L"VSTR"),
        KVL_LIST_FAMILY(CpelxPreferences, ColorValue, L"VCLR"),
        KVL_LIST_FAMILY(CpelxPreferences, BinaryObject, L"VBLOB"), KVL_LIST_FAMILY(CpelxSceneObject, Transform, L"XF"),
        KVL_SINGLE_FAMILY(CpelxSceneObject, CompactMesh, L"CMESH"), KVL_SINGLE_FAMILY(CpelxSceneObject, Mesh, L"MESH"),
        KVL_SINGLE_FAMILY(CpelxSceneObject, Line, L"LINE")),
    [](const ::testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

// ---- order: children are written in the order they were added, and a copy
// into an empty element creates them in member order

struct OrderCase {
    const char* name;
    // Filling in reverse is what gives the test its meaning: if the children were added in member
    // order, keeping the source's order and using member order would look the same in the copy.
    std::function<std::unique_ptr<CxmlElement>()> fillReversed; // one child per family, last family first
    std::function<std::unique_ptr<CxmlElement>()> makeEmpty;
    std::function<bool(CxmlElement&, const CxmlElement&)> copy;
    // Tags in the order in which a copy creates the families. The expected order of the filled
    // source is derived from this list by reversing it, so the two must name the same families.
    std::vector<std::wstring> memberOrder;
};

// Does for whole parents what family() does for one member: it hides the concrete class behind
// CxmlElement. The copied fillReversed lives on inside the returned case.
template<class Parent>
OrderCase order(const char* name, std::function<void(Parent&)> fillReversed, std::vector<std::wstring> memberOrder)
{
    return OrderCase{name,
                     [fillReversed] {
                         // The parent is held by its concrete type while it is filled, since the
                         // adders aren't reachable through CxmlElement, and then ownership moves
                         // to a base pointer.
                         auto parent = std::make_unique<Parent>();
                         fillReversed(*parent);
                         return std::unique_ptr<CxmlElement>(std::move(parent));
                     },
                     [] { return std::unique_ptr<CxmlElement>(new Parent()); },
                     [](CxmlElement& target, const CxmlElement& source) {
                         return static_cast<Parent&>(target).copyFrom(static_cast<const Parent&>(source));
                     },
                     std::move(memberOrder)};
}

class ChildOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ChildOrderTest, AddedOrderIsKeptAndCopyFollowsMemberOrder)
{
    const OrderCase& c = GetParam();
    auto source = c.fillReversed();
    // For the ruler, the member order V, XF reverses to XF, V, which is what the source must show
    // because addTransform ran before addVertex.
    const std::vector<std::wstring> reversed(c.memberOrder.rbegin(), c.memberOrder.rend());
    EXPECT_EQ(childTags(*source), reversed);
    auto target = c.makeEmpty();
    ASSERT_TRUE(c.copy(*target, *source));
    // The ruler's copy has to read V, XF although its source reads XF, V. An element and its copy
    // can thus differ in child order, and so in written text, when the source wasn't filled in
    // member order.
    EXPECT_EQ(childTags(*target), c.memberOrder);
}

// In each entry the adder calls run exactly opposite to the tag list. A new family has to go into
// both at mirrored positions, or the check on the source fails before the copy is even tried.
INSTANTIATE_TEST_SUITE_P(
    WiredParents, ChildOrderTest,
    ::testing::Values(order<CpelxProject>("Project",
                                          [](CpelxProject& p) {
                                              // The first call yields TRK, the last tag in the
                                              // list, and the final addMosaic yields MOSAIC, the
                                              // first.
                                              p.addTrack();
                                              p.addCluster();
                                              p.addMaterial();
                                              p.addCameraConstraint();
                                              p.addReferenceSystem();
                                              p.addExportPreferences();
                                              p.addMosaic();
                                          },
                                          {L"MOSAIC", L"EXPORT", L"RSYS", L"CCSTR", L"MTL", L"XCLUSTER", L"TRK"}),
                      order<CpelxCalibrationSystem>("CalibrationSystem",
                                                    [](CpelxCalibrationSystem& s) {
                                                        s.addReferenceDistance();
                                                        s.addReferenceAxis();
                                                        s.addLocator();
                                                    },
                                                    {L"L", L"RAXIS", L"RDST"}),
                      order<CpelxCameraInfo>("CameraInfo",
                                             [](CpelxCameraInfo& i) {
                                                 i.addCameraResponse();
                                                 i.addCameraDistortion();
                                                 i.addCameraConstraint();
                                             },
                                             {L"CCSTR", L"DISTO", L"RESP"}),
                      order<CpelxImagePlane>("ImagePlane",
                                             [](CpelxImagePlane& i) {
                                                 i.addEqualizationFunction();
                                                 i.addExif();
                                                 i.addImageFrame();
                                             },
                                             {L"IFRM", L"EXIF", L"EQLZ"}),
                      order<CpelxRuler>("Ruler",
                                        [](CpelxRuler& r) {
                                            r.addTransform();
                                            r.addVertex();
                                        },
                                        {L"V", L"XF"}),
                      order<CpelxPreferences>("Preferences",
                                              [](CpelxPreferences& p) {
                                                  // The camera frame comes last in member order, after
                                                  // the six kinds of value, so it is added first here.
                                                  p.addCameraFrame();
                                                  p.addBinaryObject();
                                                  p.addColorValue();
                                                  p.addStringValue();
                                                  p.addRealValue();
                                                  p.addBooleanValue();
                                                  p.addIntegerValue();
                                              },
                                              {L"VINT", L"VBOOL", L"VREAL", L"VSTR", L"VCLR", L"VBLOB", L"CFRM"}),
                      order<CpelxSceneObject>("SceneObject",
                                              [](CpelxSceneObject& s) {
                                                  s.addLine();
                                                  s.addMesh();
                                                  s.addCompactMesh();
                                                  s.addLocator();
                                                  // The nested scene object stays empty; only its own
                                                  // tag SOBJ counts, since childTags doesn't descend.
                                                  s.addSceneObject();
                                                  s.addTransform();
                                              },
                                              {L"XF", L"SOBJ", L"L", L"CMESH", L"MESH", L"LINE"})),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// ---- values travel with the copy and are written inside their parent

TEST(PelxModelChildrenTest, CopiedChildrenCarryTheirValues)
{
    CpelxPreferences source;
    CpelxIntegerValue* count = source.addIntegerValue();
    count->setN(L"count");
    count->setV(3);
    // Only n is set here, so the copy of this child starts from a value left at its default.
    source.addStringValue()->setN(L"name");
    CpelxPreferences target;
    target.addIntegerValue();
    target.addIntegerValue(); // surplus: removed by the copy
    ASSERT_TRUE(target.copyFrom(source));
    ASSERT_EQ(target.getIntegerValueCount(), 1u);
    EXPECT_EQ(target.getIntegerValue(0)->getN(), L"count");
    EXPECT_EQ(target.getIntegerValue(0)->getV(), 3);
    ASSERT_EQ(target.getStringValueCount(), 1u);
    EXPECT_EQ(target.getStringValue(0)->getN(), L"name");
    // One integer and one string value remain. A surplus integer left in the generic list would
    // make this 3.
    EXPECT_EQ(target.getChildCount(), 2);
    // The texts can match because the source's children were added integer first and then string,
    // which is also member order.
    EXPECT_EQ(written(target), written(source));
}

TEST(PelxModelChildrenTest, RulerWritesItsVerticesAndTransform)
{
    CpelxRuler ruler;
    ruler.setN(L"edge");
    ruler.addVertex();
    // The x value also makes the translation visible in the text, since a translation at zero
    // writes nothing.
    ruler.addTransform()->addTranslation()->setX(2.0);
    CpelxRuler copy;
    ASSERT_TRUE(copy.copyFrom(ruler));
    // Each pointer is asserted before it is followed, because a failed ASSERT leaves the test
    // while a failed EXPECT would go on to dereference null.
    ASSERT_NE(copy.getTransform(), nullptr);
    ASSERT_NE(copy.getTransform()->getTranslation(), nullptr);
    EXPECT_EQ(copy.getTransform()->getTranslation()->getX(), 2.0);
    const std::string text = written(copy);
    // With a start position of 0, rfind can match only at the very beginning, so this is a "starts
    // with" check that doesn't scan the rest of the text.
    EXPECT_EQ(text.rfind("<RULER n=\"edge\">\n", 0), 0u) << text;
    EXPECT_NE(text.find("<T x=\"2\"/>"), std::string::npos) << text;
    // The shorter search strings match the opening tags with or without attributes, so only the
    // order of the two children matters.
    EXPECT_LT(text.find("<V"), text.find("<XF"));
}

TEST(PelxModelChildrenTest, RemovingAGenericChildClearsItsTypedMember)
{
    CpelxCameraInfo camera;
    CpelxCameraDistortion* distortion = camera.addCameraDistortion();
    CpelxCameraConstraint* constraint = camera.addCameraConstraint();
    // removeChild detaches the element without destroying it: ownership returns to the caller, who
    // deletes it on the next line.
    ASSERT_TRUE(camera.removeChild(distortion));
    delete distortion;
    // The typed slot must have been cleared by the generic removal. Otherwise it would still point
    // at the element deleted just above.
    EXPECT_EQ(camera.getCameraDistortion(), nullptr);
    EXPECT_EQ(camera.getCameraConstraint(0), constraint);
    // This goes the other way, from the typed list to the generic one. With the distortion already
    // gone, both counts reach 0.
    camera.removeCameraConstraint(0);
    EXPECT_EQ(camera.getCameraConstraintCount(), 0u);
    EXPECT_EQ(camera.getChildCount(), 0);
}

} // namespace
