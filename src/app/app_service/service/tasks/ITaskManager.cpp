/*
 * Defines the task manager interface's constructor, which sets no parent, and destructor.
 */
#include "ITaskManager.h"

namespace Kvl::Services {

ITaskManager::ITaskManager() : QObject(nullptr) {}

ITaskManager::~ITaskManager() = default;

} // namespace Kvl::Services
