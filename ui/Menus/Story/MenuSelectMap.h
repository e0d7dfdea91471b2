#pragma once
// The base of the campaign's map screens: on one screen a continue scene
// (continue the saved game, choose a map, a new game, restart), a map choice
// (the level list, the chosen level's pictures and its neighbours') and the
// difficulty page of its base. It keeps the campaign's levels, works out which
// ones the player has reached, and finds the level of the save to continue
// from. What a level choice starts is the derived screens' business.

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Campaign/SaveSlots.h"
#include "platform/filesystem/fs.h"
#include "ui/Menus/MenuSelectDiffLevel.h"

class IUIImage;
class IUIText;
class LevelContent;
class UIOptionTextSelect;

// One level of a map screen's list, with its own copy of the description.
class MenuSelectMapElement {
 public:
  explicit MenuSelectMapElement(const LevelContent& level);
  virtual ~MenuSelectMapElement();

  std::unique_ptr<LevelContent> m_Level;
  std::string m_Caption;
  std::string m_Title;
  std::string m_Pictures[3];
};

class MenuSelectMap : public MenuSelectDiffLevel {
 public:
  static constexpr int kClassId = 0x22084;
  static CRTTIGameScript<MenuSelectMap> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kLevelsFile = "data/LevelsSingle.scr";
  static constexpr const char* kContinueThumbnail = "autosave_story_img";
  enum Page { kPageContinue = 0, kPageMapChoice = 1, kPageNewGame = 2 };
  static constexpr int kPauseMenu = 5;
  static constexpr int kSwitchThroughFade = 17;

  MenuSelectMap();
  ~MenuSelectMap() override;

  using MenuSelectDiffLevel::Show;
  void OnInit() override;
  void Show(void* data) override { OnScreenShown(data); }
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnBack() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  void FocusMainPage() override;
  void OnBackFromMenuDiffLevel() override;
  void AcceptMainPage(const char* text) override { (void)text; }
  void OnMenuDiffLevelAccept() override;
  std::string GetDebugStateText() const override;

  virtual void OnScreenShown(void* data);
  virtual std::string GetLevelCaptionSuffix() const { return std::string(); }
  virtual void SetRefreshOnShow(bool refresh) { SetMapListChanged(refresh ? 1 : 0); }
  // Not 0: the level list is built again the next time the screen shows.
  virtual void SetMapListChanged(int value) { m_RefreshOnShow = value; }
  // Empties both level lists; the available list points into the other.
  virtual void ClearMapLists() { ClearLevelList(); }
  // The show's refresh: a changed map list is built again from the start.
  virtual void RefreshIfChanged();
  virtual void BuildLevelList() {}
  virtual void AddStoryLevels();
  virtual void AddExtraMissions();
  virtual void ClearLevelList();
  virtual void RebuildAvailableLevels();
  virtual bool IsLevelAvailable(const MenuSelectMapElement& element) const { return (void)element, false; }
  virtual bool IsStoryLevelUnlocked(const MenuSelectMapElement& element, bool includeIntroLevels) const;
  virtual bool IsExtraMissionAvailable(const MenuSelectMapElement& element) const;
  virtual int GetDefaultLevelIndex() const;
  virtual int GetDefaultStoryIndex() const;
  virtual int GetDefaultExtraIndex() const;
  virtual int GetLastUnlockedIndex() const;
  virtual int GetLastUnlockedStoryIndex() const;
  virtual int GetLastUnlockedExtraIndex() const { return 0; }
  virtual void OnBeforeShowLevels() {}
  virtual void OnSelectionChanged();
  virtual void OnContinue() {}
  virtual void StartSelectedLevel();
  virtual void SwitchToChooseMap() { SetMenuChooseMapMode(); }
  virtual void OnNewGame();
  virtual void SetMenuNewGameMode();
  virtual void LoadLevel(const LevelContent* level) { (void)level; }
  virtual void SetMenuChooseMapMode();
  virtual void ReadContinueInfo();
  virtual bool FindContinueLevel(int& index, int& difficulty);

  void InitContinuePath();
  void DeleteAutosave();
  void ShowLevelInfo(int index, bool show);
  void ShowMapChoice(bool show);
  void ShowContinueScene(const char* focus);
  void BackFromChooseMap();
  void Scroll(int step);
  void LoadContinueThumbnail();
  void ReleaseContinueThumbnail();
  void LoadLevelImages();
  void TiltImage(IUIElement* image);
  // Script methods.
  void LoadSelectedLevelFade();
  void ShowChooseMapScreen();

  // Read by tests and the UI dump.
  const std::vector<std::unique_ptr<MenuSelectMapElement>>& GetLevels() const { return m_Levels; }
  const std::vector<MenuSelectMapElement*>& GetAvailableLevels() const { return m_AvailableLevels; }

  std::vector<std::unique_ptr<MenuSelectMapElement>> m_Levels;
  std::vector<MenuSelectMapElement*> m_AvailableLevels;
  SaveMode m_Mode = 0;
  int m_Page = kPageContinue;
  int m_SelectedIndex = -1;
  int m_ContinueIndex = -1;
  int m_ContinueDifficulty = 1;
  bool m_ContinueInAvailable = true;
  bool m_SelectionInAvailable = true;
  std::string m_AutosavePath;
  std::string m_ContinueSavePath;
  int m_RefreshOnShow = 0;
  bool m_ContinueUnusable = false;
  bool m_ContinueStatus13 = false;
  bool m_ContinueEnabled = false;
  fs::handle m_ContinueThumbnail = 0;

 protected:
  // An index of one list in the other, through the level's title; -1 when absent.
  int ConvertIndex(int index, bool fromAvailable) const;
  int ContinueIndexInSelectionList() const;
  const MenuSelectMapElement* AvailableAt(int index) const;
  bool IsLeaving() const { return m_bLeaving; }

  UIOptionTextSelect* m_pSelector = nullptr;
  bool m_RefillingSelector = false;
  IUIElement* m_pContinueGroup = nullptr;
  IUIImage* m_pMapImage = nullptr;
  IUIText* m_pLevelName = nullptr;
  IUIText* m_pLevelDesc = nullptr;
  IUIText* m_pLevelDifficulty = nullptr;
  IUIElement* m_pMapChoice = nullptr;
  IUIImage* m_pImageBig = nullptr;
  IUIImage* m_pImageLeft = nullptr;
  IUIImage* m_pImageRight = nullptr;
  IUIText* m_pMapDesc = nullptr;
  IUIElement* m_pContinueScene = nullptr;
};

extern const CRTTIVoidMethod g_MenuSelectMapLoadSelectedLevelFadeMethod;
