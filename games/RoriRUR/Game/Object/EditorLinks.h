#pragma once
// Links a class record declares for the editor to draw between its objects
// along a reference field (a path from each point to the next). The game
// never draws them; the editor and the tests read them by class.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

class CRTTI;

struct SEditorLink {
  std::string field;
  int kind = 0;
  vec3 colour;
  int style = 0;
};

void DeclareEditorLink(const CRTTI& record, const char* field, int kind, const vec3& colour, int style);
// The links the class itself declared, oldest first; empty for none.
const std::vector<SEditorLink>& GetEditorLinks(const CRTTI& record);
