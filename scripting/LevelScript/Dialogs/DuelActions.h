#pragma once
// The pistol duel between the player and AI enemies: where everybody stands,
// what runs when it starts, which nearby objects go first, and the
// difficulty read from a small expression script. The single-player module's
// duel controller runs it; the finish action ends it through the player.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Action.h"

class AnimActor;
class Weapon;

// The temporary object that removes objects of the listed classes inside its
// box, as the duel asks it once before it starts.
class IObjectsAnihilator {
 public:
  virtual ~IObjectsAnihilator() = default;
  virtual void AddExclusion(IGSObject* object) = 0;
  virtual void SetAnihilatedClasses(const char* classList) = 0;
  virtual void SetBox(const vec3& offset, const vec3& halfExtents) = 0;
  virtual void AnihilateOnce() = 0;
};

// The player's side of a duel; no player of the race game offers it.
class IPlayerDuel {
 public:
  virtual ~IPlayerDuel() = default;
  virtual void FinishDuel() = 0;
};

struct SDuelParams {
  bool aiKillFirstShot = true;
  float aiWeaponDrawTime[4] = {1.2f, 1.0f, 0.8f, 0.6f};
  float aiWalkFrequency = 0.0f;
  float aiWalkSpeedMultiplier = 0.99f;
  float duelDuration[2] = {20.0f, 30.0f};
  float playerCrosshairSpeedMultiplier = 1.0f;
};

class ISGChunk;
// The nine floats of the difficulty, in the order every save keeps them.
void WriteDuelParamFloats(ISGChunk& out, const SDuelParams& params);
void ReadDuelParamFloats(ISGChunk& in, SDuelParams& params);

class act_Duel : public Action {
 public:
  static constexpr int kClassId = 0x2210A;
  static constexpr int kSaveChunkId = 1045;
  static CRTTIGameScript<act_Duel> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnCreateEditor() override {}
  void InvokeAction() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  const SDuelParams& GetParams() const { return m_Params; }

  float fTimeToStart = 25.0f;
  float fRandomStartDelay = 5.0f;
  qrv::vector<AnimActor*> acEnemy;
  qrv::vector<ControlObject*> acEnemyWaypoint;
  ControlObject* cPlayerWaypoint = nullptr;
  ActionList cStartAction;
  Weapon* cWeapon = nullptr;
  int iAmmo = -1;
  float fFadeOutTime = 0.5f;
  float fFadeInTime = 0.5f;
  bool bAutoSave = true;
  bool bEnablePlayerMove = true;
  qrv::string m_ParamsScriptName = qrv::string("DuelDefaultScript.scr");
  bool m_AnihilateObjects = true;
  qrv::vector<ModelObject*> m_Exclude;
  qrv::string m_AnihilatedClassesList = qrv::string("Horse");

 private:
  void ReadParams();
  void AnihilateBetweenWaypoints();

  SDuelParams m_Params;
};

class act_DuelFinish : public Action {
 public:
  static constexpr int kClassId = 0x22180;
  static CRTTIGameScript<act_DuelFinish> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;
};
