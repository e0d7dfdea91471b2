#pragma once
// Items that give a pawn its health back: the consumable base with its HUD
// icon record, the drug that heals over time, the first-aid kit that heals
// at once when taken, and the match's first-aid pack the game mode hands
// out and the networked pick-up cycle brings back.

#include <string>

#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Inventory/Items/NetInvObject.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"

class Drug : public InvObjectInst {
 public:
  static constexpr int kClassId = 0x224DD;
  static CRTTIGameScript<Drug> s_RTTI;
  Drug();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  virtual void Start() {}
  virtual void Stop() {}

  // The HUD icon record.
  qrv::string iconTexture{"Data/Textures/healthpack.png"};
  float iconRect[4] = {0.0f, 0.0f, 32.0f, 32.0f};
  int iconSize[2] = {32, 32};
  float displayValue = 60.0f;
  float effectDuration = 20.0f;
};

class DrugHealthex : public Drug {
 public:
  static constexpr int kClassId = 0x224DE;
  static constexpr int kGameEventDrugStarted = 13;
  static CRTTIGameScript<DrugHealthex> s_RTTI;
  static void RegisterFields();
  DrugHealthex();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Start() override;
  void Stop() override { CancelAddingUnits(); }
  // One healing tick of the pawn the drug was started on.
  virtual void AddingUnits();
  virtual void CancelAddingUnits();
  void DescribeState(std::string& out) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  float GetUnitsGiven() const { return unitsGiven; }
  ModelObject* GetPatient() const;

  qrv::string sWave{"Data/Sounds/UseFirstAid"};
  float totalUnits = 1400.0f;
  float unitsPerTick = 20.0f;
  float tickPeriod = 1.0f;

 protected:
  float unitsGiven = 0.0f;
  // Start takes the drug out of the inventory, which clears its holder:
  // the ticks heal the pawn that started it, kept by id.
  int patientId = 0;
};

class FirstAid : public DrugHealthex {
 public:
  static constexpr int kClassId = 0x224DF;
  static constexpr int kUseIconHeal = 7;
  static CRTTIGameScript<FirstAid> s_RTTI;
  FirstAid();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool TakeBy(IUsingActor* user, int slot, bool checkOnly) override;
  int GetIconUse(IUsingActor* user) override { return (void)user, kUseIconHeal; }
  virtual void Apply(Actor* pawn);
  virtual void Consume();
  void DescribeState(std::string& out) override;

  float healPercent = 50.0f;
};

class NetFirstAid : public NetInvObject, public INetFirstAid {
 public:
  static constexpr int kClassId = 0x224E0;
  static CRTTIGameScript<NetFirstAid> s_RTTI;
  static void RegisterFields();
  NetFirstAid();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void DescribeState(std::string& out) override;

  // INetFirstAid: what the game mode asks of the pack.
  float GetAmount() const override { return fHealthPercentAdding; }
  bool CanBeUsedBy(Actor* being) const override;
  bool IsUsed() const override { return state != kActive; }
  void MarkUsed() override { SetState(kTaken); }

  float fHealthPercentAdding = 30.0f;
};
