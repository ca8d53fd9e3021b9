#include "LeftTopAnim.h"

#include <ui_toolkit/photo/GraphicsPhotoItem.h>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {

LeftTopAnim::LeftTopAnim() = default;

void LeftTopAnim::CreateMask()
{
    const QSizeF size = Item()->size();
    // The share of the time covered once this step is painted.
    const double done = Duration() > 0 ? std::min(1.0, double(Elapsed() + StepInterval()) / Duration()) : 1.0;
    SetMask(QRegion(0, 0, int(std::ceil(size.width() * done)), int(std::ceil(size.height() * done))));
}

} // namespace Kvl::UiToolkit
