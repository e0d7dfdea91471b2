#pragma once
// An unseen placed object that puts out an inventory item of a configured
// class, waits until it is taken, and puts out the next one after a delay,
// up to a number of items.

#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"

class EquipmentSpawner : public ModelObject, public iact_EnableDisable, public IEquipmentSpawner {
 public:
  static constexpr int kClassId = 0x225BA;
  static constexpr int kSaveChunkId = 1316;
  static constexpr float kPollInterval = 1.0f;

  static CRTTIGameScript<EquipmentSpawner> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Script method "TryToSpawn": one attempt, then the next is scheduled.
  virtual void TryToSpawn();
  void OnEquipmentTaken(InvObject* item) override;
  // The new item, or none for a class name that names no inventory item.
  virtual InvObject* CreateEquipment();
  virtual void Spawn();
  virtual bool CanSpawn() const { return m_Enabled && !m_Current; }

  // iact_EnableDisable: the switch only; a disabled spawner keeps polling.
  void Enable() override { m_Enabled = true; }
  void Disable() override { m_Enabled = false; }
  bool IsEnabled() const override { return m_Enabled; }

  void OnCreate() override;
  // ModelObject's chunk inside chunk 1316, then the switch, the item out,
  // the count and the platform mounting.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  InvObject* GetCurrentItem() const { return m_Current; }
  int GetSpawnedCount() const { return m_SpawnedCount; }

  // Registered fields.
  ActionList m_OnSpawn;
  int m_MaxSpawnedCount = 10;
  float m_SpawnInterval = 20.0f;
  qrv::string m_ObjectClassName = "AmmoPistol";

 private:
  bool m_Enabled = true;
  int m_SpawnedCount = 0;
  InvObject* m_Current = nullptr;
};

extern const CRTTIVoidMethod g_EquipmentSpawnerTryToSpawnMethod;
