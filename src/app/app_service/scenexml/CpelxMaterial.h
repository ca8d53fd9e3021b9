#pragma once

#include "CxmlElement.h"
#include "PelxElementTable.h"
#include <kvl_app_service_export.h>

class CpelxColor;
class CpelxTextureMap;

// "MTL": a material of a project, coloured by one colour or by one texture
// map. Always written (isDefault stays false).
#define CPELX_MATERIAL_ATTRIBUTES(ATTRIBUTE, INT_LIST)                                                                 \
    ATTRIBUTE(PelxUInt, i, I, 0u, PelxUnlessDefault)                                                                   \
    ATTRIBUTE(PelxText, n, N, L"", PelxUnlessDefault)                                                                  \
    ATTRIBUTE(PelxReal, a, A, 1.0, PelxUnlessDefault)

// The two colourings exclude each other in the adders, which the table's
// single-child rows cannot express, so they are written by hand.
class KVL_APP_SERVICE_EXPORT CpelxMaterial : public CxmlElement {
public:
    // Values of getMaterialKind.
    enum EMaterialKind { EColor = 0, ETextureMap = 1, ENone = 2 };

    CpelxMaterial();
    ~CpelxMaterial() override;

    bool copyFrom(const CpelxMaterial& other);
    void writeAttributes(CxmlFormatter& formatter) const override;

    // Each adder always appends the new child (so it is written), but stores
    // it only while the material has neither colouring: the first one added
    // wins. Removing the stored one makes room for the other kind.
    CpelxColor* addColor();
    void removeColor();
    CpelxColor* getColor() { return Color; }
    const CpelxColor* getColor() const { return Color; }
    CpelxTextureMap* addTextureMap();
    void removeTextureMap();
    CpelxTextureMap* getTextureMap() { return TextureMap; }
    const CpelxTextureMap* getTextureMap() const { return TextureMap; }

    // EColor when a colour is stored, else ETextureMap when a texture map is,
    // else ENone.
    int getMaterialKind() const;

    KVL_PELX_ATTRIBUTES(CpelxMaterial, PelxVocabulary::Material, CPELX_MATERIAL_ATTRIBUTES)

protected:
    void detachTypedChild(CxmlElement* child) override;

    CpelxColor* Color = nullptr;
    CpelxTextureMap* TextureMap = nullptr;

private:
    bool hasColoring() const { return Color != nullptr || TextureMap != nullptr; }
};
