#pragma once
// The advanced server filter: the player narrows the browser's list by map,
// number of tracks and game type. The browser hands itself over as the
// screen's data; the choice goes into its filters and, online, back to it as
// the values of its next search. The quick join and the host's player
// settings share this screen's way of coming in and going out.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/Menus/Multiplayer/KelvoRegionData.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerJoin.h"

class KelvoListBox;
class MenuMultiplayerJoinKelvo;
class UIButton;
class UIOptionTextSelect;

class KelvoMenuAdvFiltering : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x28034;
  static CRTTIGameScript<KelvoMenuAdvFiltering> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr const char* kRowTemplate = "OptionTextDummy_Short";
  static constexpr const char* kTitle = "&ADVANCED FILTERING&";
  static constexpr int kPadApplyButton = 0xF07;
  static constexpr float kLabelScaleLeast = 1.0f, kLabelScaleMost = 1.55f;

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override;
  void OnKeyEnter() override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnBack() override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;

  virtual void RebuildOptions();
  virtual void ApplyFilters();
  virtual void RememberSelections();
  virtual void RestoreSelections();
  virtual void OnPadConfirm();

  // The map row's label scale on a screen of that width.
  static float LabelScaleForWidth(float width);
  // The three transitions, for every screen that shows this one's title
  // over an option list.
  static void RunTransInStart(KelvoListBox* list);
  static void RunTransInEnd(KelvoListBox* list);
  static void RunTransOutStart(KelvoListBox* list);
  // The game types one searches for, each with its number, after the row's
  // options so far.
  static void AddSearchableGameTypes(UIOptionTextSelect* row);

  UIOptionTextSelect* GetMapOption() const { return m_pMapOption; }
  UIOptionTextSelect* GetTrackCountOption() const { return m_pTrackCountOption; }
  UIOptionTextSelect* GetGameTypeOption() const { return m_pGameTypeOption; }
  MenuMultiplayerJoinKelvo* GetBrowser() const { return m_pBrowser; }
  const AdvFilteringData* GetLastResult() const { return m_pResult.get(); }

 protected:
  void BuildMapOptions();
  void BuildGameModeOptions();
  UIOptionTextSelect* AddOptionRow(const char* label);

  KelvoListBox* m_pOptionList = nullptr;
  UIOptionTextSelect* m_pMapOption = nullptr;
  UIOptionTextSelect* m_pTrackCountOption = nullptr;
  UIOptionTextSelect* m_pGameTypeOption = nullptr;
  std::vector<KelvoRegionMapEntry> m_MapList;
  // Map id to its track counts, in the order the map list gives them.
  std::map<int32_t, std::vector<int32_t>> m_TrackIndex;
  std::vector<KelvoRegionGameType> m_GameTypeList;
  MenuMultiplayerJoinKelvo* m_pBrowser = nullptr;
  UIButton* m_pBackButton = nullptr;
  UIButton* m_pOkButton = nullptr;
  int m_nMapSelection = -1;
  int m_nGameTypeSelection = -1;
  int m_nTrackCountSelection = -1;
  // What went back to the browser; it reads a copy while it is shown.
  std::unique_ptr<AdvFilteringData> m_pResult;
};
