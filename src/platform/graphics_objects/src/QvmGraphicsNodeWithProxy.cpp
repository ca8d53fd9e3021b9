/*
 * Pairs a main node, which is drawn, with a proxy node that stands in for it when picking. Both
 * become children of this object, but only the main one is drawn, and its render nodes are pointed
 * at the proxy's first render node.
 */
#include "NodeFactory.h"

#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>

namespace Mavix::Graphics {

const Hwx::Objects::Intern& QvmGraphicsNodeWithProxy::InterfaceID()
{
    static const Hwx::Objects::Intern id("QvmGraphicsNodeWithProxy");
    return id;
}

QvmGraphicsNodeWithProxy* QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(QvmGraphicsNode* main,
                                                                                QvmGraphicsNode* proxy)
{
    if (main == nullptr || proxy == nullptr || main == proxy)
        return nullptr;
    QvmGraphicsNodeWithProxy* node = NodeFactory::Initialised(new QvmGraphicsNodeWithProxy);
    node->m_main = main;
    node->m_proxy = proxy;
    // The key recorded on the main node is what getGraphicsNodeWithProxy() looks up later.
    node->adoptChild(main, true, true, &InterfaceID());
    node->adoptChild(proxy, false, true);
    // The list is never empty, as a node owns at least one render node. Only render nodes the main
    // node has at this moment are redirected.
    Hwx::Graphics::ARenderNode* target = proxy->renderNodes().front();
    for (Hwx::Graphics::ARenderNode* drawn : main->renderNodes())
        drawn->setPickProxy(target);
    return node;
}

QvmGraphicsNodeWithProxy* QvmGraphicsNodeWithProxy::getGraphicsNodeWithProxy(QvmGraphicsNode* node)
{
    if (node == nullptr)
        return nullptr;
    return static_cast<QvmGraphicsNodeWithProxy*>(node->GetAttachmentVoidData(InterfaceID()));
}

const char* QvmGraphicsNodeWithProxy::ClassName() const
{
    return "QvmGraphicsNodeWithProxy";
}

void* QvmGraphicsNodeWithProxy::GetInterface(const Hwx::Objects::Intern& key)
{
    return key == InterfaceID() ? this : QvmGraphicsNode::GetInterface(key);
}

QvmGraphicsNodeWithProxy::QvmGraphicsNodeWithProxy() = default;

QvmGraphicsNodeWithProxy::~QvmGraphicsNodeWithProxy()
{
    // The redirection is undone before the children are released, since the release drops the
    // references that adoptChild() took on both nodes.
    if (m_main != nullptr) {
        for (Hwx::Graphics::ARenderNode* drawn : m_main->renderNodes())
            drawn->setPickProxy(nullptr);
    }
    releaseChildren();
}

bool QvmGraphicsNodeWithProxy::isProxyNode(const QvmGraphicsNode* node) const
{
    return node != nullptr && node == m_proxy;
}

QvmGraphicsNode* QvmGraphicsNodeWithProxy::getMainNode() const
{
    return m_main;
}

QvmGraphicsNode* QvmGraphicsNodeWithProxy::getProxyNode() const
{
    return m_proxy;
}

} // namespace Mavix::Graphics
