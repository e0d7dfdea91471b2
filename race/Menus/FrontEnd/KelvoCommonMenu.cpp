/*
 * Shows queued rewards as pop-ups over the front end, driven from OnPostUpdate. Each frame it
 * checks whether a pop-up may open, takes the records of one kind from PendingAwards, and then
 * updates the reward film. m_bAwardPopupOpen ties these steps together: it blocks a second pop-up
 * and holds the film at full opacity until an answer or CloseAwardPopup clears it. Rewards that
 * cannot be shown yet stay queued and are tried again on a later frame.
 */
#include "race/Menus/FrontEnd/KelvoCommonMenu.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/AwardPopupDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/services/platform_events.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Achievements/PendingAwards.h"

CRTTIGameScript<KelvoCommonMenu> KelvoCommonMenu::s_RTTI("KelvoCommonMenu", KelvoCommonMenu::kClassId,
                                                         &NoRTTIFields, &MenuCommon::s_RTTI);

namespace {

constexpr int kCommonMenuFrontEndSet = 2;
// Level, level-up, medal and skill records ride along with the next pop-up.
constexpr int kCommonMenuCountedKinds[] = {1, 2, 4, 5, 13, 14, 17, 18, 11, 7, 9, 8, 10, 12};

std::vector<MenuAward> CommonMenuAwards(std::vector<PendingAward> taken) {
  std::vector<MenuAward> records;
  records.reserve(taken.size());
  for (PendingAward& award : taken) {
    records.push_back(MenuAward{award.title.c_str(), std::move(award.icon), std::move(award.name), award.group});
  }
  return records;
}

}  // namespace

int KelvoCommonMenu::GetTakeCount(int kind) {
  switch (kind) {
    case 1:
    case 2: return 0;
    case 4:
    case 5: return 2;
    case 6: return 10;
    case 11:
    case 13: return 3;
    default: return 1;
  }
}

// Only looks at the queue and removes nothing. Kinds such as 0, 3 and 6 are not counted here,
// although OpenAwardPopup does take them.
bool KelvoCommonMenu::AreAwardsPending() {
  return std::any_of(std::begin(kCommonMenuCountedKinds), std::end(kCommonMenuCountedKinds),
                     [](int kind) { return !PendingAwards::Find(kind).empty(); });
}

void KelvoCommonMenu::Show(void* data) {
  UIMainMenuScreen::Show(data);
  ShowFilmForQueue();
}

// Sets the film at once, without a fade. If rewards are pending but no pop-up can open,
// FadeRewardFilm starts lowering it on the next update.
void KelvoCommonMenu::ShowFilmForQueue() {
  if (!m_pRewardBackgroundMovie) return;
  const bool pending = AreAwardsPending();
  m_pRewardBackgroundMovie->SetVisible(pending);
  m_pRewardBackgroundMovie->SetOpacity(pending ? 1.0f : 0.0f);
}

void KelvoCommonMenu::OnPostUpdate() {
  UIMainMenuScreen::OnPostUpdate();
  // Opening comes before the fade, so the film is at full opacity in the same frame the pop-up
  // appears.
  if (CanOpenAwardPopup()) OpenAwardPopup();
  FadeRewardFilm();
}

bool KelvoCommonMenu::CanOpenAwardPopup() const {
  auto* module = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  if (!module || module->GetMenuMode() != kCommonMenuFrontEndSet) return false;
  if (m_bAwardPopupOpen || !AreAwardsPending()) return false;
  // The credits and the race intro play to the end uninterrupted.
  const int current = module->GetCurrentScreenId();
  for (int quiet : {g_MainMenuScreenIds.credits, g_KelvoMenuScreenIds._UI_RACE_INTRO_CUTSCENE}) {
    // The test for a negative id keeps a screen that was never registered from matching a negative
    // current id.
    if (quiet >= 0 && current == quiet) return false;
  }
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (game && game->IsInvitePending()) return false;
  return !engine::Platform().IsSystemOverlayOpen();
}

void KelvoCommonMenu::OpenAwardPopup() {
  m_bLevelAwardShown = false;
  // Starts from the lowest kind and stops after one pop-up. With kinds 0 and 7 queued, 0 is shown
  // first and 7 after it closes; a kind 3 record left alone then waits until a counted kind
  // arrives.
  for (int kind = 0; kind <= kLastAwardKind; ++kind) {
    std::vector<MenuAward> records = CommonMenuAwards(PendingAwards::Take(kind, GetTakeCount(kind)));
    if (records.empty()) continue;
    if (kind == kLevelAwardKind) m_bLevelAwardShown = true;
    // The pop-up draws its own content; the texts only satisfy the dialog.
    MenuYesNoDialog* dialog = ShowYesNoDialogExplicit(kCodeRewardNotice, MenuYesNoDialogInfo::kOneButton, L"TEST",
                                                      L"", L"", L"", "", L"", true);
    m_bAwardPopupOpen = true;
    if (auto* popup = dynamic_cast<AwardPopupDialog*>(dialog)) {
      popup->ShowAward(records, kind, false);
      m_pAwardPopup = popup;
    }
    return;
  }
}

void KelvoCommonMenu::FadeRewardFilm() {
  IUIImage* film = m_pRewardBackgroundMovie;
  if (!film) return;
  if (m_bAwardPopupOpen) {
    film->SetVisible(true);
    film->SetOpacity(1.0f);
    return;
  }
  if (!film->IsVisible() && film->GetOpacity() <= 0.0f) return;
  // At 4 per second the film is gone in a quarter of a second; a 0.02 s frame takes it from 1.0 to
  // 0.92.
  const float opacity = film->GetOpacity() - kFilmFadePerSecond * GetTimeDelta();
  if (opacity < 0.0f) {
    film->SetVisible(false);
    film->SetOpacity(0.0f);
  } else {
    film->SetOpacity(opacity);
  }
}

// Only forgets the pop-up; closing the dialog is left to the callers.
void KelvoCommonMenu::ClearAwardState() {
  m_bAwardPopupOpen = false;
  m_bLevelAwardShown = false;
  m_pAwardPopup = nullptr;
}

void KelvoCommonMenu::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  // Cleared before the base handler, so whatever that runs already sees no pop-up open.
  if (typeCode == kCodeRewardNoticeOther || typeCode == kCodeRewardNotice) ClearAwardState();
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kCodeRewardNotice) {
    m_bAwardPopupOpen = false;
    m_bLevelAwardShown = false;
  }
}

void KelvoCommonMenu::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  if (typeCode != kCodeDisplayChangeQuestion) return;
  // Run from the module's own schedule, after the dialog has gone.
  if (auto* module = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) {
    module->CallMethodIn(&g_MainMenuModuleRevertResolutionChangeMethod, 0.0f);
  }
}

// Closes the pop-up as if it had been answered with yes. The pointer is copied first because the
// owner's yes handler may clear m_pAwardPopup, and the countdown is stopped before the answer is
// given. The final clear also covers a pop-up without an owner.
void KelvoCommonMenu::CloseAwardPopup() {
  AwardPopupDialog* popup = m_bAwardPopupOpen ? m_pAwardPopup : nullptr;
  if (!popup) return;
  popup->StopCountdown();
  UIMenuScreen* owner = popup->m_pOwner;
  if (owner) {
    owner->OnYesNoDialogYes(popup->m_nType, popup);
    owner->CloseYesNoDialog(popup, true);
  }
  ClearAwardState();
}
