/*
 * Describes the root of a scene as two macro tables, one for its attributes and one for its child
 * elements, and a class that is generated from them. The tables take other macros as parameters
 * (ATTRIBUTE, CHILD_LIST and so on), so one list of rows can be expanded several times with
 * different meanings. The class body expands both for its declarations, and the .cpp expands the
 * child table again for the definitions. A change to a row therefore reaches the declarations and
 * the code together.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

// Forward declarations are enough for the child table, and they keep users of this header from
// pulling in the header of every child class.
class CpelxAnimationPath;
class CpelxBoundingBox;
class CpelxCalibrationSystem;
class CpelxCameraConstraint;
class CpelxCameraFrame;
class CpelxCameraInfo;
class CpelxChunk;
class CpelxCluster;
class CpelxExportPreferences;
class CpelxLocator;
class CpelxMappingGroup;
class CpelxMaterial;
class CpelxMosaic;
class CpelxPointRelation;
class CpelxPreferences;
class CpelxReferenceSystem;
class CpelxRuler;
class CpelxSceneObject;
class CpelxShot;
class CpelxTimeRange;
class CpelxTrack;
class CpelxXref;

// "PELX": the root of a scene description: its version and origin, and the
// lists of every kind of scene content.
#define CPELX_PROJECT_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                  \
    ATTRIBUTE(PelxText, v, V, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxText, app, App, L"", PelxUnlessDefault)                                                              \
    ATTRIBUTE(PelxText, path, Path, L"", PelxUnlessDefault)                                                            \
    ATTRIBUTE(PelxInt, wrs, Wrs, 0, PelxUnlessDefault)                                                                 \
    ATTRIBUTE(PelxText, id, Id, L"", PelxUnlessDefault)

// Each row gives the child class and the name used for it in the project. CHILD_SINGLE rows stand
// for one element, such as the bounding box; CHILD_LIST rows hold any number, such as the shots.
// INT_LIST and the like belong to the attribute table, so the two tables are not interchangeable.
#define CPELX_PROJECT_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                               \
    CHILD_SINGLE(CpelxMosaic, Mosaic)                                                                                  \
    CHILD_SINGLE(CpelxPreferences, Preferences)                                                                        \
    CHILD_SINGLE(CpelxExportPreferences, ExportPreferences)                                                            \
    CHILD_SINGLE(CpelxTimeRange, TimeRange)                                                                            \
    CHILD_SINGLE(CpelxBoundingBox, BoundingBox)                                                                        \
    CHILD_LIST(CpelxLocator, Locator)                                                                                  \
    CHILD_LIST(CpelxReferenceSystem, ReferenceSystem)                                                                  \
    CHILD_LIST(CpelxCalibrationSystem, CalibrationSystem)                                                              \
    CHILD_LIST(CpelxPointRelation, PointRelation)                                                                      \
    CHILD_LIST(CpelxCameraConstraint, CameraConstraint)                                                                \
    CHILD_LIST(CpelxCameraInfo, CameraInfo)                                                                            \
    CHILD_LIST(CpelxShot, Shot)                                                                                        \
    CHILD_LIST(CpelxMaterial, Material)                                                                                \
    CHILD_LIST(CpelxSceneObject, SceneObject)                                                                          \
    CHILD_LIST(CpelxCameraFrame, CameraFrame)                                                                          \
    CHILD_LIST(CpelxRuler, Ruler)                                                                                      \
    CHILD_LIST(CpelxAnimationPath, AnimationPath)                                                                      \
    CHILD_LIST(CpelxMappingGroup, MappingGroup)                                                                        \
    CHILD_LIST(CpelxXref, Xref)                                                                                        \
    CHILD_LIST(CpelxChunk, Chunk)                                                                                      \
    CHILD_LIST(CpelxCluster, Cluster)                                                                                  \
    CHILD_LIST(CpelxTrack, Track)

// Every attribute row is PelxUnlessDefault, so only values that differ are written: with wrs at 5
// and the texts empty, wrs is the one attribute that appears.
class KVL_APP_SERVICE_EXPORT CpelxProject : public CxmlElement {
public:
    // Hands the base the address of the project tag, which ties the object to its element name for
    // life.
    CpelxProject();
    ~CpelxProject() override;

    bool copyFrom(const CpelxProject& other);
    // Differs from elements such as CpelxRotation, which compare their values: here the answer is
    // fixed, so an empty project still yields its root element.
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    // PelxVocabulary::Project is the same scope that supplies the tag in the constructor, so both
    // must name the same element.
    KVL_PELX_ATTRIBUTES(CpelxProject, PelxVocabulary::Project, CPELX_PROJECT_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxProject, CPELX_PROJECT_CHILDREN)
};
