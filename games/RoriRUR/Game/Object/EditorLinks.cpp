#include "games/RoriRUR/Game/Object/EditorLinks.h"

#include <map>

namespace {
// Filled while classes register their fields, read while the library is
// loaded; it goes with the library (a table left on the heap would outlive
// an unloaded library, unreachable).
std::map<const CRTTI*, std::vector<SEditorLink>>& Links() {
  static std::map<const CRTTI*, std::vector<SEditorLink>> links;
  return links;
}
}  // namespace

void DeclareEditorLink(const CRTTI& record, const char* field, int kind, const vec3& colour, int style) {
  // A record runs its fields callback again after a shutdown: one link a field.
  std::vector<SEditorLink>& links = Links()[&record];
  for (const SEditorLink& link : links) {
    if (link.field == field) return;
  }
  links.push_back(SEditorLink{field ? field : "", kind, colour, style});
}

const std::vector<SEditorLink>& GetEditorLinks(const CRTTI& record) {
  static const std::vector<SEditorLink> none;
  const auto found = Links().find(&record);
  return found == Links().end() ? none : found->second;
}
