#pragma once
// The fade module: a level of its own, made first of the front-end modules
// and kept for the whole run, that hosts the three fade windows (menus, the
// running level, the single-player level's movies). It is active while one
// of its windows is shown and goes idle when they are gone.

#include <array>
#include <string>

#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeWindowLinks.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"

class FadeOutWindow;

class FadeOutModule : public Level,
                      public IFadeControl,
                      public IModuleNamedFade,
                      public IModulePadStates,
                      public IFadeWindowsLink {
 public:
  static constexpr int kClassId = 0x220AB;
  static constexpr int kWindowCount = 3;
  // The fade module's UI stands above the menu, the dashboard and the loading screens.
  static constexpr int kUIOrder = 40;
  static constexpr const char* kWindowLayout = "data\\menu\\scr\\FadeOutWindow.xui";
  static CRTTIGameScript<FadeOutModule> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  FadeOutModule();

  // Level and engine operations.
  void OnCreate() override;
  void RegisterUiElements() override;
  void OnUIPackLoading() override;
  void BindUIScreens() override;
  void OnUIUnloaded() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnDestroy() override;

  // Own operations.
  virtual FadeOutWindow* GetFadeWindow(int kind) const;
  virtual void Activate() { ILevel::Activate(true); }
  virtual void DeactivateIfIdle();
  virtual void Reactivate();
  virtual void OnInputBlockTimedOut(int kind);
  virtual void GetFadeDebugText(std::string& out) const;
  virtual void TestFadeOut(float seconds);
  virtual void FadeOutWithInfoSpeed(const char* textKey, float speed);
  virtual void FadeInFor(float seconds);
  using ILevel::Activate;

  bool IsReactivating() const { return m_bReactivating; }
  bool IsModuleActive() const { return m_bActive; }
  int GetFadeWindowId(int kind) const { return kind >= 0 && kind < kWindowCount ? m_nFadeWindowIds[kind] : -1; }

  // IFadeControl: what the game asks when it leaves levels and networks.
  void StopFade() override;
  void ResetFade() override;
  void FadeToMenu() override;
  // IModuleNamedFade: the window of that fade name covers the picture.
  void RunNamedFade(const std::string& name) override;
  // IModulePadStates.
  IModulePadState* GetPadState(int index) override;
  // IFadeWindowsLink.
  IFadeWindowLink* GetFadeWindowLink(int kind) override;

 private:
  class PadState : public IModulePadState {
   public:
    explicit PadState(int pad) : pad_(pad) {}
    bool IsButtonDown(int button) const override;
    void SetControllersFlag(bool flag) override { controllersFlag_ = flag; }
    bool GetControllersFlag() const { return controllersFlag_; }

   private:
    int pad_;
    bool controllersFlag_ = false;
  };

  std::array<int, kWindowCount> m_nFadeWindowIds{-1, -1, -1};
  std::array<FadeOutWindow*, kWindowCount> m_pFadeWindows{};
  bool m_bActive = false;
  bool m_bReactivating = false;
  std::array<PadState, 2> m_PadStates{PadState(0), PadState(1)};
};
