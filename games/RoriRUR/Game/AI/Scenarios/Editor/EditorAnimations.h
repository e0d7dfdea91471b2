#pragma once
// The designer's activities that play animations at a waypoint or look
// somewhere from it, and the two that move the body off or onto a ledge by
// animations bent to land it on the target.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"

class IControlObject;
class NewAI;

class EditorPlayAnim : public Scenario {
  ZX_SCENARIO_CLASS(EditorPlayAnim)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EPA"; }
};

// Never ends its behaviour: the behaviour's own condition moves the brain on.
class EditorPlayRandomAnims : public Scenario {
  ZX_SCENARIO_CLASS(EditorPlayRandomAnims)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EPRA"; }
};

class EditorSitOnGround : public Scenario {
  ZX_SCENARIO_CLASS(EditorSitOnGround)
  // Plays of the seated loop when neither a duration nor an end condition
  // bounds the sitting.
  static constexpr int kEndlessCount = 1000000;
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "ESoG"; }
};

// Aims in a chain of short batches until the end condition holds.
class EditorAimAt : public Scenario {
  ZX_SCENARIO_CLASS(EditorAimAt)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "EAA"; }
};

class EditorLookAt : public Scenario {
  ZX_SCENARIO_CLASS(EditorLookAt)
  void Perform(AIController* controller) override;
  const char* GetShortName() const override { return "ELA"; }
};

namespace editor_ledges {
// The share of the drop the jump's own animation is sped through, by the
// fall the four animations leave uncovered.
float JumpShare(float uncovered);
// 0 below 160, 1 below 230, 2 from 230 up.
int ClimbHeightClass(float height);
const char* ClimbPhasePrefix(int heightClass);
// The animation's own fall from its first frame to its last (its marker's
// drop); 0 without a marker.
float AnimationDrop(NewAI& pawn, const std::string& name);
}  // namespace editor_ledges

class EditorJumpDown : public Scenario {
  ZX_SCENARIO_CLASS(EditorJumpDown)
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "EJmp"; }
  // The prefix of the four animations for the body's weapon and alarm.
  static std::string Prefix(NewAI& pawn, int alarmLevel);
};

class EditorClimb : public Scenario {
  ZX_SCENARIO_CLASS(EditorClimb)
  // Where the edge is grasped in the jump, in the climb's frame, when the
  // body's animation does not mark it.
  static constexpr vec3 kDefaultEdgeMarker{0.0f, 200.0f, 60.0f};
  void Perform(AIController* controller) override;
  bool BlocksEvent(AIController* controller, int event) override;
  const char* GetShortName() const override { return "ECmb"; }
  static std::string Prefix(NewAI& pawn);
};
