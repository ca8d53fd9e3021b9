#pragma once

#include <Mavix/Graphics/QvmGraphicsNode.h>

namespace Mavix::Graphics {

// Draws a main node and picks it through a proxy node: every render node of
// the main node has the proxy's first render node as its pick proxy, so the
// pick hits the proxy's geometry and reports the main node. Both follow this
// node's frame; the proxy is never drawn. The main node records this node
// under the attachment key InterfaceID().
class MVX_GRAPHICS_OBJECTS_EXPORT QvmGraphicsNodeWithProxy : public QvmGraphicsNode {
public:
    static const Hwx::Objects::Intern& InterfaceID();
    // Null when either node is null or they are the same; each is held with a reference.
    static QvmGraphicsNodeWithProxy* createGraphicsNodeWithProxy(QvmGraphicsNode* main, QvmGraphicsNode* proxy);
    static QvmGraphicsNodeWithProxy* getGraphicsNodeWithProxy(QvmGraphicsNode* node); // from its main node

    const char* ClassName() const override;
    void* GetInterface(const Hwx::Objects::Intern& key) override;

    bool isProxyNode(const QvmGraphicsNode* node) const;
    QvmGraphicsNode* getMainNode() const;
    QvmGraphicsNode* getProxyNode() const;

protected:
    QvmGraphicsNodeWithProxy();
    ~QvmGraphicsNodeWithProxy() override;

private:
    QvmGraphicsNode* m_main = nullptr;  // held as a child
    QvmGraphicsNode* m_proxy = nullptr; // held as a child
};

} // namespace Mavix::Graphics
