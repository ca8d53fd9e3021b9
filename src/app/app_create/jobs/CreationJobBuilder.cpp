/*
 * Adds local reconstruction to the services' mesh job builder: each call creates a new task from
 * the project and returns it in a shared pointer, without starting it.
 */
#include "CreationJobBuilder.h"

#include <app_create/reconstruction/LocalReconstructionTask.h>

#include <utility>

namespace Kvl::AppCreate {

CreationJobBuilder::CreationJobBuilder(Kvl::Services::MeshJobServices services)
    : Kvl::Services::MeshJobBuilder(std::move(services))
{}

CreationJobBuilder::~CreationJobBuilder() = default;

QSharedPointer<LocalReconstructionTask>
CreationJobBuilder::NewLocalReconstruction(const LocalReconstructProject& project)
{
    return QSharedPointer<LocalReconstructionTask>::create(project);
}

} // namespace Kvl::AppCreate
