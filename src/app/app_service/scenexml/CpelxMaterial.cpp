/*
 * Keeps a material's colour and texture map in step with its child list. The adders append a new
 * child and store a pointer to it only while neither colouring is set; the removers clear that
 * pointer and then delete the child.
 */
#include "CpelxMaterial.h"

#include "CpelxColor.h"
#include "CpelxTextureMap.h"

CpelxMaterial::CpelxMaterial() : CxmlElement(&PelxVocabulary::Material::Tag) {}

CpelxMaterial::~CpelxMaterial() = default;

// Copying does not apply the one-of-two rule: each colouring the source has
// is created when missing and copied, so both may end up stored.
bool CpelxMaterial::copyFrom(const CpelxMaterial& other)
{
    copyAttributesFrom(other);
    // A colouring the source lacks is left as it is here, so copying onto a material in use merges
    // rather than replaces.
    if (other.Color != nullptr) {
        if (Color == nullptr) {
            Color = new CpelxColor();
            addChild(Color);
        }
        Color->copyFrom(*other.Color);
    }
    if (other.TextureMap != nullptr) {
        if (TextureMap == nullptr) {
            TextureMap = new CpelxTextureMap();
            addChild(TextureMap);
        }
        TextureMap->copyFrom(*other.TextureMap);
    }
    return true;
}

KVL_PELX_DEFINE_WRITE_ATTRIBUTES(CpelxMaterial)

CpelxColor* CpelxMaterial::addColor()
{
    CpelxColor* child = new CpelxColor();
    // Tested before the assignment; on a second call the returned child differs from getColor().
    if (!hasColoring())
        Color = child;
    addChild(child);
    return child;
}

void CpelxMaterial::removeColor()
{
    if (Color == nullptr)
        return;
    CpelxColor* child = Color;
    // Cleared first, so Color does not point at a deleted child while deleteChild runs.
    Color = nullptr;
    deleteChild(child);
}

CpelxTextureMap* CpelxMaterial::addTextureMap()
{
    CpelxTextureMap* child = new CpelxTextureMap();
    if (!hasColoring())
        TextureMap = child;
    addChild(child);
    return child;
}

void CpelxMaterial::removeTextureMap()
{
    if (TextureMap == nullptr)
        return;
    CpelxTextureMap* child = TextureMap;
    TextureMap = nullptr;
    deleteChild(child);
}

int CpelxMaterial::getMaterialKind() const
{
    // Colour is tested first, so a material that holds both after a copy reports EColor.
    if (Color != nullptr)
        return EColor;
    if (TextureMap != nullptr)
        return ETextureMap;
    return ENone;
}

// Matches by address and frees nothing; an appended but unstored child changes neither pointer.
void CpelxMaterial::detachTypedChild(CxmlElement* child)
{
    if (child == Color)
        Color = nullptr;
    if (child == TextureMap)
        TextureMap = nullptr;
}
