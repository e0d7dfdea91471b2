#pragma once
// The effects every level shares (the water effects, the flies round a dead
// pawn's head): loaded through the level's effect-definition manager when it
// is made, their handles kept process-wide until it goes.

#include <string>
#include <vector>

class FXDefsManager;

void LoadSharedEffectDefs(FXDefsManager* manager);
void ListSharedEffectFiles(std::vector<std::string>& list);
// Forgets the handles; the manager releases the definitions themselves.
void ClearSharedEffectHandles();

struct HeadFliesDefs {
  int emitter = 0;
  int particle = 0;
};
const HeadFliesDefs& GetHeadFliesDefs();
