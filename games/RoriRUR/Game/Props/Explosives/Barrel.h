#pragma once
// A barrel full of fluid: knife, bullet and arrow hits punch holes in it;
// every hole under the surface sprays and drains it, the surface measured
// against how the barrel stands now, so tipping it changes which holes
// leak. A hole left above the surface stops and fades out.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"

class Barrel : public BrimelASP {
 public:
  static constexpr int kClassId = 140441;
  static constexpr int kSaveChunkId = 145;
  static constexpr float kHoleDamage = 15.0f;
  static constexpr float kDrainPerHole = 0.025f;
  static constexpr uint32_t kFrameHandlerKind = 0x200000;

  struct SHole {
    float fade = 1.0f;
    vec3 position;   // in the barrel's own space
    vec3 direction;  // unit, in the barrel's own space
    int instance = 0;
    int emitter = 0;
    int particle = 0;
    bool stopped = false;
    bool started = false;  // its effect was asked for (a missing file gives none)
  };

  static CRTTIGameScript<Barrel> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Barrel();

  void Die() override;
  void StopSequenceFx() override;
  void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                    int element) override;
  void OnFrame() override;
  void OnActivateOnModule() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  const std::vector<SHole>& GetHoles() const { return m_Holes; }
  // The hole's height over the barrel's lowest point, as a share of its height.
  float HoleHeight(const SHole& hole) const;

  // Registered field: the surface as a share of the barrel's height.
  float m_FluidLevel = 1.0f;

 private:
  void StopAllLeaks();
  void UpdateHole(SHole& hole, float frameTime, int& leaking);
  void StartLeak(SHole& hole);

  std::vector<SHole> m_Holes;
  bool m_bFrameHandler = false;
};
