// Achievement and online-session pop-ups: the HUD shows them one at a time,
// the menu foreground takes an achievement the HUD has no room for.
#include <cwctype>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/GameModes/GameModeKelvo.h"

namespace {
constexpr const char* kAchievementsClass = "CAchievementsManager";
constexpr const char* kAchievementPanelClass = "HUDKelvoAchievement";
constexpr const char* kMusicPanelClass = "HUDKelvoMusic";
constexpr const char* kSessionPanelClass = "HUDKelvoMpFromSp";
constexpr float kSessionMessageTime = 10.0f;

IRacePopupPanel* PopupOfClass(const char* className) {
  return dynamic_cast<IRacePopupPanel*>(FindLiveObjectOfClass(className));
}

// A panel the HUD does not have holds nothing up.
bool IsFree(const IRacePopupPanel* panel) { return !panel || panel->IsPopupFree(); }

std::wstring Translated(const std::string& key) {
  if (!g_pTools) return std::wstring(key.begin(), key.end());
  return std::wstring(g_pTools->TranslateText(key.c_str()).c_str());
}

IRacePopupPanel* MenuForegroundPopup() {
  ILevel* menu = g_GameMenuModules.mainMenuModule;
  if (!menu || g_BrimelGameState.activeGameModule != menu) return nullptr;
  auto* screens = dynamic_cast<IKelvoMenuScreens*>(menu);
  return screens ? dynamic_cast<IRacePopupPanel*>(screens->GetScreenByClass(kelvo_hooks::kForegroundScreenClassName))
                 : nullptr;
}
}  // namespace

std::wstring GameModeKelvo::AchievementPopupText(int id, bool complete) {
  char key[32];
  std::snprintf(key, sizeof key, "&Ach_%03d_Name&", id);
  std::wstring text = Translated(key) + L" " + Translated(complete ? "&UNLOCKED&" : "&AchievmentIcon_progress&");
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

bool GameModeKelvo::HasHudPopupLayout() const {
  const auto* hud = dynamic_cast<const IRaceHudPopups*>(GetHUDManager());
  return hud && hud->HasPopupLayout();
}

void GameModeKelvo::QueueAchievementPopup(int id) { m_PendingAchievements.push_back(id); }

void GameModeKelvo::ShowPendingAchievement() {
  if (m_PendingAchievements.empty() || !GetLevel()) return;
  const int id = m_PendingAchievements.back();
  const auto* achievements = dynamic_cast<const IRaceAchievementPopups*>(FindLiveObjectOfClass(kAchievementsClass));
  if (!achievements || !achievements->HasAchievement(id)) {
    m_PendingAchievements.pop_back();
    return;
  }
  IRacePopupPanel* panel = PopupOfClass(kAchievementPanelClass);
  const bool hudFree = HasHudPopupLayout() && panel && panel->IsPopupFree() && IsFree(PopupOfClass(kMusicPanelClass)) &&
                       IsFree(PopupOfClass(kSessionPanelClass));
  if (!hudFree) {
    panel = MenuForegroundPopup();
    if (!panel || !panel->IsPopupFree()) return;
  }
  panel->ShowPopup(AchievementPopupText(id, achievements->IsAchievementComplete(id)), 0.0f);
  m_PendingAchievements.pop_back();
}

void GameModeKelvo::ShowSessionMessage(const std::wstring& text) {
  IRacePopupPanel* panel = PopupOfClass(kSessionPanelClass);
  if (!panel) return;
  const auto* settings = dynamic_cast<const IRaceSessionMessageSettings*>(g_pSettings);
  const bool allowed = !settings || settings->AreOnlineMessagesAllowed();
  if (!IsRacing() || !allowed) {
    if (panel->IsPopupVisible()) panel->PlayPopupLeave();
    return;
  }
  if (HasHudPopupLayout() && IsFree(PopupOfClass(kAchievementPanelClass))) panel->ShowPopup(text, kSessionMessageTime);
}

void GameModeKelvo::HideSessionMessage(bool force) {
  IRacePopupPanel* panel = PopupOfClass(kSessionPanelClass);
  if (!panel || panel->IsPopupLeaving()) return;
  const bool visible = panel->IsPopupVisible();
  if (visible || force != visible) panel->PlayPopupLeave();
}
