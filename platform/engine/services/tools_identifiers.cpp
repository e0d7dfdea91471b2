// Identifiers the host services hand out per class: spawners and other
// markers number themselves through them.

#include <map>

#include "platform/engine/core/rtti.h"
#include "platform/engine/services/tools.h"

namespace {

std::map<const CRTTI*, int>& IdentifierCounts() {
  static std::map<const CRTTI*, int> counts;
  return counts;
}

}  // namespace

namespace engine {

void ResetIdentifiers() { IdentifierCounts().clear(); }

}  // namespace engine

int CTools::NewIdentifier(const CRTTI* record) {
  if (!record) return 0;
  return ++IdentifierCounts()[record];
}
