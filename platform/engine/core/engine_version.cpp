#include "platform/engine/engine_version.h"

extern "C" int GetEngineDllVersion() { return kEngineInterfaceVersion; }
