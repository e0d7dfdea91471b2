#pragma once
// An invisible marker that groups a part of the level's spawn points and
// names, for the team modes, the areas where the defenders and the
// attackers of this part come into the game.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "foundation/qrv_vector.h"

class ISpawnPoint;
class SpawnPoint;

class SpawnArea : public ModelObject {
 public:
  static constexpr int kClassId = 139609;
  static CRTTIGameScript<SpawnArea> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SpawnArea();
  void OnCreate() override;
  void DescribeState(std::string& out) override;

  float GetRadius() const { return m_Radius; }
  const std::vector<ISpawnPoint*>& GetDefendersSpawnPoints() const { return m_Defenders; }
  const std::vector<ISpawnPoint*>& GetAttackersSpawnPoints() const { return m_Attackers; }

  qrv::vector<SpawnPoint*> m_SpawnPoints;
  qrv::vector<SpawnArea*> m_SpawnDefendersAt;
  qrv::vector<SpawnArea*> m_SpawnAttackersAt;

 private:
  static void Gather(const qrv::vector<SpawnArea*>& areas, std::vector<ISpawnPoint*>& into);
  float m_Radius = 0.0f;
  std::vector<ISpawnPoint*> m_Defenders;
  std::vector<ISpawnPoint*> m_Attackers;
};
