#pragma once
// An object a team works on in the "events" network games: shown or hidden
// for every player, with a progress effect above it while something is done
// to it, and actions that run when a player of one team or the other
// destroys it. The exploding variant and the events mode drive its progress
// and rewards; nobody uses it through the trigger path.

#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"

class BrimelModuleNet;

class NetEventsObject : public Actor, public IResourceUser {
 public:
  static constexpr int kClassId = 140475;
  static constexpr int kSaveChunkId = 121;
  static constexpr const char* kProgressEffect = "Data/Fx/Net/EventsObjectProgress.fx";
  static CRTTIGameScript<NetEventsObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NetEventsObject();

  virtual bool CanBeUsedBy(IUsingActor* player) const { return (void)player, false; }
  // Script method: the level data's visibility takes effect.
  virtual void DelayedInit();
  // The exploding variant's per-frame work.
  virtual void UpdateEvents() {}

  void SetShowProgress(bool show) { m_ShowProgress = show; }
  void SetAttackerTeam(int team) { m_AttackerTeam = team; }
  int GetProgressInstance() const { return m_EffectInstance; }
  const qrv::string& GetSequenceName() const { return m_SequenceName; }

  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;
  bool IsUsableBy(IUsingActor* player) override;
  void ReceiveUseRequest(int playerNetId, int type) override;
  void RunOnExecute(IUsingActor* player) override;
  void OnDeath() override;
  void OnCreate() override;
  void OnPostCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  // Chunk 121 around the actor's chunk: the visibility and the sequence name.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // The actor itself names nothing: only the shared progress effect.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  bool repl_Visible = true;
  bool m_Visible = true;
  int m_PointsForInvoking = 5;
  float m_WalletForInvoking = 200.0f;
  qrv::string sReadyText{"&MP_EventsObject_Ready&"};
  int m_Team = 0;
  EDamageType m_OnlyDamageType = EDamageType::ALL;
  ActionList m_OnDamageFromRed;
  ActionList m_OnDamageFromBlue;

 private:
  void UpdateProgressEffect();
  void DestroyProgressEffect();

  BrimelModuleNet* m_NetModule = nullptr;
  qrv::string m_SequenceName{"idle"};
  float m_AxisOffset = 0.0f;
  float m_UpOffset = 0.0f;
  int m_EffectTemplate = 0;
  int m_EffectInstance = 0;
  bool m_ShowProgress = false;
  int m_AttackerTeam = 0;
};
