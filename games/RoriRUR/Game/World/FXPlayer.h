#pragma once
// Floating effects over a player or vehicle (name labels and the like): the
// owner calls Update every frame; the class decides when it shows, what it
// refreshes now and then and where it floats.

#include "games/RoriRUR/Game/Object/GameObject.h"

class FXPlayer : public GameObject {
 public:
  static constexpr int kClassId = 0x22442;
  static constexpr int kSaveChunkId = 1279;
  static constexpr const char* kHeadElement = "Bip01 Head";
  static CRTTIGameScript<FXPlayer> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  ~FXPlayer() override;

  void OnCreate() override {}
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

  // In slot order.
  virtual int GetEffectDef() { return 0; }
  virtual void OnShown() {}
  virtual void OnHidden() {}
  virtual void SetOwner(IGSObject* owner) { m_Owner = owner; }
  virtual bool IsShown() const { return m_Shown; }
  virtual void Show();
  virtual void Hide();
  virtual void Release() { Hide(); }
  virtual void Update(bool force);
  virtual bool ShouldBeShown() { return false; }
  virtual void UpdateVisibility();
  virtual void PeriodicUpdate() {}
  virtual void UpdatePosition();

  IGSObject* GetOwner() const { return m_Owner; }
  int GetEffect() const { return m_Effect; }
  void SetVisibilityInterval(float seconds) { m_VisibilityInterval = seconds; }

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 protected:
  void SaveFXPlayer(ISaveFile* file);
  void LoadFXPlayer(ISaveFile* file);

  float m_VisibilityInterval = 1.0f;
  float m_PeriodicInterval = 1.0f;
  float m_OriginHeight = 170.0f;
  float m_HeadHeight = 10.0f;
  float m_ExtraHeight = 0.0f;
  float m_LastVisibilityCheck = 0.0f;
  float m_LastPeriodicUpdate = 0.0f;
  bool m_Shown = false;
  IGSObject* m_Owner = nullptr;
  int m_Effect = 0;
};

// One effect definition a whole class of labels shares, loaded by the first
// that shows and handed back when the last one hides.
struct FXPlayerSharedDef {
  const char* file;
  int handle = 0;
  int uses = 0;
};

class FXPlayerShared : public FXPlayer {
 public:
  ~FXPlayerShared() override;
  int GetEffectDef() override;
  void OnShown() override;
  void OnHidden() override;
  void DescribeState(std::string& out) override;

 protected:
  explicit FXPlayerShared(FXPlayerSharedDef& shared) : m_Shared(shared) {}

 private:
  FXPlayerSharedDef& m_Shared;
};

// The nick label: every label of a level shares the one definition of
// kEffectFile, held by the level's effect-definition manager.
class FXPlayerNick : public FXPlayerShared {
 public:
  static constexpr int kClassId = 0x22443;
  static constexpr const char* kEffectFile = "Data/Fx/Player/PlayerName.fx";
  static CRTTIGameScript<FXPlayerNick> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FXPlayerNick();

  bool ShouldBeShown() override;
  // Labels showing the shared definition now.
  static int GetDefinitionUses();
};

// The marks over a network player's pawn: "!" while he talks over voice,
// "?" while he writes a chat line. Each class shares the nick's effect file.
class FXPlayerMark : public FXPlayerShared {
 public:
  void PeriodicUpdate() override;

 protected:
  FXPlayerMark(FXPlayerSharedDef& shared, const wchar_t* text, float extraHeight);

 private:
  const wchar_t* m_Text;
};

class FXPlayerVoice : public FXPlayerMark {
 public:
  static constexpr int kClassId = 140356;
  static CRTTIGameScript<FXPlayerVoice> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FXPlayerVoice();
  bool ShouldBeShown() override;
  static int GetDefinitionUses();
};

class FXPlayerChatting : public FXPlayerMark {
 public:
  static constexpr int kClassId = 140357;
  static CRTTIGameScript<FXPlayerChatting> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  FXPlayerChatting();
  bool ShouldBeShown() override;
  static int GetDefinitionUses();
};
