#include "IMeshResult.h"

namespace Kvl::Services {

IMeshResult::~IMeshResult() = default;

QString IMeshResult::MeshNoteTitle() const
{
    return QString();
}

QString IMeshResult::MeshNoteText() const
{
    return QString();
}

} // namespace Kvl::Services
