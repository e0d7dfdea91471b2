#pragma once
// An unseen placed object that puts out an inventory item of a configured
// class, waits until it is taken, and puts out the next one after a delay,
// up to a number of items.

#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "race/RaceCar/ResourceUser.h"

class EquipmentSpawner : public ModelObject,
                         public iact_EnableDisable,
                         public iact_PlatformMountedObject,
                         public IEquipmentSpawner,
                         public IResourceUser {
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

  // iact_PlatformMountedObject: the items put out ride the same element.
  IGSObject* GetPlatformObject() const override { return dynamic_cast<IGSObject*>(m_Mount.platform); }
  void MountOnPlatform(iact_Platform* platform, const char* element, bool updateFromPlatform,
                       bool setPositionAndDirection) override;
  void UpdateOnPlatform() override { platform_mount::Follow(m_Mount, *this); }
  iact_Platform* GetPlatform() const override { return m_Mount.platform; }
  IGSObject* GetMountedObject() override { return this; }

  // The configured item class's resources, asked of a listing item made
  // and deleted at once; nothing for a class that is not an inventory item.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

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
  SPlatformMount m_Mount;
};

extern const CRTTIVoidMethod g_EquipmentSpawnerTryToSpawnMethod;
