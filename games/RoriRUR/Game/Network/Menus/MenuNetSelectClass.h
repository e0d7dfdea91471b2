#pragma once
// The network match's choice of a character class: the thirteen classes of
// the player's team in a list, the chosen class's picture, bars and weapons
// beside it, and the purchase of its next upgrade level with the match cash.
// It shows only through the team screens built on it, which bring the
// choice to the player.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Menu/Network/MenuNetMap.h"

class IUIImage;
class IUIText;
class UIListBox;
struct ObjectProperties;

// The match rules' upgrade book of the local player, as the class choice
// asks it (the manager lives with the match rules, found by class name).
class INetUpgradeBook {
 public:
  virtual ~INetUpgradeBook() = default;
  // The level (1 or 2) of the class is bought already.
  virtual int GetBoughtLevel(int classIndex) const = 0;
  virtual bool IsAffordable(int classIndex, int level) const = 0;
  virtual bool IsPending(int classIndex, int level, float now) const = 0;
  virtual bool Request(int classIndex, int level, float now) = 0;
};

class MenuNetSelectClass : public MenuNetObjectivesMap {
 public:
  static constexpr int kClassId = 0x22060;
  static constexpr int kClassRows = 13;
  static constexpr int kBars = 5;
  static constexpr int kWeaponPanels = 3;
  static constexpr int kWeaponIcons = 5;
  static constexpr int kUpgradeDialog = 58;
  static constexpr int kResolutionDialog = 27;
  static constexpr float kInputBlockSeconds = 0.3f;
  static constexpr float kWarningBlinkPeriod = 0.5f;
  static constexpr float kBlinkNewlyAffordable = 5.0f;
  // Kind number of an index past the table.
  static constexpr int kNoKind = 15;
  // The list item whose row was pressed comes with this parameter.
  static constexpr int kListPressParam = 1;
  static constexpr const char* kUpgradeManagerClass = "UpgradeCharacterManager";
  // The level icons of the list and the stars.
  static constexpr const char* kLevelGray = "hud_qa_level_gray";
  static constexpr const char* kLevelLit = "hud_qa_level";
  static constexpr const char* kLevelReady = "hud_update_ready";
  static CRTTIGameScript<MenuNetSelectClass> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // States of a level of a class in the list.
  enum ELevelState : int { kNothing = 0, kBought = 1, kAffordable = 2, kPending = 3 };

  void OnInit() override;
  void OnDestroy() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  using MenuNetObjectivesMap::Show;
  // Shown only through the team screens, which bring their own.
  void Show(void*) override {}
  void HideScreen(bool) override {}
  void UpdateScreen() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnListBoxSelectionChanged(IUIElement* listBox) override;
  void OnKeyEscape() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;

  virtual void FillClassList(int team, bool rebuild);
  virtual void FillClassListForNoTeam() { FillClassList(0, false); }
  // Script methods.
  virtual void OnOK();
  virtual void OnSpawn();
  virtual void OnCancel() { CloseWithChoice(false); }
  virtual void OnUpgrade();
  virtual void OnUpgradeAccepted();
  void OnBack() override;
  virtual void OnMenuOptions();
  virtual void OnDelayedMenuOptions();
  virtual void OnQuitGame();
  virtual void OnSelectedClassChanged();
  virtual void BlinkWarningNotAvailable();
  virtual void BlinkClassOptions();
  virtual void UnblockInputs();

  virtual void OnModuleStateChanged(bool flag);
  virtual void OnPlayerSpawnedChanged(bool) {}
  // The choice itself goes to the match by the screens built on this one.
  virtual void CloseWithChoice(bool) {}
  virtual void UpdateClassInfo();
  virtual void ShowWeapons(const ObjectProperties& current, const ObjectProperties* upgraded, bool highlight);
  virtual void UpdateButtons();
  virtual void UpdateAvailabilityWarning();
  virtual bool IsSelectedClassAvailable() const;
  virtual bool IsUpgradePending() const;
  virtual bool CanPlaySelectedClass() const { return IsSelectedClassAvailable() && !IsUpgradePending(); }
  virtual void OpenOptions();
  virtual void PrecacheClassImage(const std::string& name, const ObjectProperties& properties, const std::string& icon);
  virtual void PrecacheClassImages();
  virtual void ReleaseClassImage(const std::string& picture, const std::string& icon);
  virtual void ReleaseClassImages();
  virtual void SelectClassId(int classId, bool focus);
  virtual void SelectClassByName(const std::string& name, bool focus);
  virtual int GetSelectedClassId(int fallback) const { return GetListData(fallback); }
  virtual std::string GetSelectedClassName() const;
  virtual int GetSelectedClassKind() const;
  virtual int GetListData(int fallback) const;
  virtual void UpdateSelectedClass();
  virtual void ClearModule() {}
  virtual bool IsGameEnding() const;
  virtual bool CanSpawnNow() const;
  virtual void RefreshClassList();
  virtual void UpdateLevelIcons();
  virtual void ConfirmUpgrade(int classId);
  virtual bool RequestUpgrade(int classId, int level);
  // The packed choice of side and class goes to the match through this
  // machine's player; the server checks it. A choice sent already is not
  // sent again.
  virtual void SendChoice(int packed);

  // The class is open to this player: every class open in this game, open
  // from the start, or bought.
  static bool IsClassAvailable(int classId);
  // The extra health and speed of the upgrade, as the label's html.
  static std::wstring BuildUpgradeComparison(const ObjectProperties& current, const ObjectProperties& upgraded);
  // The local player's upgrade book; null outside a match that keeps one.
  static INetUpgradeBook* UpgradeBook();
  // Raised when a request is made or one is seen pending: the list is
  // rebuilt at the next update.
  static bool& UpgradesChanged();
  // The scripted properties of a valid class id; null otherwise.
  static const ObjectProperties* ClassProperties(int classId);
  // Bits 6-7, 0 when they read 3.
  static int UpgradeLevelOf(int classId) {
    const int level = (classId >> 6) & 3;
    return level > 2 ? 0 : level;
  }

  UIListBox* GetClassList() const { return m_ClassList; }
  int GetListTeam() const { return m_ListTeam; }
  int GetSelectedClassIdField() const { return m_SelectedClassId; }
  const std::string& GetSelectedClassNameField() const { return m_SelectedClassName; }
  bool IsInputBlocked() const { return (m_Flags & kInputBlock) != 0; }

 protected:
  struct WeaponPanel {
    IUIElement* group = nullptr;
    IUIText* name = nullptr;
    std::array<IUIImage*, kWeaponIcons> icons{};
    IUIElement* stats = nullptr;
    std::array<IUIText*, 3> values{};
    std::array<IUIText*, 3> differences{};
  };
  struct LevelState {
    int state = kNothing;
    float time = -1.0f;
  };
  static constexpr int kBlinkPhase = 1;
  static constexpr int kInputBlock = 4;

  float ScreenTime() const { return static_cast<float>(GetTime()); }
  int LevelStateOf(int classId, int level, int bound) const;
  void ScheduleAndBlock(const CRTTIVoidMethod* method);
  void ShowUpgradeOffer(int classId);
  void PlaceCashLabel();
  void SetBars(const ObjectProperties& properties);
  void SetItemImage(int row, int image, const char* texture);
  const std::string& FindClassPicture(const std::string& name) const { return FindTexture(m_ClassPictures, name); }
  const std::string& FindClassIcon(const std::string& name) const { return FindTexture(m_ClassIcons, name); }
  static const std::string& FindTexture(const std::vector<std::pair<std::string, std::string>>& pairs,
                                        const std::string& name);
  void BindWeaponPanel(IUIElement* group);
  void WriteWeaponValue(IUIText* value, IUIText* difference, int amount, int change, bool highlight);

  UIListBox* m_ClassList = nullptr;
  int m_ListTeam = 3;
  UIButton* m_RedTeamButton = nullptr;
  UIButton* m_BlueTeamButton = nullptr;
  UIButton* m_UpgradeButton = nullptr;
  UIButton* m_SpawnButton = nullptr;
  UIButton* m_OkButton = nullptr;
  UIButton* m_CancelButton = nullptr;
  UIButton* m_OptionsButton = nullptr;
  UIButton* m_QuitButton = nullptr;
  IUIElement* m_ClassInfoGroup = nullptr;
  IUIText* m_WarningText = nullptr;
  IUIText* m_WarningText2 = nullptr;
  IUIText* m_CharacterName = nullptr;
  IUIElement* m_NameBackground = nullptr;
  IUIImage* m_CharacterIcon = nullptr;
  IUIElement* m_StatsPresenter = nullptr;
  IUIImage* m_ClassPicture = nullptr;
  IUIText* m_InfoText = nullptr;
  std::vector<WeaponPanel> m_WeaponPanels;
  IUIText* m_TeamName = nullptr;
  IUIImage* m_TeamImage = nullptr;
  IUIHtml* m_UpgradeInfo = nullptr;
  IUIText* m_UpgradeCost = nullptr;
  IUIText* m_Wallet = nullptr;
  IUIText* m_CashText = nullptr;
  IUIElement* m_UpgradeGroup = nullptr;
  std::array<IUIImage*, 3> m_LevelStars{};
  std::vector<std::pair<std::string, std::string>> m_ClassPictures;
  std::vector<std::pair<std::string, std::string>> m_ClassIcons;
  std::string m_SelectedClassName;
  int m_SelectedClassKind = kNoKind;
  int m_SelectedClassId = -1;
  bool m_FocusSpawnButton = false;
  bool m_InputsAllowed = true;
  std::vector<std::array<LevelState, 3>> m_UpgradeStates;
  std::array<IUIImage*, kBars> m_HealthBars{};
  std::array<IUIImage*, kBars> m_SpeedBars{};
  std::array<IUIImage*, kBars> m_HealthUpgradeBars{};
  int m_Flags = 0;
  int m_SentChoice = -1;
};
