#pragma once
// Invisible volumes of a race level: the trace-only `Area` boxes and the
// level's `AreaManager`, which the race's level modules make by class name
// and with which every race car registers for area reports.

#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/RaceCar/RaceCar.h"

class Area : public ModelObject {
 public:
  static constexpr int kClassId = 0x28130;
  static CRTTIGameScript<Area> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Area();
  void OnCreate() override;

  bool m_AllowToFly = true;
  bool m_AllowToDrive = true;
};

class AreaManager : public GameObject, public IAreaClientRegistry {
 public:
  static constexpr int kClassId = 0x28131;
  static CRTTIGameScript<AreaManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A client registers once however often it asks.
  void RegisterAreaClient(IAreaClient* client) override;
  void UnregisterAreaClient(IAreaClient* client) override;
  bool HasAreaClient(const IAreaClient* client) const;
  size_t GetAreaClientCount() const { return m_Clients.size(); }

 private:
  std::vector<IAreaClient*> m_Clients;
};
