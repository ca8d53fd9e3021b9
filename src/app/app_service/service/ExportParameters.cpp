/*
 * Gives each export format a kind number and a clone, so that code holding only the base class can
 * tell formats apart and copy the settings whole.
 */
#include "ExportParameters.h"

namespace Kvl::Services {

ExportParameters::~ExportParameters() = default;

int ExportParameters::getType() const
{
    return 0;
}

std::unique_ptr<ExportParameters> ExportParameters::clone() const
{
    return std::make_unique<ExportParameters>(*this);
}

// Each class needs its own clone: the inherited one would copy just the base part and lose the
// format's settings.
#define KVL_EXPORT_KIND(Class, kind)                           \
    int Class::getType() const { return kind; }                \
    std::unique_ptr<ExportParameters> Class::clone() const     \
    {                                                          \
        return std::make_unique<Class>(*this);                 \
    }

// The base class answers 0 as well, and no class here answers 5.
KVL_EXPORT_KIND(OBJExportParameters, 0)
KVL_EXPORT_KIND(STLExportParameters, 1)
KVL_EXPORT_KIND(FBXExportParameters, 2)
KVL_EXPORT_KIND(QVPExportParameters, 3)
KVL_EXPORT_KIND(OBJQuadExportParameters, 4)
KVL_EXPORT_KIND(PNGExportParameters, 6)
KVL_EXPORT_KIND(AVIExportParameters, 7)
KVL_EXPORT_KIND(PTSExportParameters, 8)
KVL_EXPORT_KIND(XYZExportParameters, 9)

#undef KVL_EXPORT_KIND

} // namespace Kvl::Services
