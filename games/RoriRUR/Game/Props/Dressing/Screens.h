#pragma once
// Screens that show one picture out of a list of materials, swapped on the
// mesh in place of its original screen material, and the security terminal:
// a screen that blinks between the green pair of pictures while locked and
// the red pair while open, and whose use toggles the lock.

#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Props/Explosives/Destroyable.h"

class AnimatedScreen : public Destroyable {
 public:
  static constexpr int kClassId = 140440;
  static constexpr int kSaveChunkId = 1055;
  static constexpr float kScreenHealth = 10000.0f;
  static CRTTIGameScript<AnimatedScreen> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AnimatedScreen();

  virtual void ParseMaterialsList();
  virtual void ShowScreen(int index);

  void OnCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // "screen=N (MATERIAL)".
  void DescribeState(std::string& out) override;

  const std::vector<std::string>& GetMaterials() const { return m_Materials; }
  int GetScreenIndex() const { return m_ScreenIndex; }

  // Registered fields.
  int nScreenMaterial = 1;
  qrv::string sMaterialsList;
  int nStartupScreenIdx = 0;
  qrv::string sOriginalMaterial{"Ekran1.mat"};

 protected:
  // A terminal's blink phase rides in the screen's chunk.
  virtual int SavedPhase() const { return 0; }
  virtual void LoadedPhase(int phase) { (void)phase; }
  std::vector<std::string> m_Materials;
  int m_ScreenIndex = -1;
};

class SecurityTerminal : public AnimatedScreen {
 public:
  static constexpr int kClassId = 140481;
  static constexpr int kUseTypeLocked = 4;
  static constexpr int kUseTypeUnlocked = 5;
  static CRTTIGameScript<SecurityTerminal> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  SecurityTerminal();

  virtual void SetLocked(bool locked);
  virtual void Blink();

  void OnCreate() override;
  bool HandleUse(IUsingActor* player, int type, bool queryOnly) override;
  int GetUseType(IUsingActor* player) override;
  bool IsUsableBy(IUsingActor* player) override { return (void)player, true; }
  // "locked=yes screen=N (MATERIAL)".
  void DescribeState(std::string& out) override;

  int GetBlinkPhase() const { return m_BlinkPhase; }

  // Registered fields.
  bool bIsLocked = true;
  float fBlinkTime = 0.5f;
  int nDefaultStateTexture = 0;

 protected:
  int SavedPhase() const override { return m_BlinkPhase; }
  void LoadedPhase(int phase) override { m_BlinkPhase = phase; }

 private:
  int m_BlinkPhase = 0;
};

extern const CRTTIVoidMethod g_SecurityTerminalBlinkMethod;
