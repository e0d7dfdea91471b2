#pragma once
// A fish that leaps out of the river: it rises from under the surface (or
// swims the path of fish points its spawner gives it), arcs through the air,
// dives back in with a splash, flops about under rigid-body physics when it
// lands on the bank until it slides back into the water, and swims on,
// dodging what is ahead, until the camera has left it far behind unseen.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/KeyCurve.h"
#include "foundation/Math/MathTypes.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Props/Explosives/Destroyable.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"

class FishPoint;

// The key-framed curve of positions a path is followed along, by progress:
// the camera paths' curve arithmetic, evaluated again only when the time
// moved by more than its step.
class PositionCurve {
 public:
  static constexpr float kStep = 0.0001f;
  // -1 when a key lies within 0.001 of the time.
  int AddKey(float time, const vec3& position) { return key_curve::InsertKey(m_Keys, time, position); }
  void Finalise() { key_curve::Finalize(m_Keys, 0, m_Length); }
  vec3 Evaluate(float time);
  void Clear();
  int GetKeyCount() const { return static_cast<int>(m_Keys.size()); }
  float GetKeyTime(int i) const { return m_Keys[static_cast<size_t>(i)].time; }

 private:
  std::vector<CurveKeyT<vec3>> m_Keys;
  float m_Length = 0.0f;
  float m_CachedTime = -1.0e30f;
  vec3 m_Cached;
};

class JumpingFish : public Destroyable, public INatureJumpingFish {
 public:
  static constexpr int kClassId = 0x225AF;
  static constexpr int kSaveChunkId = 1072;
  static constexpr const char* kMeshName = "fish.msh";
  static constexpr const char* kSplashEffect = "BulletHitWater2";
  static constexpr float kFarAway = 2500.0f;
  static constexpr float kStartDepth = 30.0f;
  static constexpr float kStartSpeed = 300.0f;
  static CRTTIGameScript<JumpingFish> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum Mode { kRising = 0, kAirborne = 1, kSwimming = 2, kFlopping = 3, kOnPath = 4 };

  JumpingFish();

  // INatureJumpingFish.
  bool IsActive() const override { return m_Active; }
  void Spawn(const vec3& position, const vec3& direction, IGSObject* owner, FishPoint* path) override;
  void Vanish() override;

  virtual bool CanVanish() const;
  // Queues the fish's mesh for the level's preload (not with a resource pack).
  static void Precache();

  // One frame of the fish's own motion (the mode's step, the move, the
  // vanishing test); the frame handler calls it with the frame's time.
  void Step(float dt);
  bool SwimFree(bool forced);
  void FollowPath();
  void NextPoint();
  bool EnterWater(const vec3& point);
  void StartFlopping();
  void Flop();
  void Rise();
  void Fall(float dt);
  void Move(float dt);
  void Splash(const vec3& point);
  // What lies between the fish's head and where it will be next frame.
  bool Probe(float dt, bool& water, vec3& point, vec3& normal);
  bool SweepTest(const vec3& from, const vec3& to, bool& water, vec3& point, vec3& normal);

  void Die() override;
  void OnCreate() override;
  void RegisterWithLevel() override {
    if (!NatureCreaturesStayOffLevelLists()) Destroyable::RegisterWithLevel();
  }
  void UnregisterFromLevel() override {
    if (!NatureCreaturesStayOffLevelLists()) Destroyable::UnregisterFromLevel();
  }
  void OnDestroy() override;
  void OnFrame() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  int GetMode() const { return m_Mode; }
  float GetSpeed() const { return m_Speed; }
  float GetSpeedChange() const { return m_SpeedChange; }
  float GetSpeedChangeTime() const { return m_SpeedChangeTime; }
  const vec3& GetCurrentDirection() const { return m_Current; }
  const vec3& GetDesiredDirection() const { return m_Desired; }
  int GetJumps() const { return m_Jumps; }
  int GetSplashes() const { return m_Splashes; }
  int GetKicks() const { return m_Kicks; }
  bool IsOutOfWater() const { return m_OutOfWater; }
  // The process's splash effect handles (-1 both once a load failed).
  static void GetSplashHandles(int& emitter, int& particle);

 private:
  float Draw(float low, float high) { return m_Random.FloatInRange(low, high); }
  float HalfLength() const;
  float Height() const;
  FishPoint* PathPoint(int index) const;
  void BuildPath(FishPoint* path);
  vec3 Flat(vec3 v) const;

  float m_FreeSwimTimer = 0.0f;
  float m_FreeSwimLimit = 3.0f;
  vec3 m_Desired, m_Current;
  vec3 m_Velocity;
  float m_BlendTime = 0.0f;
  float m_SpeedChange = 0.0f;
  float m_SpeedChangeTime = 0.0f;
  float m_Speed = 0.0f;
  int m_Mode = kSwimming;
  vec3 m_LastProbe;
  vec3 m_LastHit;
  bool m_Active = false;
  int m_OwnerId = 0;
  int m_PathId = 0;
  int m_NextIndex = 0;
  float m_Progress = 0.0f;
  float m_PathLength = 0.0f;
  PositionCurve m_Curve;
  bool m_OutOfWater = false;
  // What the run shows of it: leaps out of the water, splashes, kicks on land.
  int m_Jumps = 0, m_Splashes = 0, m_Kicks = 0;
  RandomStream m_Random{0xF15B0A7ull};
};
