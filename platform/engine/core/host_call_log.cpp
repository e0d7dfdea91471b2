/*
 * Hands out one shared call log, built on first use.
 */
#include "platform/engine/core/host_call_log.h"

namespace engine {

CHostCallLog& HostCallLog() {
  static CHostCallLog log;
  return log;
}

}  // namespace engine
