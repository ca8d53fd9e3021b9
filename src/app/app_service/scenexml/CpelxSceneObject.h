/*
 * Describes a scene object through an attribute table and a child table that the class expands
 * into its members. Because objects can hold further objects, the elements form a tree.
 */
#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxCompactMesh;
class CpelxLine;
class CpelxLocator;
class CpelxMesh;
// Named here because the class is one of its own child types, listed in the table below.
class CpelxSceneObject;
class CpelxTransform;

// "SOBJ": a named object of the scene: its transforms, sub-objects,
// locators and geometry.
#define CPELX_SCENE_OBJECT_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                             \
    ATTRIBUTE(PelxInt, i, I, 0, PelxUnlessDefault)                                                                     \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)

// Transforms, sub-objects and locators are lists, while each kind of geometry is single. The three
// geometry rows are separate, so the table does not make a compact mesh, a mesh and a line exclude
// one another.
#define CPELX_SCENE_OBJECT_CHILDREN(CHILD_LIST, CHILD_SINGLE)                                                          \
    CHILD_LIST(CpelxTransform, Transform)                                                                              \
    CHILD_LIST(CpelxSceneObject, SceneObject)                                                                          \
    CHILD_LIST(CpelxLocator, Locator)                                                                                  \
    CHILD_SINGLE(CpelxCompactMesh, CompactMesh)                                                                        \
    CHILD_SINGLE(CpelxMesh, Mesh)                                                                                      \
    CHILD_SINGLE(CpelxLine, Line)

class KVL_APP_SERVICE_EXPORT CpelxSceneObject : public CxmlElement {
public:
    CpelxSceneObject();
    ~CpelxSceneObject() override;

    bool copyFrom(const CpelxSceneObject& other);
    // Fixed at false, so an object numbered 0 with no name or geometry still keeps its place in
    // the tree.
    bool isDefault() const override;
    void writeAttributes(CxmlFormatter& formatter) const override;

    KVL_PELX_ATTRIBUTES(CpelxSceneObject, PelxVocabulary::SceneObject, CPELX_SCENE_OBJECT_ATTRIBUTES)
    KVL_PELX_CHILDREN(CpelxSceneObject, CPELX_SCENE_OBJECT_CHILDREN)
};
