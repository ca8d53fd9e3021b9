#include "IMultiFileLoaderPlugin.h"

// The meta-object of the multi-file loader interface is generated for this file.
