#pragma once
// The last word of a network level: the network module's level-end message
// in a dialog with one button; answered either way, the level ends.

#include "games/RoriRUR/Game/Menu/Network/MenuNetInGameBase.h"

class MenuNetLevelFinished : public MenuNetInGameBase {
 public:
  static constexpr int kClassId = 0x22056;
  static constexpr int kLevelEndDialog = 52;
  static constexpr int kResolutionDialog = 27;
  static CRTTIGameScript<MenuNetLevelFinished> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using MenuNetInGameBase::Show;
  void Show(void* data) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;

  // Script method "OnOk".
  virtual void OnOk();
};
