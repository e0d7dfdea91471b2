#pragma once
// A newly found secret over the stopped level: its picture, tilted a little
// as if pinned up, its description and how many the player has found in the
// whole game and in the secret's episode. Finding the last one brings up a
// congratulation that must be answered before the notice goes.

#include "games/RoriRUR/Game/Menu/InGame/MenuBreakGameBase.h"

class IUIImage;
class IUIText;
class MenuYesNoDialog;
class NewSecretInfo;

class MenuNewSecret : public MenuBreakGameBase {
 public:
  static constexpr int kClassId = 0x2206A;
  static CRTTIGameScript<MenuNewSecret> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kDefaultTexture = "background_a";
  static constexpr int kAllFoundDialog = -1;

  MenuNewSecret();

  void OnInit() override;
  // The notice shows any secret's picture: the secrets name them all.
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  using MenuBreakGameBase::Show;
  void Show(void* data) override;
  void OnBack() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;

  virtual void TiltSecretImage();
  virtual void SetSecretImageRotation(float angle);
  virtual void UpdateSecretInfo();
  virtual void UpdateProgressInfo();
  // Both hand the all-found dialog's answer on at the frame's end.
  virtual void OnDialogYes();
  virtual void OnDialogNo();
  // Script method "OnYesOrNoFromDialog": the notice hears keys again.
  virtual void OnYesOrNoFromDialog();

  void HideScreen(bool immediate) override;

  const NewSecretInfo* GetInfo() const { return m_Info; }
  IUIImage* GetSecretImage() const { return m_SecretImage; }
  IUIText* GetSecretInfoText() const { return m_SecretInfoText; }
  IUIText* GetProgressInfoText() const { return m_ProgressInfoText; }
  IUIText* GetHintText() const { return m_HintText; }

 private:
  void ScheduleDialogAnswer();

  // The menu module keeps what it handed over while the notice shows.
  NewSecretInfo* m_Info = nullptr;
  IUIImage* m_SecretImage = nullptr;
  IUIText* m_SecretInfoText = nullptr;
  IUIText* m_ProgressInfoText = nullptr;
  IUIText* m_HintText = nullptr;
};

extern const CRTTIVoidMethod g_MenuNewSecretOnYesOrNoFromDialogMethod;
