#pragma once

#include <mvx_ygs_export.h>

#include <Hwx/Objects/ARefCounted.h>

namespace Mavix::Graphics {

// The counted scene as a viewport hands it out; callers cast it to QvmScene.
class MVX_YGS_EXPORT IScene : public Hwx::Objects::ARefCounted {
public:
    ~IScene() override;
};

} // namespace Mavix::Graphics
