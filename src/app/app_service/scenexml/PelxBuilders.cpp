/*
 * Turns a start tag into an element of the matching Cpelx class and places it in the tree, driven
 * by a table of tags and builder functions. build finds the tag in an index made from that table
 * on first use and calls the row's builder, which picks the element's place, reads its attributes
 * and then records its id if the row names an id index. The parents that take an element through a
 * typed member are template arguments of the row, so a further ordinary tag needs a row and no new
 * control flow. Document, transcoder and detached projects come in through Context, while the
 * table and the index stay unchanged once built. A tag outside the table is left to the caller.
 */
#include "PelxBuilders.h"

#include "CpelxAnimationPath.h"
#include "CpelxBinaryObject.h"
#include "CpelxBooleanValue.h"
#include "CpelxBoundingBox.h"
#include "CpelxCalibrationSystem.h"
#include "CpelxCameraConstraint.h"
#include "CpelxCameraDistortion.h"
#include "CpelxCameraFrame.h"
#include "CpelxCameraInfo.h"
#include "CpelxCameraResponse.h"
#include "CpelxChunk.h"
#include "CpelxCluster.h"
#include "CpelxColor.h"
#include "CpelxColorValue.h"
#include "CpelxCompactMesh.h"
#include "CpelxContourMask.h"
#include "CpelxDepthPlane.h"
#include "CpelxDocument.h"
#include "CpelxEqualizationFunction.h"
#include "CpelxExif.h"
#include "CpelxExportPreferences.h"
#include "CpelxFace.h"
#include "CpelxFaceGroup.h"
#include "CpelxFunc.h"
#include "CpelxGis.h"
#include "CpelxHorizon.h"
#include "CpelxHotSpot.h"
#include "CpelxImageFrame.h"
#include "CpelxImagePlane.h"
#include "CpelxIntegerValue.h"
#include "CpelxKeyGroup.h"
#include "CpelxKeyPoint.h"
#include "CpelxLine.h"
#include "CpelxLocator.h"
#include "CpelxLookupTable.h"
#include "CpelxMappingGroup.h"
#include "CpelxMarker.h"
#include "CpelxMaskPlane.h"
#include "CpelxMaterial.h"
#include "CpelxMaterialGroup.h"
#include "CpelxMesh.h"
#include "CpelxMosaic.h"
#include "CpelxNormal.h"
#include "CpelxPairEqualizationFunc.h"
#include "CpelxPanorama.h"
#include "CpelxPointRelation.h"
#include "CpelxPosition.h"
#include "CpelxPreferences.h"
#include "CpelxProject.h"
#include "CpelxRealValue.h"
#include "CpelxRectangle.h"
#include "CpelxReferenceAxis.h"
#include "CpelxReferenceDistance.h"
#include "CpelxReferenceSystem.h"
#include "CpelxRenderArea.h"
#include "CpelxRotation.h"
#include "CpelxRotationAxis.h"
#include "CpelxRotationCompensation.h"
#include "CpelxRotationPivot.h"
#include "CpelxRuler.h"
#include "CpelxScaling.h"
#include "CpelxScalingCompensation.h"
#include "CpelxScalingPivot.h"
#include "CpelxSceneObject.h"
#include "CpelxSharpEdge.h"
#include "CpelxShot.h"
#include "CpelxStitching.h"
#include "CpelxStringValue.h"
#include "CpelxTextureCoordinate.h"
#include "CpelxTextureMap.h"
#include "CpelxTexturePlane.h"
#include "CpelxTimeRange.h"
#include "CpelxTrack.h"
#include "CpelxTrackingArea.h"
#include "CpelxTrackingPattern.h"
#include "CpelxTransform.h"
#include "CpelxTranslation.h"
#include "CpelxURLAddress.h"
#include "CpelxVertex.h"
#include "CpelxXref.h"
#include "CxmlAttribute.h"
#include "CxmlDocument.h"
#include "CxmlElement.h"
#include "CxmlStartTag.h"
#include "CxmlTranscoder.h"
#include "PelxElementTable.h"
#include "PelxVocabulary.h"

#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace PelxBuilders {
namespace {

using Builder = CxmlElement* (*)(const CxmlStartTag& read, CxmlElement* parent, Context& context);

// Declared without a body, so that an adder of any other shape than the one below stops the build
// instead of being misread.
template<class Adder>
struct AdderTraits;
// Takes parent and child class from the adder's own type: &CpelxMosaic::addCameraInfo gives Parent
// = CpelxMosaic and Child = CpelxCameraInfo. Only a non-const member without parameters matches,
// and noexcept would be part of the type and not match either. An adder inherited from a base
// class yields the base as Parent, which the exact class test in attachThrough would then not find
// equal to the derived class.
template<class Parent_, class Child_>
struct AdderTraits<Child_* (Parent_::*)()> {
    using Parent = Parent_;
    using Child = Child_;
};

// The parent's adder when the parent is exactly the adder's class (a known
// tag always makes its own class, so the class stands for the tag); null
// otherwise.
template<auto Adder>
CxmlElement* attachThrough(CxmlElement* parent)
{
    using Parent = typename AdderTraits<decltype(Adder)>::Parent;
    // Compares the run-time class, so an object of a class derived from Parent does not match. The
    // parent must not be null here; buildTyped calls this way only when it has one.
    if (typeid(*parent) != typeid(Parent)) {
        return nullptr;
    }
    // The test above has settled the exact class, which is what makes this downcast valid without
    // a dynamic_cast.
    return (static_cast<Parent*>(parent)->*Adder)();
}

// The first allowed parent that matches attaches the element to its typed
// member (and its generic child list).
template<class Element, auto... Adders>
Element* attachTyped(CxmlElement* parent)
{
    // Catches a row that pairs a class with another class's adder. The downcast at the end of this
    // function depends on it, because the element travels through the fold as a plain CxmlElement.
    static_assert((std::is_same_v<typename AdderTraits<decltype(Adders)>::Child, Element> && ...),
                  "every adder of a row must make the row's class");
    CxmlElement* element = nullptr;
    // The comma fold runs from left to right and skips the remaining adders once one has
    // delivered. For a locator under a CpelxCalibrationSystem, the CpelxProject adder gives null,
    // the CpelxCalibrationSystem adder makes the element, and the CpelxSceneObject adder is not
    // tried. If no adder matches, element stays null and the caller has to place the element
    // itself.
    static_cast<void>(((element = (element != nullptr ? element : attachThrough<Adders>(parent))), ...));
    return static_cast<Element*>(element);
}

// Chosen for a class on which the call tested below does not compile.
template<class Element, class = void>
struct HasReadAttribute : std::false_type {};
// Tests whether readAttribute can be called with two temporary strings and a transcoder; its
// return type does not matter. Changing the parameters of a class's readAttribute so that this
// call no longer fits causes no build error here: the class silently moves to the record path in
// readAttributes.
template<class Element>
struct HasReadAttribute<Element, std::void_t<decltype(std::declval<Element&>().readAttribute(
                                     std::wstring(), std::wstring(), std::declval<CxmlTranscoder&>()))>>
    : std::true_type {};

// Known attributes go to their members; a class without attributes keeps
// every attribute as a record, so nothing read is lost.
template<class Element>
void readAttributes(Element& element, const CxmlStartTag& read, CxmlTranscoder& transcoder)
{
    // The branch has to be chosen at compile time, so that PelxTable::readAttributes is not
    // instantiated for a class that has no readAttribute.
    if constexpr (HasReadAttribute<Element>::value) {
        PelxTable::readAttributes(element, read, transcoder);
    } else {
        // This branch converts nothing through the transcoder; the cast only keeps the unused
        // parameter from raising a warning.
        static_cast<void>(transcoder);
        for (std::size_t index = 0; index < read.getAttributeCount(); ++index) {
            const CxmlStartTag::Attribute& attribute = read.getAttribute(index);
            // Name and value are views into the reader's text, which lasts only as long as the
            // start-tag callback, so a record needs its own converted strings.
            element.addAttribute(attribute.name.toWide(), attribute.value.toWide());
        }
    }
}

// Stands in for IdIndex in rows whose class has no id index. It offers the same enter call, so
// buildTyped can make that call without asking which kind it was given.
struct NoIndex {
    template<class Element>
    static void enter(Context&, const CxmlStartTag&, Element*)
    {}
};

// Only an element that carries its id enters the index; a later element
// with the same id replaces the earlier one there (both stay in the tree).
template<class Element, CpelxDocument::Index<Element>& (CpelxDocument::*GetIndex)(), const std::wstring* IdName>
struct IdIndex {
    // The id is taken from the element and not from the tag, so the attributes must have been read
    // into the element before this is called.
    static void enter(Context& context, const CxmlStartTag& read, Element* element)
    {
        // Testing the tag, not the element, keeps elements without the attribute from all being
        // filed under whatever id an unread element holds. Without a pelxDocument there is no
        // index to fill, and the element is simply left unindexed.
        if (context.pelxDocument != nullptr && read.hasAttribute(*IdName)) {
            (context.pelxDocument->*GetIndex)()[element->getI()] = element;
        }
    }
};

// KVL_PELX_ID_INDEX(Locator) becomes IdIndex<CpelxLocator, &CpelxDocument::getLocatorIndex,
// &PelxVocabulary::Locator::AttrI>. An indexed row therefore needs all three names to exist with
// the same middle part. The attribute name is passed by address because a std::wstring cannot
// itself be a template argument.
#define KVL_PELX_ID_INDEX(Name) IdIndex<Cpelx##Name, &CpelxDocument::get##Name##Index, &PelxVocabulary::Name::AttrI>

// The rule every tag but "PELX" follows: attach through the first allowed
// parent's adder, else into the parent's generic child list; without a
// parent, become the root while there is none. Attributes are read once the
// element is in the tree, then its id is indexed.
template<class Element, class Index, auto... Adders>
CxmlElement* buildTyped(const CxmlStartTag& read, CxmlElement* parent, Context& context)
{
    Element* element = nullptr;
    if (parent != nullptr) {
        // The adder both creates the element and links it, so the element must not be added to the
        // parent a second time on this path.
        element = attachTyped<Element, Adders...>(parent);
        if (element == nullptr) {
            // A misplaced element is kept rather than dropped. A vertex directly under a
            // CpelxSceneObject matches none of its four adders, so it becomes a CpelxVertex in the
            // generic child list only.
            element = new Element();
            parent->addChild(element);
        }
    } else {
        // A null parent need not mean the outermost level: CxrsParser records null for an element
        // that was left out and passes that on as the parent of its children. With a root already
        // in place, such a child is refused here like a second root.
        if (context.document == nullptr || context.document->getRoot() != nullptr) {
            return nullptr;
        }
        element = new Element();
        context.document->setRoot(element);
    }
    // The transcoder must be set in the context, since it is used without a test, whereas
    // document, pelxDocument and detached may be null.
    readAttributes(*element, read, *context.transcoder);
    // Has to follow readAttributes; before it, getI would not yet return the id from the tag.
    Index::enter(context, read, element);
    return element;
}

// A project is built wherever it appears. Outermost in a document that
// already has a root it belongs to no tree; it is kept aside (owned for the
// parser's life) so that its subtree can still be read and is freed later.
CxmlElement* buildProject(const CxmlStartTag& read, CxmlElement* parent, Context& context)
{
    // Created before its place is known, so each path below must either hand the project over or
    // delete it.
    CpelxProject* project = new CpelxProject();
    if (parent != nullptr) {
        // There are no typed adders to try for a project, so under a parent it goes straight into
        // the generic child list.
        parent->addChild(project);
    } else if (context.document != nullptr && context.document->getRoot() == nullptr) {
        if (context.pelxDocument != nullptr) {
            // A CpelxDocument receives its project through its own setter; the plain setRoot is
            // used only when the context has no pelxDocument.
            context.pelxDocument->setProject(project);
        } else {
            context.document->setRoot(project);
        }
    } else if (context.detached != nullptr) {
        context.detached->emplace_back(project);
    } else {
        // Nobody is left to own the project, so it is freed here and null tells the caller that
        // nothing was built.
        delete project;
        return nullptr;
    }
    // Reached for a detached project too, so its attributes are read like those of a project in
    // the tree. No id is indexed for projects.
    readAttributes(*project, read, *context.transcoder);
    return project;
}

// Holds the tag by address, so filling the table reads no vocabulary string; the strings are first
// read when builderIndex makes its keys.
struct Row {
    const std::wstring* tag;
    Builder builder;
};

// One row per tag, in the vocabulary's order: the class, its id index and
// its allowed parents' adders in test order.
const std::vector<Row>& rows()
{
    namespace V = PelxVocabulary;
    // The parents within a row are all different classes and are compared exactly, so at most one
    // adder can match. Their order thus affects only the number of comparisons, not where an
    // element ends up. A parent missing from a row does not reject the element; it only loses the
    // typed member.
    static const std::vector<Row> table = {
        {&V::Project::Tag, &buildProject},
        {&V::CameraResponse::Tag, &buildTyped<CpelxCameraResponse, NoIndex, &CpelxCameraInfo::addCameraResponse>},
        {&V::CameraDistortion::Tag, &buildTyped<CpelxCameraDistortion, NoIndex, &CpelxCameraInfo::addCameraDistortion>},
        {&V::Func::Tag,
         &buildTyped<CpelxFunc, NoIndex, &CpelxCameraResponse::addFunc, &CpelxCameraDistortion::addFunc>},
        {&V::Xref::Tag, &buildTyped<CpelxXref, NoIndex, &CpelxProject::addXref, &CpelxCluster::addXref>},
        {&V::Exif::Tag, &buildTyped<CpelxExif, NoIndex, &CpelxImagePlane::addExif>},
        {&V::Locator::Tag, &buildTyped<CpelxLocator, KVL_PELX_ID_INDEX(Locator), &CpelxProject::addLocator,
                                       &CpelxCalibrationSystem::addLocator, &CpelxSceneObject::addLocator>},
        {&V::Position::Tag,
         &buildTyped<CpelxPosition, NoIndex, &CpelxLocator::addPosition, &CpelxPointRelation::addPosition,
                     &CpelxCameraConstraint::addPosition, &CpelxBoundingBox::addPosition, &CpelxKeyGroup::addPosition,
                     &CpelxTrack::addPosition>},
        {&V::Color::Tag, &buildTyped<CpelxColor, NoIndex, &CpelxLocator::addColor, &CpelxMaterial::addColor>},
        {&V::CalibrationSystem::Tag, &buildTyped<CpelxCalibrationSystem, KVL_PELX_ID_INDEX(CalibrationSystem),
                                                 &CpelxProject::addCalibrationSystem>},
        {&V::ReferenceSystem::Tag,
         &buildTyped<CpelxReferenceSystem, KVL_PELX_ID_INDEX(ReferenceSystem), &CpelxProject::addReferenceSystem>},
        {&V::ReferenceDistance::Tag,
         &buildTyped<CpelxReferenceDistance, NoIndex, &CpelxCalibrationSystem::addReferenceDistance,
                     &CpelxReferenceSystem::addReferenceDistance>},
        {&V::ReferenceAxis::Tag, &buildTyped<CpelxReferenceAxis, NoIndex, &CpelxCalibrationSystem::addReferenceAxis,
                                             &CpelxReferenceSystem::addReferenceAxis>},
        {&V::PointRelation::Tag, &buildTyped<CpelxPointRelation, NoIndex, &CpelxProject::addPointRelation>},
        {&V::CameraConstraint::Tag, &buildTyped<CpelxCameraConstraint, NoIndex, &CpelxProject::addCameraConstraint,
                                                &CpelxCameraInfo::addCameraConstraint>},
        {&V::CameraInfo::Tag, &buildTyped<CpelxCameraInfo, KVL_PELX_ID_INDEX(CameraInfo), &CpelxProject::addCameraInfo,
                                          &CpelxMosaic::addCameraInfo>},
        {&V::Shot::Tag, &buildTyped<CpelxShot, KVL_PELX_ID_INDEX(Shot), &CpelxProject::addShot>},
        {&V::TimeRange::Tag, &buildTyped<CpelxTimeRange, NoIndex, &CpelxProject::addTimeRange,
                                         &CpelxCameraConstraint::addTimeRange, &CpelxShot::addTimeRange>},
        {&V::ImagePlane::Tag, &buildTyped<CpelxImagePlane, NoIndex, &CpelxShot::addImagePlane>},
        {&V::MaskPlane::Tag, &buildTyped<CpelxMaskPlane, NoIndex, &CpelxShot::addMaskPlane>},
        {&V::TexturePlane::Tag, &buildTyped<CpelxTexturePlane, NoIndex, &CpelxShot::addTexturePlane>},
        {&V::DepthPlane::Tag, &buildTyped<CpelxDepthPlane, NoIndex, &CpelxShot::addDepthPlane>},
        {&V::ImageFrame::Tag, &buildTyped<CpelxImageFrame, NoIndex, &CpelxImagePlane::addImageFrame>},
        {&V::Marker::Tag, &buildTyped<CpelxMarker, NoIndex, &CpelxImageFrame::addMarker>},
        {&V::TrackingPattern::Tag, &buildTyped<CpelxTrackingPattern, NoIndex, &CpelxMarker::addTrackingPattern>},
        {&V::TrackingArea::Tag, &buildTyped<CpelxTrackingArea, NoIndex, &CpelxMarker::addTrackingArea>},
        {&V::Rectangle::Tag, &buildTyped<CpelxRectangle, NoIndex, &CpelxTrackingPattern::addRectangle,
                                         &CpelxTrackingArea::addRectangle, &CpelxRenderArea::addRectangle>},
        {&V::ContourMask::Tag, &buildTyped<CpelxContourMask, KVL_PELX_ID_INDEX(ContourMask),
                                           &CpelxImageFrame::addContourMask, &CpelxHotSpot::addContourMask>},
        {&V::URLAddress::Tag, &buildTyped<CpelxURLAddress, NoIndex, &CpelxHotSpot::addURLAddress>},
        {&V::EqualizationFunction::Tag,
         &buildTyped<CpelxEqualizationFunction, NoIndex, &CpelxImagePlane::addEqualizationFunction>},
        {&V::PairEqualizationFunc::Tag, &buildTyped<CpelxPairEqualizationFunc, KVL_PELX_ID_INDEX(PairEqualizationFunc),
                                                    &CpelxEqualizationFunction::addPairEqualizationFunc>},
        {&V::LookupTable::Tag, &buildTyped<CpelxLookupTable, NoIndex, &CpelxPairEqualizationFunc::addLookupTable>},
        {&V::CameraFrame::Tag,
         &buildTyped<CpelxCameraFrame, NoIndex, &CpelxProject::addCameraFrame, &CpelxShot::addCameraFrame,
                     &CpelxRenderArea::addCameraFrame, &CpelxMosaic::addCameraFrame, &CpelxPreferences::addCameraFrame,
                     &CpelxExportPreferences::addCameraFrame, &CpelxAnimationPath::addCameraFrame>},
        {&V::HotSpot::Tag, &buildTyped<CpelxHotSpot, NoIndex, &CpelxMosaic::addHotSpot>},
        {&V::RenderArea::Tag, &buildTyped<CpelxRenderArea, NoIndex, &CpelxMosaic::addRenderArea>},
        {&V::Mosaic::Tag, &buildTyped<CpelxMosaic, NoIndex, &CpelxProject::addMosaic>},
        {&V::Stitching::Tag, &buildTyped<CpelxStitching, NoIndex, &CpelxMosaic::addStitching>},
        {&V::Horizon::Tag, &buildTyped<CpelxHorizon, NoIndex, &CpelxMosaic::addHorizon>},
        {&V::Panorama::Tag, &buildTyped<CpelxPanorama, NoIndex, &CpelxMosaic::addPanorama>},
        {&V::Ruler::Tag, &buildTyped<CpelxRuler, NoIndex, &CpelxProject::addRuler>},
        {&V::SceneObject::Tag, &buildTyped<CpelxSceneObject, KVL_PELX_ID_INDEX(SceneObject),
                                           &CpelxProject::addSceneObject, &CpelxSceneObject::addSceneObject>},
        {&V::Line::Tag, &buildTyped<CpelxLine, NoIndex, &CpelxSceneObject::addLine>},
        {&V::CompactMesh::Tag, &buildTyped<CpelxCompactMesh, NoIndex, &CpelxSceneObject::addCompactMesh>},
        {&V::Mesh::Tag, &buildTyped<CpelxMesh, NoIndex, &CpelxSceneObject::addMesh>},
        {&V::Vertex::Tag, &buildTyped<CpelxVertex, NoIndex, &CpelxContourMask::addVertex, &CpelxRuler::addVertex,
                                      &CpelxLine::addVertex, &CpelxMesh::addVertex>},
        {&V::Normal::Tag, &buildTyped<CpelxNormal, NoIndex, &CpelxMesh::addNormal>},
        {&V::TextureCoordinate::Tag, &buildTyped<CpelxTextureCoordinate, NoIndex, &CpelxMesh::addTextureCoordinate>},
        {&V::Face::Tag, &buildTyped<CpelxFace, NoIndex, &CpelxMesh::addFace>},
        {&V::SharpEdge::Tag, &buildTyped<CpelxSharpEdge, NoIndex, &CpelxMesh::addSharpEdge>},
        {&V::MaterialGroup::Tag, &buildTyped<CpelxMaterialGroup, NoIndex, &CpelxMesh::addMaterialGroup>},
        {&V::Material::Tag, &buildTyped<CpelxMaterial, KVL_PELX_ID_INDEX(Material), &CpelxProject::addMaterial>},
        {&V::TextureMap::Tag, &buildTyped<CpelxTextureMap, NoIndex, &CpelxMaterial::addTextureMap>},
        {&V::Transform::Tag, &buildTyped<CpelxTransform, NoIndex, &CpelxRuler::addTransform,
                                         &CpelxSceneObject::addTransform, &CpelxExportPreferences::addTransform>},
        {&V::Translation::Tag,
         &buildTyped<CpelxTranslation, NoIndex, &CpelxCameraFrame::addTranslation, &CpelxTransform::addTranslation>},
        {&V::Rotation::Tag, &buildTyped<CpelxRotation, NoIndex, &CpelxCameraFrame::addRotation,
                                        &CpelxHorizon::addRotation, &CpelxTransform::addRotation>},
        {&V::RotationPivot::Tag, &buildTyped<CpelxRotationPivot, NoIndex, &CpelxTransform::addRotationPivot>},
        {&V::RotationCompensation::Tag,
         &buildTyped<CpelxRotationCompensation, NoIndex, &CpelxTransform::addRotationCompensation>},
        {&V::RotationAxis::Tag, &buildTyped<CpelxRotationAxis, NoIndex, &CpelxTransform::addRotationAxis>},
        {&V::Scaling::Tag, &buildTyped<CpelxScaling, NoIndex, &CpelxTransform::addScaling>},
        {&V::ScalingPivot::Tag, &buildTyped<CpelxScalingPivot, NoIndex, &CpelxTransform::addScalingPivot>},
        {&V::ScalingCompensation::Tag,
         &buildTyped<CpelxScalingCompensation, NoIndex, &CpelxTransform::addScalingCompensation>},
        {&V::Preferences::Tag, &buildTyped<CpelxPreferences, NoIndex, &CpelxProject::addPreferences>},
        {&V::ExportPreferences::Tag, &buildTyped<CpelxExportPreferences, NoIndex, &CpelxProject::addExportPreferences>},
        {&V::IntegerValue::Tag,
         &buildTyped<CpelxIntegerValue, NoIndex, &CpelxExif::addIntegerValue, &CpelxPreferences::addIntegerValue,
                     &CpelxExportPreferences::addIntegerValue>},
        {&V::BooleanValue::Tag, &buildTyped<CpelxBooleanValue, NoIndex, &CpelxPreferences::addBooleanValue,
                                            &CpelxExportPreferences::addBooleanValue>},
        {&V::RealValue::Tag, &buildTyped<CpelxRealValue, NoIndex, &CpelxExif::addRealValue,
                                         &CpelxPreferences::addRealValue, &CpelxExportPreferences::addRealValue>},
        {&V::StringValue::Tag, &buildTyped<CpelxStringValue, NoIndex, &CpelxExif::addStringValue,
                                           &CpelxPreferences::addStringValue, &CpelxExportPreferences::addStringValue>},
        {&V::ColorValue::Tag, &buildTyped<CpelxColorValue, NoIndex, &CpelxPreferences::addColorValue,
                                          &CpelxExportPreferences::addColorValue>},
        {&V::BinaryObject::Tag, &buildTyped<CpelxBinaryObject, NoIndex, &CpelxPreferences::addBinaryObject,
                                            &CpelxExportPreferences::addBinaryObject>},
        {&V::AnimationPath::Tag,
         &buildTyped<CpelxAnimationPath, KVL_PELX_ID_INDEX(AnimationPath), &CpelxProject::addAnimationPath>},
        {&V::MappingGroup::Tag, &buildTyped<CpelxMappingGroup, NoIndex, &CpelxProject::addMappingGroup>},
        {&V::FaceGroup::Tag, &buildTyped<CpelxFaceGroup, NoIndex, &CpelxMappingGroup::addFaceGroup>},
        {&V::Chunk::Tag, &buildTyped<CpelxChunk, KVL_PELX_ID_INDEX(Chunk), &CpelxProject::addChunk>},
        {&V::Cluster::Tag, &buildTyped<CpelxCluster, KVL_PELX_ID_INDEX(Cluster), &CpelxProject::addCluster>},
        {&V::BoundingBox::Tag,
         &buildTyped<CpelxBoundingBox, NoIndex, &CpelxProject::addBoundingBox, &CpelxCluster::addBoundingBox>},
        {&V::KeyPoint::Tag, &buildTyped<CpelxKeyPoint, NoIndex, &CpelxKeyGroup::addKeyPoint, &CpelxTrack::addKeyPoint>},
        {&V::KeyGroup::Tag, &buildTyped<CpelxKeyGroup, NoIndex, &CpelxTrack::addKeyGroup>},
        {&V::Track::Tag, &buildTyped<CpelxTrack, KVL_PELX_ID_INDEX(Track), &CpelxProject::addTrack>},
        {&V::Gis::Tag, &buildTyped<CpelxGis, NoIndex, &CpelxExportPreferences::addGis>},
    };
    return table;
}

#undef KVL_PELX_ID_INDEX

// Keyed by the tags in UTF-16, the reader's own form, so that finding the
// builder of a start tag copies nothing. The tags are ASCII.
struct BuilderIndex {
    // Owns the characters that the keys of byTag point at. It must not be changed after the map is
    // filled, and a copy of the whole struct would have keys that still point into the original's
    // strings.
    std::vector<std::u16string> tags;
    std::unordered_map<std::u16string_view, Builder> byTag;
};

const BuilderIndex& builderIndex()
{
    // The lambda runs once, on the first call, and later calls share the finished index.
    static const BuilderIndex index = [] {
        BuilderIndex built;
        // Short strings keep their characters inside the string object itself, so a growing vector
        // would move them and leave the keys already made dangling. Reserving one place per row
        // rules out any growth in the loop.
        built.tags.reserve(rows().size()); // the views below point into these strings
        for (const Row& row : rows()) {
            // Copies unit by unit from wchar_t to char16_t, whatever the width of wchar_t. This is
            // right for ASCII tags, but a character beyond 16 bits would be cut.
            built.tags.emplace_back(row.tag->begin(), row.tag->end());
            // emplace keeps the first entry for a key, so a second row with the same tag would
            // have no effect.
            built.byTag.emplace(built.tags.back(), row.builder);
        }
        // Even if this moves instead of building in place, the vector hands over its storage, so
        // the strings stay where they are and the keys remain valid.
        return built;
    }();
    return index;
}

} // namespace

bool isKnownTag(const CxmlText16& tag)
{
    // The match is exact, including case, and the view borrows the caller's text only for the
    // duration of the lookup.
    return builderIndex().byTag.count(std::u16string_view(tag.data, tag.size)) > 0;
}

// The return value says only whether the tag is known. False leaves result untouched, so the
// caller can build something else; true with a null result means the tag is known but the element
// was left out, as happens to a second root.
bool build(const CxmlStartTag& read, CxmlElement* parent, Context& context, CxmlElement*& result)
{
    // Bound by reference, because a plain auto would copy the whole map for every start tag.
    const auto& byTag = builderIndex().byTag;
    const auto found = byTag.find(std::u16string_view(read.getName().data, read.getName().size));
    if (found == byTag.end()) {
        return false;
    }
    result = found->second(read, parent, context);
    return true;
}

// Counts distinct tags, which would be fewer than the rows if two rows shared a tag. Calling it
// builds the index if that has not happened yet.
std::size_t getBuilderCount()
{
    return builderIndex().byTag.size();
}

} // namespace PelxBuilders
