#pragma once
// The designer's activities that open a door by hand or kick it out.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"

class DoorRequiredUse;

namespace editor_doors {
// Which side of the leaf the body stands on, seen along the door's facing.
bool StandsOnFirstSide(const vec3& pawn, const vec3& door, const vec3& forward);
// The row of the door-animation table: the opening case (0, 1; 2 locked),
// plus 3 on the second side.
int DoorAnimIndex(bool firstSide, EOpenDirection direction, bool locked);
int DoorAnimSlot(int index);
// Where the body stands to open, in the door's own frame.
vec3 DoorApproachOffset(int index);
// Half the leaf's width across, from its wing element; 40 without one.
float KickHalfWidth(DoorRequiredUse& door);
}  // namespace editor_doors

class EditorOpenDoor : public Scenario {
  ZX_SCENARIO_CLASS(EditorOpenDoor)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EOD"; }
};

class EditorKickDoorOut : public Scenario {
  ZX_SCENARIO_CLASS(EditorKickDoorOut)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EKDO"; }
};
