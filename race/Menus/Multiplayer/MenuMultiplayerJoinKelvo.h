#pragma once
// The race game's list of joinable games, LAN and online: the framework's
// browser with a world/region choice, the filters the advanced filter screen
// sets (one game type or track count also narrows the search itself), a
// sliding filter panel, a way to the garage and the content check on the
// servers found.

#include <string>

#include "race/Progression/Online/KelvoNetServerFilter.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerJoin.h"

class IUIElementTimeLine;
class IUIGroup;
class IUIText;
class UIListBoxExcludable;

// The browser travels as the advanced filter screen's data: that screen
// writes into the browser's filters.
class MenuMultiplayerJoinKelvo : public MenuMultiplayerJoin, public IUIData {
 public:
  static constexpr int kClassId = 0x28033;
  static CRTTIGameScript<MenuMultiplayerJoinKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The region choice's levels.
  static constexpr int kRegionNone = 0, kRegionWorld = 1, kRegionMacro = 2, kRegionMicro = 3;
  static constexpr int kNetErrorGameStarted = 18;
  static constexpr const char* kWorldwide = "WORLDWIDE";
  // The selected server's information: the pad's Y, or I on the keyboard.
  static constexpr int kPadInfoButton = 0xF03;
  static constexpr int kInfoKey = 23;
  static constexpr int kServerInfoDialog = 36;

  MenuMultiplayerJoinKelvo();

  void OnInit() override;
  using MenuMultiplayerJoin::Show;
  void Show(void* data) override;
  void OnHide() override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override;
  void OnKeyEnter() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnNetworkError(int type, const std::string& text) override;
  void OnServerFound(const net::discovery::Record& report) override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  // Back from a game to the browser: the menus go on as after a hosted game.
  virtual void OnGameReturnCode();
  void ApplyExtraFilters(net::discovery::Filter& filter) override { ApplyFilters(filter); }
  void UpdateButtons() override;
  void RequestRefresh() override { Refresh(); }
  std::string GetRegionIconName(int32_t region) const override { return GetRegionFlagName(region); }

  // The pad's confirm and Enter: the standard pad layout confirms, the
  // other one goes back. The advanced filter screen shares it.
  virtual void OnPadConfirm();
  virtual void ApplyFilters(net::discovery::Filter& query);
  virtual std::string GetRegionFlagName(int32_t regionId) const;
  virtual void Refresh();

  // Own operations.
  virtual void UpdateHeaderTexts();
  virtual void SetHeaderText(IUIElement* element, const char* text, bool withArrow);
  virtual void OnSelectFilter() {}
  virtual void RefreshButtons() { UpdateButtons(); }
  virtual void SetRegion(const std::string& name);
  virtual bool AddRegionFilter(const std::string& name);
  virtual void SelectWorld();
  virtual void SelectMacroregion(int32_t region);
  virtual void SelectMicroregion(int32_t region);
  virtual void ShowInfoPanel(bool immediate);
  virtual void HideInfoPanel(bool immediate);
  virtual void OnInfoPanelShown();
  virtual void OnInfoPanelHidden();

  static void SetListBoxFocusable(UIListBoxExcludable* list, bool on);
  // This platform's pads confirm with the first face button.
  static bool PadConfirmsOnFirstButton() { return true; }

  KelvoNetServerFilterManager& GetFilterManager() { return m_FilterManager; }
  const KelvoNetServerFilterManager& GetFilterManager() const { return m_FilterManager; }
  bool IsRegionChoiceShown() const { return m_bRegionChoiceShown; }
  int GetRegionLevel() const { return m_nRegionLevel; }
  bool IsInfoPanelShown() const { return m_bInfoPanelShown; }
  const std::string& GetCurrentRegionName() const { return m_CurrentRegionName; }

 protected:
  void SetButtonLive(UIButton* button, bool on);
  void SetColumnButtonsEnabled(bool on);

  KelvoNetServerFilterManager m_FilterManager;
  bool m_bRegionChoiceShown = false;
  int m_nRegionLevel = kRegionNone;
  UIButton* m_pBackButtonKelvo = nullptr;
  UIButton* m_pGarageButton = nullptr;
  UIButton* m_pWorldButton = nullptr;
  UIButton* m_pGamercardButton = nullptr;
  IUIElement* m_pInfoGroup = nullptr;
  IUIElement* m_pInfoTimeline = nullptr;
  IUIText* m_pCurrentRegionText = nullptr;
  UIButton* m_pExtraBackButton = nullptr;
  UIButton* m_pAdvancedButton = nullptr;
  UIButton* m_pSelectFilterButton = nullptr;
  std::string m_CurrentRegionName;
  bool m_bInfoPanelShown = false;
};
