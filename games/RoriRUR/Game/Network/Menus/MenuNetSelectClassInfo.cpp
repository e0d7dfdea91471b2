// The class choice's description of the chosen class (picture, bars,
// weapons) and the purchase of its upgrade levels.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Network/Menus/MenuNetSelectClass.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/filesystem/utf8.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"

namespace {

// One full health icon stands for 300 points, the same step SetBars leaves between its health
// bars. An upgrade that adds 450 gives 1.5, which is drawn as one full and one half icon.
constexpr float kHealthPerBar = 300.0f;
constexpr float kSpeedPerBar = 100.0f;
const vec4 kIncrease(155.0f / 255.0f, 191.0f / 255.0f, 119.0f / 255.0f, 1.0f);
const vec4 kDecrease(191.0f / 255.0f, 25.0f / 255.0f, 13.0f / 255.0f, 1.0f);
const vec4 kNeutral(219.0f / 255.0f, 203.0f / 255.0f, 169.0f / 255.0f, 1.0f);

// The cast drops the fraction rather than rounding, so 1250.9 is shown as 1250.
std::wstring MoneyText(float amount) { return FormatMoneyInt(static_cast<int>(amount)).c_str(); }

// Appends the lead, one full icon for each whole unit of gain and one half icon for whatever
// remains, however small: 2.1 gives two full and one half. A zero or negative gain adds nothing,
// not even the lead.
void AppendIcons(std::wstring& html, double gain, const wchar_t* lead, const wchar_t* full, const wchar_t* half) {
  // Truncation towards zero matters for losses: -0.5 leaves a remainder of -0.5, so no icon is
  // drawn. Rounding down would leave +0.5 and show a loss as half an icon of gain.
  const double whole = std::trunc(gain);
  const bool hasHalf = gain - whole > 0.0;
  if (whole <= 0.0 && !hasHalf) return;
  html += lead;
  const std::wstring size = L"\" width=\"30\" height=\"20\">";
  for (int i = 0; i < static_cast<int>(whole); ++i) html += L"<img src=\"" + std::wstring(full) + size;
  if (hasHalf) html += L"<img src=\"" + std::wstring(half) + size;
}

// Merges equal weapons into one entry with a count, kept in the order of first appearance. An
// empty name takes the name at that position in the current list, so current {A, B} with upgraded
// {"", C} gives A and C. Without a current list the empty name stays as it is.
std::vector<NetWeapon::NetWeaponInfo> WeaponListOf(const ObjectProperties& properties,
                                                   const std::vector<NetWeapon::NetWeaponInfo>* current) {
  std::vector<NetWeapon::NetWeaponInfo> list;
  int position = 0;
  for (const qrv::string& weapon : properties.m_NetWeapons) {
    std::string name = weapon.c_str();
    if (name.empty() && current && position < static_cast<int>(current->size())) name = (*current)[position].GetName();
    ++position;
    bool counted = false;
    for (NetWeapon::NetWeaponInfo& entry : list) {
      if (entry.Matches(name)) {
        entry.AddCount(1);
        counted = true;
        break;
      }
    }
    if (!counted) list.emplace_back(name, 1);
  }
  return list;
}

}  // namespace

// The factor 0.01 makes one speed icon worth 100 points. Going from 700 to 1000 health and from
// 300 to 350 speed gives one full health icon and one half speed icon; a value that doesn't rise
// leaves its part out.
std::wstring MenuNetSelectClass::BuildUpgradeComparison(const ObjectProperties& current,
                                                        const ObjectProperties& upgraded) {
  std::wstring html;
  AppendIcons(html, (upgraded.m_MaxHealth - current.m_MaxHealth) / kHealthPerBar, L"+ ", L"character_health",
              L"character_health_half_update");
  AppendIcons(html, (upgraded.m_MoveSpeed - current.m_MoveSpeed) * 0.01, L"  + ", L"character_speed",
              L"character_speed_half_update");
  return html;
}

// ---- the description ----------------------------------------------------------------------------

void MenuNetSelectClass::SetBars(const ObjectProperties& properties) {
  const int health = static_cast<int>(properties.m_MaxHealth);
  const int speed = static_cast<int>(properties.m_MoveSpeed);
  for (int i = 0; i < kBars; ++i) {
    if (IUIImage* bar = m_HealthBars[i]) {
      // Bar i appears at 100 + 300 * i and turns from half to full 150 points later. With 700
      // health, bars 0 and 1 are full, bar 2 has just appeared as a half (700 is below 850), and
      // bars 3 and 4 are hidden.
      const int from = 100 + 300 * i;
      bar->SetVisible(health >= from);
      bar->SetOpacity(1.0f);
      bar->SetTexture(health < from + 150 ? "character_health_half" : "character_health");
    }
    if (IUIImage* bar = m_SpeedBars[i]) {
      // Speed bars start at 250 and lie 100 apart, full from 50 points on: a speed of 400 fills
      // the bars of 250 and 350 and hides the one of 450.
      const int from = 250 + 100 * i;
      bar->SetVisible(speed >= from);
      bar->SetOpacity(1.0f);
      bar->SetTexture(speed < from + 50 ? "character_speed_half" : "character_speed");
    }
  }
}

void MenuNetSelectClass::UpdateClassInfo() {
  if (!IsVisible()) return;
  const std::string name = GetSelectedClassName();
  const int id = GetSelectedClassId(0);
  const bool available = IsSelectedClassAvailable();
  const int level = UpgradeLevelOf(id);
  INetUpgradeBook* book = UpgradeBook();
  // Differences blink only if the next level could be bought right now: the class is below level
  // 2, open to the player, has no pending request, and the match cash covers the price. The book
  // is asked by the low four bits of the id, without team and level.
  const bool highlight =
      level < 2 && CanPlaySelectedClass() && book && book->IsAffordable(id & 15, level + 1);
  if (!g_BrimelGameState.activeGameModule) return;
  const ObjectProperties* properties = ClassProperties(id);
  // Stays null at level 2 or for a class that isn't open. The upgrade label is then hidden and
  // ShowWeapons compares the class with itself.
  const ObjectProperties* upgraded =
      level < 2 && available ? ClassProperties(WithUpgradeLevel(static_cast<CharacterClassId>(id), level + 1)) : nullptr;
  // An id without properties leaves the previous description on the screen untouched.
  if (!properties) return;
  if (m_InfoText) m_InfoText->SetText(properties->m_FlavourText.c_str());
  const std::string& picture = FindClassPicture(name);
  if (m_ClassPicture) {
    m_ClassPicture->SetVisible(!picture.empty());
    m_ClassPicture->SetTexture(picture.c_str());
    // The joined name is a temporary that lives until the end of this statement, which covers the
    // call. Keeping its c_str() in a variable for later use would leave a dangling pointer.
    m_ClassPicture->SetMaskTexture(picture.empty() ? "" : (picture + "_mask").c_str());
  }
  if (m_CharacterName) {
    m_CharacterName->SetVisible(!properties->m_Name.empty());
    m_CharacterName->SetText(properties->m_Name.c_str());
  }
  if (m_NameBackground) m_NameBackground->SetSizeX(m_UpgradeGroup ? m_UpgradeGroup->GetWidth() : 0.0f);
  if (m_CharacterIcon) {
    const std::string& icon = FindClassIcon(name);
    m_CharacterIcon->SetVisible(!icon.empty());
    m_CharacterIcon->SetTexture((icon + "_big").c_str());
  }
  if (m_StatsPresenter) {
    m_StatsPresenter->SetVisible(true);
    SetBars(*properties);
  }
  if (m_UpgradeInfo) {
    const std::wstring html = upgraded ? BuildUpgradeComparison(*properties, *upgraded) : std::wstring();
    // ShowUpgradeOffer sets the visibility of this same label by its own condition, so whichever
    // of the two methods runs last decides whether it is seen.
    m_UpgradeInfo->SetVisible(upgraded != nullptr);
    m_UpgradeInfo->SetSourceString(ScriptWideToAnsi(html).c_str(), true);
  }
  ShowWeapons(*properties, upgraded, highlight);
  UpdateAvailabilityWarning();
}

void MenuNetSelectClass::WriteWeaponValue(IUIText* value, IUIText* difference, int amount, int change, bool highlight) {
  if (value) {
    value->SetText(std::to_string(amount).c_str());
    value->SetVisible(true);
    value->SetOpacity(1.0f);
  }
  if (!difference) return;
  if (change == 0) {
    difference->SetVisible(false);
    difference->SetTextColor(kNeutral);
    return;
  }
  difference->SetVisible(true);
  // The blink must be stopped explicitly, because the label is reused from class to class and
  // could still be blinking for the one shown before. A negative frame means that the label has no
  // such named frame, and the jump is skipped.
  const int frame = difference->GetNFIdByName(highlight ? "StartBlink" : "StopBlink");
  if (frame >= 0) difference->JumpToNamedFrame(frame, 0.0);
  // Only the plus needs adding, since to_string writes the minus itself: 5 becomes "+5" and -3
  // stays "-3".
  difference->SetText(((change > 0 ? "+" : "") + std::to_string(change)).c_str());
  difference->SetTextColor(change > 0 ? kIncrease : kDecrease);
}

void MenuNetSelectClass::ShowWeapons(const ObjectProperties& current, const ObjectProperties* upgraded, bool highlight) {
  const std::vector<NetWeapon::NetWeaponInfo> now = WeaponListOf(current, nullptr);
  const std::vector<NetWeapon::NetWeaponInfo> next = WeaponListOf(upgraded ? *upgraded : current, &now);
  // Every panel is hidden first, so those beyond the class's weapon count don't keep the previous
  // class's weapons. Weapons beyond the number of panels aren't shown.
  for (WeaponPanel& panel : m_WeaponPanels) SetShown(panel.group, false);
  for (size_t i = 0; i < now.size() && i < m_WeaponPanels.size(); ++i) {
    const NetWeapon::NetWeaponInfo& entry = now[i];
    WeaponPanel& panel = m_WeaponPanels[i];
    if (panel.name) {
      std::wstring text;
      entry.GetDisplayText(text);
      panel.name->SetTextExplicit(text.c_str());
    }
    std::string icon;
    entry.GetHudIcon(icon);
    const int n = entry.GetCount();
    IUIImage* first = panel.icons[0];
    const float width = first ? first->GetWidth() : 0.0f;
    const float parent = first && first->GetParent() ? first->GetParent()->GetWidth() : 0.0f;
    // A single icon is centred in its parent. Three or more spread from edge to edge, turned over
    // a range of 20: with a parent of 100 and icons of 40, three stand at 0, 30 and 60, turned by
    // -10, 0 and 10.
    float offset = (parent - width) / 2.0f, step = 0.0f, angleStep = 0.0f;
    if (n >= 2) {
      step = (parent - width) / static_cast<float>(n - 1);
      offset = 0.0f;
      // Two icons are drawn closer together than the edges. The offset has to be taken before the
      // step is halved: a free width of 60 gives offset 15 and step 30, so the icons stand at 15
      // and 45.
      if (n == 2) offset = step / 4.0f, step /= 2.0f;
      angleStep = 20.0f / static_cast<float>(n - 1);
    }
    const float baseAngle = static_cast<float>(1 - n) * 5.0f;
    for (int k = 0; k < kWeaponIcons; ++k) {
      IUIImage* image = panel.icons[k];
      if (!image) continue;
      // Icons past the count are hidden, as an earlier class may have shown them. A count above
      // kWeaponIcons draws just the first five, still spaced for the full count.
      image->SetVisible(k < n);
      if (k >= n) continue;
      image->SetTexture(icon.c_str());
      image->SetRelativePos(static_cast<float>(k) * step + offset, 0.0f);
      image->SetRotation(static_cast<float>(k) * angleStep + baseAngle);
    }
    SetShown(panel.group, true);
    const bool stats = entry.ShowsStatistics();
    SetShown(panel.stats, stats);
    if (!stats) continue;
    // The upgraded weapon is paired by position, not by name, so both lists must keep the same
    // order. Where the upgraded list is shorter, the weapon is compared with itself and its
    // differences are zero.
    const NetWeapon::NetWeaponInfo& later = i < next.size() ? next[i] : entry;
    const int values[3] = {entry.GetFirstStatistic(), entry.GetSecondStatistic(), entry.GetThirdStatistic()};
    const int upgradedValues[3] = {later.GetFirstStatistic(), later.GetSecondStatistic(), later.GetThirdStatistic()};
    for (int v = 0; v < 3; ++v) {
      WriteWeaponValue(panel.values[v], panel.differences[v], values[v], upgradedValues[v] - values[v], highlight);
    }
  }
}

// ---- upgrades -----------------------------------------------------------------------------------

int MenuNetSelectClass::LevelStateOf(int classId, int level, int bound) const {
  INetUpgradeBook* book = UpgradeBook();
  if (!book) return kNothing;
  const int index = classId & 15;
  // A level counts as bought only if the caller's bound reaches it as well. With level 2 in the
  // book and a bound of 1, level 1 reads as bought while level 2 goes on to the pending and
  // affordable tests.
  const bool bought = book->GetBoughtLevel(index) >= level && bound >= level;
  const bool pending = book->IsPending(index, level, ScreenTime());
  if (pending) UpgradesChanged() = true;
  if (bought) return kBought;
  if (pending) return kPending;
  return book->IsAffordable(index, level) ? kAffordable : kNothing;
}

void MenuNetSelectClass::RefreshClassList() {
  // Cleared before the loop, because LevelStateOf raises the flag again for each request still
  // pending. Clearing it afterwards would lose that and stop the refreshes before the request is
  // settled.
  UpgradesChanged() = false;
  if (m_ListTeam < 0 || m_ListTeam > 2) return;
  static constexpr int kVariant[3] = {0, 2, 1};
  const int variant = kVariant[m_ListTeam];
  for (int j = 0; j < kClassRows && m_ClassList; ++j) {
    UIButton* item = m_ClassList->GetItem(j);
    if (!item) continue;
    // The row goes into bits 0-3 and the variant into bits 4-5, with teams 1 and 2 swapped by the
    // table: row 3 of team 1 gives 3 | 2 << 4 = 35.
    const int id = j | variant << 4;
    if (!IsClassAvailable(id)) continue;
    const auto* held = dynamic_cast<const UIDataInt*>(m_ClassList->GetItemData(j));
    if (!held || held->m_Value != id) m_ClassList->SetItemDataAt(j, new UIDataInt(id));
    for (int k = 1; k <= 2; ++k) {
      // The vector is indexed without a check, so it must already have an entry for each row that
      // has an item.
      LevelState& entry = m_UpgradeStates[j][k];
      entry.state = LevelStateOf(id, k, 0);
      // The time marks when the level first became affordable and starts its blinking. It survives
      // a pending request, so one that falls back to affordable doesn't blink afresh; any other
      // state resets it to -1.
      if (entry.state == kAffordable && entry.time < 0.0f) entry.time = ScreenTime();
      if (entry.state != kAffordable && entry.state != kPending) entry.time = -1.0f;
    }
  }
  UpdateLevelIcons();
  PlaceCashLabel();
  UpdateClassInfo();
}

void MenuNetSelectClass::UpdateLevelIcons() {
  const bool blink = (m_Flags & kBlinkPhase) != 0;
  for (int j = 0; j < static_cast<int>(m_UpgradeStates.size()); ++j) {
    if (!m_ClassList || !m_ClassList->GetItem(j)) continue;
    for (int k = 1; k <= 2; ++k) {
      const LevelState& entry = m_UpgradeStates[j][k];
      const char* texture = kLevelGray;
      if (entry.state == kBought) {
        texture = kLevelLit;
      } else if (entry.state == kAffordable) {
        // A newly affordable level alternates between gray and ready for five seconds, then stays
        // ready. A pending one alternates between ready and lit for as long as it is pending.
        const bool fresh = entry.time >= 0.0f && ScreenTime() - entry.time <= kBlinkNewlyAffordable;
        texture = fresh && blink ? kLevelGray : kLevelReady;
      } else if (entry.state == kPending) {
        texture = blink ? kLevelReady : kLevelLit;
      }
      SetItemImage(j, k + 1, texture);
    }
  }
}

void MenuNetSelectClass::BlinkClassOptions() {
  m_Flags ^= kBlinkPhase;
  UpdateLevelIcons();
}

void MenuNetSelectClass::PlaceCashLabel() {
  if (!m_Wallet || !m_CashText) return;
  float textWidth = 0.0f, textHeight = 0.0f;
  m_Wallet->GetTextExtent(textWidth, textHeight);
  // Puts the label 8 units left of the wallet's text, taken as right-aligned: a wallet at 200 with
  // width 100, text of 60 and a label of 50 give 182. The wallet's text must be set before this
  // runs, as its extent is measured here.
  const float x = m_Wallet->GetX() + m_Wallet->GetWidth() - textWidth - m_CashText->GetWidth() - 8.0f;
  m_CashText->SetRelativePos(x, m_CashText->GetY());
}

void MenuNetSelectClass::ShowUpgradeOffer(int classId) {
  const int level = UpgradeLevelOf(classId);
  for (int i = 0; i < 3; ++i) {
    if (m_LevelStars[i]) m_LevelStars[i]->SetTexture(i <= level ? kLevelLit : kLevelGray);
  }
  INetUpgradeBook* book = UpgradeBook();
  // A negative cost means that there is no offer, so a price of zero would still be offered. An
  // offer the player can't pay for stays visible with its button disabled.
  float cost = -1.0f;
  bool affordable = false;
  const int next = level + 1;
  if (book && level != 2 && CanPlaySelectedClass() && CanSpawnNow()) {
    cost = static_cast<float>(static_cast<int>(GetUpgradePrice(static_cast<CharacterClassId>(classId), next)));
    affordable = book->IsAffordable(classId & 15, next);
  }
  const bool offered = cost >= 0.0f;
  SetShown(m_UpgradeButton, offered);
  SetShown(m_UpgradeInfo, offered);
  SetShown(m_UpgradeCost, offered);
  if (!offered) return;
  if (m_UpgradeButton) {
    m_UpgradeButton->SetText(affordable ? "&MenuNetSelectClass_UpgradeReady&" : "&MenuNetSelectClass_Upgrade&");
    m_UpgradeButton->SetEnable(affordable);
    for (int i = 0; i < 3; ++i) {
      auto* star = dynamic_cast<IUIImage*>(m_UpgradeButton->FindElement(("I_Image_" + std::to_string(i)).c_str(), true));
      // The button's stars show the level after the purchase: at level 0, next is 1 and two stars
      // are lit, against one in m_LevelStars.
      if (star) star->SetTexture(i <= next ? kLevelLit : kLevelGray);
    }
  }
  if (m_UpgradeCost) {
    const std::wstring text = TranslateKeyWide("&MenuShop_ItemCost&") + L" " + MoneyText(cost);
    m_UpgradeCost->SetTextExplicit(text.c_str());
  }
}

bool MenuNetSelectClass::IsUpgradePending() const {
  INetUpgradeBook* book = UpgradeBook();
  // Without a book nothing is pending, and CanPlaySelectedClass then depends on availability
  // alone.
  return book && book->IsPending(GetSelectedClassId(0) & 15, 1, ScreenTime());
}

void MenuNetSelectClass::OnUpgrade() { ConfirmUpgrade(GetSelectedClassId(0)); }

void MenuNetSelectClass::ConfirmUpgrade(int classId) {
  INetUpgradeBook* book = UpgradeBook();
  const int level = UpgradeLevelOf(classId);
  // Affordability is asked again here, since the cash may have changed after the button was last
  // drawn. Nothing is bought yet; this method only opens the question.
  if (!book || level >= 2 || !book->IsAffordable(classId & 15, level + 1)) return;
  const ObjectProperties* properties = ClassProperties(classId);
  const std::wstring name = properties ? TranslateKeyWide(properties->m_Name.c_str()) : std::wstring();
  const float cost = GetUpgradePrice(static_cast<CharacterClassId>(classId), level + 1);
  // Levels are counted from 0 in the id but from 1 in the text, hence level + 2: a class at level
  // 0 is offered "2".
  const std::wstring text = FillTextPlaceholders(TranslateKeyWide("&MenuSelectClass_ConfirmUpgradeTxt&"),
                                                 {name, std::to_wstring(level + 2), MoneyText(cost)});
  ShowYesNoDialogExplicit(kUpgradeDialog, MenuYesNoDialogInfo::kTwoButtons,
                          TranslateKeyWide("&MenuSelectClass_ConfirmUpgradeTitle&"), text,
                          TranslateKeyWide("&MenuOK&"), TranslateKeyWide("&MenuCancel&"), "", std::wstring(), false);
}

void MenuNetSelectClass::OnUpgradeAccepted() {
  RequestUpgrade(GetSelectedClassId(0), 1);
  UpdateClassInfo();
}

bool MenuNetSelectClass::RequestUpgrade(int classId, int level) {
  INetUpgradeBook* book = UpgradeBook();
  if (!book) return false;
  const bool made = book->Request(classId & 15, level, ScreenTime());
  // Raised even if the book refuses the request, so the list is brought back in line with the book
  // either way.
  UpgradesChanged() = true;
  return made;
}
