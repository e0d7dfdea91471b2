/*
 * Declares a screen that binds the elements of its layout to raw member pointers and answers list,
 * button and dialog events by overriding the handlers of its base class. The selected item, the
 * price and confirmation flags and the item kind are held as members, so the handlers and the
 * private refresh steps share them from one call to the next. Code outside the class can read that
 * state through the const getters but gets no setter for it.
 */
#pragma once
// The shop where the cash earned in the single-player game buys characters
// and weapons for network play: the items of one kind from the process-wide
// unlock store, the selected one's picture, name and price, for a character
// its health and speed pips, flavour text and weapons, and the purchase
// after a confirmation. Opened with a UIDataInt holding the item kind.

#include <array>
#include <string>

#include "foundation/qrv_vector.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIElement;
class IUIHtml;
class IUIText;
class IUnlockItemInfo;
class UIButton;
class UIListBox;
class UnlockStore;
namespace NetWeapon {
class NetWeaponInfo;
}

class MenuUnlock : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2208f;
  static CRTTIGameScript<MenuUnlock> s_RTTI;
  // Returns the record of this class even through a base pointer, so run-time type checks see the
  // real screen type.
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kLayout = "MenuUnlock.xui";
  static constexpr int kCharacters = 0, kWeapons = 1;
  static constexpr int kDlgNoItems = 51, kDlgConfirm = 53, kDlgResolution = 27;
  static constexpr int kPips = 5, kPanelIcons = 5;

  MenuUnlock();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  // The using declaration above keeps the other Show overloads of the base callable; without it
  // this override would hide them by name.
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnButtonDoublePressed(UIButton* button, int parameter) override;
  void OnListBoxSelectionChanged(IUIElement* listBox) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  // Script methods.
  void OnBack() override;
  virtual void CheckSelection();
  virtual void OnItemSelectionChanged();
  virtual void OnUnlockItem();

  int GetItemKind() const { return m_ItemKind; }
  IUnlockItemInfo* GetShownItem() const { return m_SelectedItem; }
  bool IsConfirmOpen() const { return m_bConfirmOpen; }
  bool CanUnlock() const { return m_bCanUnlock; }
  bool CanAfford() const { return m_bCanAfford; }

 private:
  // Holds plain pointers that all start null. Destroying or copying a panel leaves the elements
  // themselves untouched.
  struct WeaponPanel {
    IUIElement* group = nullptr;
    IUIText* name = nullptr;
    IUIText* nameCenter = nullptr;
    std::array<IUIElement*, kPanelIcons> icons{};
    IUIElement* stats = nullptr;
    std::array<IUIElement*, 3> statGroups{};
    std::array<IUIText*, 3> labels{};
    std::array<IUIElement*, 3> gaugeImages{};
    std::array<IUIElement*, 3> gaugeMasks{};
  };

  void BindWeaponPanel(IUIElement* group);
  // Static, so it works on the panel it is given and has no screen state of its own to rely on.
  static void AlignStatRows(WeaponPanel& panel);
  void RefreshHeader();
  void RefreshAll();
  void FillItemList();
  void UpdateItemIcons();
  IUnlockItemInfo* GetSelectedItem() const;
  void UpdateUnlockButton();
  void ShowItem();
  void SetItemPicture(const std::string& name);
  void ShowPrice();
  void ShowCharacterStats();
  void ShowCharacterWeapons(const qrv::vector<qrv::string>& weapons);
  // The panel and y are taken by reference, so a change made to y in one call carries over into
  // the caller's next one.
  void FillWeaponPanel(WeaponPanel& panel, const NetWeapon::NetWeaponInfo* weapon, float& y);
  void BuySelected();
  int CountItems() const;

  UnlockStore* m_pStore = nullptr;
  int m_ItemKind = kWeapons;
  // Null until an item has been selected, and GetShownItem passes it on as it is, so callers have
  // to test it.
  IUnlockItemInfo* m_SelectedItem = nullptr;
  bool m_bCanUnlock = false;
  bool m_bCanAfford = false;
  bool m_bConfirmOpen = false;
  bool m_bGoingBack = false;

  UIListBox* m_pItemList = nullptr;
  IUIElement* m_pButtonsGroup = nullptr;
  UIButton* m_pUnlockButton = nullptr;
  UIButton* m_pBackButton = nullptr;
  IUIText* m_pTitleText = nullptr;
  IUIText* m_pCashText = nullptr;
  IUIText* m_pFlavourText = nullptr;
  IUIElement* m_pCharacterGroup = nullptr;
  // The empty braces set each pointer to null, so a pip that was never bound can be told from a
  // bound one.
  std::array<IUIElement*, kPips> m_HealthPips{};
  std::array<IUIElement*, kPips> m_SpeedPips{};
  IUIText* m_pCharacterNameText = nullptr;
  IUIHtml* m_pItemInfoHtml = nullptr;
  IUIElement* m_pWeaponsGroup = nullptr;
  IUIHtml* m_pStatusHtml = nullptr;
  IUIElement* m_pPicture = nullptr;
  qrv::vector<WeaponPanel> m_WeaponPanels;
  float m_PanelTop = 0.0f;
  float m_PanelSpacing = 20.0f;
};
