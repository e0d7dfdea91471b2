// The browser's focus with the keyboard layout, where two proxies stand for
// the card area and the challenge entry and grow a bar under themselves while
// they hold the focus; the per-frame emphasis of the area that has it and the
// challenge button's text; and the mouse over the cards and the marks.
#include <algorithm>
#include <cmath>
#include <string>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/services/devices.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace {

constexpr float kFocusChallengeScaleMax = 1.3f;
// Added to the remaining gap in each approach, so the speed never falls to nothing near the goal
// and the clamps are really reached.
constexpr float kFocusApproachLead = 0.15f;
constexpr float kFocusChallengeRate = 8.0f;
constexpr float kFocusEpisodesRate = 4.0f;
constexpr float kFocusEpisodesDimmed = 0.85f;
constexpr float kFocusBarRate = 7.0f;
constexpr int kFocusMarkCount = 10;
// Of every six seconds the keyboard's click hint shows for three.
constexpr int kFocusHintCycle = 6, kFocusHintFrom = 2;

// Without a game object the answer is false, so the pad and mouse look applies.
bool FocusKeyboardLayout() { return g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed(); }

bool FocusHeld(const UIButton* button) { return button && button->IsFocus(); }

bool FocusUsableLink(const IUIElementControl* control) {
  return control && control->CanFocus() && control->IsEnabled();
}

bool FocusUnder(const IUIElement* element, float x, float y) {
  return element && element->IsVisible() && element->InExtents(x, y);
}

// A bar grows under the proxy holding the focus and shrinks away from one
// that lost it.
float FocusBarScale(float s, float target, bool focused, float dt) {
  // Leaving the keyboard layout drops the bar to zero at once, with no shrinking.
  if (!FocusKeyboardLayout()) return 0.0f;
  // The step is proportional to the gap plus the lead. With s 0, target 1 and dt 0.02 it adds 0.02
  // * 1.15 * 7 = 0.161; near the end the min stops it exactly on target.
  if (focused && s <= target) return std::min(s + dt * (target - s + kFocusApproachLead) * kFocusBarRate, target);
  if (!focused && s > 0.0f) return std::max(s - dt * (s + kFocusApproachLead) * kFocusBarRate, 0.0f);
  return s;
}

}  // namespace

// ---- the proxies -----------------------------------------------------------------------------

void KelvoTournamentMenu::UpdateOffRoadButton() {
  // Joins the two proxies to each other, then enables the challenge proxy only in the episodes
  // view, outside multiplayer picking and with challenge events to show.
  if (!FocusKeyboardLayout() || !m_pBackButton || !m_pFakeEpisodesFocus || !m_pFakeOffRoadFocus) return;
  m_pFakeEpisodesFocus->SetNewNavigationConnection(engine::ui::kNavPrevious, m_pFakeOffRoadFocus);
  m_pFakeOffRoadFocus->SetNewNavigationConnection(engine::ui::kNavNext, m_pFakeEpisodesFocus);
  const bool open = m_pManager && m_pManager->CountChallengeEvents(false) > 0 && !IsMultiplayerPicking() &&
                    m_nView == kViewEpisodes;
  if (open) {
    m_pFakeOffRoadFocus->SetEnable(true);
    return;
  }
  // Focus moves to the card proxy before the disabling, so it is not left on a control that no
  // longer takes it.
  if (m_pFakeOffRoadFocus->IsFocus()) FocusControl(m_pFakeEpisodesFocus, true);
  m_pFakeOffRoadFocus->SetEnable(false);
}

// Closes a ring with the links of UpdateOffRoadButton: card proxy, first control, last control,
// challenge proxy, card proxy. Null entries are skipped, and a list of nothing but nulls adds no
// links to the proxies.
void KelvoTournamentMenu::ChainNavigation(const std::vector<IUIElementControl*>& controls) {
  if (controls.empty() || !m_pFakeEpisodesFocus) {
    UIMainMenuScreen::ChainNavigation(controls);
    return;
  }
  IUIElementControl* first = nullptr;
  IUIElementControl* last = nullptr;
  for (IUIElementControl* control : controls) {
    if (!control) continue;
    if (!first) first = control;
    last = control;
    control->SetNewNavigationConnection(engine::ui::kNavUp, m_pFakeEpisodesFocus);
  }
  if (last && m_pFakeOffRoadFocus) {
    last->SetNewNavigationConnection(engine::ui::kNavNext, m_pFakeOffRoadFocus);
    m_pFakeOffRoadFocus->SetNewNavigationConnection(engine::ui::kNavPrevious, last);
  }
  if (first) {
    first->SetNewNavigationConnection(engine::ui::kNavPrevious, m_pFakeEpisodesFocus);
    m_pFakeEpisodesFocus->SetNewNavigationConnection(engine::ui::kNavNext, first);
    // A Down link that still works is kept, because OnFocusSetChild stores the button last used
    // there; only a missing, disabled or unfocusable one falls back to the first control.
    if (!FocusUsableLink(m_pFakeEpisodesFocus->GetNavigationConnection(engine::ui::kNavDown))) {
      m_pFakeEpisodesFocus->SetNewNavigationConnection(engine::ui::kNavDown, first);
    }
  }
  UIMainMenuScreen::ChainNavigation(controls);
  UpdateOffRoadButton();
}

// The test of child before each comparison matters: a member that was not found is null too, and a
// null child would otherwise match it.
void KelvoTournamentMenu::OnFocusSetChild(IUIElementControl* child) {
  if (child && child == m_pFakeEpisodesFocus) FocusEventIcon();
  if (child && child == m_pBackButton) DefocusEventIcon();
  // Down from the card area leads back to the button last used below it.
  for (UIButton* below :
       {m_pBackButton, m_pGainLevelButton, m_pWinRaceButton, m_pStartTournamentButton, m_pClearQueueButton}) {
    if (child && child == below && m_pFakeEpisodesFocus) {
      m_pFakeEpisodesFocus->SetNewNavigationConnection(engine::ui::kNavDown, below);
    }
  }
  UIMainMenuScreen::OnFocusSetChild(child);
}

void KelvoTournamentMenu::UpdateEpisodesFocusBkg() {
  IUIElement* bar = FindElement("I_FocusBkg", true);
  if (!bar || !m_pFakeEpisodesFocus) return;
  // Length follows the number of tournaments: four give 0.5, and with a progress width of 400 the
  // bar shifts by -0.5 * 400 * 0.5 = -100. Nine give 1 and no shift.
  const float target = static_cast<float>(GetTournamentCount() + 1) * 0.1f;
  const float width = m_pTournamentProgress ? m_pTournamentProgress->GetWidth() : 0.0f;
  bar->SetRelativePos(vec3(-0.5f * width * (1.0f - target), 0.0f, 0.0f));
  const float s = FocusBarScale(bar->GetScale().x, target, FocusHeld(m_pFakeEpisodesFocus),
                                static_cast<float>(GetTimeDelta()));
  bar->SetScale(vec3(s, 1.0f, 0.0f));
}

void KelvoTournamentMenu::UpdateOffRoadFocusBkg() {
  IUIElement* bar = FindElement("I_OffRoadFocusBkg", true);
  if (!bar || !m_pFakeOffRoadFocus) return;
  const float s =
      FocusBarScale(bar->GetScale().x, 1.0f, FocusHeld(m_pFakeOffRoadFocus), static_cast<float>(GetTimeDelta()));
  bar->SetScale(vec3(s, 1.0f, 0.0f));
}

// ---- the emphasis and the challenge button ---------------------------------------------------

void KelvoTournamentMenu::UpdateChallengeEmphasis(float dt) {
  const bool keyboard = FocusKeyboardLayout();
  if (m_pChallengeInfo) {
    if (IUIElement* keys = FindElement("I_OffRoad_PC", true)) {
      // Outside the keyboard layout nothing holds the focus for this picture, so it counts as
      // active throughout.
      const bool active = !keyboard || (m_nView == kViewEpisodes && FocusHeld(m_pFakeOffRoadFocus));
      float s = keys->GetScale().x;
      if (active && s < kFocusChallengeScaleMax) {
        // Growth and the pulse animation must not run together. Stopping may catch the pulse part
        // faded, hence the opacity put back to full.
        if (keys->IsAnimationPlaying()) keys->StopAnimation();
        if (keys->GetOpacity() < 1.0f) keys->SetOpacity(1.0f);
        // From 1.0 with dt 0.02 the scale gains 0.02 * 0.45 * 8 = 0.072, slowing as it nears 1.3.
        s = std::min(s + dt * (kFocusChallengeScaleMax - s + kFocusApproachLead) * kFocusChallengeRate,
                     kFocusChallengeScaleMax);
      } else if (!active && s > 1.0f) {
        s -= dt * (s - 1.0f + kFocusApproachLead) * kFocusChallengeRate;
        // The clamp gives exactly 1, so the next frame fails s > 1 and the pulse is restarted
        // once, not every frame.
        if (s <= 1.0f) {
          s = 1.0f;
          // Back at rest it pulses again.
          if (!keys->IsAnimationPlaying()) {
            keys->PlayAnimation();
            keys->JumpToNamedFrame(keys->GetNFIdByName("AppearLoop"), 0.0);
          }
        }
      }
      keys->SetScale(vec3(s, s, 0.0f));
    }
  }
  if (m_pChallengeButtonGroup) {
    m_pChallengeButtonGroup->SetVisible(!keyboard);
    if (auto* label = dynamic_cast<IUIText*>(m_pChallengeButtonGroup->FindElement("T_KelvoChallengeAvailable", true))) {
      bool fresh = false;
      const Tournament* challenge =
          m_pManager && m_pManager->GetChallengeTournamentIndex() >= 0 ? GetTournament(m_pManager->GetChallengeTournamentIndex())
                                                                      : nullptr;
      // One new event is enough for the "new" label; without a challenge tournament the loop does
      // not run.
      for (size_t i = 0; challenge && i < challenge->m_Events.size(); ++i) fresh = fresh || challenge->m_Events[i]->m_New;
      const char* key = fresh ? "&MenuGarage_New&" : "&MenuTournament_View&";
      if (keyboard) {
        // Whole seconds drive the cycle: second 9 gives 9 % 6 = 3 and shows the click hint, second
        // 12 gives 0 and leaves the label chosen above.
        const int seconds = g_pGame ? static_cast<int>(g_pGame->GetGameTime()) : 0;
        if (!m_pManager || m_pManager->CountChallengeEvents(true) == 0) {
          key = "&MenuTournament_View&";
        } else if (seconds % kFocusHintCycle > kFocusHintFrom) {
          key = "&MenuTournament_ClickHere&";
        }
      }
      label->SetText(key);
    }
  }
  if (m_pEpisodes) {
    // The cards fade between 0.85 and 1 rather than scale. Losing the focus at full opacity with
    // dt 0.02 takes off 0.02 * 0.3 * 4 = 0.024.
    const bool active = !keyboard || (m_nView == kViewEpisodes && FocusHeld(m_pFakeEpisodesFocus));
    float o = m_pEpisodes->GetOpacity();
    if (active && o < 1.0f) {
      o = std::min(o + dt * (1.0f - o + kFocusApproachLead) * kFocusEpisodesRate, 1.0f);
    } else if (!active && o > kFocusEpisodesDimmed) {
      o = std::max(o - dt * (o - kFocusEpisodesDimmed + kFocusApproachLead) * kFocusEpisodesRate,
                   kFocusEpisodesDimmed);
    }
    m_pEpisodes->SetOpacity(o);
  }
}

// ---- the mouse over the cards ----------------------------------------------------------------

bool KelvoTournamentMenu::OnInputMouseAxis(int axis, float delta) {
  (void)axis, (void)delta;
  if (!IsVisible()) return false;
  float x = 0.0f, y = 0.0f;
  // The event carries only a movement along one axis, so the position is asked of the devices.
  engine::Devices().GetCursorPos(x, y);
  OnMouseMove(x, y);
  // Others follow the pointer too.
  return false;
}

// Tests the same areas as EpisodesMouseTarget but only answers whether one is hit, so an area
// added to one belongs in the other as well.
bool KelvoTournamentMenu::EpisodesMouseOver(float x, float y) const {
  for (int card = 0; card < 7; ++card) {
    if (FocusUnder(GetCard(card), x, y)) return true;
  }
  for (int i = 0; m_pTournamentProgress && i < kFocusMarkCount; ++i) {
    if (FocusUnder(m_pTournamentProgress->FindElement(("G_Event" + std::to_string(i)).c_str(), true), x, y)) return true;
  }
  return m_pTournamentProgress && (FocusUnder(m_pTournamentProgress->FindElement("I_Right", true), x, y) ||
                                   FocusUnder(m_pTournamentProgress->FindElement("I_Left", true), x, y));
}

// Later tests overwrite earlier ones: marks win over cards and the arrow pictures over both. The
// result can lie outside the list, such as -1 from the left arrow on the first tournament, so the
// caller checks the range.
int KelvoTournamentMenu::EpisodesMouseTarget(float x, float y) const {
  int target = -1;
  // Where cards overlap, the one drawn nearest the front takes the click.
  const int front = m_TopCard + m_nSelected - 3;
  for (int card = 0; card < 7; ++card) {
    if (!FocusUnder(GetCard(card), x, y)) continue;
    // Slot 3 is the selected tournament: with 5 selected, slot 4 stands for 6 and slot 1 for 3.
    const int tournament = m_nSelected + card - 3;
    // With the front at 5, a hit on both 6 and 7 keeps 6, as its distance 1 beats 2. A negative
    // target counts as no hit yet and is replaced by the next one.
    if (target < 0 || std::abs(tournament - front) < std::abs(target - front)) target = tournament;
  }
  for (int i = 0; m_pTournamentProgress && i < kFocusMarkCount; ++i) {
    if (FocusUnder(m_pTournamentProgress->FindElement(("G_Event" + std::to_string(i)).c_str(), true), x, y)) target = i;
  }
  if (m_pTournamentProgress && FocusUnder(m_pTournamentProgress->FindElement("I_Right", true), x, y)) {
    target = m_nSelected + 1;
  }
  if (m_pTournamentProgress && FocusUnder(m_pTournamentProgress->FindElement("I_Left", true), x, y)) {
    target = m_nSelected - 1;
  }
  return target;
}

bool KelvoTournamentMenu::EpisodesMousePress(float x, float y) {
  if (m_nView != kViewEpisodes || m_bCarouselMoving) return false;
  // The arrows' buttons take their own clicks.
  if (FocusUnder(m_pLeftButton, x, y) || FocusUnder(m_pRightButton, x, y)) return false;
  const int target = EpisodesMouseTarget(x, y);
  if (target < 0 || target >= GetTournamentCount()) return false;
  // Stored before the press, because OnNamedFrame reads it at the end of each step and presses on
  // until the selection gets there. From 2 to 5 this call asks for the first step only.
  m_nTarget = target;
  OnButtonPressed(target == m_nSelected ? m_pContinueButton : target < m_nSelected ? m_pLeftButton : m_pRightButton, 1);
  return true;
}
