// Achievement and online-session pop-ups: the HUD shows them one at a time,
// the menu foreground takes an achievement the HUD has no room for.
#include <algorithm>
#include <cwctype>

#include "games/GameEngine/EngineServices.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuForeground.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Network/HUDKelvoMpFromSp.h"
#include "race/HUD/Widgets/Popups/HUDKelvoPopups.h"
#include "race/Progression/Achievements/Achievements.h"

namespace {
constexpr const char* kAchievementsClass = "CAchievementsManager";
constexpr float kSessionMessageTime = 10.0f;

// Without the tools object the key itself comes back, widened character by character, so the
// caller still gets text to show.
std::wstring Translated(const std::string& key) {
  if (!g_pTools) return std::wstring(key.begin(), key.end());
  return std::wstring(g_pTools->TranslateText(key.c_str()).c_str());
}

// The menu foreground, while the menu level is the active one.
MenuForeground* MenuForegroundPopup() {
  // Both tests are needed: the menu module can exist while another module is active, and then
  // nullptr keeps an achievement from going to a menu that isn't the active one.
  ILevel* menu = g_GameMenuModules.mainMenuModule;
  if (!menu || g_BrimelGameState.activeGameModule != menu) return nullptr;
  auto* screens = dynamic_cast<IKelvoMenuScreens*>(menu);
  return screens ? dynamic_cast<MenuForeground*>(screens->GetScreenByClass(kelvo_hooks::kForegroundScreenClassName))
                 : nullptr;
}

// An achievement as the menu foreground reads it: its picture and progress
// as the race HUD shows them.
class MenuAchievementOf : public IMenuAchievement {
 public:
  // Holds a reference, not a copy, so an instance must not outlive the achievement it wraps.
  MenuAchievementOf(const CAchievementBase& achievement, int id) : achievement_(achievement), id_(id) {}
  int GetAchievementNumber() const override { return id_; }
  std::string GetIconTexture(const std::string& key) const override {
    (void)key;
    std::string texture;
    achievement_.GetIconTexture(texture);
    return texture;
  }
  void GetProgress(unsigned& current, unsigned& goal) const override {
    int value = 0;
    int target = 0;
    achievement_.GetProgress(value, target);
    // Clamping comes before the cast because a negative int turned unsigned would read as a huge
    // count; -1 becomes 0 here.
    current = static_cast<unsigned>(std::max(value, 0));
    goal = static_cast<unsigned>(std::max(target, 0));
  }

 private:
  const CAchievementBase& achievement_;
  int id_;
};

// A panel the HUD does not have holds nothing up.
template <class Panel>
bool IsShowing(const Panel* panel) {
  return panel && panel->IsShowing();
}

// The callers' common test before they send the offer away.
void SendOfferAway(HUDKelvoMpFromSp* offer) {
  if (offer && offer->CanLeave()) offer->PlayTransOut();
}
}  // namespace

// The id is padded to three digits, so id 7 looks up "&Ach_007_Name&". The translated name and the
// state word are joined first and upper-cased together.
std::wstring GameModeKelvo::AchievementPopupText(int id, bool complete) {
  char key[32];
  std::snprintf(key, sizeof key, "&Ach_%03d_Name&", id);
  return UpperCase(Translated(key) + L" " + Translated(complete ? "&UNLOCKED&" : "&AchievmentIcon_progress&"));
}

bool GameModeKelvo::HasHudPopupLayout() const {
  const HUDManagerKelvo* hud = GetHUDManager();
  return hud && hud->IsShown();
}

// ShowPendingAchievement takes from the back, so the newest id is shown first: after queuing 3 and
// then 5, 5 comes up before 3. Duplicates are kept and take a turn each.
void GameModeKelvo::QueueAchievementPopup(int id) { m_PendingAchievements.push_back(id); }

// Handles at most one id per call. The id leaves the list once it is shown or turns out to be
// unknown; while neither the HUD nor the menu can take it, it stays for a later call.
void GameModeKelvo::ShowPendingAchievement() {
  if (m_PendingAchievements.empty() || !GetLevel()) return;
  const int id = m_PendingAchievements.back();
  const auto* achievements = dynamic_cast<const IRaceAchievementPopups*>(FindLiveObjectOfClass(kAchievementsClass));
  const CAchievementBase* achievement = achievements ? achievements->FindPopupAchievement(id) : nullptr;
  // An id that can't be resolved is dropped, as it would otherwise stay at the back and block the
  // ids queued before it.
  if (!achievement) {
    m_PendingAchievements.pop_back();
    return;
  }
  const std::wstring text = AchievementPopupText(id, achievements->IsAchievementComplete(id));
  const HUDManagerKelvo* hud = GetHUDManager();
  HUDKelvoAchievement* panel = hud ? hud->GetAchievement() : nullptr;
  const HUDKelvoMpFromSp* offer = hud ? hud->GetMpFromSp() : nullptr;
  // The order matters: HasHudPopupLayout is false without a HUD, so hud is not null by the time
  // GetMusic is called on it.
  const bool hudFree = HasHudPopupLayout() && panel && !panel->IsShowing() && !IsShowing(hud->GetMusic()) &&
                       !(offer && offer->IsVisible());
  if (hudFree) {
    panel->SetAchievement(*achievement, text);
    panel->Show();
  } else {
    MenuForeground* menu = MenuForegroundPopup();
    // Returning before the pop is what keeps the id pending.
    if (!menu || !menu->IsShown() || menu->IsAchievementShowing() || menu->IsMusicInfoShown()) return;
    menu->ShowAchievement(MenuAchievementOf(*achievement, id), text);
  }
  m_PendingAchievements.pop_back();
}

// Returns true only when the text was handed to the panel. On a refusal the panel, if there is
// one, is also asked to leave, so a message already up does not linger.
bool GameModeKelvo::ShowSessionMessage(const std::wstring& text) {
  const HUDManagerKelvo* hud = GetHUDManager();
  HUDKelvoMpFromSp* offer = hud ? hud->GetMpFromSp() : nullptr;
  if (!offer) return false;
  const auto* settings = dynamic_cast<const IRaceSessionMessageSettings*>(g_pSettings);
  // Settings that are missing or don't offer this interface count as allowing messages.
  const bool allowed = !settings || settings->AreOnlineMessagesAllowed();
  if (IsRacing() && allowed && HasHudPopupLayout() && !IsShowing(hud->GetAchievement())) {
    offer->ShowMessage(text, kSessionMessageTime);
    return true;
  }
  SendOfferAway(offer);
  return false;
}

void GameModeKelvo::HideSessionMessage(bool force) {
  const HUDManagerKelvo* hud = GetHUDManager();
  HUDKelvoMpFromSp* offer = hud ? hud->GetMpFromSp() : nullptr;
  if (!offer || offer->IsLeaving()) return;
  const bool visible = offer->IsVisible();
  // With the panel visible this always holds. With it hidden, force decides: true differs from
  // false and plays the transition, false leaves the panel alone.
  if (visible || force != visible) offer->PlayTransOut();
}

void GameModeKelvo::CloseHUDPanel(bool force) { HideSessionMessage(force); }
