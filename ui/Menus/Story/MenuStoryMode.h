#pragma once
// The story campaign's entry screen: continue from the story's autosave,
// start anew, choose a reached map or restart it, with a warning before a
// choice overwrites the autosave and a notice, once, when the autosave cannot
// be used.

#include <string>

#include "ui/Menus/Story/MenuSelectMap.h"

class MenuStoryMode : public MenuSelectMap {
 public:
  static constexpr int kClassId = 0x22089;
  static CRTTIGameScript<MenuStoryMode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDialogOverwrite = 41;
  static constexpr int kDialogAutosaveProblem = 66;
  static constexpr int kPauseWait = 2;
  static constexpr const char* kChooseMapLayout = "GameSelectMapMenu.xui";

  MenuStoryMode();

  void OnInit() override;
  void InitScreenElements() override;
  void OnScreenShown(void* data) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  std::string GetLevelCaptionSuffix() const override;
  void BuildLevelList() override { AddStoryLevels(); }
  bool IsLevelAvailable(const MenuSelectMapElement& element) const override {
    return IsStoryLevelUnlocked(element, true);
  }
  void OnContinue() override;
  void StartSelectedLevel() override;
  void OnNewGame() override;
  void LoadLevel(const LevelContent* level) override;

  virtual void ShowOverwriteWarning(bool newGame);
  // Script method: the fade to black is over; the continue save loads.
  virtual void OnContinueFade();
  virtual void ShowAutosaveProblemDialog();
  // The notice of an autosave that cannot be used, as the screen shows.
  virtual void ShowAutosaveWarning() { ShowAutosaveProblemDialog(); }
  // Starts the entry's level; an entry without a level starts nothing.
  virtual void StartMission(const MenuSelectMapElement* entry);
  // The screen's show asks for the map choice at once; the story screen
  // takes its map page instead.
  virtual void MarkGoToChooseMap() {}
  // Loads the save the screen goes on from.
  virtual void LoadStoredLevel();
  // The overwrite warning's text for the continue level.
  std::string GetOverwriteText() const;

  bool m_ProblemDialogShown = false;

 protected:
  // The notice, once per screen, of a damaged autosave (with the question
  // given) or of one another profile made.
  void ShowAutosaveNotice(const char* damagedQuestion);

 private:
  void SwitchToNextScreen(bool chooseMap);

  bool m_OverwriteForNewGame = false;
};
