#pragma once
// A horse-drawn wagon on its waypoint curve: its team runs ahead of it on
// the same curve, harnessed to it by cloth reins, and its driver holds the
// reins. The wagon follows the ground under its four wheels, turns its front
// axle towards the horses, rolls its wheels, raises dust or splashes at
// them, stops by itself while something stands in front of it and takes the
// wagons of its group with it. Wagon.cpp holds the parts, the holds and the
// save; WagonMotion.cpp the step, the ground pose, the horses' placing and
// the wheel effects.

#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Vehicles/Spline/ObjectMovedAlongSpline.h"
#include "scripting/LevelScript/Params/ParamFaces.h"

class BrimelModuleSingle;
class HorseWagon;
class IPlayerLook;
class MeshCloth;
class ModelObject;
class NewAI;

class Wagon : public ObjectMovedAlongSpline, public IWagonWheelFX {
 public:
  static constexpr int kClassId = 0x224CF;
  static constexpr int kSaveChunkId = 1298;
  static constexpr int kWheelCount = 4;
  static constexpr int kDebugLineCount = 32;
  static constexpr const char* kCaseElement = "bone_case";
  static constexpr const char* kCarrierElement = "bone_carrier";
  static constexpr const char* kReinHookElement = "rein_hook";
  static constexpr const char* kPropertiesScript = "WagonProperties.scr";
  static constexpr const char* kHorseMesh = "HorseA.msh";
  static constexpr const char* kDummyMesh = "DummyBox_1m.MSH";
  static constexpr const char* kMoveSound = "coach_moving_loop.wav";
  static constexpr const char* kReinSound = "reins.wav";
  static constexpr const char* kReinMesh = "wagon_rein.msh";
  static constexpr const char* kReinPhysics = "mc_WagonRein.phx";
  static constexpr const char* kDoorMesh = "stagecoach_ride.msh";
  static constexpr const char* kDoorElement = "bone_door_right";
  static constexpr const char* kDoorAnimation = "open_door";
  static constexpr float kPushSpeed = 400.0f;
  static constexpr float kShakeSpeed = 50.0f;
  static constexpr float kFrontCheckPeriod = 0.1f;
  static constexpr float kNoisePeriod = 0.5f;
  static constexpr float kGravity = 980.0f;
  static CRTTIGameScript<Wagon> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // One horse of a row: where it stood in the wagon's space when the rows
  // were built, and what its placing smooths from step to step.
  struct SHorseItem {
    vec3 localPosition;
    HorseWagon* horse = nullptr;
    vec3 up;
    vec3 lastPlaced;
    vec3 lastLocal;
    vec3 lastCurvePoint;
    float lastLocalDistance = 0.0f;
  };
  // The horses abreast at one depth ahead of the wagon; rows are kept front
  // row first (the largest key).
  struct SHorseRow {
    float key = 0.0f;
    std::vector<SHorseItem> items;
  };

  Wagon();
  ~Wagon() override;

  virtual void LoadWheelEffects();
  virtual void ReleaseWheelEffects();
  virtual void CreateWheelEffects();
  virtual void RemoveWheelEffects();
  virtual void FindChildHorses();
  virtual void InitWheels();
  virtual void SetUpHorses();
  virtual void CreateHarness();
  virtual void RemoveHorses();
  virtual void InitCaseBody();
  virtual void AlignCaseBody(bool restore);
  virtual void ApplyCaseBodyToBone();
  virtual void ReadWheelRadii();
  virtual bool IsFirstInRow(const HorseWagon* horse) const;
  virtual bool IsFrontRowHorse(const HorseWagon* horse) const;
  virtual void UpdateBump();
  virtual void ApplyBump();
  virtual void RefreshJoints();
  virtual void PlaceHorse(SHorseItem& item, const vec3& point, const vec3& direction, float speed, int index);
  virtual void StopHorses();
  virtual void UpdateWheelEffects();
  virtual void RestartWheelEffects();
  virtual void StopWheelEffects();
  virtual void SignalDriver();
  virtual float GetCurrentSpeed() const { return m_fCurrentSpeed; }
  virtual void GiveReinsToDriver(NewAI* driver);
  virtual void ReturnReinsToHook();
  virtual void SetReinHand(NewAI* driver, bool right, bool force);
  virtual void OpenDoor();
  virtual MeshCloth* CreateRein(ModelObject* objectA, const char* elementA, ModelObject* objectB,
                                const char* elementB, float parameter);
  virtual void IncreaseTraceLength();
  virtual void DecreaseTraceLength();
  void RestoreCollisionsWithPlayerAndCreatures();
  void DisableCollisionsWithPlayerAndCreatures();

  // ObjectMovedAlongSpline.
  void InitParts() override;
  void ReleaseParts() override;
  void SetTargetSpeed(float speed) override;
  void StartFromCurrentPosition() override;
  void UpdateMovement() override;
  bool AdvanceAlongSpline(float distance, vec3& outPosition, vec3& outDirection, bool commit) override;
  void ApplyPose(const vec3& position, const vec3& direction) override;
  void UpdateMoveSound() override;
  void StopMoveSound() override;
  void ChangeWaypoint(Waypoint* waypoint, bool teleport) override;
  void OnPlayerMounted(IGSObject* object) override;
  void OnPlayerDismounted(IGSObject* object) override;
  void Start() override;
  void Stop() override;

  void OnCreate() override;
  void OnDestroy() override;
  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  void OnODEPostUpdate() override;
  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  // The front check, run by the frame at its period.
  void CheckObjectsInFront();
  // The pushing aside of a player standing in the way, run every frame.
  void CheckPlayerInFront();
  // The front horses ran out of waypoints.
  void EnterPathEnd();
  void LeavePathEnd();

  const std::vector<HorseWagon*>& GetHorses() const { return m_Horses; }
  const std::vector<SHorseRow>& GetHorseRows() const { return m_Rows; }
  const std::vector<ModelObject*>& GetCollisionDummies() const { return m_Dummies; }
  const std::vector<MeshCloth*>& GetReins() const { return m_Reins; }
  int GetWheelElement(int wheel) const { return m_WheelElements[wheel]; }
  float GetWheelRadius(int wheel) const { return m_WheelRadii[wheel]; }
  const vec3& GetGroundPoint(int wheel) const { return m_GroundPoints[wheel]; }
  float GetFallSpeed(int wheel) const { return m_FallSpeeds[wheel]; }
  int GetDroppedWheel() const { return m_DroppedWheel; }
  float GetTraceLengthFactor() const { return m_fTraceLengthFactor; }
  float GetSavedTargetSpeed() const { return m_fSavedTargetSpeed; }
  float GetCarrierAngle() const { return m_fCarrierAngle; }
  int GetCaseElement() const { return m_CaseElement; }
  // Whether the case rocks on its own body, and how far it leans from the
  // wagon's own up (degrees).
  bool HasCaseBody() const;
  float GetCaseTilt() const;
  const vec3& GetBumpForce() const { return m_vBumpForce; }
  float GetNextBumpTime() const { return m_fNextBump; }
  bool IsBlocked() const { return m_bBlocked; }
  bool IsShaking() const { return m_bShaking; }
  bool IsAtPathEnd() const { return m_bAtPathEnd; }
  bool IsHeldByLeader() const { return m_bHeldByLeader; }
  bool HorsesAreChildren() const { return m_bHorsesAreChildren; }
  bool IsPoseValid() const { return m_bPoseValid; }
  bool IsDoorOpening() const { return m_fDoorStart >= 0.0f; }
  bool AreDirtEffectsOn() const { return m_bDirtOn; }
  bool AreWaterEffectsOn() const { return m_bWaterOn; }
  int GetDirtEffect() const { return m_DirtEffectDef; }
  int GetTraceCount() const { return m_TraceCount; }
  NewAI* GetDriver() const { return m_Driver; }
  void SetDriver(NewAI* driver) { m_Driver = driver; }
  // The wagon that holds this one in its group, if any.
  Wagon* FindGroupLeader() const;
  // IWagonWheelFX: the level's switch for the dust and the spray.
  void SetShowWheelFX(bool show) override { m_ShowWheelEffects = show; }
  bool GetShowWheelFX() const override { return m_ShowWheelEffects; }

  // Registered fields.
  float m_CheckForObjectInFrontAngle = 40.0f;
  float m_CheckForObjectInFrontDistance = 2000.0f;
  ActionList m_OnObjectInFront;
  ActionList m_OnNoLongerObjectsInFront;
  qrv::vector<Wagon*> m_WagonsGroup;
  float m_PlayerCamShakeMultipl = 1.0f;
  bool m_ShowWheelEffects = true;

 private:
  void BuildHorseRows();
  void HoldGroup(bool hold);
  bool TraceGroundPoint(vec3& point, int lineIndex, bool force);
  void UpdateDoor();
  void UpdateCameraShake();
  // The look of the player riding the wagon, or null.
  IPlayerLook* GetRiderLook() const;
  vec3 CarrierForward() const;
  void LiftOwnCollisions();
  void RestoreOwnCollisions();

  int m_CaseElement = -1;
  BrimelModuleSingle* m_Module = nullptr;
  int m_WheelElements[kWheelCount] = {-1, -1, -1, -1};
  float m_WheelRadii[kWheelCount] = {};
  vec3 m_WheelLocal[kWheelCount];
  vec3 m_WheelPrevious[kWheelCount];
  vec3 m_GroundPoints[kWheelCount];
  float m_FallSpeeds[kWheelCount] = {};
  int m_CarrierElement = -1;
  vec3 m_CarrierLocal;
  int m_DebugLines[kDebugLineCount] = {};
  std::vector<HorseWagon*> m_Horses;
  std::vector<int> m_CreatedHorseIds;
  std::vector<ModelObject*> m_Dummies;
  std::vector<MeshCloth*> m_Reins;
  float m_fCheckCos = 0.0f;
  float m_fUnusedWagon = 0.0f;
  float m_fSavedTargetSpeed = 0.0f;
  bool m_bBlocked = false;
  bool m_bAtPathEnd = false;
  bool m_bHeldByLeader = false;
  float m_fLastFrontCheck = 0.0f;
  NewAI* m_Driver = nullptr;
  bool m_bPoseValid = false;
  float m_fLastNoise = 0.0f;
  float m_fDoorStart = -1.0f;
  int m_DoorElement = -1;
  float m_fDoorLength = -1.0f;
  float m_fNextBump = -1.0f;
  float m_fBumpForceFactor = 2000.0f;
  float m_fBumpIntervalFactor = 20.0f;
  int m_DirtEffectDef = 0;
  int m_WaterEffectDef = 0;
  int m_DirtEffects[kWheelCount] = {};
  int m_WaterEffects[kWheelCount] = {};
  float m_fMinEffectSpeed = 50.0f;
  float m_fCarrierAngle = 0.0f;
  vec3 m_vBumpForce;
  vec3 m_vBumpOffset;
  float m_fTraceLengthFactor = 1.0f;
  float m_fLastDriverSignal = 0.0f;
  bool m_bHorsesAreChildren = false;
  std::vector<SHorseRow> m_Rows;
  float m_fShakeTimer = 0.0f;
  bool m_bShaking = false;
  bool m_bWagonAbort = false;
  bool m_bWagonInStep = false;
  // What the world dump shows of the last step.
  int m_DroppedWheel = -1;
  int m_TraceCount = 0;
  bool m_bDirtOn = false;
  bool m_bWaterOn = false;
  std::vector<IControlObject*> m_Lifted;
  // The road's bumps draw from a stream of their own: the race's stream
  // never sees the coach's case.
  RandomStream m_BumpRandom{0x5741474F4E31ULL};
};
