#pragma once
// The developers' AI debug menu over a running level: twelve switches of
// the AI characters' debug displays and flags, the choice of which AIs they
// apply to (none, the co-operative ones, all, or the one named in the box),
// a button that freezes every AI but the named one, and a key for each.
// Its choices are the player's profile's between visits.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/InGame/MenuBreakGameBase.h"

class NewAI;
class UIEditBox;
class UIOptionTextSelect;

class MenuAIDebug : public MenuBreakGameBase {
 public:
  static constexpr int kClassId = 0x2201F;
  static CRTTIGameScript<MenuAIDebug> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kRowListMissing = -1;
  static constexpr int kRowNotMade = -2;
  enum Target { kTargetNone = 0, kTargetCoop = 1, kTargetAll = 2, kTargetSpecific = 3 };

  MenuAIDebug();
  ~MenuAIDebug() override;

  void OnInit() override;
  using MenuBreakGameBase::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;

  virtual void LoadDebugSettings();
  virtual void SaveDebugSettings();

  // Whether the AI is one the switches apply to under the target choice.
  bool MatchesTarget(int mode, NewAI* ai) const;
  static void SelectOptionByFlag(UIOptionTextSelect* control, bool flag);

  UIOptionTextSelect* GetModeRow() const { return OptionAt(m_ModeRow); }
  UIOptionTextSelect* GetSwitchRow(int settingsPlace) const;
  UIEditBox* GetSpecificBox() const { return EditAt(m_SpecificBox); }
  UIEditBox* GetNearestBox() const { return EditAt(m_NearestBox); }
  int GetTargetMode() const;
  int GetRowIndexOfSwitch(int settingsPlace) const;

 private:
  struct SwitchRow {
    const wchar_t* creationText;
    const wchar_t* label;
    int key;
    int settingsPlace;
    int MenuAIDebug::*row;
  };
  static const SwitchRow kSwitchRows[];

  UIOptionTextSelect* OptionAt(int index) const;
  UIEditBox* EditAt(int index) const;
  UIButton* ButtonAt(int index) const;
  bool IsSwitchOn(int index) const;
  std::string SpecificName() const;
  // Sets one switch on one AI; the log switch also turns the game's AI log on.
  static void ApplySwitch(NewAI* ai, int settingsPlace, bool on);
  void FreezeAllButSpecific();
  void SetSpecificAsNearest();

  UIListBox* m_LeftList = nullptr;
  UIListBox* m_SelectionList = nullptr;
  std::vector<UIEditBox*> m_EditBoxes;
  std::vector<UIOptionTextSelect*> m_OptionRows;
  std::vector<UIButton*> m_Buttons;
  int m_ModeRow = kRowListMissing;
  int m_SpecificBox = kRowListMissing;
  int m_NearestBox = kRowListMissing;
  int m_SetNearestButton = kRowListMissing;
  int m_WaypointRow = kRowListMissing;
  int m_FightnodeRow = kRowListMissing;
  int m_CollAvoidRow = kRowListMissing;
  int m_ShootingRow = kRowListMissing;
  int m_EnemyRow = kRowListMissing;
  int m_TeleportRow = kRowListMissing;
  int m_LogRow = kRowListMissing;
  int m_PlayingAnimRow = kRowListMissing;
  int m_PathRow = kRowListMissing;
  int m_ShotDeviationRow = kRowListMissing;
  int m_EnemiesWeightsRow = kRowListMissing;
  int m_FightNodesWeightsRow = kRowListMissing;
  int m_FreezeButton = kRowListMissing;
};
