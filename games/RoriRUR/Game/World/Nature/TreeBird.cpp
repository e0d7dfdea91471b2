/*
 * Moves a bird between two trees along a path worked out from the clock alone, so a long frame
 * makes it jump further but not fall behind. Fly stores the two ends, a random speed and the start
 * time and registers the frame handler; OnPostUpdate then places the bird until Arrive unregisters
 * it. A start time of -1 means no flight, and Fly, Arrive and OnDestroy test it to keep the shared
 * flight count right.
 */
#include "games/RoriRUR/Game/World/Nature/TreeBird.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/services/host_readiness.h"

CRTTIGameScript<TreeBird> TreeBird::s_RTTI("TreeBird", TreeBird::kClassId, &NoRTTIFields, &ModelObject::s_RTTI);

namespace {

const CRTTIVoidMethod g_TreeBirdStartSoundsMethod(&TreeBird::s_RTTI, "StartSounds",
                                                  &ScriptMethod<TreeBird, &TreeBird::StartSounds>);

// Post-updates only: the bird moves after the frame's physics.
constexpr uint32_t kTreeBirdPostUpdateMask = 0x2000000;
constexpr uint32_t kTreeBirdSetFlags = 64 | 0x100000;
constexpr uint32_t kTreeBirdClearedFlags = 5;

const char* const kTreeBirdSounds[] = {"bird_tree_departure_XX.wav", "bird_tree_arrival_XX.wav",
                                       "bird_take_off_XX.wav", "bird_voice_XX.wav"};

float TreeBirdShake() { return Nature::Random().FloatInRange(0.8f, 1.0f); }

}  // namespace

int TreeBird::s_Flying = 0;

TreeBird::TreeBird() { SetMeshName(kMeshName); }

void TreeBird::ListResources(std::vector<std::string>& list) {
  list.push_back(std::string(kMeshName) + ";skins=default");
  for (const char* pattern : kTreeBirdSounds) {
    const int variants = engine::CountFileVariants(pattern);
    for (int i = 0; i < variants; ++i) {
      std::string name = engine::GetFileVariantName(pattern, i);
      if (!name.empty()) list.push_back(std::move(name));
    }
  }
}

void TreeBird::OnCreate() {
  ModelObject::OnCreate();
  SetPhysicsType(0, "", true);
  SetFlag(kTreeBirdSetFlags);
  ClearFlag(kTreeBirdClearedFlags);
}

void TreeBird::OnDestroy() {
  // A bird destroyed in mid-flight never reaches Arrive, so its share of the count is given back
  // here.
  if (m_StartTime != -1.0f) --s_Flying;
  m_StartTime = -1.0f;
  DetachAllSounds();
  ModelObject::OnDestroy();
}

void TreeBird::OnActivateOnModule() {
  ModelObject::OnActivateOnModule();
  RegisterFrameHandler(kTreeBirdPostUpdateMask);
  m_Active = true;
}

vec3 TreeBird::GetArcOffset(float t, const vec3& direction, const vec3& up) const {
  (void)direction;
  // At t = 0.5 the sine is 1 and the offset is 300 times up, downwards; at t = 0.25 it is about
  // 212. At both ends it is 0, so the arc meets the trees exactly.
  return up * (-std::sin(std::numbers::pi_v<float> * t) * kArcDepth);
}

void TreeBird::ShakeTreeAt(int tree, const vec3& at) {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  auto* nature = module ? dynamic_cast<Nature*>(module->GetNature()) : nullptr;
  if (nature) nature->ShakeTree(tree, at, TreeBirdShake(), this);
}

void TreeBird::Fly(const vec3& from, const vec3& to, int fromTree, int toTree) {
  m_TargetTree = toTree;
  m_Distance = (to - from).Length();
  // The negated test also turns away a NaN distance. Past this point m_Distance is above zero,
  // which the division in OnPostUpdate needs.
  if (!(m_Distance > 0.0f)) return;
  // A bird already in the air counts once.
  if (m_StartTime == -1.0f) ++s_Flying;
  // A bird made active at its creation hears no activation: register here.
  ActivateOnModule();
  RegisterFrameHandler(kTreeBirdPostUpdateMask);
  m_Active = true;
  EnableRendering(true);
  PlayAnim("ParrotFly", "BoneBody", true, 0.0f);
  CallMethodIn(&g_TreeBirdStartSoundsMethod, 0.0f);
  SetLocalPosition(from);
  m_Start = from;
  m_Target = to;
  m_Speed = Nature::Random().FloatInRange(kMeanSpeed - kSpeedSpread, kMeanSpeed + kSpeedSpread);
  m_StartTime = static_cast<float>(GetTime());
  // Every flight shakes the tree it reaches, not only a new bird's first.
  m_ArrivalDone = false;
  ShakeTreeAt(fromTree, from);
}

void TreeBird::Arrive() {
  DeactivateOnModule();
  UnregisterFrameHandler();
  if (m_StartTime != -1.0f) --s_Flying;
  m_StartTime = -1.0f;
  m_Active = false;
}

void TreeBird::OnPostUpdate() {
  if (m_StartTime == -1.0f) return;
  const float travelled = (static_cast<float>(GetTime()) - m_StartTime) * m_Speed;
  // Checked before the direction is worked out: a distance of zero ends the flight here instead of
  // being divided by.
  if (travelled >= m_Distance) {
    Arrive();
    return;
  }
  const vec3 direction = (m_Target - m_Start) * (1.0f / m_Distance);
  // This is the world's up with its part along the flight removed, and it is not normalised: level
  // flight gives length 1, a 60 degree climb gives 0.5, which halves the depth of the arc.
  const vec3 up = Cross(Cross(direction, vec3(0.0f, 1.0f, 0.0f)), direction);
  const vec3 position = m_Start + direction * travelled + GetArcOffset(travelled / m_Distance, direction, up);
  FromUpForwardPos(up, direction, position);
  // At a speed of 700 the last 200 units take about 0.29 seconds. The flag keeps the later frames
  // of that stretch from shaking the tree again.
  if (!m_ArrivalDone && travelled > m_Distance - kArrivalReach) {
    ShakeTreeAt(m_TargetTree, position);
    m_ArrivalDone = true;
  }
}

void TreeBird::DescribeState(std::string& out) {
  char text[256];
  if (m_StartTime == -1.0f) {
    std::snprintf(text, sizeof(text), "flight=none");
  } else {
    const float progress = m_Distance > 0.0f ? (static_cast<float>(GetTime()) - m_StartTime) * m_Speed / m_Distance : 0.0f;
    std::snprintf(text, sizeof(text),
                  "flight from=(%.0f,%.0f,%.0f) to=(%.0f,%.0f,%.0f) progress=%.2f tree=%d",
                  m_Start.x, m_Start.y, m_Start.z, m_Target.x, m_Target.y, m_Target.z, progress, m_TargetTree);
  }
  out += text;
}
