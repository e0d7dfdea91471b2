#pragma once
// A parrot that flies from one tree to another in one swooping arc and is
// gone: the nature sends it, it shakes the tree it leaves and the tree it
// reaches, and on arrival it goes back to the nature's pool.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"

class TreeBird : public ModelObject, public ITreeBird {
 public:
  static constexpr int kClassId = 0x224CC;
  static constexpr const char* kMeshName = "Parrot.msh";
  static constexpr float kArcDepth = 300.0f;
  static constexpr float kMeanSpeed = 700.0f;
  static constexpr float kSpeedSpread = 200.0f;
  // The tree it reaches shakes this far before the bird gets there.
  static constexpr float kArrivalReach = 200.0f;
  static CRTTIGameScript<TreeBird> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TreeBird();

  // ITreeBird.
  bool IsActive() const override { return m_Active; }
  void Fly(const vec3& from, const vec3& to, int fromTree, int toTree) override;
  void Arrive() override;

  // Script method "StartSounds": the bird's calls belong to the flight's
  // start; the headless bird has none of its own to start.
  virtual void StartSounds() {}
  // Below the straight line along the up made perpendicular to the flight,
  // deepest half way.
  virtual vec3 GetArcOffset(float t, const vec3& direction, const vec3& up) const;

  void OnCreate() override;
  void OnDestroy() override;
  void OnPostUpdate() override;
  void OnActivateOnModule() override;
  void DescribeState(std::string& out) override;

  // Flights under way, over every tree bird.
  static int GetFlyingCount() { return s_Flying; }
  // What a level with tree birds loads for them.
  static void ListResources(std::vector<std::string>& list);

  float GetSpeed() const { return m_Speed; }
  void SetSpeed(float speed) { m_Speed = speed; }
  float GetStartTime() const { return m_StartTime; }
  float GetDistance() const { return m_Distance; }
  bool IsArrivalReactionDone() const { return m_ArrivalDone; }
  const vec3& GetStart() const { return m_Start; }
  const vec3& GetTarget() const { return m_Target; }
  int GetTargetTree() const { return m_TargetTree; }

 private:
  void ShakeTreeAt(int tree, const vec3& at);

  vec3 m_Start, m_Target;
  bool m_Active = false;
  float m_Speed = 0.0f;
  float m_StartTime = -1.0f;
  float m_Distance = 0.0f;
  int m_TargetTree = -1;
  bool m_ArrivalDone = false;
  static int s_Flying;
};
