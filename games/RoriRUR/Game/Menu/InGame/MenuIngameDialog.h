#pragma once
// A level's yes/no question over the stopped level: shown in the smallest of
// three layouts that takes its text, answered by the buttons, the pad or
// the in-game menu keys, and handed back to the single-player module a
// frame later, after the menu closed.

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuBreakGameBase.h"

class IInstantYesNoDialog;
class IUIElement;
class IUIText;

struct DialogLayout {
  IUIElement* group = nullptr;
  // The most info lines the layout takes; -1 takes any number.
  int maxLines = -1;
  IUIText* titleText = nullptr;
  IUIText* infoText = nullptr;
  IUIElement* keyGroup = nullptr;
  IUIText* yesKeyText = nullptr;
  IUIText* noKeyText = nullptr;
  vec3 yesKeyPos, noKeyPos;
  IUIElement* menuGroup = nullptr;
  UIButton* yesButton = nullptr;
  UIButton* noButton = nullptr;
  // The laid-out places with x at the button's horizontal centre.
  vec3 yesButtonCentre, noButtonCentre;
};

class MenuIngameDialog : public MenuBreakGameBase {
 public:
  static constexpr int kClassId = 0x2208A;
  static constexpr int kBackAction = 17;
  static constexpr int kAlternateBackAction = 20;
  static CRTTIGameScript<MenuIngameDialog> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuIngameDialog();

  void OnInit() override;
  using MenuBreakGameBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnButtonPressed(UIButton* button, int parameter) override;

  virtual void OnYes();
  virtual void OnNo();
  virtual void OnBackToIngameMenu();

  // The layout the question shows in, null before one did.
  const DialogLayout* GetActiveLayout() const { return m_ActiveLayout; }
  const DialogLayout& GetLayout(int index) const { return m_Layouts[index]; }
  // Lays the question out as Show does (kinds: 0 normal, 1 medium, 2 simple).
  void LayOut(const IInstantYesNoDialog* dialog);

 private:
  void BindLayout(DialogLayout& layout, const char* group, int maxLines);
  bool FillLayout(DialogLayout& layout, const IInstantYesNoDialog& dialog, bool forced);
  void ScheduleOwn(const char* method);

  // "G_Simple", "G_Medium", "G_Normal".
  DialogLayout m_Layouts[3];
  DialogLayout* m_ActiveLayout = nullptr;
  InputAction* m_BackAction = nullptr;
  InputAction* m_AlternateBackAction = nullptr;
  bool m_HasYes = true;
  bool m_HasNo = true;
};
