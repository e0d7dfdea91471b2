/*
 * Answers the header's constant through a C-linkage function, callable by plain name.
 */
#include "platform/engine/core/engine_version.h"

extern "C" int GetEngineDllVersion() { return kEngineInterfaceVersion; }
