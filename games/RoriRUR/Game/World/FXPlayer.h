#pragma once
// Floating effects over a player or vehicle (name labels and the like): the
// owner calls Update every frame; the class decides when it shows, what its
// text says and where it floats.

#include "games/RoriRUR/Game/Object/GameObject.h"

class FXPlayer : public GameObject {
 public:
  static constexpr int kClassId = 0x22442;
  static constexpr int kSaveChunkId = 1279;
  static CRTTIGameScript<FXPlayer> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  ~FXPlayer() override;

  // In slot order.
  virtual int GetEffectDefinition() { return 0; }
  virtual void OnShown() {}
  virtual void OnHidden() {}
  virtual bool IsShown() const { return m_Shown; }
  virtual void Show();
  virtual void Hide();
  virtual void Release() { Hide(); }
  virtual void Update(bool force);
  virtual bool ShouldShow() { return false; }
  virtual void UpdateVisibility();
  virtual void UpdateText() {}
  virtual void UpdatePosition();

  void SetOwner(IGSObject* owner) { m_Owner = owner; }
  int GetEffect() const { return m_Effect; }

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 protected:
  void SaveFXPlayer(ISaveFile* file);
  void LoadFXPlayer(ISaveFile* file);

  int m_Effect = 0;
  bool m_Shown = false;
  IGSObject* m_Owner = nullptr;
  float m_VisibilityPeriod = 1.0f;
  float m_TextPeriod = 1.0f;
  float m_LastVisibilityCheck = -1.0f;
  float m_LastTextUpdate = -1.0f;
  float m_UpOffset = 0.0f;
  bool m_TextPending = false;
};

// The name label: every label shares one effect definition, loaded by the
// first one shown and released when none is left.
class FXPlayerNick : public FXPlayer {
 public:
  static constexpr int kClassId = 0x22443;
  static constexpr const char* kEffectFile = "Data/Fx/Player/PlayerName.fx";
  static CRTTIGameScript<FXPlayerNick> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FXPlayerNick();
  ~FXPlayerNick() override;

  int GetEffectDefinition() override;
  void OnShown() override;
  void OnHidden() override;
  static int GetDefinitionUses();
};
