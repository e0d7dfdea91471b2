#pragma once
// A bird of prey on a scripted flight: it follows a smooth curve through a
// chain of AI waypoints, gathering speed to its cruise, banking into curves
// and turning no faster than a bird can; it flaps and glides by turns, makes
// an attack run or a catch dive at a player close by, can hurt and push what
// it strikes, falls with its momentum when shot and is hidden at the end of
// its chain. A level script may send it elsewhere, or put it there at once.

#include <string>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "scripting/LevelScript/Vehicles/AIScriptFaces.h"

class IControlObject;
class IWaypoint;
class Waypoint;

// A point the flight's curve runs through: a placed object's live place when
// it hangs under a parent, else the place stored when the point was set.
struct EaglePathPoint {
  vec3 position;
  IGSObject* object = nullptr;
  // The object's id: one taken from the level since is never read again.
  int objectId = -1;
  bool followsObject = false;
  void Set(IGSObject* target);
  void SetFixed(const vec3& place);
  vec3 Get() const;
  bool IsLive() const;
};

class Eagle : public Pawn, public iact_ChangeWaypoint {
 public:
  static constexpr int kClassId = 0x224A8;
  static constexpr int kSaveChunkId = 122;
  enum Anim { kAnimNone = -1, kAnimFly = 0, kAnimGlide = 1, kAnimAttack = 2, kAnimCatch = 3 };
  enum SoundPattern { kWingSound = 0, kSqueakSound, kAttackSound, kWoundedSound, kFlyBySound, kSoundCount };
  static constexpr float kSpeedTolerance = 0.001f;
  static constexpr float kLeadIn = 100.0f;
  static constexpr float kBankRate = 100.0f;
  static constexpr float kMaxTurnRate = 180.0f;
  static constexpr float kAttackCos = 0.866f;
  static constexpr float kCatchDistance = 500.0f;
  static constexpr float kAttackDistance = 900.0f;
  static constexpr float kClimbThreshold = 0.1f;
  static constexpr float kBankLimit = 50.0f;
  static constexpr uint32_t kCreateSetFlags = 0x1B9029;
  static constexpr uint32_t kCreateClearedFlags = 4;
  static CRTTIGameScript<Eagle> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Eagle();

  virtual void PrepareSoundPatterns();
  virtual void PlayEagleSound(int pattern, float volume);
  virtual void StartFlight();
  virtual void EagleFly();
  virtual void SelectEagleAnim();
  virtual void DelayedMakeDamage();

  void OnCreate() override;
  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  void OnEditorObjectAdd(IGSObject* added, bool flag) override;
  void OnAnimEvent(const char* animation, const char* event) override;
  void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other, int first,
                      int second, int material, int third) override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void Die() override;
  void Appear(IGSObject* reference) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  // The waypoint, speed, bank and whether it is on an attack run or dive.
  void DescribeState(std::string& out) override;

  // iact_ChangeWaypoint: `instant` puts the eagle on the new waypoint's line.
  void SetWaypoint(IWaypoint* waypoint, bool stopActivity, bool instant) override;
  void OverwriteWaypoint(IWaypoint* waypoint) override { SetWaypoint(waypoint, false, false); }
  bool IsActivated() const override { return true; }
  void ChangeWaypoint(Waypoint* waypoint, bool teleport);

  float GetSpeed() const { return m_Speed; }
  float GetBank() const { return m_Bank; }
  int GetAnimIndex() const { return m_AnimIndex; }
  bool IsFlying() const { return m_LastUpdate >= 0.0 && m_Legs > 0; }
  Waypoint* GetCurrentWaypoint() const;
  double GetNextDamageTime() const { return m_NextDamageTime; }
  const std::string& GetLastSound() const { return m_LastSound; }

  Waypoint* cWaypoint = nullptr;
  bool bDisappearOnStart = false;
  float fStartSpeed = 1000.0f;
  float fDestSpeed = 1500.0f;
  float fAcceleration = 200.0f;
  float fDamageMin = 100.0f;
  float fDamageMax = 200.0f;
  float fNextDamageDelay = 2.0f;
  float fPushForceMin = 1000000.0f;
  float fPushForceMax = 2500000.0f;
  float fPushDuration = 0.1f;
  qrv::string sWingBeatingSound = "eagle_wings_XX.wav";
  qrv::string sSqueakSound = "eagle_squeak_XX.wav";
  qrv::string sAttackSound = "eagle_attack_XX.wav";
  qrv::string sWoundedSound = "eagle_wounded_XX.wav";
  qrv::string sFlyBySound = "eagle_flyby_XX.wav";
  float fSoundsMin = 1024.0f;

 private:
  // Whether the waypoint still stands in the level: one deleted since is
  // never followed.
  // The waypoint after the current one, while it stands in the level.
  Waypoint* GetAfterWaypoint() const;
  const qrv::string& SoundName(int pattern) const;
  IControlObject* FindPlayer() const;
  void StopFlight();
  float Draw(float lo, float hi);

  EaglePathPoint m_Before;
  EaglePathPoint m_LegStart;
  EaglePathPoint m_LegEnd;
  EaglePathPoint m_After;
  // The current waypoint's id, kept to tell a deleted one.
  int m_WaypointId = -1;
  float m_LegLength = 0.0f;
  float m_Progress = 0.0f;
  float m_Speed = 0.0f;
  float m_Bank = 0.0f;
  float m_TargetBank = 0.0f;
  double m_LastUpdate = -1.0;
  vec3 m_LastPosition;
  vec3 m_Forward = vec3(0.0f, 0.0f, 1.0f);
  double m_SwitchTime = 0.0;
  int m_AnimIndex = kAnimNone;
  double m_NextDamageTime = -1.0;
  // Legs flown since the flight started (0: no flight).
  int m_Legs = 0;
  qrv::string m_Patterns[kSoundCount];
  // The eagle's own chances, saved with it: its flight never moves the
  // race's draws nor the other creatures'.
  RandomStream m_Rng;
  // Which recording of a sound plays shapes nothing in the world: those
  // picks keep out of the saved stream.
  RandomStream m_SoundRng;
  std::string m_LastSound;
  IGSObject* m_HitTarget = nullptr;
  int m_HitTargetId = -1;
  int m_HitValue = 0;
  vec3 m_HitPosition;
  vec3 m_HitNormal;
};
