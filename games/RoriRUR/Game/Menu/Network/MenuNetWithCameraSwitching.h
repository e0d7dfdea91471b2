#pragma once
// A network screen shown over a running match while this player is not
// playing: its previous and next camera buttons point the spectator camera
// at another player's pawn. The spectated pawn is guarded: when it is
// destroyed the next one that may be watched takes its place.

#include "games/RoriRUR/Game/Menu/Network/MenuNetInGameBase.h"

class BrimelModule;
class Pawn;
class UIButton;

class MenuNetWithCameraSwitching : public MenuNetInGameBase {
 public:
  static constexpr int kClassId = 0x22069;
  // The network player's first-person view among the module's cameras.
  static constexpr int kNetPlayerCamera = 3;
  static constexpr float kCheckPeriod = 0.5f;
  // The pawn ring is walked this many steps at most before giving up.
  static constexpr int kWalkBudget = 20;
  static CRTTIGameScript<MenuNetWithCameraSwitching> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  using MenuNetInGameBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void Update() override { UpdateScreen(); }
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnGuardedObjectDestroy(IGSObject* object) override;

  virtual void SetSpectatedPawn(Pawn* pawn);
  virtual Pawn* GetSpectatedPawn() const { return m_SpectatedPawn; }
  // Script methods "OnNextCam" and "OnPrevCam".
  virtual void OnNextCam();
  virtual void OnPrevCam();
  virtual Pawn* FindSpectatablePawn(Pawn* from, bool forward) const;
  virtual void ViewPawn(Pawn* pawn);
  // Script method "CheckSpectatedPawn".
  virtual void CheckSpectatedPawn() {}
  virtual void UpdateScreen() {}

  bool IsPlayerSpawned() const { return m_PlayerSpawned; }
  BrimelModule* GetModule() const { return m_Module; }
  UIButton* GetPrevCamButton() const { return m_PrevCamButton; }
  UIButton* GetNextCamButton() const { return m_NextCamButton; }

 protected:
  bool m_PlayerSpawned = false;

 private:
  void SwitchCamera(bool forward);

  Pawn* m_SpectatedPawn = nullptr;
  BrimelModule* m_Module = nullptr;
  UIButton* m_PrevCamButton = nullptr;
  UIButton* m_NextCamButton = nullptr;
};

extern const CRTTIVoidMethod g_MenuNetWithCameraSwitchingOnNextCamMethod;
extern const CRTTIVoidMethod g_MenuNetWithCameraSwitchingOnPrevCamMethod;
extern const CRTTIVoidMethod g_MenuNetWithCameraSwitchingCheckSpectatedPawnMethod;
