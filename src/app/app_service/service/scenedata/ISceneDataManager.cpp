/*
 * Gives the abstract manager its parentless QObject base and its destructor.
 */
#include "ISceneDataManager.h"

namespace Kvl::Data {

ISceneDataManager::ISceneDataManager() : QObject(nullptr) {}

ISceneDataManager::~ISceneDataManager() = default;

} // namespace Kvl::Data
