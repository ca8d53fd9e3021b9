#pragma once

#include "Loader.h"

namespace Kvl::Services {

// Mesh loaders do not read the file: they record its path in a new mesh scene
// for the component that opens the mesh afterwards. The scene keeps the
// affinity of the thread that ran the load.
class KVL_APP_SERVICE_EXPORT LoaderMesh : public Loader {
    Q_OBJECT
public:
    using Loader::Loader;

    std::shared_ptr<Kvl::Data::ISceneData> LoadFile(const QString& path) override;
};

// The registered mesh kinds differ only in their name, extensions and description.
class KVL_APP_SERVICE_EXPORT LoaderQvm : public LoaderMesh {
    Q_OBJECT
public:
    LoaderQvm();
};

class KVL_APP_SERVICE_EXPORT LoaderOBJ : public LoaderMesh {
    Q_OBJECT
public:
    LoaderOBJ();
};

class KVL_APP_SERVICE_EXPORT LoaderPLY : public LoaderMesh {
    Q_OBJECT
public:
    LoaderPLY();
};

class KVL_APP_SERVICE_EXPORT LoaderSTL : public LoaderMesh {
    Q_OBJECT
public:
    LoaderSTL();
};

} // namespace Kvl::Services
