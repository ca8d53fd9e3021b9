#pragma once

// Helpers shared by the scene-graph node tests.
#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/vec3.h>
#include <Mavix/Graphics/QvmGraphicsNode.h>

#include <gtest/gtest.h>

#include <memory>

namespace GraphicsObjectsTest {

// Holds the reference a factory returns and releases it at the end.
template<class T>
class Owned {
public:
    explicit Owned(T* node) : m_node(node) {}
    ~Owned()
    {
        if (m_node != nullptr)
            m_node->ReleaseRef();
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* operator->() const { return m_node; }
    T& operator*() const { return *m_node; }
    T* get() const { return m_node; }
    // Gives the reference up early (the test releases it itself).
    T* release()
    {
        T* node = m_node;
        m_node = nullptr;
        return node;
    }

private:
    T* m_node;
};

// A holder that takes over the reference a factory returned.
template<class T>
Hwx::Objects::AutoPtr<T> Adopt(T* node)
{
    Hwx::Objects::AutoPtr<T> holder(node);
    node->ReleaseRef();
    return holder;
}

inline std::shared_ptr<const Hwx::Graphics::ARenderNode::Geometry>
GeometryOf(const Mavix::Graphics::QvmGraphicsNode& node, size_t index = 0)
{
    return node.renderNodes().at(index)->geometry();
}

inline void ExpectNear(const Hwx::vec3<float>& actual, const Hwx::vec3<float>& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace GraphicsObjectsTest
