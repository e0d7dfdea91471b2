/*
 * Runs a shop screen where cash from the profile buys characters or weapons held in an unlock
 * store. Show takes the item kind, refreshes the store's offers, and fills the header and the
 * list, whose rows carry pointers to the store's items. A selection change is handled at the end
 * of the frame: it sets the flags for the unlock button and redraws the picture, price and, for
 * characters, the health, speed and weapon panels. A purchase goes from OnUnlockItem through a
 * yes/no dialog to BuySelected, which saves the settings and refreshes the screen. m_SelectedItem,
 * m_bCanUnlock and m_bConfirmOpen link these steps.
 */
#include "ui/Menus/Story/MenuUnlock.h"

#include <algorithm>
#include <cmath>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockStore.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/scheduler.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuUnlock> MenuUnlock::s_RTTI("MenuUnlock", MenuUnlock::kClassId, &NoRTTIFields,
                                               &UIMainMenuScreen::s_RTTI);

// Defines the method object for one script method. The name is used three times: in the variable,
// as the script name and as the member called, so the three cannot drift apart.
#define MENU_UNLOCK_METHOD(name)                                                                          \
  const CRTTIVoidMethod g_MenuUnlock##name##Method(&MenuUnlock::s_RTTI, #name,                           \
                                                   &ScriptMethod<MenuUnlock, &MenuUnlock::name>)
MENU_UNLOCK_METHOD(OnBack);
MENU_UNLOCK_METHOD(CheckSelection);
MENU_UNLOCK_METHOD(OnItemSelectionChanged);
MENU_UNLOCK_METHOD(OnUnlockItem);
#undef MENU_UNLOCK_METHOD

namespace {

constexpr const char* kRowTemplate = "UnlockItemDummy";
constexpr const char* kDefaultItemIcon = "hud_icon_character";
constexpr int kPauseMenu = 5;
// The list's "select on press" row press comes with this parameter.
constexpr int kListPressParam = 1;
// Time on the gauge mask's timeline for one point of a statistic; a value of 12 jumps to time 60.
constexpr float kGaugeScale = 5.0f;
constexpr float kStatGap = 9.0f;
constexpr float kIconSpread = 20.0f;

template <typename T>
T* Find(IUIElement* parent, const char* name, bool deep = true) {
  // A null parent gives null, so a missing group makes the lookups below it fail quietly, and
  // users of the members have to test them. An element of another type gives null as well.
  return parent ? dynamic_cast<T*>(parent->FindElement(name, deep)) : nullptr;
}

void SetShown(IUIElement* element, bool shown) {
  if (element) element->SetVisible(shown);
}

// Rounds to the nearest whole number with halves away from zero: 99.6 becomes 100 and 2.5 becomes
// 3.
std::wstring Number(float value) { return std::to_wstring(static_cast<int>(std::lround(value))); }

std::wstring Translated(const char* key, const std::vector<std::wstring>& values) {
  return FillTextPlaceholders(TranslateKeyWide(key), values);
}

// The HTML elements take their source as narrow text, while the translations are wide.
std::string Narrow(const std::wstring& text) { return ScriptWideToAnsi(text); }

// Delays a method until the frame's end, when the list has finished handling the input that caused
// it. Without a game nothing is scheduled.
void ScheduleAtFrameEnd(MenuUnlock* screen, const CRTTIVoidMethod* method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(screen, method));
}

}  // namespace

MenuUnlock::MenuUnlock() {
  m_BackgroundFill = 4;
  m_aModuleFlags[1] = true;
  m_aMenuFlags[1] = true;
}

void MenuUnlock::OnInit() {
  UIMainMenuScreen::OnInit();
  IUIElement* menu = FindElement("G_Menu", true);
  m_pItemList = Find<UIListBox>(menu, "L_Items");
  m_pButtonsGroup = Find<IUIElement>(menu, "G_Buttons");
  m_pUnlockButton = Find<UIButton>(m_pButtonsGroup, "B_Unlock");
  m_pBackButton = Find<UIButton>(m_pButtonsGroup, "B_Back");
  IUIElement* title = FindElement("G_ScreenTitle", true);
  m_pTitleText = Find<IUIText>(title, "T_Text");
  m_pCashText = Find<IUIText>(FindElement("G_CashInfo", true), "T_Text");
  m_pFlavourText = Find<IUIText>(this, "T_TextFlavour");
  m_pCharacterGroup = FindElement("G_CharacterInfo", true);
  for (int n = 0; n < kPips; ++n) {
    m_HealthPips[n] = Find<IUIElement>(m_pCharacterGroup, ("I_Health_" + std::to_string(n)).c_str());
    m_SpeedPips[n] = Find<IUIElement>(m_pCharacterGroup, ("I_Speed_" + std::to_string(n)).c_str());
  }
  m_pCharacterNameText = Find<IUIText>(this, "T_CharacterName");
  m_pItemInfoHtml = Find<IUIHtml>(this, "H_ItemInfo");
  m_pWeaponsGroup = FindElement("G_WeaponsInfo", true);
  m_pStatusHtml = Find<IUIHtml>(this, "H_StatusInfo");
  m_pPicture = FindElement("I_ItemIcon", true);
  if (m_pItemList) {
    // Makes a press select its row. Such presses arrive with kListPressParam, which the button
    // handlers need to tell selecting from confirming.
    m_pItemList->SetSelectOnPress(true);
    m_pItemList->FitCapacityToTemplate(kRowTemplate);
  }
  m_WeaponPanels.clear();
  for (const char* name : {"Weapon0", "Weapon1", "Weapon2"}) {
    // A group missing from the layout is left out, so m_WeaponPanels may hold fewer than three
    // panels and has to be walked by its size.
    if (IUIElement* group = Find<IUIElement>(m_pWeaponsGroup, name)) BindWeaponPanel(group);
  }
  if (m_WeaponPanels.size() >= 2) {
    const IUIElement* first = m_WeaponPanels[0].group;
    m_PanelTop = first->GetY();
    // The gap between panels is taken from the layout: a first panel at 100 with height 80 and a
    // second at 190 give 10. FillWeaponPanel needs it because it places the panels again for each
    // character.
    m_PanelSpacing = m_WeaponPanels[1].group->GetY() - first->GetY() - first->GetHeight();
  }
}

void MenuUnlock::BindWeaponPanel(IUIElement* group) {
  WeaponPanel panel;
  panel.group = group;
  panel.name = Find<IUIText>(group, "T_Name");
  panel.nameCenter = Find<IUIText>(group, "T_NameCenter");
  for (int i = 0; i < kPanelIcons; ++i) panel.icons[i] = Find<IUIElement>(group, ("I_Icon_" + std::to_string(i)).c_str());
  panel.stats = Find<IUIElement>(group, "G_Stats");
  const char* labels[3] = {"T_Firepower", "T_Reload", "T_FireRate"};
  const char* groups[3] = {"G1", "G2", "G3"};
  for (int i = 0; i < 3; ++i) {
    IUIElement* row = Find<IUIElement>(panel.stats, groups[i]);
    panel.statGroups[i] = row;
    panel.labels[i] = Find<IUIText>(row, labels[i]);
    panel.gaugeImages[i] = Find<IUIElement>(row, "I_IMAGE");
    panel.gaugeMasks[i] = Find<IUIElement>(row, "I_GaugeMask");
  }
  // Aligned before the panel is copied into the vector, though the changes go to the interface
  // elements that the copy also points to.
  AlignStatRows(panel);
  m_WeaponPanels.push_back(panel);
}

// The labels differ in width by language; the gauges line up after the
// widest of them while the labels keep their place.
void MenuUnlock::AlignStatRows(WeaponPanel& panel) {
  float widest = 0.0f;
  for (IUIText* label : panel.labels) {
    if (!label) continue;
    float width = 0.0f, height = 0.0f;
    label->GetTextExtent(width, height);
    // The label's box is set to the measured text width, so a long translation has room.
    label->SetSize(width, label->GetHeight());
    widest = std::max(widest, width);
  }
  IUIText* fireRate = panel.labels[2];
  IUIElement* gauge = panel.gaugeImages[2];
  // How far the gauges have to move so that they start one gap after the widest label. With the
  // fire rate label at 0, a widest text of 120 and the gauge at 100, it is 0 + 120 - 100 + 9 = 29.
  // Without that label or gauge nothing moves.
  const float offset = fireRate && gauge ? fireRate->GetX() + widest - gauge->GetX() + kStatGap : 0.0f;
  for (int i = 0; i < 3; ++i) {
    // The label goes back by the amount its row moves forward, so the label stays in place and
    // only the gauge shifts.
    if (IUIText* label = panel.labels[i]) label->SetRelativePos(label->GetX() - offset, label->GetY());
    if (IUIElement* row = panel.statGroups[i]) row->SetRelativePos(row->GetX() + offset, row->GetY());
  }
  // Half the shift is taken back on the whole panel, which keeps the widened content centred: 14.5
  // for an offset of 29.
  panel.group->SetRelativePos(panel.group->GetX() - offset * 0.5f, panel.group->GetY());
}

void MenuUnlock::Show(void* data) {
  m_bConfirmOpen = false;
  m_bGoingBack = false;
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // Reading the profile's purchases may take a while on a console.
  if (game) game->ShowPauseScreenOnAnyThread(kPauseMenu);
  auto* kind = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data));
  // The caller passes the kind as an integer holder; with no data or data of another type the
  // weapons are shown. The store queries below depend on it.
  m_ItemKind = kind ? kind->m_Value : kWeapons;
  // Cleared so that CheckSelection sees the row selected by the list as a change and draws its
  // details.
  m_SelectedItem = nullptr;
  m_pStore = GetUnlockStore();
  // Comes before the header and the list, so that their counts and state icons include the offers
  // just added.
  UpdateUnlockedUpgrades(m_pStore, false);
  RefreshHeader();
  FillItemList();
  UIMainMenuScreen::Show(data);
  // The refresh's new offers go into the profile with the screen that shows them.
  if (g_pSettings) g_pSettings->CommitChanges();
  // The list's first row is selected before the screen stands: shown as soon
  // as it does.
  CallMethodIn(&g_MenuUnlockCheckSelectionMethod, 0.0f);
  if (game) game->HidePauseScreenOnAnyThread();
}

void MenuUnlock::HideScreen(bool immediate) {
  UIMainMenuScreen::HideScreen(immediate);
  // Cancels the check scheduled by Show, which could otherwise still run after the screen has been
  // hidden.
  DisableCallMethod(&g_MenuUnlockCheckSelectionMethod);
  if (auto* picture = dynamic_cast<IUIImage*>(m_pPicture)) picture->SetTexture("");
}

// Asks for items by rising index until the store returns null, so the indices of a kind have to be
// without gaps. No store counts as no items.
int MenuUnlock::CountItems() const {
  int count = 0;
  while (m_pStore && m_pStore->GetItem(count, m_ItemKind)) ++count;
  return count;
}

void MenuUnlock::RefreshHeader() {
  if (m_pTitleText) {
    m_pTitleText->SetVisible(true);
    m_pTitleText->SetText(m_ItemKind == kCharacters ? "&MenuUnlock_CharactersTitle&" : "&MenuUnlock_WeaponsTitle&");
  }
  const std::wstring cash =
      m_pStore ? Translated("&MenuUnlock_CashInfo&", {Number(m_pStore->GetCash())}) : std::wstring();
  if (m_pCashText) {
    m_pCashText->SetTextExplicit(cash.c_str());
    m_pCashText->SetVisible(!cash.empty());
  }
  const int count = CountItems();
  // An empty shop is of no use, so the dialog has one button, and its answer in OnYesNoDialogYes
  // leads back to the previous screen.
  if (count == 0) {
    ShowYesNoDialog(kDlgNoItems, MenuYesNoDialogInfo::kOneButton, "&MenuUnlock_NoItemsFound_DlgTitle&",
                    "&MenuUnlock_NoItemsFound_DlgInfo&");
  }
  // The status text is built only for a layout that shows it; the cash and the empty-shop dialog
  // above do not depend on this.
  if (!m_pStatusHtml || !m_pStatusHtml->IsVisible()) return;
  std::wstring status;
  // A count above zero also proves that the store exists, which the calls in this block rely on.
  if (count > 0) {
    const bool characters = m_ItemKind == kCharacters;
    status = Translated(characters ? "&MenuUnlockCharacters_StatusInfo&" : "&MenuUnlockWeapons_StatusInfo&",
                        {std::to_wstring(count), std::to_wstring(m_pStore->CountUnlocked(m_ItemKind))});
    if (const int affordable = m_pStore->CountAffordable(m_ItemKind); affordable > 0) {
      status += L"<br>" + Translated(characters ? "&MenuUnlockCharacters_UnlockAvailable&"
                                                : "&MenuUnlockWeapons_UnlockAvailable&",
                                     {std::to_wstring(affordable)});
    }
  }
  m_pStatusHtml->SetSourceString(Narrow(status).c_str());
}

// Updates the existing rows instead of filling the list again, so the selection survives a
// purchase.
void MenuUnlock::RefreshAll() {
  UpdateItemIcons();
  RefreshHeader();
}

void MenuUnlock::FillItemList() {
  if (!m_pItemList) return;
  m_pItemList->RemoveAllItems();
  for (int i = 0; IUnlockItemInfo* item = m_pStore ? m_pStore->GetItem(i, m_ItemKind) : nullptr; ++i) {
    auto* holder = new UIDataVoid(item);
    // The holder is set to be deleted along with its use as row data. The item inside it belongs
    // to the store and is only borrowed.
    holder->SetAutoDelete(true);
    UIButton* row = m_pItemList->AddItem(kRowTemplate, item->GetTitle().c_str(), holder);
    // If no row was created, nothing took the holder over, so it is deleted here.
    if (!row) delete holder;
  }
  UpdateItemIcons();
}

void MenuUnlock::UpdateItemIcons() {
  if (!m_pItemList) return;
  for (int i = 0; i < m_pItemList->GetCount(); ++i) {
    UIButton* row = m_pItemList->GetItem(i);
    auto* holder = dynamic_cast<UIDataVoid*>(m_pItemList->GetItemData(i));
    // The holder keeps a bare void pointer, so the cast must name the very type that FillItemList
    // put in.
    auto* item = holder ? static_cast<IUnlockItemInfo*>(holder->m_pData) : nullptr;
    if (!row || !item) continue;
    // The low four bits of the index give the character class: index 35 gives slot 3. Slots beyond
    // the known classes get the default icon.
    const int slot = item->GetIndex() & 15;
    const std::string icon =
        slot < character_classes::kClassCount ? character_classes::ClassAt(slot).iconName : kDefaultItemIcon;
    if (auto* image = Find<IUIImage>(row, "I_Icon")) image->SetTexture((icon + "_big").c_str());
    if (auto* state = Find<IUIImage>(row, "I_State")) {
      // A purchased item has no state mark, one offered for sale has the upgrade mark, and the
      // rest have the lock.
      state->SetTexture(item->IsPurchased() ? "" : item->IsOfferedForSale() ? "hud_upgrade" : "hud_locked");
    }
  }
}

IUnlockItemInfo* MenuUnlock::GetSelectedItem() const {
  auto* holder = m_pItemList ? dynamic_cast<UIDataVoid*>(m_pItemList->GetSelectedData()) : nullptr;
  return holder ? static_cast<IUnlockItemInfo*>(holder->m_pData) : nullptr;
}

void MenuUnlock::CheckSelection() {
  // Does nothing when the selection has already been handled, so the call scheduled by Show does
  // not draw the same item twice.
  if (GetSelectedItem() == m_SelectedItem) return;
  m_SelectedItem = GetSelectedItem();
  OnItemSelectionChanged();
}

void MenuUnlock::OnItemSelectionChanged() {
  // Calls scheduled for the frame's end can arrive when the screen is no longer visible.
  if (!IsActuallyVisible()) return;
  m_SelectedItem = GetSelectedItem();
  // This flag only says that the item is not owned yet. Whether a purchase goes through is decided
  // by the store's Unlock in BuySelected.
  m_bCanUnlock = m_SelectedItem && !m_SelectedItem->IsPurchased();
  m_bCanAfford = m_bCanUnlock && m_SelectedItem->IsOfferedForSale();
  UpdateUnlockButton();
  ShowItem();
}

void MenuUnlock::UpdateUnlockButton() {
  if (!m_pUnlockButton) return;
  // The focus is moved away before the button is disabled, so that keyboard and pad control is not
  // left on a disabled button.
  if (!m_bCanUnlock && m_pUnlockButton->IsFocus()) {
    if (m_pBackButton) {
      m_pBackButton->SetFocus(true);
    } else if (m_pItemList) {
      m_pItemList->SetFocus(true);
    }
  }
  SetControlEnabled(m_pUnlockButton, m_bCanUnlock);
}

void MenuUnlock::ShowItem() {
  if (!m_SelectedItem) return;
  SetItemPicture(m_SelectedItem->GetSecondText());
  if (m_pCharacterNameText) {
    m_pCharacterNameText->SetText(m_SelectedItem->GetTitle().c_str());
    m_pCharacterNameText->SetVisible(!m_SelectedItem->GetTitle().empty());
  }
  // The weapons group shows the weapons a character carries, so it is hidden when the shop itself
  // sells weapons.
  SetShown(m_pWeaponsGroup, m_ItemKind == kCharacters);
  SetShown(m_pCharacterGroup, m_ItemKind == kCharacters);
  if (m_ItemKind == kCharacters) ShowCharacterStats();
  ShowPrice();
}

void MenuUnlock::SetItemPicture(const std::string& name) {
  if (m_ItemKind == kCharacters) {
    // For characters the picture sits inside the weapons group. The member is changed, so
    // HideScreen clears the texture of that same element.
    if (IUIElement* icon = Find<IUIElement>(m_pWeaponsGroup, "I_ItemIcon")) m_pPicture = icon;
  }
  auto* picture = dynamic_cast<IUIImage*>(m_pPicture);
  if (!picture) return;
  picture->SetVisible(!name.empty());
  if (name.empty()) return;
  picture->SetTexture(name.c_str());
  // The mask follows from the picture's name: "abc" uses "abc_mask".
  picture->SetMaskTextureAndCoords((name + "_mask").c_str());
}

void MenuUnlock::ShowPrice() {
  if (!m_pItemInfoHtml || !m_SelectedItem) return;
  const float price = m_SelectedItem->GetPrice();
  // An owned item or one with a price of zero or less gets the "available" text instead of a
  // price.
  const bool forSale = price > 0.0f && !m_SelectedItem->IsPurchased();
  const std::wstring text =
      Translated(forSale ? "&MenuUnlock_ItemPrice&" : "&MenuUnlock_ItemAvailable&", {Number(price)});
  m_pItemInfoHtml->SetSourceString(Narrow(text).c_str());
}

void MenuUnlock::ShowCharacterStats() {
  // The item's name is the key into the object properties. The caller has already checked
  // m_SelectedItem, which is used here without a test.
  const ObjectProperties* properties = GetObjectPropertiesStore().GetObjectProperties(m_SelectedItem->GetName().c_str());
  if (!properties) return;
  const float health = properties->m_MaxHealth;
  const float speed = properties->m_MoveSpeed;
  for (int n = 0; n < kPips; ++n) {
    if (auto* pip = dynamic_cast<IUIImage*>(m_HealthPips[n])) {
      // Each health pip covers 300 points and is half filled for its first 150. A health of 700
      // gives two full pips and, at index 2, a half one, since 700 reaches 100 + 600 but not 250 +
      // 600.
      const bool shown = health >= 100.0f + 300.0f * n;
      pip->SetVisible(shown);
      if (shown) {
        pip->SetTexture(health < 250.0f + 300.0f * n ? "character_health_half" : "character_health");
        pip->SetOpacity(1.0f);
      }
    }
    if (auto* pip = dynamic_cast<IUIImage*>(m_SpeedPips[n])) {
      // Speed works the same way in steps of 100, with a half pip for the first 50. A speed of 375
      // fills the pip at index 0, half fills the one at index 1, and hides the next, which starts
      // at 450.
      const bool shown = speed >= 250.0f + 100.0f * n;
      pip->SetVisible(shown);
      if (shown) {
        pip->SetTexture(speed < 300.0f + 100.0f * n ? "character_speed_half" : "character_speed");
        pip->SetOpacity(1.0f);
      }
    }
  }
  if (m_pFlavourText) m_pFlavourText->SetText(properties->m_FlavourText.c_str());
  ShowCharacterWeapons(properties->m_NetWeapons);
}

void MenuUnlock::ShowCharacterWeapons(const qrv::vector<qrv::string>& names) {
  std::vector<NetWeapon::NetWeaponInfo> weapons;
  for (const qrv::string& name : names) {
    // Repeated names are merged into one entry with a count, which later sets the number of icons:
    // two of one weapon and one of another take two panels, not three.
    auto same = std::find_if(weapons.begin(), weapons.end(),
                             [&name](const NetWeapon::NetWeaponInfo& w) { return w.Matches(name.c_str()); });
    if (same != weapons.end()) {
      same->AddCount(1);
    } else {
      weapons.emplace_back(name.c_str(), 1);
    }
  }
  for (WeaponPanel& panel : m_WeaponPanels) {
    // Everything is hidden first and FillWeaponPanel shows what it uses, so no panel of the
    // previous character stays behind.
    panel.group->SetVisible(false);
    for (IUIText* label : {panel.name, panel.nameCenter}) {
      if (label) label->SetTextExplicit(L"");
    }
  }
  float y = m_PanelTop;
  // Weapons beyond the number of panels are not shown. Each call moves y on, so the panels have to
  // be filled from top to bottom.
  for (size_t i = 0; i < m_WeaponPanels.size() && i < weapons.size(); ++i) FillWeaponPanel(m_WeaponPanels[i], &weapons[i], y);
}

void MenuUnlock::FillWeaponPanel(WeaponPanel& panel, const NetWeapon::NetWeaponInfo* weapon, float& y) {
  const bool stats = weapon && weapon->ShowsStatistics();
  // Gauge rows G1..G3 read firepower, reload and fire rate.
  const int values[3] = {weapon ? weapon->GetFirstStatistic() : 0, weapon ? weapon->GetSecondStatistic() : 0,
                         weapon ? weapon->GetThirdStatistic() : 0};
  if (panel.stats) panel.stats->SetVisible(stats);
  std::wstring name;
  if (weapon) weapon->GetDisplayText(name);
  if (stats && panel.name) {
    panel.name->SetTextExplicit(name.c_str());
    float width = 0.0f, height = 0.0f;
    panel.name->GetTextExtent(width, height);
    // A name taller than its box pushes the panel down by the excess: a text height of 40 in a box
    // of 25 adds 15, which also moves the panels after it.
    if (height > panel.name->GetHeight()) y += height - panel.name->GetHeight();
    if (panel.nameCenter) panel.nameCenter->SetTextExplicit(L"");
  } else if (!stats && panel.nameCenter) {
    panel.nameCenter->SetTextExplicit(name.c_str());
    if (panel.name) panel.name->SetTextExplicit(L"");
    // Without statistics the panel is raised by the centred name's own offset, so the name stands
    // where the panel would have begun. With y at 100 and an offset of 30, the panel goes to 70.
    y -= panel.nameCenter->GetY();
  } else if (panel.name) {
    panel.name->SetTextExplicit(name.c_str());
  }
  // Only the vertical place changes; the horizontal one was set by AlignStatRows and has to be
  // kept.
  panel.group->SetRelativePos(panel.group->GetX(), y);
  y += panel.group->GetHeight() + m_PanelSpacing;

  // Limited to the icons a panel has, so a larger count shows just that many.
  const int count = std::min(weapon ? weapon->GetCount() : 0, kPanelIcons);
  std::string icon;
  if (weapon) weapon->GetHudIcon(icon);
  for (int i = 0; i < kPanelIcons; ++i) {
    auto* image = dynamic_cast<IUIImage*>(panel.icons[i]);
    if (!image) continue;
    if (i >= count) {
      image->SetVisible(false);
      continue;
    }
    const IUIElement* parent = image->GetParent();
    // The free width in which the icons spread. With a parent of 200 and an icon of 80 it is 120:
    // one icon stands at 60, two at 30 and 90, three at 0, 60 and 120.
    const float room = (parent ? parent->GetWidth() : image->GetWidth()) - image->GetWidth();
    float x0 = room * 0.5f, step = 0.0f, angleStep = 0.0f;
    // A single icon keeps the centred defaults; the divisions below need at least two.
    if (count >= 2) {
      step = room / static_cast<float>(count - 1);
      angleStep = kIconSpread / static_cast<float>(count - 1);
      x0 = 0.0f;
      // Two icons would otherwise stand at the outer edges, so they are drawn in by a quarter of
      // the room on each side.
      if (count == 2) x0 = step * 0.25f, step *= 0.5f;
    }
    image->SetTexture(icon.c_str());
    image->SetVisible(true);
    image->SetRelativePos(static_cast<float>(i) * step + x0, 0.0f);
    // Fans the icons out: three have an angle step of 10 and start at -10, which gives -10, 0 and
    // 10.
    image->SetRotation(static_cast<float>(i) * angleStep + static_cast<float>(1 - count) * 5.0f);
  }
  panel.group->SetVisible(true);
  for (int i = 0; i < 3; ++i) {
    IUIElement* row = panel.statGroups[i];
    if (!row) continue;
    row->SetVisible(stats);
    if (!stats) continue;
    if (auto* mask = dynamic_cast<IUIElementTimeLine*>(panel.gaugeMasks[i])) {
      mask->JumpToTime(kGaugeScale * static_cast<float>(values[i]));
      // Stopped right after the jump, so the mask holds the position that stands for the value
      // instead of playing on.
      mask->StopAnimation();
    }
    // Has to come after the jump, because the image takes over the position the mask has just
    // reached.
    if (auto* image = dynamic_cast<IUIImage*>(panel.gaugeImages[i])) image->SetMaskPositionFrom(panel.gaugeMasks[i]);
  }
}

void MenuUnlock::OnUnlockItem() {
  // The open dialog blocks another one, so repeated presses ask only once. The flag is cleared by
  // either answer.
  if (!m_SelectedItem || !m_bCanUnlock || m_bConfirmOpen) return;
  const std::wstring question =
      Translated("&MenuUnlock_ConfirmDialog_Question&",
                 {Number(m_SelectedItem->GetPrice()), TranslateKeyWide(m_SelectedItem->GetTitle().c_str())});
  ShowYesNoDialogExplicit(kDlgConfirm, MenuYesNoDialogInfo::kTwoButtons,
                          TranslateKeyWide("&MenuUnlock_ConfirmDialog_Title&"), question, L"", L"", "", L"", false);
  m_bConfirmOpen = true;
}

void MenuUnlock::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDlgNoItems) {
    DimFromYesNoDialog();
    BackToPreviousUI(-1, nullptr, true);
  } else if (typeCode == kDlgConfirm) {
    BuySelected();
  }
  // Cleared for each kind of dialog and after the purchase, so BuySelected still runs with the
  // question marked as open.
  m_bConfirmOpen = false;
}

void MenuUnlock::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  if (typeCode == kDlgResolution) {
    if (auto* module = dynamic_cast<MainMenuModule*>(GetLevel())) {
      module->RevertResolutionChange();
    }
  }
  m_bConfirmOpen = false;
}

void MenuUnlock::BuySelected() {
  if (!m_SelectedItem || !m_pStore || !m_bCanUnlock) return;
  // The store has the last word: if it refuses, nothing is saved and the screen stays as it was.
  if (!m_pStore->Unlock(m_SelectedItem)) return;
  // The purchase is the profile's: kept at once, as the single-player game keeps its cash.
  SaveSettings();
  RefreshAll();
  // Run directly, although the selection is the same, because the item's state has changed and the
  // button and price have to follow it.
  OnItemSelectionChanged();
}

void MenuUnlock::OnButtonPressed(UIButton* button, int parameter) {
  if (!button || m_bGoingBack) return;
  const std::string name = button->GetName() ? button->GetName() : "";
  // The test for a selected row comes first. Without it, a button outside the list could match if
  // both lookups gave the same negative index.
  const bool selectedRow =
      m_pItemList && m_pItemList->GetSelected() >= 0 && m_pItemList->IndexOfItem(button) == m_pItemList->GetSelected();
  if (name == "B_Back" && !HasModalDialog()) {
    // A press on the selected row counts as a purchase unless it carries the list's own select
    // parameter; the press that merely selects a row must not open the question.
    OnBack();
  } else if (name == "B_Unlock" || (selectedRow && parameter != kListPressParam)) {
    m_SelectedItem = GetSelectedItem();
    OnUnlockItem();
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void MenuUnlock::OnButtonDoublePressed(UIButton* button, int parameter) {
  if (!button || m_bGoingBack) return;
  const bool selectedRow =
      m_pItemList && m_pItemList->GetSelected() >= 0 && m_pItemList->IndexOfItem(button) == m_pItemList->GetSelected();
  if (parameter == kListPressParam && selectedRow) {
    m_SelectedItem = GetSelectedItem();
    // Waits for the frame's end, when the list is done with the press. The OnButtonPressed call
    // below does not ask as well, since it ignores rows with this parameter.
    ScheduleAtFrameEnd(this, &g_MenuUnlockOnUnlockItemMethod);
  }
  OnButtonPressed(button, parameter);
}

void MenuUnlock::OnListBoxSelectionChanged(IUIElement* listBox) {
  UIMainMenuScreen::OnListBoxSelectionChanged(listBox);
  // Other lists are ignored. The details are redrawn at the frame's end, and
  // OnItemSelectionChanged reads the selection again at that time.
  if (listBox && listBox == m_pItemList) ScheduleAtFrameEnd(this, &g_MenuUnlockOnItemSelectionChangedMethod);
}

void MenuUnlock::OnBack() {
  if (m_bConfirmOpen || HasModalDialog()) return;
  // Only a back that goes ignores the presses after it: one refused during
  // a transition would leave the shop deaf until it is shown again.
  if (!IsActuallyVisible() || IsInTransition() || !IsShown()) return;
  // From here on, single and double presses are dropped until Show clears the flag.
  m_bGoingBack = true;
  BackToPreviousUI(-1, nullptr, true);
}

void MenuUnlock::GetResourcesUsed(std::vector<std::string>& list) const {
  // The base class's entries come first and the two character textures are added to them, so the
  // list passed in is extended and not replaced.
  UIMainMenuScreen::GetResourcesUsed(list);
  list.emplace_back("net_characters_mask.dds");
  list.emplace_back("net_characters.dds");
}
