/*
 * Puts a plane in its not-computed state, whose negative values make PhotoData compute it.
 */
#include "ImagePlane.h"

namespace Kvl::Data {

ImagePlane::ImagePlane()
{
    transform.setToIdentity();
}

void ImagePlane::Init()
{
    fovY = -1.0;
    width = -1.0;
    height = -1.0;
    left = -1.0;
    bottom = -1.0;
    distance = -1.0;
    transform.setToIdentity();
}

} // namespace Kvl::Data
