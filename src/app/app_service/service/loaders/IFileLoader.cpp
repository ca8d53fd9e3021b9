#include "IFileLoader.h"

// The signal and meta-object of the loader interface are generated for this file.
