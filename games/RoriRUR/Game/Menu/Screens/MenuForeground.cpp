/*
 * Refreshes the menu title after each update and runs two pop-ups, music and achievement, that
 * exclude each other through musicShown and achievementShowing. Both play as named frames on
 * timelines, the music on this screen's own and the achievement on its group's. The achievement
 * flag is cleared by a delayed call or by OnHide. Elements that were not found stay null and are
 * skipped.
 */
#include "games/RoriRUR/Game/Menu/Screens/MenuForeground.h"

#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/Menu/Screens/MainMenuScreenLinks.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_timeline.h"

CRTTIGameScript<MenuForeground> MenuForeground::s_RTTI("MenuForeground", MenuForeground::kClassId, &NoRTTIFields,
                                                       &UIMainMenuScreen::s_RTTI);
const CRTTIVoidMethod g_MenuForegroundAchievementEndMethod(
    &MenuForeground::s_RTTI, "AvhievementAminEndClbk",
    &ScriptMethod<MenuForeground, &MenuForeground::AvhievementAminEndClbk>);

namespace {

constexpr float kMusicFontScale = 0.4f;
constexpr float kTitleShadowOffset = 2.0f;
constexpr double kProgressUnits = 100.0;

// Gives null for a null root or a wrong type, so the children of a missing group come out null
// too. A group must be bound before its children.
template <typename T>
T* Bound(IUIElement* root, const char* name) {
  return root ? dynamic_cast<T*>(root->FindElement(name, true)) : nullptr;
}

void ForegroundJump(IUIElementTimeLine* timeline, const char* frame) {
  if (timeline) timeline->JumpToNamedFrame(engine::ui::GetNFIdByName(frame), 0.0);
}

}  // namespace

void MenuForeground::OnInit() {
  UIMainMenuScreen::OnInit();
  musicTitleText = Bound<IUIText>(this, "MusicTitle");
  musicBandText = Bound<IUIText>(this, "MusicBand");
  musicAlbumText = Bound<IUIText>(this, "MusicAlbum");
  menuTitleGroup = Bound<IUIGroup>(this, "G_MenuTitle");
  menuTitleText = Bound<IUIText>(menuTitleGroup, "T_MenuTitle");
  achievementNameText = Bound<IUIText>(this, "T_AchName");
  achievementIcon = Bound<IUIImage>(this, "I_Icon");
  progressGroup = Bound<IUIGroup>(this, "G_Progress");
  progressFill = Bound<IUIImage>(progressGroup, "I_ProgressFill");
  progressInfoText = Bound<IUIText>(progressGroup, "T_ProgressInfo");
  achievementGroup = FindElement("KelvoAchievement", true);
  if (musicBandText) musicBandText->SetAnimationSupervisor(this);
  for (IUIText* text : {musicTitleText, musicBandText, musicAlbumText}) {
    if (text) text->SetFontScale(kMusicFontScale);
  }
  if (progressFill) {
    // The fill's timeline serves as a gauge: it is held still, and ShowAchievement jumps it to the
    // share reached.
    progressFill->JumpToTime(0.0);
    progressFill->StopAnimation();
  }
}

void MenuForeground::OnShow() {
  UIMainMenuScreen::OnShow();
  shown = true;
}

void MenuForeground::OnHide() {
  UIMainMenuScreen::OnHide();
  shown = musicShown = achievementShowing = false;
}

void MenuForeground::HideScreen(bool immediate) {
  // Cancels the pending end call, so it can't fire for a screen that is on its way out.
  DisableCallMethod(&g_MenuForegroundAchievementEndMethod);
  UIMainMenuScreen::HideScreen(immediate);
}

void MenuForeground::OnPostUpdate() {
  UpdateMenuTitle();
  UIMainMenuScreen::OnPostUpdate();
}

UIMainMenuScreen* MenuForeground::CurrentMenuScreen() {
  IMainMenuScreenHost* host = GetMainMenuHost();
  const int current = host ? host->GetCurrentScreenId() : -1;
  // The lookup and cast run only when the id changes. The pointer is reused until then, so the
  // screen must live as long as its id stays current.
  if (current != titleScreenId) {
    titleScreenId = current;
    // A current id of 0 or more proves host is not null, because a null host gives -1.
    titleScreen = current >= 0 ? dynamic_cast<UIMainMenuScreen*>(host->GetMenuScreen(current, false)) : nullptr;
  }
  return titleScreen;
}

void MenuForeground::UpdateMenuTitle() {
  if (!GetLevel() || !menuTitleGroup || !menuTitleText) return;
  std::string title;
  if (UIMainMenuScreen* screen = CurrentMenuScreen()) screen->GetMenuTitle(title, "");
  menuTitleText->Show();
  // The text is set only when it differs, which spares a new layout on every frame.
  if (title != menuTitleText->GetText()) menuTitleText->SetText(title.c_str());
  menuTitleText->SetShadow(kTitleShadowOffset, kTitleShadowOffset);
  menuTitleGroup->SetVisible(!title.empty());
}

bool MenuForeground::ShowMusicInfo() {
  if (achievementShowing) return true;
  ForegroundJump(this, "MusicTransIn");
  musicShown = true;
  return false;
}

void MenuForeground::HideMusicInfo(bool immediate) {
  ForegroundJump(this, immediate ? "MusicHide" : "MusicTransOut");
  // Cleared as soon as the way out starts, so an achievement may begin while the music text is
  // still leaving.
  musicShown = false;
}

void MenuForeground::SetMusicTexts(const std::wstring& title, const std::wstring& band, const std::wstring& album) {
  if (musicTitleText) musicTitleText->SetTextExplicit(title.c_str());
  if (musicBandText) musicBandText->SetTextExplicit(band.c_str());
  if (musicAlbumText) musicAlbumText->SetTextExplicit(album.c_str());
}

void MenuForeground::ShowStoredMusicInfo() { SetMusicTexts(storedTitle, storedBand, storedAlbum); }

// Takes album, band, title, the reverse of SetMusicTexts. All three are wide strings, so a swapped
// call would still compile.
void MenuForeground::StoreMusicInfo(const std::wstring& album, const std::wstring& band, const std::wstring& title) {
  storedAlbum = album;
  storedBand = band;
  storedTitle = title;
}

void MenuForeground::ShowAchievement(const IMenuAchievement& achievement, const std::wstring& nameText) {
  if (musicShown || achievementShowing) return;
  if (achievementNameText) achievementNameText->SetTextExplicit(nameText.c_str());
  if (achievementIcon) {
    const std::string key = "achieve" + std::to_string(achievement.GetAchievementNumber());
    achievementIcon->SetTexture(achievement.GetIconTexture(key).c_str());
  }
  unsigned current = 0;
  unsigned goal = 0;
  achievement.GetProgress(current, goal);
  if (!progressGroup) return;
  // One-step achievements get no bar, and the test also keeps a goal of 0 out of the division
  // below.
  if (goal <= 1) {
    progressGroup->Hide();
  } else {
    progressGroup->Show();
    if (progressFill) {
      // 30 of 120 gives 25, the time the fill jumps to; 130 of 120 would give about 108 and is
      // clamped to 100.
      const double share = static_cast<double>(current) * kProgressUnits / static_cast<double>(goal);
      progressFill->JumpToTime(std::clamp(share, 0.0, kProgressUnits));
      progressFill->StopAnimation();
    }
    if (progressInfoText) {
      char info[32];
      std::snprintf(info, sizeof(info), "%d / %d", static_cast<int>(current), static_cast<int>(goal));
      progressInfoText->SetTextExplicit(std::wstring(info, info + std::char_traits<char>::length(info)).c_str());
    }
  }
  SetAnimationSpeed(1.0);
  if (!achievementGroup) return;
  ForegroundJump(achievementGroup, "ShowAchievementAnim");
  // Set only together with the delayed call that clears it after kAchievementSeconds; set alone it
  // would block both pop-ups until the screen hides.
  achievementShowing = true;
  CallMethodIn(&g_MenuForegroundAchievementEndMethod, kAchievementSeconds);
}

void MenuForeground::AvhievementAminEndClbk() { achievementShowing = false; }

std::string MenuForeground::GetDebugStateText() const {
  std::string state = UIMainMenuScreen::GetDebugStateText();
  if (musicShown) state += " music";
  if (achievementShowing) state += " achievement";
  return state;
}
