#pragma once
// Items a player collects rather than uses up: a book that can play a
// sound, a key card, and the gold bar that glows while it stands in the
// level and is worth points to a gold-collecting game.

#include <string>

#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Inventory/Items/NetInvObject.h"

class Book : public InvObjectInst {
 public:
  static constexpr int kClassId = 0x22478;
  static CRTTIGameScript<Book> s_RTTI;
  static void RegisterFields();
  Book();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  virtual void PlaySound();
  virtual void PlaySoundAgain() { PlaySound(); }
  // Taking the book reads it aloud.
  void OnTaken() override { PlaySound(); }
  qrv::string sExplosionWave{"Data/Sounds/Ai/sgshot"};
};

class Key : public InvObjectInst {
 public:
  static constexpr int kClassId = 0x2247D;
  static CRTTIGameScript<Key> s_RTTI;
  Key();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class GoldBar : public NetInvObject {
 public:
  static constexpr int kClassId = 0x224D6;
  static constexpr int kSaveChunkId = 142;
  static CRTTIGameScript<GoldBar> s_RTTI;
  static void RegisterFields();
  GoldBar();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void LoadEffects();
  virtual void ReleaseEffects();
  virtual void DestroyEffectInstance();
  virtual void ShowEffect();
  virtual void HideEffect();
  virtual void ToggleEffect();

  void SetState(int newState) override;
  void ChangePhysicsType(int type) override;
  void OnCreate() override;
  void OnDestroy() override;
  void DescribeState(std::string& out) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  bool IsEffectShown() const { return effectShown; }
  int GetEffectInstance() const { return effectInstance; }
  void SetEffectName(const char* name) { effectName = name ? name : ""; }

  int nPoints = 1;

 protected:
  qrv::string effectName{"GoldBar"};
  bool effectShown = false;
  int emitterEffect = 0;
  int particleEffect = 0;
  int effectInstance = 0;
};
