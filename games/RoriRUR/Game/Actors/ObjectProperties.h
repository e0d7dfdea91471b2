#pragma once
// Tuning values of a character class (health, speeds, carrying limits, meshes,
// skins, icons, network loadouts, colours), read once per class name from
// "<class>Properties.scr" and kept for the whole run: callers hold pointers
// into the store, so a record is never reloaded or moved.

#include <cstdint>
#include <memory>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_hash_map.h"
#include "foundation/qrv_map.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

class AnimatedMeshProperties;
class IModelObject;
class PlayerStateMashine;

struct NetAmmoEntry {
  int32_t kind;
  int32_t count;
};

struct SlotEntry {
  int32_t slot;
  int32_t value;
};

struct AmmoCounterEntry {
  int32_t counter;
  int32_t amount;
  int32_t threshold;
};

inline constexpr int kHealthRecoveryRows = 4;
inline constexpr int kHealthRecoveryColumns = 6;

// Members in the order the scripts document them; destruction runs in reverse.
struct ObjectProperties {
  qrv::string m_ClassName;
  uint8_t m_AlternateFire = 0;
  uint8_t m_BreakOffDoor = 0;
  uint8_t m_ShelfClimbing = 0;
  uint8_t m_BulletTime = 0;
  uint8_t m_Spurs = 0;
  float m_MaxHealth = 500.0f;
  float m_DamageMul = 1.0f;
  float m_BlastDamageMul = 1.0f;
  float m_AccuracyMul = 1.0f;
  float m_ArmorStopDamageProbability = 0.0f;
  float m_MaxCarrySize = 130.0f;
  float m_MaxCarryMass = 75.0f;
  float m_HeavyCarryMass = 20.0f;
  float m_JumpHeight = 0.0f;
  float m_MoveSpeed = 250.0f;
  float m_SmallSpeed = 200.0f;
  float m_MoveAcceleration = 4000.0f;
  float m_MoveDeceleration = 4000.0f;
  float m_StopDeceleration = 2000.0f;
  float m_ZeroDeceleration = 4000.0f;
  float m_Buoyancy = 1.0f;
  qrv::string m_MeshFileName;
  qrv::string m_PhysicsScriptFileName;
  qrv::string m_PhysicsScriptNotOwnerFileName;
  qrv::string m_RagdollScriptFileName;
  qrv::string m_RagdollScriptNotOwnerFileName;
  qrv::string m_PlayerIcon = "Dace";
  qrv::string m_PlayerIconArmored;
  qrv::string m_PlayerIconMask;
  qrv::string m_FlavourText;
  qrv::vector<qrv::string> m_NetWeapons;
  qrv::vector<NetAmmoEntry> m_NetAmmo;
  qrv::string m_NetDefaultWeaponL;
  qrv::string m_NetDefaultWeaponR;
  qrv::string m_SkinName = "default";
  qrv::string m_SkinIcon;
  qrv::string m_NetSpeechDir;
  qrv::string m_NetSpeechPrefix;
  float m_HealthRecoveryStartTime = -1.0f;
  float m_HealthRecoverySpeed[kHealthRecoveryRows][kHealthRecoveryColumns] = {};
  uint8_t m_CanKick = 0;
  uint8_t m_CanSprint = 0;
  float m_SprintMul = 1.33f;
  qrv::string m_Name;
  qrv::map<int32_t, vec4> m_Colors;  // red, green, blue, alpha in x, y, z, w
  float m_Cash = 1000.0f;
  qrv::vector<SlotEntry> m_Slots;
  qrv::vector<AmmoCounterEntry> m_AmmoCounters;
  qrv::vector<int32_t> m_CanNotUseWeapon;
  // A class without a script of its own still gets a record of defaults;
  // the network class lists leave such classes out.
  bool m_FromScript = false;
};

class ObjectPropertiesStore {
 public:
  // Tells the engine where animated meshes find their animation lists, and
  // makes one state machine of every kind: each machine class builds its
  // state table with its first machine, so the tables live as long as the
  // store.
  ObjectPropertiesStore();
  ObjectPropertiesStore(const ObjectPropertiesStore&) = delete;
  ObjectPropertiesStore& operator=(const ObjectPropertiesStore&) = delete;
  ~ObjectPropertiesStore();

  // The record of a class, read from its script on the first request and
  // shared by every later one whatever the letter case. None for an empty
  // name, and none for a name that would reach another folder ("/", "\" or
  // ".."): the name becomes part of a file path.
  ObjectProperties* GetObjectProperties(const char* className);

  // Gives the model its mesh's animation-id table, building or loading the
  // table at the first model of a mesh (by lower-case base name) and keeping
  // it until the store dies. False, with nothing done, for a model without a
  // mesh name.
  bool GetAnimatedMeshProperties(IModelObject* model, int unused = 0);
  uint32_t GetAnimatedMeshCount() const { return m_AnimatedMeshes.size(); }
  // Hands every table back to the engine (the game is going).
  void ReleaseAnimatedMeshProperties();

  uint32_t GetClassCount() const { return m_ClassProperties.size(); }
  // The machines in kind order; kinds without a machine are left out.
  const qrv::vector<PlayerStateMashine*>& GetStateMashines() const { return m_StateMashines; }

 private:
  void TellAnimationFolders();

  qrv::hash_map<qrv::string, std::unique_ptr<ObjectProperties>> m_ClassProperties;
  qrv::hash_map<qrv::string, std::unique_ptr<AnimatedMeshProperties>> m_AnimatedMeshes;
  qrv::vector<PlayerStateMashine*> m_StateMashines;
  bool m_AnimationFoldersTold = false;
};

// The process-wide store, made at the first request.
ObjectPropertiesStore& GetObjectPropertiesStore();
// The store's animation-id tables go back to the engine; nothing when no
// store was made.
void ReleaseAnimatedMeshTables();
// Drops the process-wide store and every record in it (tests).
void ResetObjectPropertiesStore();
