/*
 * Fills a fixed pool of up to fifteen icons with achievements and shows the texts of the one in
 * focus. OnInit clones the pool from one template in the layout; Show then fills it, places it in
 * rows of five, links it for navigation and puts focus on the first icon. A slot's index doubles
 * as the achievement identifier, so a focus change goes from icon to index to details without a
 * separate table. Without a template the pool stays empty, and filling, layout and focus are
 * skipped.
 */
#include "race/Menus/Statistics/KelvoAchievementsMenu.h"

#include <string>

#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Progression/Achievements/Achievements.h"
#include "race/Progression/Achievements/AchievementsManager.h"
#include "ui/Widgets/Race/KelvoRaceIcons.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<KelvoAchievementsMenu> KelvoAchievementsMenu::s_RTTI("KelvoAchievementsMenu",
                                                                     KelvoAchievementsMenu::kClassId, &NoRTTIFields,
                                                                     &UIMainMenuScreen::s_RTTI);

namespace {

constexpr int kAchNavUp = 0, kAchNavDown = 1, kAchNavLeft = 2, kAchNavRight = 3, kAchNavNext = 4, kAchNavPrevious = 5;

const CAchievementsManager* AchievementsOfGame() {
  return dynamic_cast<const CAchievementsManager*>(g_KelvoManagers.achievementsManager);
}

// The achievement with the identifier; null when the manager has none.
const CAchievementBase* AchievementById(int id) {
  // Matches the achievement's own identifier, not its place in the loaded list, so load order does
  // not matter.
  const CAchievementsManager* manager = AchievementsOfGame();
  if (!manager) return nullptr;
  for (size_t i = 0; i < manager->GetLoadedCount(); ++i) {
    const CAchievementBase* achievement = manager->GetAchievementAt(static_cast<int>(i));
    if (achievement && achievement->GetIndex() == id) return achievement;
  }
  return nullptr;
}

}  // namespace

void KelvoAchievementsMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pIconGroup = dynamic_cast<IUIGroup*>(FindElement("AchievGrp", true));
  m_pIconTemplate = dynamic_cast<KelvoAchivmentIcon*>(FindElement("Achiev_Icon", true));
  if (!m_pIconTemplate) return;
  for (int i = 0; i < kIconSlots; ++i) {
    // The pool may end up shorter than fifteen, so the code after this goes by the size of
    // m_Icons.
    auto* icon = dynamic_cast<KelvoAchivmentIcon*>(m_pIconTemplate->Clone(m_pIconGroup));
    if (!icon) break;
    m_Icons.push_back(icon);
  }
  // The template is not part of m_Icons, so FillIcons does not hide it; it would stay visible
  // beside the clones.
  m_pIconTemplate->Hide();
}

void KelvoAchievementsMenu::Show(void* data) {
  UIMainMenuScreen::Show(data);
  m_LastFocusedIcon = nullptr;
  // Released again in HideScreen.
  RegisterKeyRequest(0);
  FillIcons();
  ShowAchievementDetails(-1);
  LayOutIcons();
  if (!m_Icons.empty()) m_Icons.front()->SetFocus(true);
}

void KelvoAchievementsMenu::HideScreen(bool immediate) {
  UnregisterKeyRequest();
  UIMainMenuScreen::HideScreen(immediate);
}

void KelvoAchievementsMenu::FillIcons() {
  if (!m_pIconTemplate) return;
  const CAchievementsManager* manager = AchievementsOfGame();
  const int count = manager ? manager->GetAchievementCount() : 0;
  for (int i = 0; i < static_cast<int>(m_Icons.size()); ++i) {
    KelvoAchivmentIcon* icon = m_Icons[static_cast<size_t>(i)];
    // Slot i asks for identifier i; the manager's count decides which slots are visible.
    const CAchievementBase* achievement = i < count ? AchievementById(i) : nullptr;
    if (i < count) {
      icon->Show();
      if (achievement) KelvoAchivmentIcon::ShowAchievement(icon, *achievement);
    } else {
      icon->Hide();
    }
  }
}

void KelvoAchievementsMenu::LayOutIcons() {
  const int n = static_cast<int>(m_Icons.size());
  if (n == 0) return;
  auto* back = dynamic_cast<UIButton*>(FindElement("ID_BACK", true));
  KelvoAchivmentIcon* first = m_Icons.front();
  KelvoAchivmentIcon* last = m_Icons.back();
  if (back) {
    // The back button closes the ring of next and previous links: the last icon leads to it and it
    // leads to the first.
    first->SetNewNavigationConnection(kAchNavPrevious, back);
    back->SetNewNavigationConnection(kAchNavNext, first);
    last->SetNewNavigationConnection(kAchNavNext, back);
    back->SetNewNavigationConnection(kAchNavPrevious, last);
  }
  const float groupWidth = m_pIconGroup ? m_pIconGroup->GetSizeX() : 0.0f;
  for (int i = 0; i < n; ++i) {
    KelvoAchivmentIcon* icon = m_Icons[static_cast<size_t>(i)];
    const vec3 size = icon->GetSize();
    // The space left after five icons is split into four gaps. With a group 600 wide and icons of
    // 100, the gap is 25 and the columns start at 0, 125, 250, 375 and 500.
    const float gap = (groupWidth - kColumns * size.x) / (kColumns - 1);
    const int column = i % kColumns, row = i / kColumns;
    icon->SetRelativePos(vec3((size.x + gap) * static_cast<float>(column), size.y * 1.15f * static_cast<float>(row), 0.0f));
    // Left and right stay within a row: icon 5 starts row 1 and gets no link to icon 4.
    if (column != 0) {
      icon->SetNewNavigationConnection(kAchNavLeft, m_Icons[static_cast<size_t>(i - 1)]);
      m_Icons[static_cast<size_t>(i - 1)]->SetNewNavigationConnection(kAchNavRight, icon);
    }
    if (i >= kColumns) {
      icon->SetNewNavigationConnection(kAchNavUp, m_Icons[static_cast<size_t>(i - kColumns)]);
      m_Icons[static_cast<size_t>(i - kColumns)]->SetNewNavigationConnection(kAchNavDown, icon);
    }
    if (i + 1 < n) {
      icon->SetNewNavigationConnection(kAchNavNext, m_Icons[static_cast<size_t>(i + 1)]);
      m_Icons[static_cast<size_t>(i + 1)]->SetNewNavigationConnection(kAchNavPrevious, icon);
    }
    // Icons with none beneath them lead down to the back button. With 15 icons these are 10 to 14;
    // with 13 they would be 8 to 12.
    if (i + kColumns >= n && back) icon->SetNewNavigationConnection(kAchNavDown, back);
  }
}

void KelvoAchievementsMenu::ShowAchievementDetails(int index) {
  auto* description = dynamic_cast<IUIText*>(FindElement("T_Ach_Desc", true));
  auto* name = dynamic_cast<IUIText*>(FindElement("T_Ach_Name", true));
  auto* progress = dynamic_cast<IUIText*>(FindElement("T_Ach_Progress", true));
  if (!description || !name || !progress) return;
  // -1 blanks the three texts. An index with no achievement returns further down and leaves them
  // unchanged.
  if (index == -1) {
    for (IUIText* text : {description, name, progress}) text->SetTextExplicit(L"");
    return;
  }
  const CAchievementBase* achievement = AchievementById(index);
  if (!achievement) return;
  int current = 0, target = 0;
  achievement->GetProgress(current, target);
  // An unlocked achievement reads as complete, 10 / 10, even if its progress reports 3.
  if (achievement->IsUnlocked()) current = target;
  // The texts are kept under the achievement's platform id.
  const std::string id = std::to_string(achievement->GetPlatformId());
  name->SetText(("&Ach_" + id + "_Name&").c_str());
  description->SetText(("&Ach_" + id + "_Desc&").c_str());
  progress->SetTextExplicit((std::to_wstring(current) + L" / " + std::to_wstring(target)).c_str());
}

int KelvoAchievementsMenu::IconIndex(const IUIElementControl* control) const {
  for (size_t i = 0; control && i < m_Icons.size(); ++i) {
    if (m_Icons[i] == control) return static_cast<int>(i);
  }
  return -1;
}

// An icon in focus is remembered so that the back button can return to it. When the back button
// takes the focus, its up link is set to that icon and the memory is cleared, so the link stays
// until another visit to the icons.
void KelvoAchievementsMenu::OnFocusSetChild(IUIElementControl* child) {
  const int index = IconIndex(child);
  if (index >= 0) {
    ShowAchievementDetails(index);
    m_LastFocusedIcon = child;
  } else if (child && child == dynamic_cast<IUIElementControl*>(FindElement("ID_BACK", true)) && m_LastFocusedIcon) {
    child->SetNewNavigationConnection(kAchNavUp, m_LastFocusedIcon);
    m_LastFocusedIcon = nullptr;
  }
  UIMainMenuScreen::OnFocusSetChild(child);
}

void KelvoAchievementsMenu::OnTransInStart() {
  // The title goes to the shared background, which may not exist; the transition runs either way.
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) {
    KelvoMenuBackground::SetScreenName(background, "&KelvoGarageMenu_Achievments&");
  }
  UIMainMenuScreen::OnTransInStart();
}

void KelvoAchievementsMenu::OnTransOutStart() {
  UIMainMenuScreen::OnTransOutStart();
  if (KelvoMenuBackground::Current()) KelvoMenuBackground::RunPanelOut(true);
}

void KelvoAchievementsMenu::OnButtonPressed(UIButton* button, int parameter) {
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}
