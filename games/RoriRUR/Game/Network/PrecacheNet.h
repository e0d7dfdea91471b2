#pragma once
// What network play must have loaded before it begins: every multiplayer
// character's model and the main equipment, the bullet impact and trace
// effects; and the level's reaction to the server's answer to the join
// (start the game, or leave for the menu with an error).

#include <vector>

#include "games/RoriRUR/Game/Game/GamePrecache.h"

class IGSObject;

class IPrecacheNet {
 public:
  virtual ~IPrecacheNet() = default;
  virtual void Finish() = 0;
  virtual void PrecacheModels(IGSObject* module) = 0;
  virtual void ReleaseModels() = 0;
  virtual void OnPrecacheHook() {}
  virtual void PrecacheLevelData() = 0;
  virtual void CheckAnswerServerState() = 0;
  virtual void StartGame() = 0;
  virtual void ExitServerAndReturnToMenu() = 0;
  virtual void StopTimers() = 0;
  virtual void PrecacheEffects() = 0;
  virtual void OnPrecacheEndHook() {}
};

class PrecacheNet : public IPrecacheNet, public GamePrecache {
 public:
  static constexpr int kClassId = 0x22463;
  static constexpr int kCharacterCount = 48;
  static constexpr int kEquipmentCount = 5;
  static constexpr float kProgressStep = 1.0f / (kCharacterCount + kEquipmentCount);
  static constexpr int kEffectCount = 42;
  static constexpr const char* kPrecachingText = "&NetPrecaching&";
  static CRTTIGameScript<PrecacheNet> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;

  // IPrecacheNet.
  void Finish() override;
  void PrecacheModels(IGSObject* module) override;
  void ReleaseModels() override { ReleaseModelLists(); }
  void PrecacheLevelData() override;
  void CheckAnswerServerState() override;
  void StartGame() override;
  void ExitServerAndReturnToMenu() override;
  void StopTimers() override;
  void PrecacheEffects() override;

  // The process-wide lists outlive the object (it deletes itself once the
  // loading is over); the module empties them when it ends.
  static void ReleaseModelLists();
  static const std::vector<int>& GetCharacterModels();
  static const std::vector<int>& GetEquipmentModels();
};
