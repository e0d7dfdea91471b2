#pragma once
// The developers' cheat menu over a running level: three lists of switches
// and buttons for what the level's view draws, the process-wide debug
// displays, the player's god mode, cheats and ammunition, and killing the
// AI enemies. The rows are made afresh on every visit; most take a key
// while the menu is open. Their states live in the settings (and so in the
// profile) and in the debug switches they stand for, and are applied again
// whenever a row changes.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/InGame/MenuBreakGameBase.h"

class IGSObject;
class UIOptionTextSelect;

class MenuCheat : public MenuBreakGameBase {
 public:
  static constexpr int kClassId = 0x22024;
  static CRTTIGameScript<MenuCheat> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // A row whose list the layout lacks is never made.
  static constexpr int kRowNotMade = -1;
  enum List { kGraphicList = 0, kPlayerList, kAiList };
  // The waypoint and fight-node displays' choices.
  enum Display { kDisplayNone = 0, kDisplayAll = 1, kDisplayNonCoop = 2, kDisplayCoop = 3 };
  static constexpr float kGodModeReadsOnFrom = 1000.0f;
  static constexpr int kCloseActionIndex = 39;

  MenuCheat();
  ~MenuCheat() override;

  void OnInit() override;
  using MenuBreakGameBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnHide() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;

  virtual void ToggleAllGraphics();
  virtual void KillAllEnemies();
  virtual void KillActiveEnemies();
  virtual void UpdateGraphics();
  virtual void UpdatePlayer();
  virtual void UpdateAI();
  virtual void ReadPlayerState();
  virtual void ReadSettings();
  virtual void StoreSettings();
  virtual void UpdateRenderDebugVis();

  // The row of the id in the order the lists were filled, or kRowNotMade.
  int GetRowIndex(const char* id) const;
  UIOptionTextSelect* GetOption(const char* id) const;
  // The value of the option row's choice; -1 without the row.
  int GetOptionValue(const char* id) const;

  // Whether the display choice shows a waypoint (or fight node) of the class.
  static bool DisplayShows(int choice, const CRTTI* objectClass, const CRTTI* baseClass);

 private:
  struct RowEntry;
  struct Row {
    const RowEntry* entry = nullptr;
    UIButton* control = nullptr;
  };
  static const RowEntry kRowEntries[];

  const Row* FindRow(const char* id) const;
  bool IsOn(const char* id) const { return GetOptionValue(id) == 1; }
  void SetOn(const char* id, bool on);
  void SetValue(const char* id, int value);
  void BuildRows();
  void RunAction(const char* id);
  void ApplyDisplay(const char* id, const char* className);
  void ApplyNicks();
  void KillEnemies(bool onlyActive);
  void ScheduleAtFrameEnd(const CRTTIVoidMethod& method);
  static IGSObject* Player();

  UIListBox* m_Lists[3] = {nullptr, nullptr, nullptr};
  std::vector<Row> m_Rows;
};
