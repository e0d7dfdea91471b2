#pragma once
// The host's map rotation: the maps the custom match's game type offers on
// one side, the rotation on the other, and the buttons that move a map
// across or up and down the rotation. The lists are rebuilt from the
// profile on every showing; only leaving by "back" stores the rotation.

#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class NetLevelContent;
class UIButton;
class UIListBox;

class MenuMultiplayerChooseMaps : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22043;
  static CRTTIGameScript<MenuMultiplayerChooseMaps> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The settings' stand-in for "the custom match's game type".
  static constexpr int kCustomMatchGameType = 9;
  static constexpr const char* kItemTemplate = "ButtonDummy";

  MenuMultiplayerChooseMaps();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnListBoxSelectionChanged(IUIElement* listBox) override;
  void OnKeyEscape() override;
  void OnKeyEnter() override;
  // The map list serves the screen it returns to: that screen says whether
  // a lost connection ends it.
  bool HasNetworkError() const override;
  void OnFocusElementChange(int reason) override;

  virtual void UpdateButtons();
  virtual UIButton* GetCurrentItem() const { return GetSelectedItem(); }
  virtual UIButton* GetSelectedItem() const;
  virtual UIListBox* FindListOfItem(const IUIElement* item) const;
  virtual void SelectMap(const NetLevelContent* content);
  virtual void SelectItem(IUIElement* element);
  virtual void MoveItem(UIButton* item) { MoveMap(item); }
  virtual void MoveMap(UIButton* item);
  virtual void OnClickBtnAddToSelected();
  virtual void OnClickBtnRemoveFromSelected();
  virtual void OnClickBtnSelectedUp();
  virtual void OnClickBtnSelectedDown();
  virtual void OnChangeList() { OnKeyEnter(); }
  virtual void MoveListItem(UIListBox* list, int index, int delta);
  virtual void OnClickBtnBack();
  virtual void FillLists();
  virtual void FillAvailable();
  virtual void FillSelected();
  virtual void SaveSelection();
  virtual void RemoveFromAvailable(const NetLevelContent* content) { RemoveFromList(m_pAvailableList, content); }
  virtual void RemoveFromSelected(const NetLevelContent* content) { RemoveFromList(m_pSelectedList, content); }
  virtual void AddToAvailable(NetLevelContent* content);
  virtual void AddToSelected(NetLevelContent* content);
  virtual void RemoveFromList(UIListBox* list, const NetLevelContent* content);
  virtual int AppendToList(UIListBox* list, NetLevelContent* content);
  virtual int InsertSorted(UIListBox* list, NetLevelContent* content);
  virtual void ClearAvailable();
  virtual void ClearSelected();
  virtual int IndexOfMap(const UIListBox* list, const NetLevelContent* content) const;
  // The profile's maps of the custom match's game type; the caller owns
  // what it gets.
  virtual void GetAvailableMaps(std::vector<NetLevelContent*>& out) const;
  virtual void GetSelectedMaps(std::vector<NetLevelContent*>& out) const;
  virtual void SetSelectedMaps(const std::vector<const NetLevelContent*>& contents);
  virtual void SetFocusOnSelection();
  virtual void SetInitialFocus();

  // The name a list shows a map by: its title, else its map name.
  static std::wstring MapDisplayName(const NetLevelContent& content);
  // One map, whatever its game mode and copy.
  static bool SameMap(const NetLevelContent& a, const NetLevelContent& b);

  UIListBox* GetAvailableList() const { return m_pAvailableList; }
  UIListBox* GetSelectedList() const { return m_pSelectedList; }

 private:
  void ScheduleAtFrameEnd(const CRTTIVoidMethod* method);
  bool ListHasFocus(const UIListBox* list) const;
  static NetLevelContent* ContentOf(const UIButton* item);

  UIListBox* m_pAvailableList = nullptr;
  UIListBox* m_pSelectedList = nullptr;
  UIButton* m_pUpButton = nullptr;
  UIButton* m_pDownButton = nullptr;
  UIButton* m_pAddButton = nullptr;
  UIButton* m_pRemoveButton = nullptr;
  UIButton* m_pChangeButton = nullptr;
  UIButton* m_pCurrentItem = nullptr;
};
