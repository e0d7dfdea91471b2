#pragma once
// The campaign's map choice on a screen of its own: the story levels reached
// (or, in the extra variant, the extra missions open), opened from the hub or
// from the story screen. A map picked over an existing save asks first; the
// choice then goes with the map's description to the difficulty screen.

#include "ui/Menus/Story/MenuSelectMap.h"

class MenuChooseMap : public MenuSelectMap {
 public:
  static constexpr int kClassId = 0x22025;
  static CRTTIGameScript<MenuChooseMap> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kDifficultyLayout = "MenuSelectDifficulty.xui";
  static constexpr const char* kSaveCorruptText = "&X_SaveCorrupt&";

  MenuChooseMap();

  void OnScreenShown(void* data) override;
  void BuildLevelList() override { AddStoryLevels(); }
  bool IsLevelAvailable(const MenuSelectMapElement& element) const override {
    return IsStoryLevelUnlocked(element, true);
  }
  // The map page's "select" and the restart both start the selection here.
  void StartSelectedLevel() override { StartSelected(); }
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;

  // Takes over the save the story screen showed when the player came from
  // it, keeps the selection when the player came back from the difficulty
  // screen, and otherwise starts from the kind's autosave.
  virtual void AdoptStorySelection(void* data);
  virtual void StartSelected();
  virtual void ShowStartWarning();
  // The description of the save a start would overwrite: its level's title.
  std::string GetOverwrittenSaveText() const;

 private:
  void DeleteAutosaveAndSwitch();
};

class MenuChooseMapExtra : public MenuChooseMap {
 public:
  static constexpr int kClassId = 0x22026;
  static CRTTIGameScript<MenuChooseMapExtra> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kTitleKey = "&X_MenuExtraMissions_ChooseMission&";

  MenuChooseMapExtra();

  void OnInit() override;
  void BuildLevelList() override { AddExtraMissions(); }
  bool IsLevelAvailable(const MenuSelectMapElement& element) const override {
    return IsExtraMissionAvailable(element);
  }
};
