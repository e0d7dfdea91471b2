#pragma once
// The racing vehicle: the car with its effects and sounds, plus the race.
// It reads its handling from its parameter files, turns the rider's input
// actions into the car's throttle, brake and steering, adds its own driving
// model to the car's physics step, and answers the race mode, the track
// sensors, the rider and the cameras. The quad and the AI racer derive from
// it, so every racer in a race is one of these.

#include <array>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "race/Game/InputSettingsKelvo.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/Progression/Garage/VehicleSetup.h"
#include "race/Quad/Rider/DriverVehicle.h"
#include "race/RaceCar/Effects/CarSoundsHelper.h"
#include "race/RaceCar/Effects/RaceCarFXHelpers.h"
#include "race/RaceCar/Effects/WheelSmokeFX.h"
#include "race/RaceCar/BoostFeatClient.h"
#include "race/RaceCar/RaceCarParams.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "race/RaceCar/RespawnReason.h"
#include "race/RaceCar/Effects/SlowMotionFX.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "race/Vehicle/CarWithSounds.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

class Curve;
struct SCollision;
class GameModeKelvo;
class HUDKelvoBlackScreen;
class HillCollider;
class LightObject;
class RaceCarDriver;
class TarskPathPoint;
class TarskVehicleController;
class IModelObject;
class VehicleController;

enum EOffroadVehicleType : int32_t { EOffroadVehicleType_None = -1, EOffroadVehicleType_QUAD = 0 };

// The controllable-vehicle part the level's scripts see.
class IControllableVehicle {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IControllableVehicle() = default;
  virtual bool IsControllableVehicle() const { return true; }
  virtual float GetControllableValue() const { return 0.0f; }
};

// The level's area manager reports entering and leaving its areas.
class IAreaClient {
 public:
  virtual ~IAreaClient() = default;
  virtual void OnAreaEntered(IGSObject* area) { (void)area; }
  virtual void OnAreaLeft(IGSObject* area) { (void)area; }
  // An area that pushes what is inside it (a strong wind) also says how hard
  // and which way.
  virtual void OnPushAreaEntered(IGSObject* area, float strength, const vec3& direction) {
    (void)strength, (void)direction;
    OnAreaEntered(area);
  }
};

// What the level's area manager offers the objects that want its reports.
class IAreaClientRegistry {
 public:
  static constexpr const char* kClassName = "AreaManager";
  virtual ~IAreaClientRegistry() = default;
  virtual void RegisterAreaClient(IAreaClient* client) = 0;
  virtual void UnregisterAreaClient(IAreaClient* client) = 0;
};

class RaceCar;
class IBaseCamera;
// The camera the player looks through: the current module's main view.
IBaseCamera* g_CurrentBaseCamera();
bool IsRacerFinished(RaceCar* car);
namespace race_car_net {
// Whether the game runs a network session.
bool InNetworkGame();
}  // namespace race_car_net
// The wheel-trail effect files, for a resource list.
void AddWheelTrailResources(qrv::vector<qrv::string>& list);
int GetRacerPoints(RaceCar* car);
// The points each racer scored in each race of the current single-player
// event, by display name; a name not held yet is added with no races.
std::vector<int>& EventRacerPoints(const std::wstring& name);
// The event's race at that index scored these points for the name; a race
// run again replaces its own entry.
void RecordEventRacerPoints(const std::wstring& name, int raceIndex, int points);
void ResetEventRacerPoints();
// Sets v to (x, y, z), then its height to h (within 0.99 of its length)
// while the horizontal part shrinks or grows so that the length stays.
void SetHeightKeepLength(vec3& v, float x, float y, float z, float h);

class RaceCar : public CarWithSounds,
                public IControllableVehicle,
                public IAreaClient,
                public IInputTarget,
                public IRaceModeRacer,
                public ITrackRacer,
                public IDriverVehicle,
                public IBoostFeatClientEx,
                public IResourceUser,
                public IControlledBeing {
 public:
  static constexpr int kClassId = 0x280EF;
  static constexpr const char* kOffRoadPhysicsScript = "Data/Physics/Vehicle/CarOffRoad.phx";
  static constexpr const char* kOffRoadCurveFile = "Data\\curve_offroad.dat";
  static constexpr int kRacerKindPlayer = 0;
  static constexpr int kRacerKindAI = 1;

  // Input-curve modes of the analog axes.
  enum InputCurveMode : int { kCurveDirect, kCurveSquare, kCurveCubic, kCurveSqrt, kCurveTan, kCurveSin, kCurvePow };

  static CRTTIGameScript<RaceCar> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  RaceCar();
  ~RaceCar() override;

  // ---- engine notifications (RaceCar.cpp) ----
  void OnCreate() override;
  void OnPostCreate() override;
  void OnDestroy() override;
  // Stops the emitters and loop sounds the car keeps handles of.
  void StopOwnEffectsAndSounds();

  // ---- the car's operations it replaces ----
  void Reset() override;
  void Init() override;
  void CreateWheels() override;
  void CreateGearbox() override;
  void CreateEngine() override;
  void CreatePhysics() override;
  void AttachWheel(Wheel* wheel) override;
  float GetThrottle() override;
  float GetBrake() override;
  float GetDriveInput() override;
  float GetSpeedKmh() override;
  // What the speedometer reads: the speed in the display unit.
  float GetDisplaySpeed() { return GetSpeedKmh(); }
  bool IsAI() override { return m_RacerKind == kRacerKindAI; }
  bool CanPlayIgnitionSound() override;
  float UpdateSoundLoad() override;
  bool SimulatesPhysics() override { return true; }
  void SetInputBlocked(bool b) override { m_InputBlocked = b; }
  bool IsInputBlocked() const { return m_InputBlocked; }
  void OnODEPreStep(float dt) override;
  void OnODEPostUpdate() override;
  void LoadCurves() override;
  // The race car's own tyre forces, in place of the car's.
  void UpdateWheels() override;
  int GetVehicleType() override { return m_VehicleType; }
  virtual bool IsInPlay();
  virtual bool IsSteeringInvertible() { return m_bAirborne && m_ContactSettled; }
  virtual bool IsSteeringInverted() { return m_StuntState == 4; }
  virtual float GetSteerInput() { return IsDead() ? 0.0f : m_fSteerInput; }
  virtual float GetGroundTime() { return m_GroundTimeRun; }
  virtual bool IsBackflipHeld() { return BackflipHeld; }
  bool IsNitroActive() override;
  // The torque factor the off-road engine applies while the nitro burns.
  virtual float GetNitroTorqueFactor() const { return TorqueMod; }
  // Whether this machine owns the vehicle: always without a network player.
  virtual bool IsNetOwner() { return true; }
  virtual bool IsControlled();
  bool IsCrashed() const { return m_Crashed; }

  // ---- the race car's own operations, in their slot order ----
  virtual float ApplyInputCurve(float value);                                           // 1
  virtual void OnTakedownDone(RaceCar* victim, int kind);                              // 3
  virtual void OnTakenDown(RaceCar* hitter, int kind);                                // 4
  virtual void HideBodyElements();                                                     // 10
  virtual bool WasRespawnedRecently();                                                 // 11
  virtual std::wstring GetDriverDisplayName() const { return m_DriverDisplayName; }    // 12
  virtual void CreateDriver();                                                         // 13
  virtual float GetMeshHalfExtent();                                                   // 14
  virtual vec3 GetPositionB() { return GetWorldPosition(); }                           // 15
  virtual IGSObject* GetReservedObject16() { return nullptr; }                         // 16
  virtual void SetExternalRef(void* ref) { m_ExternalRef = ref; }                      // 17
  virtual void* GetExternalRef() { return m_ExternalRef; }                             // 18
  virtual void ForceSteering(float time, float amount);                                // 19
  virtual void SetRaceRecordIndex(int index) { m_RaceRecordIndex = index; }            // 20
  virtual int GetRaceRecordIndex() { return m_RaceRecordIndex; }                       // 21
  void SetFinishTime(float time) override;                                             // 22
  float GetFinishTime() const override;                                                // 23
  bool HasFinishTime() const { return GetFinishTime() > 0.0f; }
  virtual void SetWheelSetting(float x);                                               // 25
  virtual void ApplyWheelSetting(int wheel, float value) { (void)wheel, (void)value; }  // 26
  virtual float GetWheelSettingLow() { return m_WheelSettingValues[0]; }               // 27
  virtual float GetWheelSettingHigh() { return m_WheelSettingValues[1]; }              // 28
  virtual float GetWheelSettingExtra() { return m_WheelSettingValues[2]; }             // 29
  virtual float GetReservedValue30() { return -1.0f; }                                 // 30
  virtual float GetReservedValue31() { return -1.0f; }                                 // 31
  virtual void UpdateImpactIntensity();                                                // 32
  virtual void OnImpactIntensity(const vec3& point, float value) { (void)point, (void)value; }  // 33
  virtual float GetLatGrip() { return m_fLatGrip; }                                    // 34
  virtual float GetLongGrip() { return m_fLongGrip; }                                  // 35
  virtual mtx43 GetHandGripMatrix(bool left);                                          // 36
  virtual void SetupHandlebars(const char* name);                                      // 37
  virtual void ReservedHook38() {}                                                     // 38
  virtual void UpdateBodyAngles();                                                     // 40
  virtual void ResetForRace();                                                         // 41
  virtual void SetupJointGroup(int group, int joint, float x, float value);            // 42
  virtual void SetupSuspensionJoints();                                                // 43
  virtual void UpdateWheelSurfaces();                                                  // 44
  // How rough the ground under a wheel rides, from the surface the last
  // surface update gave it; 0 for no such wheel.
  float GetWheelRoughness(int wheel);
  virtual IGSObject* GetReservedObject45() { return nullptr; }                         // 45
  virtual void SetArcadeHandling(bool on);                                             // 46
  // The sliding handling of the car's grip; the quad's grip tells the two apart.
  virtual void SetSlidingHandling(bool on) { (void)on; }
  virtual void ParseCarParams();                                                       // 47
  virtual void LoadVehicleParams() {}                                                  // 48
  virtual float GetReservedValue49() { return 0.0f; }                                  // 49
  virtual void ApplyTuningSetup();                                                     // 50
  virtual void ApplyEngineTuning(float a, float b) { (void)a, (void)b; }               // 51
  virtual void ResetEngineTuning() { m_EngineTuning = 0.0f; }                          // 52
  virtual void ApplyDisplacement(float displacement);                                  // 53
  virtual void SetTractionTorqueMod(float value) { m_TractionTorqueMod = value; }      // 54
  virtual float GetLeanInput() { return IsDead() ? 0.0f : m_LeanInput; }               // 55
  virtual void SetLeanInput(float x) { m_LeanInput = x; }                              // 56
  virtual void UpdateAirControl(float dt);                                             // 57
  virtual void OnAirborneStepMiddle() {}                                               // 58
  virtual void OnAirborneStepStartHook() {}                                            // 59
  virtual void OnAirborneStepStart() { OnAirborneStepStartHook(); }                    // 60
  virtual void OnAirborneStepEnd() {}                                                  // 61
  virtual void OnAfterContactStep() {}                                                 // 62
  virtual void ReservedHook63(int value) { (void)value; }                              // 63
  virtual void ReservedHook64() {}                                                     // 64
  virtual void OnGroundedStep() {}                                                     // 65
  virtual void ReservedHook66() {}                                                     // 66
  virtual float GetTorqueMod() { return TorqueMod; }                                   // 67
  virtual void UpdateExhaustEmitters() {}                                              // 68
  virtual void RefreshSpeedKmh();                                                      // 69
  virtual void ReservedHook70() {}                                                     // 70
  virtual void OnPreStepEnd() {}                                                       // 71
  virtual void GetZeroPair(float& a, float& b) { a = b = 0.0f; }                       // 72
  virtual void SetUnreadFlagA(bool b) { m_UnreadFlags[0] = b; }                        // 74
  virtual void DetachWheels();                                                         // 75
  virtual void ApplyGroundAdhesion();                                                  // 76
  virtual void SetAdhesionScale(float x) { m_AdhesionScale = x; }                      // 77
  virtual float GetAdhesionScale() { return m_AdhesionScale; }                         // 78
  virtual void SetUnreadFlagB(bool b) { m_UnreadFlags[1] = b; }                        // 79
  virtual float GetMeanWheelHeadingSide();                                             // 80
  virtual int CountWheelsOnGround();                                                   // 81
  virtual void DampYawWhenStraight();                                                  // 82
  virtual void OnDriveApplied(int value) { (void)value; }                              // 83
  virtual void ReservedHook84(int value) { (void)value; }                              // 84
  virtual void FinishRace(float time);                                                 // 85
  virtual int GetTerrainSurface(float x, float y, float z);                            // 86
  virtual float GetReservedValue90() { return 0.0f; }                                  // 90
  virtual void UpdateCoverTest();                                                      // 93
  virtual void RegisterInput();                                                        // 94
  virtual void UnregisterInput();                                                      // 95
  virtual void OnHitByRacer(RaceCar* other, int contact, vec3* point, float strength);  // 96
  virtual void ReservedHook98(int a, int b, int c, int d, int e, int f) { (void)a, (void)b, (void)c, (void)d, (void)e, (void)f; }  // 98
  virtual void SetGhostMode(bool on, bool restoreSkin);                                // 99
  virtual bool IsGhostMode() { return m_GhostMode; }                                   // 100
  virtual void ReservedHook103() {}                                                    // 103
  virtual bool SetCarCollisions(bool on);                                              // 105
  virtual void HandleDeveloperKey(int key, bool pressed, int third);                   // 106
  bool OnInputKey(int key, bool pressed) override;
  virtual void ReservedHook107(int a, int b, int c) { (void)a, (void)b, (void)c; }     // 107
  virtual void ReservedHook108(int a, int b, int c) { (void)a, (void)b, (void)c; }     // 108
  virtual void ReservedHook109(int a) { (void)a; }                                     // 109
  virtual float GetZeroValue(float a, float b, float c) { return (void)a, (void)b, (void)c, 0.0f; }  // 110
  virtual float GetReservedValue111(float a) { return (void)a, 0.0f; }                 // 111
  virtual bool GetReservedQuery112() { return false; }                                 // 112
  virtual void ReservedHook113() {}                                                    // 113
  virtual IGSObject* GetDriver() { return m_Driver; }                                  // 114
  virtual float GetAdhesionStrength() { return m_AdhesionStrength; }                   // 116
  virtual void SetRespawnHeightOffset(float x) { RespawnHeightOffset = x; }            // 117
  virtual float GetRespawnHeightOffset() { return RespawnHeightOffset; }               // 118
  virtual void BlowUp();                                                               // 119
  virtual void LoadDifficultSurfaces();                                                // 120
  virtual void EnterDifficultSurface(int index);                                       // 121
  virtual void UpdateDifficultSurfaces(float dt);                                      // 122
  virtual void LeaveDifficultSurface(int index);                                       // 123
  virtual void UpdateRoughSurface();                                                   // 124
  virtual void SetRoughShakeStrength(float x) { m_RoughShakeStrength = x; }            // 125
  virtual bool GetManualRespawnAllowed() { return m_ManualRespawnAllowed; }            // 127
  virtual bool GetRespawnKeyFlag() { return m_RespawnKeyFlag; }                        // 128
  virtual void SetRespawnKeyFlag(bool b) { m_RespawnKeyFlag = b; }                     // 129
  virtual void ReservedHook131() {}                                                    // 131
  void Respawn(int reason, bool wreckFirst, bool explode) override;                    // 132
  virtual void SetShowNameLabel(bool b) { m_ShowNameLabel = b; }                       // 140
  virtual void SetAmbientDebrisActive(bool on);                                        // 141
  virtual void SetStoredValue144(int value) { m_StoredValue144 = value; }              // 144
  virtual void UpdateAmbientDebris();                                                  // 145
  virtual void CreditTakedown();                                                       // 146
  virtual void ClearFeatFlag(bool b) { (void)b, m_FeatFlag = false; }                  // 152
  virtual void PrepareForStart();                                                      // 155
  // The race mode's start of the race prepares every racer for it.
  void OnRaceStart() override { PrepareForStart(); }
  void OnRaceReset() override { ResetForRace(); }
  virtual void RecordLapEntry();                                                       // 156
  virtual vec3 GetVelocity();                                                          // 160
  virtual float GetInAirEffectTimer() { return m_InAirEffectTimer; }                   // 161
  virtual bool GetStoredFlag172() { return m_StoredFlag172; }                          // 172
  virtual void ReservedHook173() {}                                                    // 173
  virtual bool GetReservedQuery180() { return false; }                                 // 180
  virtual IGSObject* GetNetPlayer() { return nullptr; }                                // 185
  virtual void SetNetPlayer(IGSObject* record) { (void)record; }                       // 186
  virtual void CreateAuxBody();                                                        // 187
  virtual void CreateVehicleController();                                              // 188
  // The controller that may take the driving over (RaceCarDriveController.cpp).
  virtual void ResetVehicleController();                                               // 153
  // Kinds other than normal (0) and line (2) leave the car without one.
  virtual VehicleController* SetVehicleController(int kind, IGSObject* target, bool deleteOld);  // 154
  // The drive controller while the level still holds it.
  VehicleController* GetDriveController() const;
  // The wheels' own smoke is the quad's; the car's wheel-effect step only
  // runs the exhaust.
  void UpdateWheelEffects() override { UpdateExhaustEmitters(); }                       // 189
  virtual void ReservedHook190(int value) { (void)value; }                             // 190
  virtual float GetReservedValue191() { return -1.0f; }                                // 191
  virtual void ReservedHook194() {}                                                    // 194
  virtual bool IsWhipWithFlag() { return IsSteeringInverted() && m_StoredFlag196; }    // 196
  virtual bool GetStoredFlag197() { return m_StoredFlag197; }                          // 197
  virtual bool GetStoredFlag198() { return m_StoredFlag198; }                          // 198
  virtual bool GetReservedQuery199() { return false; }                                 // 199
  virtual void ReservedHook200() {}                                                    // 200
  virtual float GetReservedValue201() { return 0.0f; }                                 // 201
  virtual float GetReservedValue202() { return 0.0f; }                                 // 202
  virtual void ReservedHook203(int value) { (void)value; }                             // 203
  virtual void ReservedHook204() {}                                                    // 204
  virtual void ReservedHook205() {}                                                    // 205

  // ---- nitro, boost feats, stunts, power play (RaceCarNitro.cpp, RaceCarFeats.cpp) ----
  // The boost, stunt, zone and area rules of a frame, from the post-update.
  void UpdateBoostFrame(float frameTime);
  void SetNitroFraction(float fraction) override;
  void AddNitroFraction(float fraction) override;
  float GetNitro() const;
  float GetNitroCapacity() const override;
  void SetNitroAllowed(bool allowed) override { m_NitroAllowed = allowed; }
  virtual void SetNitroEngaged(bool want);
  virtual void PlayBoostKick(float duration);
  // Why the boost burns, for those who show it; kBoostNone while it does not.
  enum EBoostState : int { kBoostNone = 0, kBoostKick = 1, kBoostHeld = 2, kBoostAfterburn = 3, kBoostFree = 4 };
  int GetBoostState();
  // Enough nitro to engage and the race lets this racer boost now.
  bool CanUseBoost();
  // Capacity, regeneration and use before the parameter files speak.
  void ApplyNitroDefaults();
  void ApplyNitroFileRates();
  void UpdateNitroRequest(float frameTime);
  void UpdateNitroGauge();
  void UpdateNitroHeldTime();
  void ReportPlayerBoost(float frameTime);
  virtual void DetectTouchFeats(IBoostFeatManagerCalls* manager, float timeStep);
  virtual void DetectMoreTouchFeats(IBoostFeatManagerCalls* manager, float timeStep) { (void)manager, (void)timeStep; }
  virtual void CheckBoostManiac();
  virtual bool AreFrontWheelsOnGround();
  virtual bool AreRearWheelsOnGround();
  bool IsBoostFeatClientActive() override;
  void UpdateBoostFeats(IBoostFeatManagerCalls* manager, float timeStep) override;
  virtual void StartBackFlip();
  virtual void StartFrontFlip();
  virtual void StartFreestyleFlip(bool variant);
  virtual void StartWhip(bool side);
  virtual void ResetStunt();
  virtual void CheckStuntCompletion();
  virtual bool IsBackFlipDone();
  virtual bool IsFrontFlipDone();
  virtual void CompleteBackFlip();
  virtual void CompleteFrontFlip();
  virtual void CompleteFreestyleFlip();
  // The quad's reward for a finished stunt.
  virtual void OnStuntReward(int stunt) { (void)stunt; }
  void UpdateStunts(float frameTime);
  int GetPowerPlayLevel() const;
  void SetGateCount(int count);
  int GetGateCount() const;
  float GetDistanceToNextGate() const;
  // The network record's replicated values, in a network game when the car has one.
  IRacerReplicatedValues* GetReplicatedValues() const;
  bool IsNetworkRace() const;
  // A career event is being played, and its unlock flags.
  bool IsCareerEventPlayed() const;
  static ICareerUnlocks* GetCareerUnlocks();

  float m_NitroCapacity = 1.0f;
  float m_NitroCapacityBase = 2.0f;
  float m_NitroCapacityPerLevel = 0.5f;
  float m_NitroRegenerationBase = 0.0006f;
  float m_NitroRegenerationPerLevel = 0.0004f;
  float m_NitroKick = 0.0f;
  float m_NitroCooldown = 0.0f;
  float m_NitroHeldTime = 0.0f;
  // The player held the boost lit last frame (told to the run's report).
  bool m_BoostReported = false;
  // The parameter file's nitro block, applied again after the defaults.
  bool m_NitroRegFromFile = false;
  bool m_NitroUseFromFile = false;
  // The racer's vehicle record, by object id: the player's selected vehicle
  // or the entry the AI set-up built; 0 for none.
  int m_SelectedCarInfoId = 0;
  int m_GateCount = 0;
  int m_CompletedStunt = 0;
  bool m_StuntBoosted = false;
  int m_BackFlipCount = 0;
  int m_FrontFlipCount = 0;
  int m_FreestyleFlipCount = 0;
  vec3 m_LastGroundPosition;
  float m_WheelieTime = 0.0f;
  bool m_FeatOverride = false;
  // The stunt's working values; the quad's stunt physics moves them.
  struct StuntWork {
    float rotation = 0.0f;
    float turnRate = 0.0f;
    float time = 0.0f;
    float airTime = 0.0f;
    float progress = 0.0f;
    bool progressFlag = false;
    bool contactFlag = false;
    bool variant = false;
    bool side = false;
    vec3 referenceA;
    vec3 referenceB;
  };
  StuntWork m_Stunt;
  // Seconds on the ground since the last landing, for counting stunts.
  float m_SinceLanding = 0.0f;

  // ---- race services, zones, split times, controllers (RaceCarServices.cpp, RaceCarZones.cpp) ----
  void UpdateZones(float frameTime);
  void UpdateAreas(float frameTime);
  void SetZoneString(const std::string& name, const std::string& value);
  void SetZoneFloat(const std::string& name, float value);
  void SetZoneInt(const std::string& name, int value);
  void SetZoneObject(const std::string& name, IGSObject* value);
  virtual void CheckTakedown();
  void UpdateSplitTimes(float raceTime) override;
  void SetGhostCar(bool on);
  bool IsGhostCar() const { return m_IsGhostCar; }
  // A replay playing back hands the recorded state back through these: no
  // physics runs then, so nothing else writes them.
  void SetReplayThrottle(float throttle) { m_fThrottle = throttle; }
  void SetReplaySpeed(float unitsPerSecond) {
    m_SpeedKmhCache = unitsPerSecond * 0.036f;
    m_SpeedKmhDirty = false;
  }
  void SetReplayAirTime(float seconds) { m_FlightTime = seconds; }
  // How long a played-back car has been off the ground, 0 to 1 over three
  // seconds; the chase camera lifts on it. Live play leaves it at 0.
  void SetAirValue(float value) { m_AirValue = value; }
  float GetAirValue() const { return m_AirValue; }
  // The nitro camera kick and the boost screen glow follow the burning
  // nitro in the race; in playback no nitro burns, so the replay says
  // whether they run, and holds them still while it plays backwards.
  enum class BoostEffects { kLive, kRun, kOff, kPaused };
  void SetReplayBoostEffects(BoostEffects state) { m_ReplayBoostEffects = state; }
  BoostEffects GetReplayBoostEffects() const { return m_ReplayBoostEffects; }
  bool AreBoostEffectsOn();
  // The explosion sequence started at the car; 0 when it is not loaded.
  int StartExplosionEffect();
  void ReleaseEffect(int handle);
  // The car's own skin back after the ghost skin, on the quad and its
  // rider; any other skin goes back as an actor's does.
  bool RestoreSkin() override;
  // Whether the car may blow up now: at most three other cars at a time.
  bool QueueExplosion();
  void RemoveFromExplodingPool();
  static int GetExplodingPoolCount();
  static void ResetExplodingPool();
  float GetRespawnValue() const;
  bool IsOnSurface(int code) const;
  int GetGroundSurface() const;
  int GetContactSlot(const IGSObject* wheel) const;
  void OnHitByPlayer(RaceCar* other, const vec3& contactDirection, const vec3& contactSpeed);
  void ShakeCamera(float strength);
  // The pushing areas the car is inside, as their area manager reported them.
  struct EnteredArea {
    int areaId = 0;
    float strength = 0.0f;
    vec3 direction;
  };
  std::vector<EnteredArea> m_EnteredAreas;
  void OnPushAreaEntered(IGSObject* area, float strength, const vec3& direction) override;
  void OnAreaLeft(IGSObject* area) override;
  void ApplyVelocityKick(float x, float y, float z, float scale);
  bool IsCameraCar();
  void AddRacerId(int id);
  void RemoveRacerId(int id);
  bool CountAirFrame();
  void SetSpeedAlongMotion();
  bool GetSkinLocked() const { return m_SkinLocked; }

  // The parameters the zones the car stands in impose.
  struct ZoneParam {
    std::string name;
    int kind = 0;
    float floatValue = 0.0f;
    int intValue = 0;
    std::string stringValue;
    IGSObject* objectValue = nullptr;
    bool active = false;
  };
  std::unordered_map<std::string, ZoneParam> m_ZoneParams;
  float m_ZoneTimer = 0.0f;
  float m_ZoneInterval = 0.5f;
  float m_AreaTimer = 0.0f;
  bool m_InArea = false;
  float m_AreaValues[3] = {0.0f, 0.0f, 0.0f};
  // The hill under the car, refreshed every update: whether the line straight
  // down from the car crosses one of the race's hill colliders (the first one
  // crossed is m_HillCollider), that collider's up flag, and both as they
  // stood an update earlier, so that a sign or the HUD can tell a change.
  void UpdateHillCollider();
  bool m_OnHill = false;
  bool m_WasOnHill = false;
  bool m_Uphill = false;
  bool m_WasUphill = false;
  // The race's hill colliders as such, taken again whenever its list changes.
  std::vector<HillCollider*> m_Hills;
  const IGSObject* const* m_HillsSource = nullptr;
  size_t m_HillsSourceCount = 0;
  // Set by the race's no-pressure zones while the car is inside one.
  void SetNoPressure(bool on) { m_NoPressure = on; }
  bool IsNoPressure() const { return m_NoPressure; }
  bool m_NoPressure = false;
  // The sound-effect zone the car is in, by id; a race reset leaves it.
  void SetSoundZoneSensor(IGSObject* sensor) { m_SoundZoneSensorId = sensor ? sensor->GetID() : 0; }
  int m_SoundZoneSensorId = 0;
  // The power-play zone the car stands in (null: none); triggering it pays
  // the zone's cost from the car's points.
  // Links the racer to the power-play zone it stands in (null unlinks); the
  // local player hears the zone's sounds, at most every 5 s.
  void SetPowerPlaySensor(IGSObject* sensor);
  bool TriggerPowerPlay();
  std::unordered_map<const RaceCar*, float> m_TakenDownBy;
  float m_SplitTimes[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  float m_BestSplitTimes[5] = {-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
  float m_LastLapProgress = 0.0f;
  bool m_ExplosionQueued = false;
  bool m_Destroyed = false;
  bool m_InExplosionPool = false;
  std::vector<int> m_RacerIds;
  int m_AirFrames = 0;
  // ---- crash, death and respawn (RaceCarRespawn.cpp, RaceCarCrash.cpp) ----
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void UpdateCrashFrame(float dt);
  void OnPlaced() override;
  virtual void Wreck(bool explode);                                                    // 73
  virtual void UpdateStuck();                                                          // 87
  // An AI controller has parked the racer off the physics.
  bool IsParkedOffPhysics();
  virtual void UpdateNoProgress();                                                     // 88
  virtual void UpdateWrongWay();                                                       // 89
  virtual void PlaceAtLastValidPosition();                                             // 91
  virtual void Revive();                                                               // 92
  virtual bool IsWrongWayShown();                                                      // 101
  virtual bool IsStuckShown();                                                         // 102
  virtual void SetManualRespawnAllowed(bool allowed) { m_ManualRespawnAllowed = allowed; }  // 126
  virtual bool CanRespawnByRule();                                                     // 130
  virtual void RespawnAt(float delay, float distance, const vec3& up, const vec3& forward,
                         const vec3& position);                                        // 133
  // A network replica's RESET: the given place becomes the last valid one.
  virtual void RespawnAt(const vec3& position, const vec3& forward);
  virtual void OnPostRespawn();                                                        // 134
  // The AI racer hides while it waits for its respawn; other cars stay.
  virtual void Vanish() {}
  virtual void ComputeRespawnPlacement();                                              // 135
  virtual void UpdateCrashFeedback();                                                  // 169
  virtual void ParkBelowTerrain(bool move);                                            // 183
  bool IsInRespawnState() const override { return m_RespawnReason != kRespawnReason_NONE; }
  int GetRespawnReasonInProgress() const override { return m_RespawnReason; }
  bool HasExploded() const { return m_Exploded; }
  bool IsParkedBelowTerrain() const { return m_ParkedBelowTerrain; }
  SlowMotionFX* GetSlowMotion() { return m_SlowMotion.get(); }

  // Respawn state; cleared by OnPostRespawn.
  int m_RespawnReason = kRespawnReason_NONE;
  vec3 m_RespawnPosition;
  vec3 m_RespawnForward;
  vec3 m_RespawnUp{0.0f, 1.0f, 0.0f};
  bool m_RespawnFitted = false;
  TarskPathPoint* m_RespawnPathPoint = nullptr;
  float m_RespawnDistance = 0.0f;
  vec3 m_LastPlacementPosition;
  vec3 m_LastPlacementForward;
  int m_CrashRespawnCount = 0;
  bool m_PostRespawnFlag = false;
  bool m_SkipOffered = false;
  float m_LandingTimer = 0.0f;
  int m_ContactStateCounter = 0;
  // Contacts with other race cars: one slot per wheel, then one for the rest.
  struct ContactSlot {
    RaceCar* car = nullptr;
    float time = 0.0f;
  };
  static constexpr int kContactSlotCount = 5;
  ContactSlot m_ContactCars[kContactSlotCount];
  // Crash feedback of the viewed car.
  float m_HardHitTimer = 0.0f;
  float m_DirtTimer = 0.0f;
  float m_DirtAccumulator = 0.0f;
  bool m_WaterShake = false;
  // Detectors.
  float m_StuckTimer = 0.0f;
  float m_StuckDistance = 0.0f;
  vec3 m_StuckLastPosition;
  bool m_Stuck = false;
  bool m_NoProgressEnabled = true;
  bool m_NoProgress = false;
  float m_NoProgressTimer = 0.0f;
  float m_ProgressChange = 0.0f;
  float m_LastProgress = 0.0f;
  TarskPathPoint* m_NearestPathPoint = nullptr;
  float m_WrongWayTimer = 0.0f;
  // When the warning last held; below 0 while it never did since a reset.
  float m_WrongWayStamp = -1.0f;
  // Death, black screen, parking.
  bool m_Exploded = false;
  float m_RespawnTimeScale = 10.0f;
  bool m_ParkedBelowTerrain = false;
  std::unique_ptr<SlowMotionFX> m_SlowMotion;

  // ---- black screen, time control, shakes, air helpers, collide flags (RaceCarTimeControl.cpp) ----
  // True while this car's respawn black screen is up.
  bool IsBlackScreenShown() const { return m_BlackScreen; }
  virtual void SetBlackScreen(bool show, float timeScale, float extra);                // 177
  virtual void ShowBlackScreenAndSpeedUpTime();                                        // 178
  virtual void HideBlackScreenAndSlowDownTime();                                       // 179
  void ControlTime();
  virtual void UpdateValidPosOnGround();                                               // 168
  void StartCrashCameraShake(float strength, float duration, float spin);
  void StartBadLandingShake(float strength, const vec3& position);
  // The glow and motion-blur schedules a crash view runs (-1 at index 0 of a
  // group: none), from the process's vehicle parameters.
  void GetCrashPostProcess(float glow[6], float motionBlur[6]) const;
  void MeasureGroundDistances();
  void SetCurrentSensor(sensor_Track* sensor) override;
  sensor_Track* GetCurrentSensor() const override { return m_CurrentSensor; }
  void OnSpecialZone(IGSObject* zone);
  void SaveCollideFlags();
  void SaveWheelCollideFlags();
  void MaskReplicaWheelCollisions();
  void RestoreCollideFlags();
  void ClearCollideFlags();
  // The network player record (NetPlayerKelvo) in a network game; null
  // without one.
  IRacerNetRecord* GetNetRecord();
  // The race HUD's respawn black screen; null when the HUD has none.
  HUDKelvoBlackScreen* GetBlackScreenHud() const;
  // The first HUD screen back at rest, as the screen goes black.
  void ResetHudShake() const;

  // Where the car last stood on valid ground, three times over; the third
  // follows the living car.
  vec3 m_ValidGroundPositions[3];
  struct GroundDistances {
    float first = 10000.0f;
    float second = 10000.0f;
    vec3 hitPoint;
  };
  GroundDistances m_GroundDistances;
  float m_GroundCheckValue = 0.0f;
  std::vector<uint32_t> m_SavedCollideFlags;
  std::vector<uint32_t> m_SavedWheelCollideFlags;
  sensor_Track* m_CurrentSensor = nullptr;
  IGSObject* m_SpecialZone = nullptr;
  float m_SpecialZoneSoundTime = -1000.0f;

  // ---- saved games (RaceCarSave.cpp) ----
  static constexpr int kRaceCarSaveChunkId = 1261;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void LoadRaceCarRecord(ISaveFile* file);
  template <typename IO>
  void TransferRaceCarRecord(IO& io);
  // What the race car carries from one step to the next (RunState.h).
  template <typename IO>
  void TransferRunState(IO& io);
  float& SaveBlockValue(int index);

  // ---- the world around the car (RaceCarWorld.cpp) ----
  // The current game camera; the race car's camera is always it.
  IGSObject* GetCamera() override;
  // Whether the current camera follows this car.
  bool IsCameraTarget();
  // Input actions 26 and 28 look around in the first-person view.
  void SetFppLook(int action, float value);
  // Part meshes waiting for their delayed destruction, by id.
  void RemovePendingPart(IGSObject* part);
  std::vector<int> m_PendingPartIds;
  // Set while the quad breaks apart: its part meshes fly on their own.
  bool m_BreakApart = false;

  // ---- non-virtual helpers ----
  float GetAirPitchFactor();
  // The racer's display name; the name label follows it.
  void SetDriverName(const std::wstring& name);
  // The race mode of the level this car is in; null outside a race.
  GameModeKelvo* GetRaceMode() const;
  bool IsLocalPlayerCar() const;
  // The level's race force-feedback manager; null without one.
  IGSObject* GetForceFeedbackManager() const;
  float PredictGroundClearance(float t);
  void SnapToTopGear();
  // Boost-feat sensor records.
  int AddPendingSensorSlot(sensor_Track* sensor);
  void RunPendingSensors();
  // The level's area manager hears of this car for as long as both live.
  void JoinAreaManager();
  void LeaveAreaManager();
  // The race camera's boost kick and the pad's buzz while the viewed car boosts.
  void UpdateNitroCamera(float dt);
  // The local player's crash fade while it lies wrecked in the race.
  void UpdateDeathFade(float dt);
  bool IsPendingSensor(const sensor_Track* sensor) const;

  // ---- IControllableVehicle / IInputTarget ----
  int GetInputGroup() const override { return InputSettingsKelvo::kGameGroup; }
  bool IsInputActive() override;
  void OnInputAction(int action, float value) override;
  bool IsControllable();
  void ToggleRaceView();

  // ---- IControlledBeing: a level's scene holds the rider's driving ----
  void EnableMovement(bool on) override;
  void StopInstantly() override;
  void EnableSquint(bool on) override { (void)on; }
  bool IsMovementHeldByScene() const { return m_MovementHeldByScene; }

  // ---- IRaceModeRacer ----
  IGSObject* GetRacerObject() override { return this; }
  IModelObject* GetDriverModel() override { return GetRiderMesh(); }
  IControlObject* GetRacerBody() override { return this; }
  void FinishRacer(float seconds) override { FinishRace(seconds); }
  bool IsFinishedMarked() const override { return m_Finished; }
  void SetFinishedMark(bool on) override { m_Finished = on; }
  bool IsTimeSimulated() const override { return m_TimeSimulated; }
  void SetTimeSimulated(bool on) override { m_TimeSimulated = on; }
  int GetPlace() const override { return m_Place; }
  void SetPlace(int place) override { m_Place = place; }
  void SetRespawnAllowed(bool allowed) override { m_ManualRespawnAllowed = allowed; }
  bool IsRespawnAllowed() const override { return m_ManualRespawnAllowed; }
  // The race HUD offers to skip ahead while this is set.
  virtual bool IsSkipOffered() const { return m_SkipOffered; }
  void SetSkipOffered(bool offered) { m_SkipOffered = offered; }
  bool IsInAir() const override { return m_bAirborne; }
  float GetGridValue() const override { return 0.0f; }
  float GetRideHeight() const override { return m_fRideHeight; }
  void SetControlsFrozen(bool frozen) override { m_InputBlocked = frozen; }
  void SetControlsEnabled(bool enabled) override;
  float GetScore() const override { return m_Score; }
  void SetScore(float score) override { m_Score = score; }
  std::wstring GetRacerName() const override { return m_DriverDisplayName; }
  void SetRacerName(const std::wstring& name) override { SetDriverName(name); }
  bool IsAIRacer() const override { return m_RacerKind == kRacerKindAI; }
  IRaceModeController* GetController() override;
  void SetRacerCollisions(bool enabled) override { SetCarCollisions(enabled); }
  void ShowGhostSkin() override;
  void SetGhostMark(bool on) override { SetGhostCar(on); }
  bool HasGhostMark() const override { return m_IsGhostCar; }
  void SetDriverRecord(int driver) override;
  bool IsDead() const override { return Actor::IsDead(); }
  void SetUpRacer(IGSObject* carInfo, int driver, int modeType, int aiIndex) override;
  void RegisterRacerInput() override { RegisterInput(); }
  void UnregisterRacerInput() override { UnregisterInput(); }
  void OnLocalPlayerSetUp() override;

  // ---- ITrackRacer ----
  bool IsAI() const override { return m_RacerKind == kRacerKindAI; }
  bool IsAirborne() const override { return m_bAirborne; }
  void CountAirborneGate() override { ++m_AirborneGates; }
  int GetAirborneGateCount() const { return m_AirborneGates; }
  void AddPendingSensor(sensor_Track* sensor) override { AddPendingSensorSlot(sensor); }
  void RemovePendingSensor(sensor_Track* sensor) override;
  vec3 GetPreviousPosition() const override { return m_PreviousPosition; }
  float GetSensorCooldown(const sensor_Track* sensor) const override;
  void SetSensorCooldown(sensor_Track* sensor, float time) override;
  void AddForcedBoostTime(float seconds) override { m_FreeBoostTime += seconds; }
  void AddPowerPlayLevel(int amount, bool set) override;
  void UnlinkPowerPlaySensor(IGSObject* sensor) override {
    if (sensor && m_PowerPlaySensor == sensor) SetPowerPlaySensor(nullptr);
  }
  bool IsSkillAvailable(int skill) const override { return ::IsSkillAvailable(const_cast<RaceCar*>(this), skill); }
  bool IsBoostFeatAvailable(int feat) const override {
    return ::IsBoostFeatAvailable(const_cast<RaceCar*>(this), feat);
  }
  IGSObject* GetBoostFeatClient() const override { return const_cast<RaceCar*>(this); }

  // ---- IDriverVehicle ----
  bool IsLocalPlayerVehicle() const override { return IsLocalPlayerCar(); }
  bool IsAIDriven() const override { return m_RacerKind == kRacerKindAI; }
  bool IsVehicleDead() const override { return Actor::IsDead(); }
  bool IsVehicleActive() const override { return m_InPlay; }
  bool HasRaceGameMode() const override { return GetRaceMode() != nullptr; }
  bool IsBeforeRunning() const override;
  bool IsCountingDown() const override;
  float GetCountdownLength() const override;

  // ---- registered fields ----
  EOffroadVehicleType m_VehicleType = EOffroadVehicleType_None;
  float m_CrashDiffSpeed = 1500.0f;

  // ---- life-cycle and shared fields ----
  IGSObject* m_CarNick = nullptr;
  IGSObject* m_VehicleController = nullptr;
  IGSObject* m_ReflectorLights[2] = {nullptr, nullptr};
  vec3 m_ReflectorColour{1.0f, 1.0f, 1.0f};
  int m_BodyElement = -1;
  mtx43 m_BodyElementMatrix;
  qrv::string m_HandlebarsName{"handlebars"};
  int m_HandlebarsElement = -1;
  mtx43 m_HandlebarsLocal;
  int m_TestboxElement = -1;
  qrv::string m_SuspensionNames[2] = {qrv::string("zawieszenie"), qrv::string("zawieszenie")};
  qrv::string m_SuspensionJointNames[2] = {qrv::string("zawieszenie_joint"), qrv::string("zawieszenie_joint")};
  qrv::string m_PipeFireFx{"off_pipefire_trial"};
  int m_AmbientDebrisEmitter = 0;
  // The level's ambient debris emitter and particle definitions (0: none).
  int m_LevelEmitterId = 0;
  int m_LevelParticleId = 0;
  vec3 m_StartPosition;
  bool m_InPlay = true;
  std::wstring m_DriverDisplayName;
  int m_RacerIndex = 0;
  int m_RacerKind = kRacerKindPlayer;
  float m_RespawnTime = 0.0f;
  IGSObject* m_Driver = nullptr;
  // The garage's rider definition; chosen once by CreateDriver.
  const DriverDefinition* m_DriverDefinition = nullptr;
  static const DriverDefinition* ChooseDriverDefinition(bool ai);
  bool m_Crashed = false;
  int m_StuntState = 0;
  float m_GroundTimeRun = 10000.0f;
  bool m_InputBlocked = false;
  bool m_MovementHeldByScene = false;

  // ---- driving model (RaceCarStep.cpp) ----
  float m_AirSpeedCapRate = 0.3f;
  float m_AirSpeedCapKmh = 125.0f;
  float m_GroundBoostTimer = 0.0f;
  float m_AcceleratorTimer = 0.0f;
  vec3 m_AcceleratorAccel;
  float m_ForcedSteerTime = 0.0f;
  float m_ForcedSteerAmount = 0.0f;
  float m_ForcedSteerTimePrev = -1.0f;
  float m_InputSteerLeft = 0.0f;
  float m_InputSteerRight = 0.0f;
  float m_LeanInput = 0.0f;
  bool m_PhysicsHeld = false;
  float m_HeldControlA = 0.0f;
  float m_HeldControlB = 0.0f;
  float m_UpsideDownTime = 0.0f;
  bool m_ContactSettled = true;
  float m_LastContactTime = 0.0f;
  float m_FlightTime = 0.0f;
  float m_LastFlightTime = 0.0f;
  float m_AirPitchRate = 0.0f;
  float m_AirYawRate = 0.0f;
  float m_AirRollStep = 1.0f;
  float m_BodyPitchDeg = 0.0f;
  float m_BodyHeadingDeg = 0.0f;
  float m_AirRollSum = 0.0f;
  float m_AirTurnRate = 1.0f;
  float m_AirLeanGain = 0.25f;
  float m_AirPitchFactorGain = 1.2f;
  float m_AirLeanDecayBase = 3.5f;
  float m_AirGravityPitchBase = 1.0f;
  float m_AirNoseDownGain = 0.7f;
  float m_LatSlipSmooth = 0.0f;
  float m_DriveSkew = 0.0f;
  float m_SlideDriveGain = 1.0f;
  float m_HitTime = 0.0f;
  RaceCar* m_LastHitter = nullptr;
  bool m_HitFlag = false;
  float m_TakedownWindow = 3.0f;
  bool m_ModeMark = false;
  bool m_ModeMarkPrev = false;
  bool m_ImpactPending = false;
  bool m_ImpactSoft = false;
  vec3 m_ImpactPoint;
  vec3 m_ImpactVelocity;
  float m_ImpactValue = 0.0f;
  float m_ImpactDecay = 0.4f;
  float m_SoftImpactScale = 0.025f;
  float m_DriveInput = 0.0f;
  // Nitro state the boost logic keeps; the step and the engine read it.
  float m_Nitro = 0.0f;
  bool m_NitroEngaged = false;
  bool m_NitroAllowed = false;
  bool m_NitroRequested[2] = {false, false};
  float m_FreeBoostTime = 0.0f;
  float m_ThrottleGlow = 0.0f;
  Curve* m_SlideCoeffCurve = nullptr;
  Curve* m_MaxAngVelYCurve = nullptr;
  Curve* m_DriftPowerTransferCurve = nullptr;
  Curve* m_DriveGlueCurve = nullptr;

  // ---- input and controls (RaceCarInput.cpp) ----
  float ForwardInput = 0.0f;
  float BackwardInput = 0.0f;
  float PressureDownInput = 0.0f;
  float PressureUpInput = 0.0f;
  float PressureInput = 0.0f;
  float TurnLeftInput = 0.0f;
  float TurnRightInput = 0.0f;
  float ThrottleAmount = 0.0f;
  bool BoostHeld = false;
  bool BoostSecondFlag = false;
  bool BoostPressed = false;
  bool RespawnHeld = false;
  bool BackflipHeld = false;
  bool FreestyleFlipHeld = false;
  bool LeftFreestyleFlipHeld = false;
  bool RightFreestyleFlipHeld = false;
  int TrickSelection = 36;
  float Action37Value = 0.0f;
  int m_InputCurveMode = kCurveDirect;
  float m_InputCurveExponent = 3.0f;

  // ---- parameter files (RaceCarParams.cpp) ----
  float CrashShakeAmplitude = 100.0f;
  float CrashShakeRadius = 15.0f;
  float CrashShakeSpeed = 40.0f;
  float CrashShakeTime = 1.0f;
  float CrashSlomoFactor = 0.2f;
  float CrashFOVBarrier = 0.2f;
  float CrashFOVTimeMultiplier = 5.0f;
  float CrashShakeTimeMultiplier = 5.0f;
  float RespawnHeightOffset = 0.0f;
  float TorqueMod = 1.0f;
  float RegCoef = 0.0f;
  float m_NitroRegeneration = 0.0f;
  float UseCoef = 0.01f;
  float SpeedModByTurn = 0.0f;
  std::vector<CollisionArea> m_CollisionAreas;
  float Power = 180.0f;
  float m_BasePower = 180.0f;
  float NitroPower = 384.0f;
  float m_MaxRPMSetting = 9000.0f;
  float Displacement = 0.0f;
  float m_TractionTorqueMod = 0.85f;
  float SuspensionERP = 0.15f;
  float SuspensionCFM = 0.0002f;
  float SetMaxBump = 0.0f;
  float MinTimeToNextBump = 0.1f;
  float MaxTimeToNextBump = 0.2f;
  float VisSuspensionLength = 100.0f;
  float SuspensionAnimYMax = 100.0f;
  float SuspensionAnimYMin = -100.0f;
  float VisWheelRadius = 100.0f;
  float m_EngineSport = 0.0f;
  float m_LatGripFront = 1.0f;
  float m_LatGripRear = 1.0f;
  float TempomatSpeed = 130.0f;
  float m_BaseTempomatSpeed = 130.0f;
  qrv::string m_FlightSoundName;
  float m_FlightSoundLow = 120.0f;
  float m_FlightSoundHigh = 160.0f;
  float m_FlightSoundVolume = 0.5f;
  float m_CameraShakeAmplitude = 0.0f;
  float m_CameraShakeDistance = 0.0f;
  float TurnSpeedGroundDev = 0.0f;
  float TurnSpeedAirDev = 0.0f;
  float AccelDevMax = 0.0f;
  float AccelDevMin = 0.0f;
  float BoostAccelDev = 0.0f;
  float m_GroundSteerFactor = 1.0f;
  float m_AirSteerFactor = 1.0f;
  float m_AccelFactor = 1.0f;
  float m_BoostAccelFactor = 1.0f;
  float MaxAirRotation = 0.4f;
  bool SlidingEnabled = false;
  float PullMul = 0.0f, PushMul = 0.0f, SlideMul = 0.0f, AirTurnMul = 0.0f, AccelMul = 0.0f;
  float GroundTurnMul = 0.0f, AirSlowDownMul = 0.0f, LandingPenaltyMul = 0.0f, JumpStrengthMul = 0.0f;
  float MinSpeedToAllowManualRespawn = -100.0f;
  float m_EngineTuning = 0.0f;
  DifficultSurface m_DifficultSurfaces[kDifficultSurfaceCount];
  float m_RumbleStrength = 100.0f;
  float m_RoughShakeStrength = 0.05f;
  EerieLightLists m_EerieLights;
  std::vector<IGSObject*> m_EerieLightObjects;
  // The tuning set-up the creator hands over: seven step indices, -1 unset.
  int m_TuningSetup[7] = {-1, -1, -1, -1, -1, -1, -1};
  bool m_HasTuningSetup = false;
  // The player's selected vehicle ratings the deviations combine with.
  VehicleRatings m_SelectedRatings;

  // ---- race-state queries (RaceCarQueries.cpp) ----
  bool m_GhostMode = false;
  bool m_SkinLocked = false;
  bool m_IsGhostCar = false;
  float m_FinishTime = 0.0f;
  bool m_Finished = false;
  float m_SpeedKmhCache = 0.0f;
  bool m_SpeedKmhDirty = true;
  float m_AdhesionStrength = 200.0f;
  float m_AdhesionScale = 1.0f;
  bool m_Covered = false;
  uint8_t m_CoverKind = 0;
  // Object ids, not pointers: a sensor the level deletes while the car still
  // waits on it is then skipped instead of used.
  int m_PendingSensors[4] = {0, 0, 0, 0};
  struct SensorCooldown {
    sensor_Track* sensor = nullptr;
    float endTime = -1.0f;
  };
  SensorCooldown m_SensorCooldowns[4];
  int m_SensorCooldownWrite = 0;
  int m_AuxBody = 0;
  float m_WheelSetting = 0.5f;
  float m_WheelSettingValues[3] = {0.0f, 0.0f, 0.0f};
  void* m_ExternalRef = nullptr;
  int m_RaceRecordIndex = 0;
  bool m_UnreadFlags[2] = {false, false};
  bool m_ManualRespawnAllowed = true;
  bool m_RespawnKeyFlag = false;
  bool m_FeatFlag = false;
  int m_StoredValue144 = 0;
  float m_InAirEffectTimer = 0.0f;
  bool m_StoredFlag172 = false, m_StoredFlag196 = false, m_StoredFlag197 = false, m_StoredFlag198 = false;
  bool m_TimeSimulated = false;
  int m_Place = -1;
  float m_Score = 0.0f;
  int m_AirborneGates = 0;
  int m_PowerPlayLevel = 0;
  vec3 m_PreviousPosition;
  // Ids of the wheels (0 .. 3), the engine and the gearbox this car made.
  // Ids of the other objects it made in the level (label, lights).
  std::vector<int> m_OwnedObjectIds;
  int m_VehicleControllerId = 0;
  // Distinct from the race controller above: normal or line driving.
  VehicleController* m_DriveController = nullptr;
  int m_DriveControllerId = 0;
  int m_TakedownCount = 0;
  int m_TakenDownCount = 0;
  float m_TakenDownTime = 0.0f;

  // ---- effects, skins and the frame update (RaceCarFX.cpp) ----
  // The racer's name, as the name label shows it.
  qrv::string& GetDisplayName(qrv::string& out) override;
  void OnFrame() override;
  void OnPostUpdate() override;
  void InitFXDefs() override;
  bool IsBraking() override;
  virtual bool UpdateGroundContact();
  virtual void UpdateGrassPush();
  virtual bool ApplySkin(const char* name);
  virtual bool EnsureGhostSkin();
  virtual void ApplyGhostSkinToRider();
  virtual void RefreshRiderSkin();
  virtual vec4 GetGhostColour();
  virtual void ApplyGhostColour();
  virtual void CreateWheelTrails();
  virtual void DestroyWheelTrails();
  virtual void UpdateWheelTrails();
  virtual void MarkNearestRacers();
  bool IsGhostApplied() const { return m_GhostApplied; }
  // The model object of the rider's mesh, null without a rider.
  IModelObject* GetRiderMesh();
  // Forgets the process-wide effect state between tests.
  static void ResetSharedFXStateForTests();
  // The next car to ask sorts the racers by camera distance at once.
  static void ResetNearestRacerSort();
  static constexpr const char* kCrashSequenceFile = "CarCrash_sequence.fx";
  static constexpr const char* kExplosionSequenceFile = "INTDynamiteExplosion_sequence.fx";
  static constexpr const char* kWheelTrailFile = "WheelTrail.fx";
  static constexpr int kWheelTrailSlot = 12;

  int m_CrashSequenceFX = 0;
  int m_ExhaustEmitterId = 0, m_ExhaustParticleId = 0;
  int m_ExhaustEmitters[2] = {0, 0};
  int m_ExhaustElements[2] = {-1, -1};
  int m_TrailEmitterId = 0, m_TrailParticleId = 0;
  int m_TrailEmitter = 0;
  int m_SparkEmitterId = 0, m_SparkParticleId = 0;
  int m_AirEmitterDef = 0, m_AirParticleDef = 0, m_AirParticleDefCopy = 0;
  int m_WheelTrails[4] = {0, 0, 0, 0};
  int m_WheelTrailElements[4] = {-1, -1, -1, -1};
  vec3 m_WheelTrailPoints[4];
  bool m_WheelTrailBroken[4] = {false, false, false, false};
  bool m_Wrecked = false;
  float m_CameraDistance = 0.0f;
  bool m_InCameraView = false;
  float m_NitroEffectTime = 0.0f;
  float m_NitroScreenFade = 0.0f;
  float m_AirValue = 0.0f;
  BoostEffects m_ReplayBoostEffects = BoostEffects::kLive;
  float m_DeathFade = 0.0f;
  // What is left of the boost's pad buzz once the car leaves the ground.
  float m_NitroKickTime = 0.0f;
  // Found again by id when the car goes: the level may have deleted it first.
  int m_AreaManagerId = 0;
  // Sideways share of the boost kick; 0 unless a kind of car leans into it.
  float m_BoostSideValue = 0.0f;
  bool m_WheelsOnGround = false;
  bool m_JustLanded = false;
  float m_FrameAirTime = 0.0f;
  float m_FrameLastAirTime = 0.0f;
  float m_FrameGroundTime = 0.0f;
  float m_AirTimeRun = 0.0f;
  float m_BrakeHeldTime = 0.0f;
  vec4 m_GrassPushPoint;
  bool m_GhostApplied = false;
  bool m_GhostSkinTried = false;
  // Set for the four racers nearest the view camera: only they make wheel smoke.
  bool m_NearCamera = false;
  int m_FrameCounter = 0;
  float m_RiderReseatTimer = 0.0f;

  // ---- rider seat, part slots and part meshes (RaceCarParts.cpp) ----
  static constexpr int kPartSlotCount = 14;
  struct PartRecord {
    IGSObject* part = nullptr;
    vec4 colour;
    bool ownSkin = false;
    int garageId = -1;  // the part's index in the garage's part list
  };
  // The body element each part is mounted on.
  struct PartMount {
    IGSObject* part = nullptr;
    std::string element;
  };
  // What the garage data says of one part, in garage order.
  struct GaragePart {
    int slot = -1;
    std::string mountElement;
    std::string meshes[2];  // in-game mesh per vehicle base mesh
    std::vector<std::string> variantElements;
    bool hasPaintJob = false;
    bool userCanChangeColour = false;
    int installedVariant = -1;
    uint32_t installedColour = 0;  // 0xRRGGBB
  };
  struct GarageSetup {
    std::vector<GaragePart> parts;
    int baseMesh = 0;
    std::string paintJobSkin{"default"};
  };
  // The slot each garage part goes into, or -1: slots 0..12 only, the first
  // part with a mesh for the base mesh takes a slot.
  static std::vector<int> ChooseSlotParts(const GarageSetup& setup);
  // The paint of an installed 24-bit colour, opaque.
  static vec4 PaintColour(uint32_t rgb);
  // The garage data hands its set-up over; the quad's creation runs both.
  virtual void InstallSlots(const GarageSetup& setup);
  virtual void ApplyPartPaint(const GarageSetup& setup);
  static void AttachPartMesh(IGSObject* part, RaceCar* vehicle);
  virtual void ReattachParts();
  void UpdatePartLodDistances();
  virtual void ShowAttachments();
  virtual void HideAttachments();
  virtual void SetPartsVisible(bool visible);
  virtual void CollectPartIds(std::vector<int>& ids);
  virtual void RemoveDetachedPart(IGSObject* object);
  virtual void DeleteDetachedParts();
  // A wreck breaks the mounted parts off as loose pieces; repaired, the car
  // shows its parts again with new twins to break off.
  void BreakOffParts();
  void RestoreBrokenParts();
  // Distances 0 and 1 of every part move out of reach: parts never coarsen.
  virtual void SetPartsLodDistance();
  static constexpr const char* kShadowMeshName = "atv_default_shadow.msh";
  virtual void CreateShadowMesh();
  // The ground under one suspension probe, for the quad's suspension.
  // `point` is the probe's rest point; the trace runs along the car's up
  // axis through the transform's position.
  virtual vec3 ProbeGround(const vec3& point, const mtx43& transform, float length, int probe, bool& hit);
  // Whether a ground trace met what rides on a car's seat or body (its
  // rider, its shadow) rather than the ground.
  static bool HitsRiderOrBody(const SCollision& hit);
  // The rider's dress of one garage driver, as the garage data hands it over.
  struct GarageDriver {
    std::string playerMesh;
    std::string aiMesh;
    std::string skin;
    std::string fppMesh;
    std::string fppSkin;
    bool available = true;
  };
  void SetGarageDrivers(const std::vector<GarageDriver>& drivers, int selected);
  virtual void SetRiderModel(bool firstPerson);
  virtual void SeatRiderForView();
  // False while the rider may not be swapped.
  virtual bool SwitchToFirstPersonView();
  virtual void ResetDriverForCamera();
  virtual void SetTppCamera();
  IGSObject* m_PartSlots[kPartSlotCount] = {};
  std::vector<PartRecord> m_Parts;
  IGSObject* m_ShadowMesh = nullptr;
  // Per probe, the distance the last ground probe found.
  std::vector<float> m_SuspensionProbeLengths;
  std::vector<GarageDriver> m_GarageDrivers;
  int m_SelectedDriver = 0;
  // The rider's model, while the car has a rider.
  IModelObject* m_RiderMesh = nullptr;
  std::vector<PartMount> m_PartMounts;
  std::string m_SkinName;
  std::vector<IGSObject*> m_DetachedParts;
  // Every race car lets the camera re-dress and re-seat its rider, so the
  // forced first-person rule reaches whichever car the camera follows.
  bool m_RiderSwapEnabled = true;
  // The garage's vehicle set-up as the parts take it: one entry per garage
  // slot, its installed part as the variant and its colour.
  static GarageSetup MakeGarageSetup(const VehicleSetup& setup);
  // Builds and paints the parts of a set-up; the parts of another go first.
  void InstallVehicleSetup(const VehicleSetup& setup);
  void RemovePartMeshes();
  VehicleSetup m_InstalledSetup;
  bool m_HasInstalledSetup = false;

  // ---- in-air streaks around the view (RaceCarAirHelpers.cpp) ----
  virtual void AddAirHelper();                                                         // 162
  virtual void AddAirHelperVariant();                                                  // 163
  virtual void DeleteAirHelpers();                                                     // 171
  std::vector<IGSObject*> m_AirHelpers;

  // ---- resource list (RaceCarResources.cpp) ----
  // What the garage data lists, for the resource list.
  struct GarageResources {
    struct Driver {
      std::string strings[9];  // the driver line's strings in parameter order
    };
    std::vector<Driver> drivers;
    std::vector<std::string> paintJobSkins;
    std::vector<std::array<std::string, 2>> slotMeshes;  // each slot's "InGameMesh" pair
    std::vector<int> vehicleBaseMeshes;                  // each vehicle's index into baseMeshes
    std::vector<std::string> baseMeshes;
  };
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  static void AppendGarageResources(const GarageResources& garage, qrv::vector<qrv::string>& resources);

  // ---- saved-game state (RaceCarSave.cpp) ----
  // The last place the car stood on valid ground; the respawn sets it.
  vec3 m_LastValidGroundPos;
  vec3 m_LastValidGroundForward;
  RaceCar* m_LinkedRaceCar = nullptr;
  // Nitro used per physics step while boosting (the quad's parameters
  // overwrite it); flight bookkeeping of the boost feats.
  float m_NitroConsumption = 0.01f;
  float m_GroundTime = 0.0f;
  float m_AirTime = 0.0f;
  float m_LastAirTime = 0.0f;
  // The respawn rules' pitch terms; the bias drops to 0 once the car is made.
  float m_RespawnPitchOffset = 10.0f;
  float m_RespawnPitchBias = -7.0f;
  // Physics time the speed was last set along the car's motion.
  float m_SpeedSetTime = 0.0f;
  // Objects of other areas of the game, known here only by class name.
  IGSObject* m_HillCollider = nullptr;
  IGSObject* m_PowerPlaySensor = nullptr;
  float m_LastPowerPlaySoundTime = -1000000.0f;
  // Values the record keeps in place for the quad and for state of the
  // car's model that nothing here reads; they round-trip unchanged.
  struct SaveCarried {
    float f[160] = {};
    bool b[48] = {};
    int i[16] = {};
    vec3 v[40];
    float block[35] = {};
    uint8_t bytes16[12] = {};
  };
  SaveCarried m_SaveCarried;

  // ---- sounds (RaceCarSounds.cpp) ----
  // The rider's cheering: which variant played last, and when.
  struct CheerRecord {
    RaceCar* car = nullptr;
    int lastVariant = -1;
    float lastPlayTime = -1000.0f;
    int eventType = -1;
    float eventStartTime = 0.0f;
    bool played = false;
    int count = 0;
  };
  // Indices of the impact re-trigger timers.
  enum ImpactTimer : int { kImpactTimerLanding, kImpactTimerSurface, kImpactTimerTerrain, kImpactTimerCarHit,
                           kImpactTimerCount };
  // Who asked for an impact sound, and with what.
  struct ImpactContact {
    vec3 point;
    vec3 normal;
    vec3 speed;
    int material = 0;
    bool carHit = false;
    bool ownMaterial = false;
    bool landing = false;
  };
  float DisplayEngineSpeedScaled(float& load) override;
  virtual float UpdateFakeRPM();
  virtual void PlayGearShiftSound();
  virtual void SetupSounds();                                                          // 39
  // Who the sounds were last set up for: a car made before the race names
  // its local racer is set up again, once, as the player's.
  bool m_SoundsSetUp = false;
  bool m_SoundsSetUpForPlayer = false;
  qrv::string m_OwnEngineSoundSet;
  // The in-game music's resting level under the car, and a level that
  // overrides the car's ducking while positive.
  float m_MusicBaseLevel = 0.0f;
  float m_MusicOverride = 0.0f;
  // Wakes the roadside fly-by sound objects near a fast car.
  virtual void UpdateSoundFX();
  static constexpr float kFlyBySpeedKmh = 30.0f;
  static constexpr float kFlyByReach = 1000.0f;
  virtual void UpdateWheelSounds();                                                    // 157
  virtual void SetWheelSoundData(int count, const float* values, int* handles);        // 158
  virtual float GetAirTime() { return m_FlightTime; }                                  // 159
  // A short hop with every wheel off the ground; only the quad tells.
  virtual bool IsHopping() { return false; }
  void SetNitroSoundOn(bool on) override { SetNitroSound(on); }
  virtual void SetNitroSound(bool on);
  virtual void SetDestroySound(bool on);
  virtual void PlayLandSound();                                                        // 182
  virtual int GetMainSurface();                                                        // 165
  virtual void UpdateSurfaceSounds(bool useStoredSpeed);                               // 166
  virtual void PlayImpactSounds(const ImpactContact& contact);                         // 148
  // The wind of a jump: started after a quarter second of flight, faded and
  // stopped once the car is down again.
  void UpdateJumpSounds();
  void PlayCheer(CheerRecord& cheer);
  void PlayLetdown(CheerRecord& cheer);
  void CheerAfterDelay(RaceCar* car);
  void CheerOnEvent(int eventType, CheerRecord& cheer, float time);
  void CheerOnLanding(CheerRecord& cheer, float time);
  CarSoundsHelper* GetSoundPlayer() const { return m_SoundPlayer.get(); }
  // Advances the impact re-trigger timers by physics time.
  void AdvanceImpactTimers(float dt);
  // Advances the per-material surface timers and the impact re-trigger
  // timers by the physics time since the last call.
  void AdvanceSurfaceTimers(float physicsNow);

  std::unique_ptr<CarSoundsHelper> m_SoundPlayer;
  float m_FakeRPM = 0.0f;
  int m_FakeGear = 1;
  float m_TimeInGear = 0.0f;
  float m_LastStillTime = 0.0f;
  float m_RPMBeforeLanding = 0.0f;
  bool m_WasReversing = false;
  float m_PreviousThrottle = 0.0f;
  float m_SoftSurfaceTime = 0.0f;
  int m_RollSurface = 0;
  float m_RollSwitchTime = 0.0f;
  RateLimitedFloat m_RideVolume;
  RateLimitedFloat m_TurnVolume;
  int m_RevBlipSound = 0;
  int m_JumpWindSound = 0;
  int m_AfterJumpWindSound = 0;
  float m_JumpTime = 0.0f;
  bool m_JumpLanded = true;
  CheerRecord m_Cheer;
  float m_ImpactTimers[kImpactTimerCount] = {10.0f, 10.0f, 10.0f, 10.0f};
  // Per contact material: how long since its scrape was last heard; the
  // scrape of the current surface (-1: none) fades once it falls quiet.
  float m_SurfaceTimers[kSurfaceMaterialCount] = {10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f,
                                                  10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f,
                                                  10.0f, 10.0f, 10.0f, 10.0f, 10.0f, 10.0f};
  int m_SurfaceSoundIndex = -1;
  float m_SurfaceTimerStamp = 0.0f;
  bool m_LandedSound = false;
  // The speed the quad stores with each collision, for the surface sounds.
  float m_StoredCollisionSpeed = 0.0f;
  // The quad's own speeds (km/h) above which a landing counts as hard and a
  // contact makes a collision sound.
  float m_HardLandingSpeedKmh = 40.0f;
  float m_CollisionSpeedKmh = 20.0f;
  // The black screen of a respawn is up: no impact sounds.
  bool m_BlackScreen = false;
  int m_WheelSoundCount = 0;
  const float* m_WheelSoundValues = nullptr;
  int* m_WheelSoundHandles = nullptr;
  float m_BumpShakeStrength = 0.0f;
  float m_BumpShakeDuration = 0.0f;
  float m_BoostStrength = 0.0f;
  bool m_NitroSoundOn = false;
  int m_NitroSoundHandle = 0;
  // ---- wheel smoke and landing effects (WheelSmokeFX.cpp, RaceCarFXHelpers.cpp) ----
  WheelSmokeFX m_WheelSmoke;
  LandingFX m_LandingFX;
  // Landing sequences play only once this reaches 1; the respawn drops it.
  float m_LandingEffectGate = 0.0f;
  // The quad allows smoke only near the car the view follows.
  bool m_SmokePermission = true;
  // What a replay recorded of the car and its rider: the start dust and the
  // rider's poses of a played-back car follow these, and the rider's
  // animation moves on by the replay's step, not the frame's.
  float m_RecordedSpeedKmh = 0.0f;
  bool m_RecordedReversing = false;
  bool m_RecordedBraking = false;
  bool m_RecordedBoosting = false;
  float m_ReplayStep = 0.0f;
  // An object the car carries; the race cars carry none.
  virtual IGSObject* GetAttachedObject() const { return nullptr; }
  // Whether any car's jump is playing the wind now (one car at a time).
  static bool s_JumpSoundPlaying;
  // The wheel whose geometry took a contact; -1 for the chassis.
  int ContactSlotOfGeom(int geom);
  // A tumbling wreck meets the ground at many points every step; it throws
  // up one effect at a time, a tenth of a second apart.
  bool IsWreckEffectDue() const;
  void NoteWreckEffect();
  float m_LastWreckEffectTime = -1.0f;

 private:
  void ResolveThrottle(bool controllable);
  void ResolveThrottleRequest(bool controllable);
  void ResolveSteering(bool controllable);
  void ApplyDeadRule();
  void ReadCarBlock(ScriptRef block);
  bool ReadCarKey(ScriptRef key);
  void ReadRatingKey(ScriptRef key);
  void ReadNitroBlock(ScriptRef block);
  void ParseCollisionArea(ScriptRef block);
  void ApplyAirSpeedCap();
  void ApplyForcedSteering();
  void UpdateUpsideDown();
  void ApplyAccelerator();
  void ApplyEngineDrive();
  void BuildDisplayName();
  static void DeleteOwnedObject(int id);
  IGSObject* CreateOwnedObject(CRTTI* record);
  void CreateHeadlights();
  void CreateEerieLights();
  // Crash and respawn helpers (RaceCarRespawn.cpp, RaceCarCrash.cpp).
  TarskVehicleController* GetTarskController();
  float ComputeRespawnDelay(GameModeKelvo* mode);
  void PlaceOnRacingLine(TarskVehicleController* controller);
  void FitRespawnGround(vec3& position, vec3& forward, vec3& up, float span);
  void LogRespawn(GameModeKelvo* mode, int reason);
  void ResetAfterRespawn(GameModeKelvo* mode, int reason);
  // A network player's respawn counts when its owner announces it, on every
  // machine alike; only other racers count theirs when they land.
  bool RespawnCountedWhenAnnounced();
  void ResetPhysicsAfterRespawn();
  void ReapplyHeldSteering();
  void ClearRespawnState();
  void StartCrashDetectors();
  void AdvanceCrashTimers(float dt);
};
