#pragma once

// What the frame benchmarks share: an OpenGL 3.3 context drawing into an
// offscreen target of a fixed size, the time of one draw to its end on the
// device, and the median of a run's times.
#include "render/SceneRenderer.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QString>

#include <QOpenGLFunctions_3_3_Core>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace GraphicsBench {

inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

template<class Draw>
double TimedMs(QOpenGLFunctions_3_3_Core& gl, Draw draw)
{
    gl.glFinish();
    const auto start = std::chrono::steady_clock::now();
    draw();
    gl.glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The context current and its target bound once open() has answered true;
// open() says on stderr why it did not.
class OffscreenFrame {
public:
    bool open(int width, int height)
    {
        m_surface.create();
        QString error;
        m_context = Mavix::Graphics::GlContext::CreateCoreContext(&m_surface, &error);
        if (!m_context) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }
        m_gl = m_context->versionFunctions<QOpenGLFunctions_3_3_Core>();
        m_target =
            std::make_unique<QOpenGLFramebufferObject>(width, height, QOpenGLFramebufferObject::CombinedDepthStencil);
        m_target->bind();
        return m_gl != nullptr;
    }

    QOpenGLFunctions_3_3_Core* gl() const { return m_gl; }
    QOpenGLFramebufferObject& target() const { return *m_target; }

private:
    QOffscreenSurface m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    QOpenGLFunctions_3_3_Core* m_gl = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> m_target;
};

} // namespace GraphicsBench
