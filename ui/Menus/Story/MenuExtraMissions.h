#pragma once
// The extra missions' entry screen, opened from the single-player hub: the
// story screen's continue scene over the extra missions' autosave, and with
// no autosave to go on from it hands over to the mission choice at once. With
// no mission open yet it says so and goes back.

#include "ui/Menus/Story/MenuStoryMode.h"

class MenuExtraMissions : public MenuStoryMode {
 public:
  static constexpr int kClassId = 0x2202A;
  static CRTTIGameScript<MenuExtraMissions> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDialogNoMissions = 46;
  static constexpr const char* kChooseMissionLayout = "MenuChooseMapExtra.xui";
  static constexpr const char* kTitleKey = "&MenuExtraMissions_Name&";

  MenuExtraMissions();

  using MenuStoryMode::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void BuildLevelList() override { AddExtraMissions(); }
  bool IsLevelAvailable(const MenuSelectMapElement& element) const override { return IsExtraMissionAvailable(element); }
  void SwitchToChooseMap() override { MarkGoToChooseMap(); }
  void LoadLevel(const LevelContent* level) override;
  virtual void MarkMissionListChanged() { m_bMissionListChanged = true; }
  void RefreshIfChanged() override;
  void ShowAutosaveWarning() override;
  void StartMission(const MenuSelectMapElement* entry) override;
  void MarkGoToChooseMap() override { m_bGoToChooseMap = true; }
  virtual void RefreshMissionList();
  virtual void ShowNoMissionsDialog();
  // The installed content changed: the file system looks at its sources
  // again and the game re-reads its configuration.
  virtual void RefreshContent();
  // Script method: the mission choice, with back from it leading where back
  // from here would.
  virtual void GoToChooseMapMenu();

  bool m_bMissionListChanged = false;
  bool m_bGoToChooseMap = false;

 private:
  void UpdateExtrasCounts();
};

extern const CRTTIVoidMethod g_MenuExtraMissionsGoToChooseMapMenuMethod;
