#pragma once
// The rider on every quad: kept seated on the quad's seat element, posed by
// its animation graph, saved and restored with the game.

#include <memory>

#include "foundation/MathTypes.h"
#include "games/RoriRUR/Game/ModelObject.h"
#include "race/Quad/DriverAnimGraph.h"
#include "race/RaceCar/DriverSoundsHelper.h"

class IDriverVehicle;

class RaceCarDriver : public ModelObject {
 public:
  static constexpr int kClassId = 0x280DF;
  static constexpr int kSaveChunkId = 1284;
  static constexpr const char* kAnimScript = "Data/Characters/GameDriverAnims.scr";
  static constexpr const char* kSeatElement = "THD";
  // Farther than this from its vehicle (squared units) the rider is seated again.
  static constexpr float kReseatDistanceSq = 10000.0f;
  // The countdown pose gives way to the start pose this long before the go.
  static constexpr float kStartPoseLead = 2.83f;
  static constexpr int kStatePrepareToStart = 34;
  static constexpr int kStateFrontIdle = 35;
  static constexpr int kStateGoodLanding = 15;
  static constexpr int kStateBadLanding01 = 16;
  static constexpr int kStateBadLanding03 = 17;
  static constexpr int kNoState = DriverAnimGraph::kUndefinedState;
  // Control flag a seated rider carries; engine flag 4 is cleared on seating.
  static constexpr uint32_t kSeatedCollisionFlag = 0x10000000;
  static constexpr uint32_t kEngineFlag4 = 4;
  static constexpr const char* kLodDistancesScript = "DriverAndQuadLODDistances.scr";
  // The player's own rider never coarsens; others do from these distances.
  static constexpr float kPlayerLodDistance = 10000.0f;
  static constexpr float kLod0Distance = 375.0f;
  static constexpr float kLod1Distance = 500.0f;

  static CRTTIGameScript<RaceCarDriver> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  virtual void ApplyTint();

  void AttachToVehicle();
  // Landing poses: 1 the first bad landing, 2 the other bad one, anything
  // else the good one.
  void PlayLandingAnim(int type);
  // What is left of the current state's own animation, less its blend out.
  float GetRemainingStateTime() const;
  double GetLandingPoseEnd() const { return m_LandingPoseEnd; }
  void RequestAnimState(int id, bool restart, bool immediate);
  int GetAnimStateId() const;

  DriverAnimGraph* GetAnimGraph() const { return m_AnimGraph.get(); }
  // The rider's voice; null before creation and after destruction.
  DriverSoundsHelper* GetVoice() const { return m_Voice.get(); }
  IDriverVehicle* GetVehicle() const;
  bool IsSeated() const { return m_Seated; }

  ModelObject* m_Car = nullptr;
  // Set while the rider wants the in-air streaks around the view.
  bool m_AirborneEffect = false;

  // Kept for the vehicle and stored with the rider.
  float m_PersistedA = 0.0f;
  bool m_PersistedB = false;
  float m_PersistedC = 0.0f;
  bool m_PersistedD = false;
  float m_PersistedE = 100.0f;
  vec4 m_Tint{1.0f, 1.0f, 1.0f, 1.0f};
  vec3 m_SmoothedSteer;
  vec3 m_SmoothedPressure;
  vec3 m_SmoothedThird;
  int m_UpdateCounter = 0;

 private:
  void SetupLodDistances();
  // The pose while the start is counted down; false when not counting.
  bool SelectCountdownPose();

  std::unique_ptr<DriverAnimGraph> m_AnimGraph;
  std::unique_ptr<DriverSoundsHelper> m_Voice;
  bool m_Seated = false;
  double m_CountdownPoseStart = 0.0;
  double m_LandingPoseEnd = -1.0;
};
