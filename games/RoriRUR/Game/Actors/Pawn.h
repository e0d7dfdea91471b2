#pragma once
// The action framework's character: an actor with a body that takes damage
// per body part, bleeds, dies into a ragdoll, can be pushed, sits on seats,
// probes the ground under its feet and makes step, hit and fall sounds.
// Pawn.cpp holds the body, damage, death and save; PawnSeatsAndSounds.cpp
// the seats, ground, sounds, effects, camera box and use handling.

#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/AnimActor.h"

class IBaseCamera;
class Pawn;

// Level scripts set the step noises, bleeding and body-part multipliers.
class ipar_StepsNoise {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_StepsNoise() = default;
  virtual void SetStepsNoise(int index, float value) = 0;
};
class ipar_CanBleed {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_CanBleed() = default;
  virtual void SetCanBleed(bool value) = 0;
};
class ipar_DamageMultipliers {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~ipar_DamageMultipliers() = default;
  virtual void SetDamageMultiplier(int index, float value) = 0;
  virtual float GetDamageMultiplier(int index) const = 0;
};

// A seat of a vehicle or a bench (the vehicles' "SeatInfo") as a pawn uses it.
class IPawnSeat {
 public:
  virtual ~IPawnSeat() = default;
  virtual void SetOccupant(Pawn* pawn) = 0;
  // Attaches the occupant to the seat; its answer is the sitting down's.
  virtual bool PlaceOccupant() = 0;
  virtual bool CanLeave() const = 0;
  virtual void Release() = 0;
  // The object whose place and axes stand in for a seated pawn's.
  virtual TriggerObject* GetOwnerObject() const = 0;
};

// What a level module of the action framework offers pawns.
class IPawnLevelModule {
 public:
  virtual ~IPawnLevelModule() = default;
  // Named apart from the capture view's query, which a module also answers.
  virtual Pawn* GetModulePlayerPawn() const = 0;
  virtual IBaseCamera* GetActiveCamera() const = 0;
  virtual void GetStepSoundName(qrv::string& out, int material, int stepKind, Pawn* pawn) = 0;
  virtual void GetSecondStepSoundName(qrv::string& out, Pawn* pawn) = 0;
  // The module-wide request to give the player pawn its collisions back;
  // true once per request (asking consumes it).
  virtual bool ConsumePlayerCollisionRestore() = 0;
};

// A barrel that blows up passes its damage on in the name of whoever set it off.
class IDetonationSource {
 public:
  virtual ~IDetonationSource() = default;
  virtual IGSObject* GetDetonatedBy() const = 0;
};

class Pawn : public AnimActor, public ipar_StepsNoise, public ipar_CanBleed, public ipar_DamageMultipliers {
 public:
  static constexpr int kClassId = 0x22146;
  static constexpr int kSaveChunkId = 1006;
  static constexpr int kBodyParts = 8;
  static constexpr int kStepNoises = 6;
  static constexpr int kMaterialFXCount = 20;
  static constexpr int kDefaultGroundMaterial = 6;
  static constexpr float kFootstepDistance = 2500.0f;
  static constexpr const char* kDefaultRagdollScript = "Data/Physics/Ragdoll/Human.scr";
  static constexpr const char* kSimpleRagdollScript = "Data/Physics/Ragdoll/HumanSimple.phx";
  // Binding collision bits: the pawn's own body, and the two ragdoll layers.
  static constexpr uint32_t kPawnCollisionBit = 0x10000000;
  static constexpr uint32_t kRagdollCollisionBits = 0x60;
  static constexpr uint32_t kCorpseTraceFlag = 0x20;
  static constexpr uint32_t kTraceCollisionFlag = 8;

  struct SHit {
    float amount = -1.0f;
    float value = 1.0f;
    IGSObject* attacker = nullptr;
    vec3 position;
    vec3 direction;
    int element = -1;
    int type = 0;
  };

  static CRTTIGameScript<Pawn> s_RTTI;
  static void RegisterFields();

  Pawn();
  ~Pawn() override = default;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using BrimelActor::ApplyDamage;

  virtual bool IsHitBlockedByFriendlyFire(IGSObject* attacker) const;
  virtual void SetDeadPhysicsScript(const char* script) { m_sDeadPhysicsScript = qrv::string(script ? script : ""); }
  virtual void ReservedPawnHook1(int value) { (void)value; }
  virtual void GetImpactSoundName(qrv::string& out, int a, int b);
  virtual void GetRandomHitSound(qrv::string& out);
  virtual void ResetSeatFlags();
  virtual void ReservedPawnHook2() {}
  virtual void BeforeGroundProbe() {}
  virtual void UpdateGroundMaterial();
  virtual void PlayStepSounds(int material, int stepKind, bool flat, bool both);
  virtual void PlayFootstep(int material, int stepKind);
  virtual int NextCounter(int limit);
  virtual bool IsHittable() const;
  virtual const qrv::string& GetStepSoundName() const { return m_StepSoundName; }
  virtual const qrv::string& GetSecondStepSoundName() const { return m_SecondStepSoundName; }
  virtual void PlayImpactSound(int a, int b);
  virtual void RecordHit(float amount, float value, IGSObject* attacker, const vec3& position, const vec3& direction,
                         int element, int type);
  virtual float ApplyDamage(float amount, int type, int element, IGSObject* attacker);
  virtual const qrv::string& GetBloodFXName() const { return m_sBloodFX; }
  virtual qrv::string GetHitEffects(int localisationIndex);
  virtual void TakeSimpleHit(float amount, IGSObject* attacker, const vec3& position, const vec3& direction);
  virtual void PreHitHook(IGSObject* source) { (void)source; }
  virtual float GetDamageMultiplier(int element, int type) const;
  virtual bool ElementTakesSpecialMultiplier(int element) const { return (void)element, false; }
  virtual float GetReservedPawnValue() const { return 0.0f; }
  virtual void OnUseTypeThirty(IUsingActor* user) { (void)user; }
  virtual void SetSeatRequest(IPawnSeat* seat) { m_SeatRequest = seat; }
  virtual bool SitDownOnRequested() { return m_SeatRequest ? SitDown(m_SeatRequest) : false; }
  virtual bool SitDown(IPawnSeat* seat);
  virtual bool LeaveSeat() { return StandUpFromSeat(); }
  virtual bool StandUpFromSeat() { return StandUp(); }
  virtual bool StandUp();
  virtual IPawnSeat* GetSeat() const { return m_Seat; }
  // A stationary gun took the pawn as its gunner (true) or let it go.
  virtual void OnMannedGun(bool manning) { (void)manning; }
  // The gun or vehicle under him is blown up: an AI's brain lets its seat go.
  virtual void OnThrownFromSeat(const vec3& point, const vec3& direction) { (void)point, (void)direction; }
  virtual bool IsArmed() const { return false; }
  virtual bool HasInventory() const { return false; }
  virtual vec3 GetAverageBodyVelocity() const;
  virtual vec3 GetAverageBodyValue() const { return GetAverageBodyVelocity(); }
  virtual void AddBodyVelocity(const vec3& velocity);
  virtual void ApplyToBodies(const vec3& value) { AddBodyVelocity(value); }
  // Script method "SetRagdollPhysics".
  virtual void SetRagdollPhysics();
  virtual int GetReservedPawnQuery() const { return m_ReservedQuery; }
  virtual bool CreateCameraBox();
  virtual vec3 GetEyePosition() const;
  virtual vec3 GetEyeForward() const;
  virtual IGSObject* OnInvObjectRemoved(IGSObject* object) { return (void)object, nullptr; }
  // Script method "InitFXs".
  virtual void InitFXs();
  virtual void ReleaseFXs();
  virtual void OnGroundMaterialChanged(int oldMaterial, int newMaterial);
  virtual void EnableMaterialFX(int index, bool on);
  virtual void QueueOFEDamage(float amount, float value, IGSObject* attacker, const vec3& position,
                              const vec3& direction, int element, int type);
  // Script method "ApplyOFEDamage".
  virtual void ApplyOFEDamage();
  virtual bool CanBleedNow() const;
  virtual void ApplyPush(float seconds);
  virtual int SetSlotMode(int mode) { return (void)mode, -1; }
  virtual int GetSlotMode() const { return -1; }
  virtual bool CanUseHand(int hand) const { return (void)hand, true; }
  // Script methods "RestoreMoveSpeedMul" and "RestoreMeleeAttackMul".
  virtual void RestoreMoveSpeedMul() { m_fMoveSpeedMul = 1.0f; }
  virtual void RestoreMeleeAttackMul() { m_fMeleeAttackMul = 1.0f; }
  // Attacker hooks: a pawn this one hurt or killed.
  virtual void OnDamagedPawn(Pawn* victim, float amount, int type) { (void)victim, (void)amount, (void)type; }
  virtual void OnKilledPawn(Pawn* victim, float amount, int type) { (void)victim, (void)amount, (void)type; }
  virtual IGSObject* GetPlayerInterface() const { return nullptr; }

  // Actor, BrimelActor, GameObject, TriggerObject.
  void Die() override;
  void Heat(float amount, int value, bool force, IGSObject* source) override;
  void OnCreate() override;
  void OnDestroy() override;
  bool IsPawn() const override { return true; }
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  bool HandleUse(IUsingActor* user, int type, bool queryOnly) override;
  bool IsUsableBy(IUsingActor* user) override;
  void GetPositionAndAxes(vec3& position, vec3* forward, vec3* left) const override;
  int Wake() override;
  void SetPush(const vec3& direction, float amount) override;
  // The physics step ended: pushing runs with the step's time.
  void OnODEPostUpdate() override;
  // A contact of the pawn with another object runs the collision actions.
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  // The control object's ragdoll request.
  bool RequestRagdoll() override { return SetRagdollPhysics(), true; }
  // Chunk 1006 around AnimActor's chunk 1005.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  // Parameter interfaces.
  void SetStepsNoise(int index, float value) override;
  void SetCanBleed(bool value) override { bCanBleed = value; }
  void SetDamageMultiplier(int index, float value) override;
  float GetDamageMultiplier(int index) const override;

  // The resources a level must have loaded for the pawn.
  virtual void GetResourcesUsed(qrv::vector<qrv::string>& out);

  // Ground-material effects: the definition table is filled by whoever
  // loads the effect definitions (nothing does yet), the ids looked up then.
  static qrv::string s_MaterialFXNames[kMaterialFXCount];
  static int s_MaterialFXIds[kMaterialFXCount * 2];
  // The effect-definitions manager loads and clears the ids.
  using FXIdLookup = int (*)(const char* name, bool particle);
  static void LoadMaterialFXDefinitions(FXIdLookup lookup);
  static void ClearMaterialFXDefinitions();
  // The game's language index (1 German .. 5 Spanish, else -1), asked once.
  static int GetLocalisationIndex();
  static void ForgetLocalisationIndex() { s_LocalisationAsked = false; }

  const SHit& GetLastHit() const { return m_LastHit; }
  // A hit passed on through something the pawn wears leaves its own record as it was.
  void RestoreLastHit(const SHit& hit) { m_LastHit = hit; }
  const SHit& GetPendingOFE() const { return m_PendingOFE; }
  // The camera box while it still stands (kept by id), else null.
  ModelObject* GetCameraBox() const;
  int GetMaterialFX(int index) const { return index >= 0 && index < kMaterialFXCount ? m_MaterialFX[index] : 0; }

  // Fields (the unnamed ones are read by subclasses of other subsystems).
  float m_fMoveSpeedMul = 1.0f;
  float m_fMeleeAttackMul = 1.0f;
  qrv::string m_sDeadPhysicsScript{kDefaultRagdollScript};
  bool bCanBleed = false;
  bool m_bRagdollOnDeath = true;
  bool m_bNoCorpseUse = true;
  bool m_bSavedFlag = false;
  IPawnSeat* m_Seat = nullptr;
  bool m_bSeatFlagA = false;
  bool m_bSeatFlagB = false;
  float m_fGroundProbeLength = 350.0f;
  float m_DamageMultipliers[kBodyParts] = {1.0f, 3.0f, 3.0f, 0.8f, 0.8f, 0.8f, 0.8f, 1.0f};
  float m_fSpecialMultiplier = 0.0f;
  bool m_bUseSpecialMultiplier = false;
  float m_StepNoise[kStepNoises] = {0.0f, 800.0f, 0.0f, 0.0f, 550.0f, 1100.0f};
  // Every step heard and played loud, whatever the gait (boots on boards).
  bool m_bLoudSteps = false;
  float m_fPawnRange = 400.0f;
  float fBodyMass = 100.0f;
  float m_PawnFactors[6] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  bool m_bCorpseTraceOff = true;
  bool m_bPhysicsOffOnDeath = true;
  int m_GroundMaterial = kDefaultGroundMaterial;
  ModelObject* m_GroundObject = nullptr;
  float m_fPawnValueA = 100.0f;
  float m_fPawnValueB = 1.0f;
  float m_fDropSpread = 50.0f;
  float m_fThrowSpread = 150.0f;
  ModelObject* m_CameraBox = nullptr;
  bool m_bPlayerCollisionRestore = false;
  qrv::string m_sBloodFX{"FXBlood"};
  bool bFriendlyFire = true;
  qrv::vector<qrv::string> m_HitSounds;
  bool m_bSeatShadow = false;
  float m_fPawnValueC = 0.0f;
  bool m_bSavedPhysicsEnabled = false;
  bool m_bSavedBodyFlag = false;
  vec3 m_SavedScale{1.0f, 1.0f, 1.0f};
  float m_fStepSoundRange = 250.0f;
  float m_fStepSoundVolume = 0.5f;
  float m_fStepSoundFlatVolume = 0.2f;
  float m_fSecondStepSoundRange = 250.0f;
  float m_fSecondStepSoundVolume = 0.3f;
  float m_fSecondStepSoundFlatVolume = 0.5f;
  int m_Counter = 0;
  int m_PawnInt = 0;
  SHit m_LastHit;
  float m_fLastHitTime = 0.0f;
  float m_fImpactSoundRange = 100.0f;
  float m_fImpactSoundVolume = 1.0f;
  IPawnSeat* m_SeatRequest = nullptr;
  bool m_bRagdollFinalize = true;
  bool m_CollisionsAmongRagdolls = false;
  bool m_bDeferRagdoll = false;
  bool m_bRagdollPending = false;
  int m_ReservedQuery = 0;
  int m_MaterialFX[kMaterialFXCount] = {};
  bool m_bMaterialFXEnabled = false;
  qrv::string m_sFallSound{"fallen_man.wav"};
  float m_PawnTuning[8] = {-1.0f, -1.0f, 100.0f, -1.0f, 0.1f, 400.0f, 1500000.0f, 1300.0f};
  SHit m_PendingOFE;
  float m_fPushAmount = 0.0f;
  vec3 m_PushDirection;
  ModelObject* m_CollisionObj = nullptr;
  ActionList aOnCollisionWithObj;

  // The byte every pawn writes into its chunk and reads back (one value for all).
  static uint8_t s_SharedSaveByte;

 protected:
  // The hit of the engine's damage call, with the value that call cannot carry.
  void ReceiveHit(float amount, float value, IGSObject* attacker, IGSObject* source, const vec3& position,
                  const vec3& direction, int element, int type);
  bool IsNetGame() const;
  IPawnLevelModule* GetPawnModule() const;
  // Trace of the ground probe: the hit's material (-1 for none) and object.
  bool ProbeTrace(uint8_t kind, const vec3& from, const vec3& to, bool ignoreSelf, int& material,
                  IControlObject** object) const;
  void LeaveVehicleOnDeath();
  void ClearCorpseTraceFlags();

  qrv::string m_StepSoundName;
  qrv::string m_SecondStepSoundName;
  float m_IncomingValue = 1.0f;
  int m_CameraBoxId = 0;

 private:
  static int s_LocalisationIndex;
  static bool s_LocalisationAsked;
};

extern const CRTTIVoidMethod g_PawnApplyOFEDamageMethod;
extern const CRTTIVoidMethod g_PawnInitFXsMethod;
extern const CRTTIVoidMethod g_PawnSetRagdollPhysicsMethod;
