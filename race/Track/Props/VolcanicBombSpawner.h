#pragma once
// Burning rocks rained onto the track when a level script invokes the
// spawner: released one after another from high above it, they fall and
// spin along its downward axis and burst where they meet the terrain. They
// are scenery: no physics, no damage.

#include <cstdint>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "race/RaceCar/ResourceUser.h"
#include "foundation/Random.h"

class ModelObject;

class VolcanicBombSpawner : public EditorRenderableObject,
                            public iact_Invoke,
                            public iact_StartStop,
                            public IResourceUser {
 public:
  static constexpr int kClassId = 0x28187;
  // More rocks than any bombardment needs; a level asking for more gets none.
  static constexpr uint32_t kMaxBombs = 1000;

  static CRTTIGameScript<VolcanicBombSpawner> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  VolcanicBombSpawner();

  void Invoke() override;
  void Start() override;
  void Stop() override;
  void Toggle() override;

  void OnCreate() override;
  // The rock model, the explosion sequence and the two fire definitions.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void OnFrame() override;
  void OnDestroy() override;
  void Load(ISaveFile* file) override;

  struct SBomb {
    ModelObject* rock = nullptr;
    int rockId = 0;
    int fire = 0;
    int explosion = 0;
    bool landed = false;
  };
  const std::vector<SBomb>& GetBombs() const { return m_Bombs; }
  int GetReleasedCount() const { return m_Released; }
  bool IsBombarding() const { return m_Running; }

  // Registered fields.
  qrv::string m_MeshName = "offyosemite_rockb.msh";
  float m_ModelScale = 0.25f;
  qrv::string m_FireEmiterName = "Fire";
  float m_FireFxScale = 5.0f;
  qrv::string m_ExplodeSequenceName = "INTDynamiteExplosion_sequence.fx";
  float m_ExplodeFxScale = 1.0f;
  uint32_t m_NumberOfBombs = 1;
  float m_Duration = 10.0f;
  float m_Range = 500.0f;
  float m_SpawnDistance = 15000.0f;
  float m_BombSpeed = 10000.0f;

 private:
  vec3 GetDownAxis() const { return -GetUpVector(); }
  void BoundLevelValues();
  void CreateBombs();
  void ReleaseBomb();
  void AttachFire(SBomb& bomb);
  void Land(SBomb& bomb, const vec3& ground);
  void Reset();

  // Where each rock falls and how it turns: drawn on a stream of the
  // spawner's own, so a bombardment beside the line never changes the race.
  RandomStream m_Draws{rnd::GetState()};
  int m_EmitterDef = 0;
  int m_ParticleDef = 0;
  int m_SequenceDef = 0;
  std::vector<SBomb> m_Bombs;
  int m_Released = 0;
  double m_LastRelease = 0.0;
  bool m_Running = false;
  bool m_Created = false;
};
