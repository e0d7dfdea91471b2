#pragma once
// The developers' level picker: every level that has a start description
// below "Data/Maps/", listed by its Index and title, started straight away
// ("LoadLevelFade") or through the difficulty screen ("OnOk"). The episode
// choice reuses it for the campaign's episodes the player has reached.

#include <memory>
#include <string>
#include <vector>

#include "ui/Menus/MenuSelectDiffLevel.h"

class LevelContent;
class UIButton;
class UIListBox;

class MenuStartLevel : public MenuSelectDiffLevel {
 public:
  static constexpr int kClassId = 0x22088;
  static CRTTIGameScript<MenuStartLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kMapsFolder = "Data/Maps/";
  static constexpr const char* kStartPropMask = "*_StartProp.scr";
  static constexpr const char* kRowTemplate = "LevelButtonDummy";
  static constexpr const char* kDifficultyLayout = "MenuSelectDifficulty.xui";
  static constexpr float kFadeSeconds = 0.2f;

  MenuStartLevel();
  ~MenuStartLevel() override;

  using MenuSelectDiffLevel::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnListBoxSelectionChanged(IUIElement* listBox) override;
  void FocusMainPage() override;
  void AcceptMainPage(const char* text) override { (void)text, OnOk(); }
  void OnMenuDiffLevelAccept() override { StartLevelFade(); }
  std::string GetDebugStateText() const override;

  virtual void FindAvailableMaps();
  virtual void FillLevelList();
  virtual void AddLevelRow(int index);
  virtual void SetPicture(const std::string& name);
  virtual std::string GetLevelPicture(int index) const;
  virtual void SelectLevel(int index);
  virtual std::string GetSelectedLevelFile() const;
  // Script method: the level goes to the difficulty screen.
  virtual void OnOk();
  static int ParseIdNumber(const char* id);
  virtual void StartLevelFade();
  // Script method: the level starts at the difficulty chosen.
  virtual void LoadLevelFade();

  const std::vector<std::unique_ptr<LevelContent>>& GetLevels() const { return m_Levels; }
  int GetCurrentLevel() const { return m_CurrentLevel; }
  const std::string& GetPictureName() const { return m_PictureName; }

 protected:
  // The start description's Index first; equal ones by their translated,
  // upper-cased titles.
  static bool CompareStartProps(const std::unique_ptr<LevelContent>& a, const std::unique_ptr<LevelContent>& b);
  bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(m_Levels.size()); }

  int m_CurrentLevel = -1;
  std::vector<std::unique_ptr<LevelContent>> m_Levels;
  UIListBox* m_pLevelList = nullptr;
  UIButton* m_pStartButton = nullptr;
  std::string m_PictureName;
};

class MenuLoadEpisode : public MenuStartLevel {
 public:
  static constexpr int kClassId = 0x22039;
  static CRTTIGameScript<MenuLoadEpisode> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kLevelsFile = "data/LevelsSingle.scr";

  using MenuStartLevel::Show;
  void Show(void* data) override;
  void FindAvailableMaps() override {}
  void LoadLevelFade() override;
  virtual void FillEpisodeList();

  bool m_ShowAllEpisodes = false;
};

extern const CRTTIVoidMethod g_MenuStartLevelOnOkMethod;
extern const CRTTIVoidMethod g_MenuStartLevelLoadLevelFadeMethod;
