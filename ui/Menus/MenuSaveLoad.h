#pragma once
// The single-player save and load screen: seven menu slots and the quick
// list (the autosave and four quick saves) of the current campaign kind,
// with the selected save's thumbnail and caption dealt as a picture card.
// One class serves both directions; the save-screen flag is set when the
// menu module creates the screen of its save layout.

#include <string>
#include <unordered_map>

#include "games/RoriRUR/Game/Campaign/SaveSlots.h"
#include "platform/filesystem/fs.h"
#include "ui/Menus/MenuPictureDisplay.h"

class UIButton;
class UIListBox;
class BrimelModuleSingle;

class MenuSaveLoad : public MenuPictureDisplay, public IQuickSaveSlots {
 public:
  static constexpr int kClassId = 0x2207E;
  static CRTTIGameScript<MenuSaveLoad> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kItemTemplate = "SaveButtonDummy";
  static constexpr const char* kSaveLayout = "GameSaveMenu.xui";
  static constexpr const char* kLoadLayout = "GameLoadMenu.xui";
  static constexpr const char* kKeySlotEmpty = "&MenuSaveLoad_InfoSlotEmpty&";
  static constexpr const char* kKeySlotEmptyQuick = "&MenuSaveLoad_InfoSlotEmptyQSave&";
  static constexpr const char* kKeyCorrupted = "&SaveCorrupted&";
  // Dialog codes.
  static constexpr int kDialogLoad = 60;
  static constexpr int kDialogOverwrite = 61;
  static constexpr int kDialogDelete = 62;
  static constexpr int kDialogInvalidVersion = 63;
  static constexpr int kDialogSaving = 64;
  static constexpr int kPauseInGameMenu = 11;
  static constexpr uint32_t kMinimumNoticeMs = 1000;
  static constexpr int kNoticeSleepMs = 65;

  struct PictureEntry {
    std::string key;
    std::string texture;
    std::string fallback;
    std::string caption;
    fs::handle file = 0;
    bool loaded = false;
  };

  MenuSaveLoad();
  ~MenuSaveLoad() override;

  void SetSaveScreen(bool save) { m_IsSaveScreen = save; }
  bool IsSaveScreen() const { return m_IsSaveScreen; }

  // Screen operations.
  using MenuPictureDisplay::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogShown(MenuYesNoDialog* dialog) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override { OnBack(); }
  void OnBack() override;
  // The UI dump's line: the direction, the kind shown and the continue choice.
  std::string GetDebugStateText() const override;

  // IQuickSaveSlots.
  std::string GetQuickSaveSlotName(int slot) const override;
  bool DescribeSave(const std::string& name, QuickSaveDescription& out) const override;
  void Save(const std::string& name, const std::wstring& description) override;
  // What the quick load reads of a save's description; false without one.
  static bool DescribeQuickSave(const std::string& name, QuickSaveDescription& out);

  virtual int GetInitialSaveMode() const;
  virtual void SelectDefaultSlot();
  virtual void SelectSaveByName(const std::string& path);
  // The slot's text; empty for a missing save (shown as an empty slot).
  virtual std::wstring DescribeSave(const std::string& path, std::string& name, std::string& texture,
                                    std::string& title, bool& corrupted) const;
  virtual void CreateSlotItems();
  virtual void SetSaveMode(SaveMode mode);
  virtual void RefreshSaveLists(SaveMode mode);
  virtual void FillMenuSaveList(SaveMode mode);
  virtual void FillQuickSaveList(SaveMode mode);
  virtual void UpdateButtons();
  virtual void RefreshSelection();
  virtual UIButton* GetSelectedElement() const;
  virtual void SetSelectedElement(UIButton* element);
  virtual void UpdatePicture();
  virtual void OnLoad();
  virtual void OnSave();
  virtual void OnDelete();
  virtual void SwitchToNextMode();
  virtual std::string GetSelectedSaveName() const;
  virtual void LoadSelectedSave();
  virtual void StartLoadingSelectedSave();
  virtual void RemoveSave();
  virtual bool IsGameInProgress() const;
  virtual void CheckSelection();
  virtual void ReturnToGame();

  void SaveGame();
  void DelayedLoad();
  void HideDialog();
  void LoadSaveThumbnails();
  void UnloadSaveThumbnails();
  static SaveMode GetNextSaveMode(SaveMode mode);
  static std::string PickRandomBackground();

  // Read by tests and the UI dump.
  SaveMode GetSaveMode() const { return m_SaveMode; }
  UIListBox* GetMenuList() const { return m_pMenuList; }
  UIListBox* GetQuickList() const { return m_pQuickList; }
  // The text key an item shows; empty for one that shows a save's text.
  std::string GetItemKey(const UIListBox* list, int index) const;
  const ContinueModeInfo& GetContinueInfo() const { return m_ContinueInfo; }
  const std::unordered_map<std::string, PictureEntry>& GetPictures() const { return m_Pictures; }

  bool m_IsSaveScreen = false;
  SaveMode m_SaveMode = 1;
  bool m_OverwriteConfirmed = false;
  bool m_DeleteConfirmed = false;
  int m_LastMenuSelection = -1;
  int m_LastQuickSelection = -1;
  std::string m_ShownSavePath;
  ContinueModeInfo m_ContinueInfo;
  std::unordered_map<std::string, PictureEntry> m_Pictures;

 private:
  void SetItem(UIListBox* list, int index, const std::string& key, const std::wstring& text,
               const std::string& path);
  bool IsDialogOpen() const;
  bool IsEmptyKey(const std::string& key) const { return key == kKeySlotEmpty || key == kKeySlotEmptyQuick; }
  std::string SelectedKey() const;
  int MenuSelection() const;
  int QuickSelection() const;
  static BrimelModuleSingle* SingleGame();

  UIButton* m_pButtonLoad = nullptr;
  UIButton* m_pButtonSave = nullptr;
  UIButton* m_pButtonDelete = nullptr;
  UIButton* m_pButtonBack = nullptr;
  UIButton* m_pButtonSwitchMode = nullptr;
  UIListBox* m_pMenuList = nullptr;
  UIListBox* m_pQuickList = nullptr;
  // The text key of each item, by list.
  std::vector<std::string> m_MenuKeys;
  std::vector<std::string> m_QuickKeys;
  LastLoadedInfo m_LastLoaded;
  int m_OpenDialogs = 0;
};
