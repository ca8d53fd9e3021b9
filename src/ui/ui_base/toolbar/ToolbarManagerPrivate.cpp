/*
 * Constructor and destructor are defaulted here, where the guarded ToolBar and QLabel are complete
 * types.
 */
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/toolbar/ToolbarManagerPrivate.h>

#include <QLabel>

namespace Kvl::UiBase {

ToolbarManagerPrivate::ToolbarManagerPrivate() = default;

ToolbarManagerPrivate::~ToolbarManagerPrivate() = default;

} // namespace Kvl::UiBase
