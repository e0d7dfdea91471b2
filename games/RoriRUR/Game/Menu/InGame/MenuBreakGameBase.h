#pragma once
// The screens that interrupt a running level ("break" menus): they stand
// over the stopped level, take the keyboard and the pad while shown and
// close by asking the level module to hide them, so that the module
// restarts the level's timer. The list variant shows read-only rows of
// coloured text that a subclass supplies and that are refilled each time
// the screen shows.

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Campaign/TextRecords.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class InputAction;
class IUIImage;
class UIButton;
class UIListBox;

class MenuBreakGameBase : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22022;
  static CRTTIGameScript<MenuBreakGameBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Keys every break menu closes on: Escape and the pad's back button.
  static constexpr int kKeyEscape = 1;
  static constexpr int kPadBack = 0xF01;

  MenuBreakGameBase();

  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnKeyEscape() override;
  // "OnBack": the module hides the menu at the frame's end, once however
  // many ways asked for it in the frame.
  void OnBack() override;

  InputAction* GetCloseAction() const { return m_CloseAction; }
  void SetCloseAction(InputAction* action) { m_CloseAction = action; }
  // Whether the key is one the close action is bound to, on any device.
  static bool ActionMatchesKey(const InputAction* action, int key);
  // The game input controller's action, null without one.
  static InputAction* GameAction(int index);
  // The host's translation of a text holding "&Key&" keys.
  static std::wstring Translated(const char* text);

 protected:
  // Every way out goes through the frame's end, never the input callback.
  void ScheduleBack();
  void ShowBreakScreen(void* data);
  void HideBreakScreen(bool immediate);

  InputAction* m_CloseAction = nullptr;
  // The module's hide is on its way: a second ask in the same frame (Escape
  // that is also the close key) must not close the menu twice.
  bool m_HidePending = false;
};

class MenuBreakGameWithListBase : public MenuBreakGameBase {
 public:
  static constexpr int kClassId = 0x22023;
  static CRTTIGameScript<MenuBreakGameWithListBase> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kListName = "ID_LIST_BOX";
  static constexpr const char* kRowTemplate = "ButtonDummy";
  // Rows faded below this show disabled.
  static constexpr float kEnabledOpacity = 0.99f;

  MenuBreakGameWithListBase();
  ~MenuBreakGameWithListBase() override;

  void OnInit() override;
  using MenuBreakGameBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  bool OnKeyPressed(int key, wchar_t character) override;

  virtual void OnListShown() {}
  // The subclass appends its rows; `probeRow` is a row of the list's
  // template it may measure and wrap text with (null when none could be made).
  virtual bool GetListEntries(UIButton* probeRow, std::vector<SpriteTextInfo*>& entries);
  virtual void RefreshList() { FillList(); }
  // Keeps the rows that already show an equal entry.
  virtual void FillList();
  // "OnFrameEndFillList": after each refill, at the frame's end.
  virtual void OnFrameEndFillList() {}

  // The list background's mask and tint shared by the logs and objectives.
  static void SetupListMask(IUIImage* view);

  UIListBox* GetListBox() const { return m_ListBox; }
  int GetPageRows() const { return m_PageRows; }
  bool GetSeparateEntries() const { return m_SeparateEntries; }
  void SetSeparateEntries(bool on) { m_SeparateEntries = on; }

 protected:
  UIListBox* m_ListBox = nullptr;
  int m_Reserved = 0;
  int m_PageRows = 0;
  // The rows of the current refill; a row that takes one owns it.
  std::vector<SpriteTextInfo*> m_Entries;
  bool m_SeparateEntries = false;
};
