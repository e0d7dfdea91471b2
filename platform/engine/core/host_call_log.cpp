#include "platform/engine/host_call_log.h"

namespace engine {

CHostCallLog& HostCallLog() {
  static CHostCallLog log;
  return log;
}

}  // namespace engine
