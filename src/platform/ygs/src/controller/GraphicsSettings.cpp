/*
 * Keeps the option values consistent across threads by taking one mutex in every setter and
 * getter. Setters only store; nobody is notified, so a reader sees a change the next time it asks.
 * Readers that need several options take them together through values().
 */
#include "GraphicsSettings.h"

namespace Mavix::Graphics {

void GraphicsSettings::setContinuousRendering(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.continuousRendering = on;
}

void GraphicsSettings::set3DWidgetColor(const Objects::Color4& color)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.widgetColor = color;
}

void GraphicsSettings::setWidgetEffects(bool on)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.widgetEffects = on;
}

void GraphicsSettings::setMaxBrushSelectionRings(int rings)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.maxBrushSelectionRings = rings;
}

void GraphicsSettings::setSelectionPolygonFillColor(const Objects::Color4& color)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.selectionPolygonFillColor = color;
}

void GraphicsSettings::setMinFrameRate(float fps)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.minFrameRate = fps;
}

void GraphicsSettings::setFixedMaxTextureSize(bool enabled, int size)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.fixedMaxTextureSize = enabled;
    // The size counts only while the limit is on: (true, 2048) stores 2048, (false, 2048) stores
    // 0.
    m_values.maxTextureSize = enabled ? size : 0;
}

bool GraphicsSettings::interactiveCameraOperations() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Derived from the minimum frame rate, with no flag of its own: the initial 0 gives false, 15
    // gives true, and a negative rate gives false.
    return m_values.minFrameRate > 0.0f;
}

int GraphicsSettings::maxBrushSize() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values.maxBrushSize;
}

void GraphicsSettings::setBrushCursorColor(const Objects::Color4& color)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.brushCursorColor = color;
}

void GraphicsSettings::setBrushCursorWidth(float pixels)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.brushCursorWidth = pixels;
}

GraphicsSettings::Values GraphicsSettings::values() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Copied under the lock, so the caller gets a matching set and can read it without locking;
    // later changes do not reach the copy.
    return m_values;
}

} // namespace Mavix::Graphics
