/*
 * Fills the achievements page by merging three sources: ids, names and points from the platform's
 * info manager, unlock state from the game's achievements manager, and progress texts and icons
 * from a script file. Show collects these into m_Entries and then builds the list rows from it.
 * Selecting a row leads back into m_Entries by index, so the rows and the entries must keep the
 * same order. The detail pane then shows a counter with a bar, an HTML list of completed items, or
 * no progress at all.
 */
#include "ui/Menus/MenuAchivments.h"

#include <algorithm>
#include <cwchar>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/services/achievements_info.h"
#include "platform/filesystem/crash_log.h"
#include "race/Progression/Achievements/AchievementsManager.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Text/UIProgressBar.h"

CRTTIGameScript<MenuAchivments> MenuAchivments::s_RTTI("MenuAchivments", MenuAchivments::kClassId, &NoRTTIFields,
                                                       &MenuQuickLoadShortcut::s_RTTI);

namespace {

constexpr const char* kNoInfoLine = "[%s] IAchievementsInfoManager == NULL!\n";
constexpr const char* kLockedKey = "&MenuAchievemenet_Locked&";
constexpr int kProgressTextFlag = 4;
constexpr const char* kRow = "<tr><td align=\"center\">";
constexpr const char* kRowEnd = "</td></tr>";

// Looked up anew on each call and null while no such object is live, so callers check the result.
CAchievementsManager* Achievements() {
  return dynamic_cast<CAchievementsManager*>(FindLiveObjectOfClass("CAchievementsManager"));
}

std::string Narrow(const std::wstring& text) { return ScriptWideToAnsi(text); }

// Item keys are bare names; progress texts in the info file are written "&Key&".
std::string TranslatedItem(const std::string& key) {
  // "Foo" is wrapped to "&Foo&" before translation, while "&Foo&" passes through as it is. The
  // temporary string lives until the full expression ends, so its c_str() stays valid during the
  // call.
  return Narrow(TranslateKeyWide(key.find('&') == std::string::npos ? ("&" + key + "&").c_str() : key.c_str()));
}


void SetShown(IUIElement* element, bool shown) {
  if (element) element->SetVisible(shown);
}

}  // namespace

MenuAchivments::MenuAchivments() { m_iNumberOfItems = 4; }

// Each element is found by name and cast, and a missing one or one of another type leaves a null
// pointer. That is why the other methods test these members before using them.
void MenuAchivments::OnInit() {
  m_pList = dynamic_cast<UIListBox*>(FindElement("L_AchivmentList", true));
  m_pGamerScore = dynamic_cast<IUIText*>(FindElement("T_GamerScore", true));
  m_pTitle = dynamic_cast<IUIText*>(FindElement("T_Title", true));
  m_pProgress = dynamic_cast<IUIText*>(FindElement("T_Progress", true));
  m_pTotalPoints = dynamic_cast<IUIText*>(FindElement("T_TotalPoints", true));
  m_pTotalAchivments = dynamic_cast<IUIText*>(FindElement("T_TotalAchivments", true));
  m_pDescription = dynamic_cast<IUIHtml*>(FindElement("H_Description", true));
  m_pProgressHtml = dynamic_cast<IUIHtml*>(FindElement("H_Progress", true));
  m_pProgressBar = dynamic_cast<UIProgressBar*>(FindElement("C_Progress", true));
  if (m_pList) {
    m_pList->SetObjectProperty("MoveSelection", "false");
    m_pList->SetSelectOnPress(true);
    m_pList->FitCapacityToTemplate(kItemTemplate);
  }
  // The flag is added to those the element already has, so its other text position flags survive.
  if (m_pProgress) m_pProgress->SetTextPosFlags(m_pProgress->GetTextPosFlags() | kProgressTextFlag);
  MenuQuickLoadShortcut::OnInit();
}

// The order matters: BuildEntries creates the entries, ReadProgressInfo only fills in existing
// ones, and UpdateAchivments needs their icons. The pause screen is raised before this work and
// taken down at the end, so an early return in between would leave it up.
void MenuAchivments::Show(void* data) {
  MenuQuickLoadShortcut::Show(data);
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // Reading the profile's progress may take a while on a console.
  if (game) game->ShowPauseScreenOnAnyThread(_PAUSE_MENU);
  IAchievementsInfoManager* info = engine::AchievementsInfo();
  BuildEntries(info);
  ReadProgressInfo();
  UpdateAchivments();
  if (m_pGamerScore) {
    // The profile's score: headless, this game is the only one it played.
    int earned = 0;
    for (const AchievementEntry& entry : m_Entries) earned += entry.unlocked && info ? info->GetPoints(entry.id) : 0;
    m_pGamerScore->SetText(("&MenuAchievements_Score& " + std::to_string(earned)).c_str());
  }
  if (game) game->HidePauseScreenOnAnyThread();
}

// Without either manager the entry list stays empty, since the old entries are cleared first.
void MenuAchivments::BuildEntries(IAchievementsInfoManager* info) {
  m_Entries.clear();
  CAchievementsManager* manager = Achievements();
  if (!info || !manager) return;
  // Runs before the loop so that IsUnlocked is read after the manager has updated.
  manager->Update();
  std::vector<int> ids;
  info->GetIds(ids);
  // A negative count is raised to 0, because cast to size_t it would ask for an enormous
  // reservation.
  m_Entries.reserve(static_cast<size_t>(std::max(info->GetCount(), 0)));
  for (int id : ids) {
    AchievementEntry entry;
    entry.id = id;
    if (const CAchievementBase* achievement = manager->FindByPlatformId(id)) {
      entry.unlocked = achievement->IsUnlocked();
      // An unlocked achievement is never hidden, even when the platform has not marked it as
      // revealed.
      entry.hidden = !info->IsRevealed(id) && !entry.unlocked;
      entry.name = info->GetName(id);
    }
    m_Entries.push_back(std::move(entry));
  }
  SortEntries(m_Entries);
}

// Unlocked entries come first, then names in ascending order: locked A, unlocked C and unlocked B
// become B, C, A. Entries equal in both keep the order of the platform's ids.
void MenuAchivments::SortEntries(std::vector<AchievementEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const AchievementEntry& a, const AchievementEntry& b) {
    if (a.unlocked != b.unlocked) return a.unlocked;
    return a.name < b.name;
  });
}

void MenuAchivments::ReadProgressInfo() {
  // Owns the parsed keywords that the ScriptRef below walks, so it must outlive the loop.
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(kProgressInfoPath);
  for (ScriptRef keyword(list.get()); keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Achievement")) continue;
    const int id = keyword.GetInt(0);
    // Matching is by id, so the sorting done earlier does not matter here. Ids without an entry
    // are skipped, and a repeated id overwrites the earlier text and icon.
    auto entry = std::find_if(m_Entries.begin(), m_Entries.end(), [id](const AchievementEntry& e) { return e.id == id; });
    if (entry == m_Entries.end()) continue;
    entry->progressText = TranslateKeyWide(keyword.GetString(1).c_str());
    entry->icon = keyword.GetString(2).c_str();
  }
}

// Rebuilds the rows in m_Entries order and adds up the totals in the same pass. Locked and hidden
// entries count towards the total too: 10 points unlocked, 20 locked and 5 hidden give "10/35"
// points and "1/3" achievements.
void MenuAchivments::UpdateAchivments() {
  IAchievementsInfoManager* info = engine::AchievementsInfo();
  if (!info) {
    CrashLog(kNoInfoLine, "MenuAchivments::UpdateAchivments");
    return;
  }
  if (!m_pList) return;
  m_pList->RemoveAllItems();
  int earned = 0, total = 0, unlockedCount = 0;
  for (const AchievementEntry& entry : m_Entries) {
    UIButton* item = m_pList->AddPlainItem(kItemTemplate);
    auto* icon = item ? dynamic_cast<IUIImage*>(item->FindElement("I_Icon", true)) : nullptr;
    auto* state = item ? dynamic_cast<IUIImage*>(item->FindElement("I_State", true)) : nullptr;
    const int points = info->GetPoints(entry.id);
    if (item) {
      if (entry.hidden) {
        item->SetText(kLockedKey);
      } else {
        item->SetTextExplicit(info->GetName(entry.id).c_str());
      }
      item->SetTextExplicit(std::to_wstring(points).c_str(), 1);
    }
    const char* iconTexture = entry.hidden ? "hud_locked" : entry.unlocked ? entry.icon.c_str() : "unachieved";
    if (icon) icon->SetTexture(iconTexture);
    if (state) state->SetTexture(!entry.hidden && entry.unlocked ? "objective_done" : "");
    total += points;
    if (entry.unlocked) earned += points, ++unlockedCount;
  }
  if (m_pTotalPoints) {
    m_pTotalPoints->SetText(
        ("&MenuAchievements_Points& " + std::to_string(earned) + "/" + std::to_string(total)).c_str());
  }
  if (m_pTotalAchivments) {
    m_pTotalAchivments->SetText(("&MenuAchievements_Achievements_$& " + std::to_string(unlockedCount) + "/" +
                                 std::to_string(m_Entries.size()))
                                    .c_str());
  }
}

void MenuAchivments::OnListBoxSelectionChanged(IUIElement* listBox) {
  MenuQuickLoadShortcut::OnListBoxSelectionChanged(listBox);
  // The null test matters when the list was not found: a null argument would otherwise equal a
  // null m_pList.
  if (listBox && listBox == m_pList) ShowAchivmentData();
}

void MenuAchivments::ShowAchivmentData() {
  const int selected = m_pList ? m_pList->GetSelected() : -1;
  // Covers no list, no selection and a row index beyond the entries.
  if (selected < 0 || selected >= static_cast<int>(m_Entries.size())) return;
  IAchievementsInfoManager* info = engine::AchievementsInfo();
  if (!info) {
    CrashLog(kNoInfoLine, "MenuAchivments::ShowAchivmentData");
    return;
  }
  const AchievementEntry& entry = m_Entries[static_cast<size_t>(selected)];
  if (m_pTitle) {
    if (entry.hidden) {
      m_pTitle->SetText(kLockedKey);
    } else {
      m_pTitle->SetTextExplicit(info->GetName(entry.id).c_str());
    }
  }
  if (m_pDescription) {
    std::wstring text;
    if (entry.hidden) {
      text = TranslateKeyWide("&MenuAchievemenet_LockedInfo_$&");
    } else if (entry.unlocked) {
      text = info->GetDescription(entry.id);
    } else {
      text = info->GetUnachievedDescription(entry.id);
      // An empty text or the literal placeholder counts as missing, and the ordinary description
      // stands in for it.
      if (text.empty() || text == L"<String text>") text = info->GetDescription(entry.id);
    }
    const std::string image = entry.hidden ? "locked" : entry.unlocked ? entry.icon : "unachieved";
    const std::string source = "<img src=\"" + image + "\" width=\"64\" height=\"64\" style=\"float:left\">" + Narrow(text);
    m_pDescription->SetSourceString(source.c_str());
  }
  CAchievementsManager* manager = Achievements();
  // Hidden entries get no achievement here, so their progress is not given away.
  const CAchievementBase* achievement = manager && !entry.hidden ? manager->FindByPlatformId(entry.id) : nullptr;
  if (achievement) {
    ShowProgress(entry, *achievement);
  } else {
    HideProgress();
  }
}

// Each branch also hides the widgets it does not use, since the previous selection may have left
// them visible.
void MenuAchivments::ShowProgress(const AchievementEntry& entry, const CAchievementBase& achievement) {
  switch (achievement.GetProgressKind()) {
    case CAchievementBase::kProgressCounter: ShowCounterProgress(entry, achievement); break;
    case CAchievementBase::kProgressList: {
      SetShown(m_pProgressBar, false);
      SetShown(m_pProgress, false);
      std::vector<std::string> items;
      achievement.GetCompletedItems(items);
      // With no completed items the whole block stays hidden, heading included.
      SetShown(m_pProgressHtml, !items.empty());
      if (m_pProgressHtml) m_pProgressHtml->SetSourceString(BuildItemListHtml(entry.progressText, items).c_str());
      break;
    }
    default: HideProgress(); break;
  }
}

// With two counters the text receives both current values and the bar their sums: 3 of 10 and 2 of
// 5 give 3 and 2 in the text and 5 of 15 on the bar. With one counter the text receives the
// current value and the maximum.
void MenuAchivments::ShowCounterProgress(const AchievementEntry& entry, const CAchievementBase& achievement) {
  SetShown(m_pProgressHtml, false);
  int current = 0, maximum = 0;
  achievement.GetProgress(current, maximum);
  // An unlocked achievement shows its first counter as full, whatever count was reported.
  if (achievement.IsUnlocked()) current = maximum;
  int second = 0, secondMaximum = 0;
  const bool twoCounters = achievement.GetSecondCounter(second, secondMaximum);
  const std::wstring text = FillTextPlaceholders(
      entry.progressText, {std::to_wstring(current), std::to_wstring(twoCounters ? second : maximum)});
  if (m_pProgress) m_pProgress->SetTextExplicit(text.c_str());
  if (m_pProgressBar) {
    m_pProgressBar->Setup(nullptr, twoCounters ? maximum + secondMaximum : maximum);
    m_pProgressBar->SetValue(twoCounters ? current + second : current);
  }
  SetShown(m_pProgress, true);
  SetShown(m_pProgressBar, true);
}

void MenuAchivments::HideProgress() {
  SetShown(m_pProgressBar, false);
  SetShown(m_pProgress, false);
  SetShown(m_pProgressHtml, false);
}

std::string MenuAchivments::BuildItemListHtml(const std::wstring& progressText, const std::vector<std::string>& itemKeys) {
  std::string html = "<table width=\"100%\" align=\"center\">";
  if (!progressText.empty()) html += kRow + Narrow(progressText) + kRowEnd;
  const size_t listed = std::min(itemKeys.size(), kListedItems);
  for (size_t i = 0; i < listed; ++i) html += kRow + TranslatedItem(itemKeys[i]) + kRowEnd;
  // The "..." row takes the place of at least two items. When exactly one is left over, it is
  // listed itself, as it needs no more rows than the dots would.
  if (itemKeys.size() > kListedItems + 1) {
    html += "<tr><td  align=\"center\">...</td></tr>";
  } else if (itemKeys.size() == kListedItems + 1) {
    html += kRow + TranslatedItem(itemKeys[kListedItems]) + kRowEnd;
  }
  return html + "</table>";
}
