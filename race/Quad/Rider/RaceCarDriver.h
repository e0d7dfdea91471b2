#pragma once
// The rider on every quad: kept seated on the quad's seat element, posed by
// its animation graph, saved and restored with the game.

#include <memory>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/Quad/Rider/DriverAnimGraph.h"
#include "race/RaceCar/Effects/DriverSoundsHelper.h"

class IDriverVehicle;
class RaceCar;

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
  static constexpr const char* kShadowCasterMesh = "driver_male_shadowcaster_noanim.msh";
  static constexpr const char* kCameraPositionMesh = "camera_position.msh";
  static constexpr uint32_t kShownFlags = 0x18000;
  static constexpr uint32_t kAIClearedFlags = 0xB8000;
  // What a new rider is to the engine: the seated group of its (unused)
  // physics binding, the flags it is made with and its frame callbacks.
  static constexpr uint32_t kSeatedPhysicsGroup = 128;
  static constexpr uint32_t kCreateSetFlags = 0x1 | 0x8 | 0x100000;
  static constexpr uint32_t kCreateClearedFlags = 0x1000 | 0x40 | 0x2000 | 0x40000000;
  static constexpr int kRiderTraceCollType = 3;
  static constexpr uint32_t kFrameHandlerMask = 0x2200000;

  static CRTTIGameScript<RaceCarDriver> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnCreateEditor() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  virtual void ApplyTint();
  virtual void SetScale(float s);
  // The animated transform of a bone, scaled by the rider's scale; false
  // without an output or when the engine has no such bone or clip.
  virtual bool GetAnimXform(int bone, int anim, float time, mtx43* out);
  virtual bool GetAnimXform(const char* bone, int anim, float time, mtx43* out);
  virtual bool GetAnimXform(int bone, const char* anim, float time, mtx43* out);
  virtual bool GetAnimXform(const char* bone, const char* anim, float time, mtx43* out);
  virtual void StartDisappearCheck();
  virtual void ResetPose();
  // Side 0 the right arm (grip "RHD"), side 1 the left ("LHD").
  virtual void SolveArmIK(int upperArm, int forearm, int hand, int side);
  virtual void SolveArmIKByName(const char* upperArm, const char* forearm, const char* hand, int side);
  void SolveArmIK(const IModelObject::ElementFrames& self, int upperArm, int forearm, int hand, int side);
  virtual vec3 GetRagdollCenter();
  virtual vec3 GetRagdollVelocity();
  virtual void SetSimplePhysics();
  virtual void PreparePhysics();
  virtual void SwitchToRagdoll();
  virtual void SetRagdollVelocity(const vec3& v, bool absolute);
  virtual void UpdatePhysicsParams() {}
  virtual void SetMeshAndSkin(const char* mesh, const char* skin);
  virtual void ApplyColorPreset(const char* name);
  virtual void RestoreColorPreset();
  // Voices: 0 "WOW", 1 "happy_voice", 2 "BUU".
  virtual void PlayRiderSound(int id);
  virtual void RestoreSkin();

  void InitAnims() { ClearFlag(kEngineFlag4); }
  void OnODEPreStep(float step) override { m_SoundTimer += step; }
  void OnODECollision(const vec3& position, const vec3& normal, float strength, IControlObject* other, int reserved,
                      int geometry, int material, int flags) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void DetachFromVehicle();
  void DisappearAfterDeathCheck();
  // The rider's reaction to a push on its vehicle: a lean of the spine.
  void OnVehicleCollision(const vec3& impulse, float scale);
  void RefreshAnimation();
  void UpdateAnimation();
  void UpdateLeanInputs(float steer, float pressure, float step);
  void SelectAnimState(bool inAir, bool braking, bool boosting, float speed);
  // Time the vehicle has spent in its wheelie test.
  float GetWheelieTime() const { return m_WheelieTime; }
  void SwaySpine();
  // The pelvis and the arms are posed in one pass against the rider's frames
  // taken once (posing elements moves no object).
  void AlignPelvis(const IModelObject::ElementFrames& self);
  void UpdateArms(const IModelObject::ElementFrames& self);
  vec3 GetSwayAccumulator() const { return m_SwayAccumulator; }
  // A push the replay gives back as it was recorded.
  void AddSwayPush(const vec3& push) { m_SwayAccumulator += push; }
  vec3 GetSmoothedSway() const { return m_SmoothedSway; }
  float GetRearContactTime() const { return m_RearContactTime; }
  float GetSoundTimer() const { return m_SoundTimer; }
  float GetLean() const { return m_Lean; }
  const char* GetRiderSkinName() const { return m_SkinName.c_str(); }
  const char* GetRiderMeshName() const { return m_MeshName.c_str(); }
  const char* GetColorPresetName() const { return m_ColorPresetName.c_str(); }
  static const CRTTIVoidMethod s_DisappearAfterDeathCheck;
  static const CRTTIVoidMethod s_UpdatePhysicsParams;
  static const CRTTIVoidMethod s_RestoreColorPreset;
  static constexpr const char* kLocalRagdollScript = "HumanEXT.scr";
  static constexpr const char* kOtherRagdollScript = "HumanSimple.phx";
  static constexpr uint32_t kRagdollCollisionMask = 0xFFF98FFFu;

  void AttachToVehicle();
  // On the camera's own vehicle seen from the rider's eyes, the seat moves
  // for the view the race camera returns to.
  void PlaceForCameraView();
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
  // A computer rider's shadow stand-in, null for others or once gone.
  ModelObject* GetShadowCaster() const;
  // The camera marker the rider hung on its vehicle, null once gone.
  ModelObject* GetCameraPosition() const;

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
  // Written by the quad's input handling.
  float m_SteerLeftInput = 0.0f;
  float m_SteerRightInput = 0.0f;
  bool m_RightArmIK = true;
  bool m_LeftArmIK = true;
  // Stepped 0 to 5 from the animation test screen's pad.
  int m_LeftHandCounter = 0;
  int m_RightHandCounter = 0;
  vec4 m_SavedAttributes[3] = {{1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};

 private:
  void SetUpBody();
  void SetupLodDistances();
  void SetUpForVehicle();
  void SetUpShadowCaster();
  void CreateCameraPosition();
  // The pose while the start is counted down; false when not counting.
  bool SelectCountdownPose();

  // State choice parts (RaceCarDriverAnim.cpp).
  bool SelectEarlyState();
  bool SelectPowerJump(RaceCar* car);
  int SelectGroundBase();
  int SelectAirBase();
  int SelectRacingState(bool inAir, bool braking, bool boosting, float speed, int base);
  int SelectFinishState() const;
  int FindOvertakingCandidate();

  std::unique_ptr<DriverAnimGraph> m_AnimGraph;
  std::unique_ptr<DriverSoundsHelper> m_Voice;
  bool m_Seated = false;
  bool m_VehicleSetUp = false;
  int m_ShadowCasterId = 0;
  int m_CameraPositionId = 0;
  double m_CountdownPoseStart = 0.0;
  double m_LandingPoseEnd = -1.0;
  double m_BalancePoseEnd = -1.0;
  double m_LastBackFlip = -1.0;
  double m_LastFrontFlip = -1.0;
  float m_BackwardTimer = 0.0f;
  float m_LeanTimer = 0.0f;
  float m_RearContactTime = 0.0f;
  float m_WheelieTime = 0.0f;
  float m_PoseHoldTimer = 0.0f;
  float m_Scale = 1.0f;
  vec3 m_SwayAccumulator;
  vec3 m_SmoothedSway;
  float m_ArmIKWeight = 1.0f;
  float m_SoundTimer = 0.0f;
  float m_Lean = 0.0f;
  int m_PreviousPlace = 0;
  bool m_VehicleActive = true;
  bool m_VehicleActivePrev = true;
  std::string m_SkinName{"Default"};
  std::string m_MeshName{"quad_male_01.MSH"};
  std::string m_ColorPresetName{"Default"};
  // Right upper arm, forearm, hand, then the left ones.
  int m_ArmBones[6] = {-1, -1, -1, -1, -1, -1};

  // An element found by name once per mesh: every frame seats the rider and
  // reaches for the grips, and a name search walks the whole mesh.
  struct NamedElement {
    const SMeshDescription* mesh = nullptr;
    int id = -1;
    bool found = false;
  };
  static int ElementOf(const IModelObject& model, const char* name, NamedElement& cache);
  NamedElement m_SeatElement;
  NamedElement m_GripElements[2];
  NamedElement m_PelvisElement;
};
