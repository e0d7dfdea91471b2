#pragma once
// Two break menus over a running story level: the log of what the level
// told the player (following new entries while it is open) and the current
// objective, both as wrapped rows of text with a hint of how to close them.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Campaign/LogsManager.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuBreakGameBase.h"

class IUIText;

// The close hint both screens show: the key of their close action and the
// way back (Escape's name, or the pad's back glyph for a pad binding).
std::wstring BuildBreakMenuExitHint(const InputAction* closeAction);

class MenuObjectives : public MenuBreakGameWithListBase {
 public:
  static constexpr int kClassId = 0x2206C;
  static constexpr int kCloseAction = 33;
  static CRTTIGameScript<MenuObjectives> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuObjectives();

  void OnInit() override;
  using MenuBreakGameWithListBase::Show;
  void Show(void* data) override;
  bool GetListEntries(UIButton* probeRow, std::vector<SpriteTextInfo*>& entries) override;
  void FillList() override;
  virtual void SetDoneColour(float r, float g, float b) { m_DoneColour = vec3(r, g, b); }

 private:
  vec3 m_DoneColour{0.4f, 0.4f, 0.4f};
  vec3 m_NormalColour{1.0f, 1.0f, 1.0f};
  float m_DoneOpacity = 1.0f;
  IUIText* m_ExitHintText = nullptr;
};

class MenuLogs : public MenuBreakGameWithListBase, public ILogsManagerCallback {
 public:
  static constexpr int kClassId = 0x2203A;
  static constexpr int kCloseAction = 34;
  static CRTTIGameScript<MenuLogs> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuLogs();

  void OnInit() override;
  void OnDestroy() override;
  using MenuBreakGameWithListBase::Show;
  void Show(void* data) override;
  bool GetListEntries(UIButton* probeRow, std::vector<SpriteTextInfo*>& entries) override;
  // The newest entry in view.
  void OnFrameEndFillList() override;
  // ILogsManagerCallback: a new entry shows without reopening.
  void OnLogAdded() override;

 private:
  IUIText* m_ExitHintText = nullptr;
};
