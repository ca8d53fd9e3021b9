#pragma once

#include <ui_base/tool/EToolActivationButton.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Kvl::UiBase {

class InteractiveTool;

class ToolStackPrivate {
public:
    // Last element is the top.
    using Stack = std::vector<std::shared_ptr<InteractiveTool>>;

    // Orders the buttons wheel, middle, right, left (the search order for the
    // operating tool), any other value after them.
    struct SearchOrder {
        static int rank(EToolActivationButton button);
        bool operator()(EToolActivationButton a, EToolActivationButton b) const;
    };

    // The entry of a button, created when missing. Map nodes never move, so
    // the reference stays valid while other entries are added.
    Stack& entry(EToolActivationButton button);
    // The entry of a button, or null without creating one.
    Stack* findEntry(EToolActivationButton button) const;

    static void resetStack(Stack& stack);

    // Guards the map's structure only; one thread at a time uses a given stack.
    mutable std::mutex entriesLock;
    std::map<EToolActivationButton, Stack, SearchOrder> entries;
};

} // namespace Kvl::UiBase
