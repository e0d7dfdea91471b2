#pragma once
// Invisible volumes of a race level: the trace-only `Area` boxes and the
// level's `AreaManager`, which the race's level modules make by class name
// and with which every race car registers for area reports.

#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "race/GameModes/RaceModeFaces.h"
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

// Numbered places where finished racers park; the race mode numbers them.
class ParkingSpot : public EditorRenderableObject, public IRaceParkingSpot {
 public:
  static constexpr int kClassId = 0x28149;
  static CRTTIGameScript<ParkingSpot> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ParkingSpot() { editorMeshName = qrv::string("flagquad.msh"); }
  void OnCreate() override;
  virtual void SetDebugVisible(bool on);

  bool IsTaken() const override { return m_Owner != nullptr; }
  void SetSpotIndex(int index) override { m_SpotIndex = index; }
  void SetSpotOwner(IGSObject* owner) override { m_Owner = owner; }
  int GetSpotIndex() const { return m_SpotIndex; }

 private:
  int m_SpotIndex = 0;
  IGSObject* m_Owner = nullptr;
};

// A marked circle for the level data.
class ZombieNavArea : public EditorRenderableObject {
 public:
  static constexpr int kClassId = 0x280d1;
  static CRTTIGameScript<ZombieNavArea> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ZombieNavArea() { editorMeshName = qrv::string("helper_object.MSH"); }

  bool m_Close = true;
  float m_Radius = 300.0f;
};

class IWaypoint;

// A spawn point that also sends what it spawned to a waypoint.
class SpawnerQX : public Spawner {
 public:
  static constexpr int kClassId = 0x2801e;
  static CRTTIGameScript<SpawnerQX> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A marker that switches itself off after its spawns hands out no
  // waypoint: only the others give the walking order.
  int OnSpawned(IGSObject* spawned) override;

  IWaypoint* m_pWaypoint = nullptr;
};

// The developer's pole marking where a car stood when the key was pressed.
class DebugHighlighter : public ModelObject {
 public:
  static constexpr int kClassId = 0x28141;
  static CRTTIGameScript<DebugHighlighter> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnCreate() override;
};

// A thin upright pole at the position, facing the direction's horizontal part.
void PlaceDebugHighlighter(IControlObject* highlighter, const vec3& position, const vec3& direction);
