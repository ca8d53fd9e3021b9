/*
 * Gives the concrete export kinds their kind codes and their way to copy themselves. One macro
 * writes both overrides for a class, so a copy made through a base pointer keeps the real class,
 * its fields and its code.
 */
#include "ExportParameters.h"

namespace Kvl::Services {

ExportParameters::~ExportParameters() = default;

int ExportParameters::getType() const
{
    return eExportObj;
}

// Copies the base fields only. A derived class without its own override would be cut down to them,
// and the copy would report eExportObj.
std::unique_ptr<ExportParameters> ExportParameters::clone() const
{
    return std::make_unique<ExportParameters>(*this);
}

// Here *this has the class's own type, so the copy takes all its fields. Pointers are copied as
// pointers: a cloned AVIExportParameters uses the same viewport as its source.
#define KVL_EXPORT_KIND(Class, kind)                                                                                   \
    int Class::getType() const                                                                                         \
    {                                                                                                                  \
        return kind;                                                                                                   \
    }                                                                                                                  \
    std::unique_ptr<ExportParameters> Class::clone() const                                                             \
    {                                                                                                                  \
        return std::make_unique<Class>(*this);                                                                         \
    }

KVL_EXPORT_KIND(OBJExportParameters, eExportObj)
KVL_EXPORT_KIND(STLExportParameters, eExportStl)
KVL_EXPORT_KIND(FBXExportParameters, eExportFbx)
KVL_EXPORT_KIND(QVPExportParameters, eExportScanProject)
KVL_EXPORT_KIND(OBJQuadExportParameters, eExportObjQuads)
KVL_EXPORT_KIND(PNGExportParameters, eExportImage)
KVL_EXPORT_KIND(AVIExportParameters, eExportVideo)
KVL_EXPORT_KIND(PTSExportParameters, eExportPts)
KVL_EXPORT_KIND(XYZExportParameters, eExportXyz)

#undef KVL_EXPORT_KIND

} // namespace Kvl::Services
