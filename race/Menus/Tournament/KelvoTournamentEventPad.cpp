// The events view of the tournament browser: the selected tournament's events
// as a row of icons that slide in over the end marker one after another,
// tilted a little, scroll so the focused one stays inside a window of five,
// and the focused event's region, mode and track around the row.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/FrontEndText.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Controls/UIButton.h"

namespace {

constexpr const char* kPadWhooshSound = "whoosh_map.wav";
constexpr const char* kPadFocusSound = "menu_tournament_select_mode_00.wav";
constexpr int kPadSfxGroup = 3;
// The distances here are in layout units and are multiplied by PadScale where they are used.
constexpr float kPadIconGap = 30.0f;
constexpr float kPadTilt = 3.0f;
// An icon starts to slide once the one before it is closer than this to its own target, which
// spaces the icons out in time.
constexpr float kPadFollowDistance = 200.0f;
// Share of the remaining distance covered per second of frame time: at a sixtieth of a second, 25
// / 60 or about 0.42 in one step.
constexpr float kPadSlideRate = 25.0f;
constexpr float kPadScrollRate = 6.25f;
// An icon whose target lies beyond this width makes no sound as it slides in.
constexpr float kPadOnScreenWidth = 1280.0f;
constexpr size_t kPadLongModeName = 12;

std::string PadLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Falls back to an unscaled layout while there is no game object.
float PadScale() { return g_pGame ? g_pGame->GetScreenResolutionScale(1) : 1.0f; }

std::wstring PadTranslatedUpper(const std::string& key) { return UpperCase(TranslateKeyWide(key.c_str())); }

// A missing group, a missing element and an element that is not a text are all ignored.
void PadSetText(IUIElement* group, const char* name, const std::wstring& text) {
  if (auto* element = group ? dynamic_cast<IUIText*>(group->FindElement(name, true)) : nullptr) {
    element->SetTextExplicit(text.c_str());
  }
}

void PadPlay(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

}  // namespace

// ---- the shown mode --------------------------------------------------------------------------

int KelvoTournamentMenu::GetEventGameModeType(const TournamentEvent& event) const {
  // The result drives both the mode's name and its icon, so cards, icons and race information
  // agree on what an event will be played as.
  if (!IsMultiplayerPicking()) return event.m_GameMode;
  // Tested before the event's own mode, so a free race becomes 4 whatever mode it has in the
  // career.
  if (event.m_IsFreeRaceInMulti) return 4;
  const int type = event.m_GameMode;
  // While picking for multiplayer, only modes 0, 2 and 8 are kept; an event of mode 5, for
  // instance, is shown as mode 0.
  return type == 0 || type == 2 || type == 8 ? type : 0;
}

// ---- laying out and sliding in ---------------------------------------------------------------

std::vector<vec3> KelvoTournamentMenu::SlideTargets() const {
  std::vector<vec3> targets;
  // With no targets, StepEventSlideIn has nothing to wait for and ends the slide at once.
  if (!m_pIconTemplate) return targets;
  const float s = PadScale();
  // The row starts at the template's place. At scale 1, with the template at 100 and icons 200
  // wide, the targets are 100, 330 and 560.
  vec3 at = m_pIconTemplate->GetRelativePos();
  for (int i = 0; i < GetIconCount(); ++i) {
    targets.push_back(at);
    const KelvoTournamentEventIcon* icon = GetEventIcon(i);
    at.x += kPadIconGap * s + (icon ? icon->GetWidth() : 0.0f);
  }
  return targets;
}

void KelvoTournamentMenu::LayOutEventIcons() {
  if (!m_pEvents) return;
  // A selection beyond the whole list falls back to the first tournament before the icons are
  // counted.
  if (m_nSelected >= GetAllTournamentCount()) m_nSelected = 0;
  const int count = GetIconCount();
  bool focusShown = false;
  for (int i = 0; i < kIconCount; ++i) {
    KelvoTournamentEventIcon* icon = GetEventIcon(i);
    // Every icon draws its tilt, shown or not, so the stream moves alike.
    const float tilt = RandomFloatInRange(-kPadTilt, kPadTilt);
    // Tested only after the tilt has been drawn, so a missing icon still uses up its random
    // number.
    if (!icon) continue;
    icon->SetVisible(i < count);
    icon->SetRotation(tilt);
    // Turned the other way by the same angle, which keeps the unlock information upright on the
    // tilted icon.
    if (IUIElement* info = icon->FindElement("G_UnlockInfo", true)) info->SetRotation(-tilt);
    if (i < count && icon->IsFocus()) focusShown = true;
  }
  // The pad's own focus only while the pad takes the keys itself.
  if (!focusShown && !g_pBrimelGame->IsKeyboardLayoutUsed()) {
    if (KelvoTournamentEventIcon* first = GetEventIcon(0); first && count > 0) FocusControl(first, false);
  }
  // A step of no time leaves gliding icons where they are along the row but sets their height, and
  // places those that have arrived or lie far outside the window.
  if (m_nView == kViewEventsSliding) StepEventSlideIn(0.0f, false);
}

// With snap, one pass puts the whole row in place: each icon is set on its target before the next
// one measures how far its predecessor is behind. Without snap it works only in the sliding view
// and is meant to be called repeatedly.
void KelvoTournamentMenu::StepEventSlideIn(float dt, bool snap) {
  if (m_nView != kViewEventsSliding && !snap) return;
  const std::vector<vec3> targets = SlideTargets();
  const int count = static_cast<int>(targets.size());
  const float s = PadScale();
  bool complete = true;
  for (int i = 0; i < count; ++i) {
    KelvoTournamentEventIcon* icon = GetEventIcon(i);
    if (!icon) continue;
    if (i > 0) {
      const KelvoTournamentEventIcon* before = GetEventIcon(i - 1);
      const float behind = before ? std::fabs(before->GetRelativePos().x - targets[static_cast<size_t>(i) - 1].x) : 0.0f;
      // If the previous icon's target is 330, this one waits while that icon is at 600, which is
      // 270 away, and may start when it has come to 500, which is 170 away.
      if (behind >= kPadFollowDistance * s) {
        complete = false;
        continue;
      }
    }
    const vec3 target = targets[static_cast<size_t>(i)];
    const float x = icon->GetRelativePos().x;
    bool& arrived = m_Arrived[static_cast<size_t>(i)];
    // x is the position before this step. Once an icon has been within one scaled unit of its
    // target, the flag stays set and the icon is put exactly on it from then on.
    if (std::fabs(x - target.x) < s) {
      arrived = true;
    } else {
      complete = false;
    }
    // One icon on either side of the window still glides; those further out jump to their targets,
    // so the slide does not wait for icons away from the window.
    const bool outside = i < m_nFirstVisibleEvent - 1 || i > m_nFirstVisibleEvent + kWindowSize;
    const float u = arrived || snap || outside ? 1.0f : dt * kPadSlideRate;
    // At a sixtieth of a second, an icon at 1000 with its target at 100 moves to 625. Height and
    // depth are set at once, so only the horizontal position is animated.
    icon->SetRelativePos(vec3(x * (1.0f - u) + target.x * u, target.y, 0.0f));
    if (m_pEndMarker) {
      const float marker = m_pEndMarker->GetRelativePos().x - 1.0f;
      // True while the icon still stood at the marker before this step and its target lies to the
      // left of it. After it has moved off, x is smaller than the marker and the sound is not
      // repeated.
      if (marker <= x && marker > target.x && target.x < kPadOnScreenWidth * s) PlayWhoosh();
    }
  }
  // SetFocusedEvent refuses changes in any view but this one, so the focus can move only after the
  // whole row has arrived.
  if (complete) m_nView = kViewEvents;
}

void KelvoTournamentMenu::PlayWhoosh() { SoundPlaySound2D(this, kPadWhooshSound, false, 1.0f, kPadSfxGroup, 0); }

// Covers all the icons, not just those in use, because the next tournament may have more events.
// The arrived flags must be cleared too, or the icons would jump to their targets instead of
// sliding.
void KelvoTournamentMenu::ResetEventIconPositions() {
  for (int i = 0; i < kIconCount; ++i) {
    m_Arrived[static_cast<size_t>(i)] = false;
    KelvoTournamentEventIcon* icon = GetEventIcon(i);
    if (icon && m_pEndMarker) icon->SetRelativePos(m_pEndMarker->GetRelativePos());
  }
}

// ---- filling the icons and the race information ----------------------------------------------

void KelvoTournamentMenu::FillEventIcons() {
  const Tournament* tournament = GetSelectedTournament();
  const int count = GetIconCount();
  const int counted = GetTournamentCount();
  // Without a tournament or manager the loop is skipped, while the episode picture and the buttons
  // below are still updated.
  for (int i = 0; tournament && m_pManager && i < count; ++i) {
    KelvoTournamentEventIcon* icon = GetEventIcon(i);
    const TournamentEvent* event = tournament->m_Events[static_cast<size_t>(i)].get();
    if (!icon || !event) continue;
    std::string picture;
    int points = 0;
    // For the first challenge events the event's index is also a tournament index: in career mode
    // event 2 takes the picture and required points of tournament 2.
    if (m_nMode == kModeCareer && i < m_pManager->GetChallengeEventCount()) {
      if (const Tournament* source = GetTournament(i)) {
        picture = source->m_Icon;
        points = source->m_RequiredPoints;
      }
    }
    const bool open = event->m_Available || IsMultiplayerPicking();
    bool showRequirements = false;
    if (!event->IsPlaced() && !open && m_nMode == kModeCareer) {
      // This depends on the focused event, not on the icon being filled, so the icons have to be
      // filled again when the focus moves; SetFocusedEvent does so through RefreshEventView.
      if (m_nSelected == counted - 1 && m_nFocusedEvent == count - 1) {
        showRequirements = true;
        picture = tournament->m_Icon;
        points = tournament->m_RequiredPoints;
      } else {
        // Elsewhere only a closed challenge shows what it requires, and not while the manager is
        // in events mode.
        showRequirements = event->m_Kind == TournamentEvent::kChallenge && !m_pManager->IsEventsMode();
      }
    }
    KelvoEventCardInfo info;
    info.event = event;
    info.unlocked = open;
    info.available = open;
    info.pickedInMultiplayer = IsMultiplayerPicking() && IsEventPicked(event);
    info.tutorial = m_nMode == kModeCareer && event->m_IsTutorial;
    info.gameModeType = GetEventGameModeType(*event);
    info.episodeTexture = picture;
    info.requirement = points;
    info.colour = tournament->m_CardColor;
    icon->SetEventInfo(info, showRequirements);
    icon->SetFocusLook(i == m_nFocusedEvent, open);
  }
  if (m_pEpisodeIcon) {
    m_pEpisodeIcon->SetTexture(tournament && m_nMode != kModeQuickRace ? tournament->m_Icon.c_str() : "");
  }
  UpdateButtons();
}

void KelvoTournamentMenu::RefreshEventView() {
  FillEventIcons();
  // No time has passed, so this barely changes the opacities: the fade keeps 0.9999 of the old
  // value.
  FadeEventIcons(0.0f);
  UpdateRaceInfo();
  UpdateUnlockNextEpisodeInfo();
}

// Although const, this stores a race it finds through the event links in the event, so later calls
// return early. A race found by name below is not stored and is searched for again.
RaceInfo* KelvoTournamentMenu::FindFocusedRaceInfo() const {
  TournamentEvent* event = GetFocusedEvent();
  if (!event) return nullptr;
  // The tournament data names races by their show name: the event's linked
  // race first, then a race whose engine name is the track's.
  if (!event->m_Race && m_pManager) m_pManager->LinkEventRaces();
  // A quick-race card holds a copy made before the races were linked: it
  // races what the event it was copied from races.
  if (!event->m_Race && event->m_CardSource) event->m_Race = event->m_CardSource->m_Race;
  if (event->m_Race) return event->m_Race;
  auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  const std::string wanted = PadLower(event->m_RaceName);
  // The conditional makes a copy of the list, which lives as long as the loop; without the logic
  // object it is empty and the result is null. The names are compared in lower case on both sides.
  for (RaceInfo* race : logic ? logic->m_Races : std::vector<RaceInfo*>()) {
    if (race && race->GetName() && PadLower(race->GetName()) == wanted) return race;
  }
  return nullptr;
}

void KelvoTournamentMenu::UpdateRaceInfo() {
  if (!m_pRaceInfoUpper || !m_pRaceInfoLower) return;
  const RaceInfo* race = FindFocusedRaceInfo();
  const TournamentEvent* event = GetFocusedEvent();
  // Without a race the texts of the previous one are left as they are.
  if (!race || !event) return;
  std::string region = PadLower(race->m_Realm);
  // The key wants only the first letter in upper case: a realm stored as DESERT gives
  // Region_Desert. The test for an empty name guards the access to the first letter.
  if (!region.empty()) region[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(region[0])));
  PadSetText(m_pRaceInfoUpper, "T_RacingIn_Realm", PadTranslatedUpper("&Region_" + region + "&"));
  const int type = GetEventGameModeType(*event);
  const std::string typeName = GetGameModeTypeName(type).c_str();
  auto* modeImage = dynamic_cast<IUIImage*>(m_pRaceInfoUpper->FindElement("I_GameMode", true));
  auto* modeText = dynamic_cast<IUIText*>(m_pRaceInfoUpper->FindElement("T_GameMode", true));
  if (modeImage && modeText) {
    modeImage->SetTexture(("icon_gamemode_" + PadLower(typeName)).c_str());
    std::wstring text = PadTranslatedUpper("&" + typeName + "&");
    // Only the first space becomes a line break, and only in a text of more than 12 characters; a
    // long single word stays on one line.
    if (const size_t space = text.find(L' '); text.size() > kPadLongModeName && space != std::wstring::npos) {
      text[space] = L'\n';
    }
    modeText->SetTextExplicit(text.c_str());
  }
  const int counted = GetTournamentCount();
  const Tournament* selected = GetSelectedTournament();
  bool late = false;
  // With nine tournaments counted these are indices 8 and 7. The match is by name, so it does not
  // depend on the selected index.
  for (int last : {counted - 1, counted - 2}) {
    const Tournament* other = GetTournament(last);
    if (selected && other && last >= 0 && other->m_Name == selected->m_Name) late = true;
  }
  // The alternative name is used only in those last two tournaments and only if the race has one.
  const std::string& name =
      late && !race->m_AlternativeShowName.empty() ? race->m_AlternativeShowName : race->m_ShowName;
  PadSetText(m_pRaceInfoLower, "T_RaceName", PadTranslatedUpper(FrontEndTextKey(name)));
}

// ---- focus -----------------------------------------------------------------------------------

void KelvoTournamentMenu::ResetEventFocus() {
  // The scroll window goes back with the focus, so the first icon is inside it from the start.
  m_nFocusedEvent = 0;
  m_nFirstVisibleEvent = 0;
  if (KelvoTournamentEventIcon* first = GetEventIcon(0)) {
    // Goes to the Focused frame directly, whereas a move of the focus within the row plays
    // FocusStart.
    PadPlay(first, "Focused");
    first->MoveTop();
  }
  for (int i = 1; i < GetIconCount(); ++i) PadPlay(GetEventIcon(i), "Defocused");
}

void KelvoTournamentMenu::FocusEventIcon() {
  if (KelvoTournamentEventIcon* icon = GetEventIcon(m_nFocusedEvent)) {
    PadPlay(icon, "FocusStart");
    // Brought to the front so that neighbouring tilted icons do not cover the focused one.
    icon->MoveTop();
  }
}

void KelvoTournamentMenu::DefocusEventIcon() {
  if (m_nView == kViewEvents) PadPlay(GetEventIcon(m_nFocusedEvent), "DefocusStart");
}

void KelvoTournamentMenu::SetFocusedEvent(int icon) {
  // Leaving when the icon already has the focus keeps repeated mouse moves over it from restarting
  // its frame and sound.
  if (m_nView != kViewEvents || icon < 0 || icon >= GetIconCount() || icon == m_nFocusedEvent) return;
  const int previous = m_nFocusedEvent;
  // Set before the refresh, because the icons and the race information are filled from it; the old
  // index is kept to play that icon's defocus frame.
  m_nFocusedEvent = icon;
  RefreshEventView();
  FocusEventIcon();
  PadPlay(GetEventIcon(previous), "DefocusStart");
  // The control focus is parked on one element while m_nFocusedEvent tells which icon is chosen.
  if (m_pFakeEpisodesFocus) FocusControl(m_pFakeEpisodesFocus, false);
  SoundPlaySound2D(this, kPadFocusSound, false, 1.0f, kPadSfxGroup, 0);
}

void KelvoTournamentMenu::RestoreChosenEvent() {
  if (!s_ChosenEventName.empty()) {
    // If no event has the remembered name, the first tournament is selected and the focused event
    // stays as it was.
    m_nSelected = 0;
    for (int t = 0; t < GetAllTournamentCount(); ++t) {
      const Tournament* tournament = GetTournament(t);
      for (size_t e = 0; tournament && e < tournament->m_Events.size(); ++e) {
        if (tournament->m_Events[e]->m_Name != s_ChosenEventName) continue;
        // The search goes on after a match, so if a name occurs more than once the last occurrence
        // wins.
        m_nSelected = t;
        m_nFocusedEvent = static_cast<int>(e);
      }
    }
    // Uses the end frames, so the cards stand at the restored tournament without playing a
    // carousel step.
    UpdateEpisodeCards(true, false);
    for (int i = 1; i < GetIconCount(); ++i) PadPlay(GetEventIcon(i), "Defocused");
    FocusEventIcon();
  }
  // Cleared so that a later call does not bring back the same choice.
  s_ChosenEventName.clear();
}

// ---- scrolling and fading --------------------------------------------------------------------

bool KelvoTournamentMenu::ScrollEventPad(float dt) {
  if (m_nFocusedEvent < m_nFirstVisibleEvent) --m_nFirstVisibleEvent;
  if (m_nFocusedEvent > m_nFirstVisibleEvent + kWindowSize - 1) ++m_nFirstVisibleEvent;
  FadeEventIcons(dt);
  if (!m_pEventsPadInner || !m_pIconTemplate) return false;
  const float s = PadScale();
  // At scale 1, with a template 200 wide and a first visible icon of 2, the target is -2 * 230 =
  // -460. The template's width stands for that of all the icons.
  const float target = -static_cast<float>(m_nFirstVisibleEvent) * (m_pIconTemplate->GetWidth() + kPadIconGap * s);
  const vec3 at = m_pEventsPadInner->GetRelativePos();
  const float step = (target - at.x) * dt * kPadScrollRate;
  // The steps shrink with the distance, so once one is below half a scaled unit the row is put on
  // its target. At a sixtieth of a second and scale 1 that happens with less than 4.8 units to go.
  if (std::fabs(step) >= 0.5f * s) {
    m_pEventsPadInner->SetRelativePos(vec3(at.x + step, at.y, at.z));
    return true;
  }
  m_pEventsPadInner->SetRelativePos(vec3(target, at.y, at.z));
  return false;
}

void KelvoTournamentMenu::FadeEventIcons(float dt) {
  // The share of the old opacity that is kept, made independent of the frame rate: 0.9 for a
  // sixtieth of a second and 0.81 for a thirtieth.
  float a = std::pow(0.9f, 60.0f * dt);
  // A result that is not finite becomes 0, which sends the icons straight to their goal opacity.
  a = std::isfinite(a) ? std::clamp(a, 0.0f, 0.9999f) : 0.0f;
  for (int i = 0; i < GetIconCount(); ++i) {
    KelvoTournamentEventIcon* icon = GetEventIcon(i);
    if (!icon) continue;
    const bool inside = i >= m_nFirstVisibleEvent && i < m_nFirstVisibleEvent + kWindowSize;
    const float goal = inside ? 1.0f : 0.4f;
    // An icon at 0.4 that enters the window goes to 0.4 * 0.9 + 1.0 * 0.1 = 0.46 after a sixtieth
    // of a second.
    icon->SetOpacity(std::clamp(icon->GetOpacity() * a + goal * (1.0f - a), 0.0f, 1.0f));
  }
}

// ---- the mouse -------------------------------------------------------------------------------

void KelvoTournamentMenu::OnMouseMove(float x, float y) {
  m_MouseX = x;
  m_MouseY = y;
  UIMainMenuScreen::OnMouseMove(x, y);
  if (m_nView == kViewEpisodes && !m_bCarouselMoving) {
    // The focus is requested only when the element does not have it yet, so moving the mouse over
    // the cards does not ask again each time.
    if (m_pFakeEpisodesFocus && !m_pFakeEpisodesFocus->IsFocus() && EpisodesMouseOver(x, y)) {
      FocusControl(m_pFakeEpisodesFocus, true);
    }
    return;
  }
  if (m_nView != kViewEvents) return;
  int hovered = -1;
  // Only icons inside the window can take the focus by hovering, so the mouse alone does not make
  // the row scroll. Where two icons overlap, the later one wins.
  for (int i = m_nFirstVisibleEvent; i < std::min(GetIconCount(), m_nFirstVisibleEvent + kWindowSize); ++i) {
    const KelvoTournamentEventIcon* icon = GetEventIcon(i);
    if (icon && icon->IsVisible() && icon->InExtents(x, y)) hovered = i;
  }
  if (hovered >= 0) SetFocusedEvent(hovered);
}

bool KelvoTournamentMenu::OnInputMouseButton(int button, bool pressed, float x, float y) {
  // The episodes view gets the press first, and a press it takes goes no further.
  if (pressed && EpisodesMousePress(x, y)) return true;
  if (pressed && m_nView == kViewEvents && !m_bPadScrolling) {
    int clicked = -1;
    for (int i = 0; i < GetIconCount(); ++i) {
      const KelvoTournamentEventIcon* icon = GetEventIcon(i);
      if (icon && icon->IsVisible() && icon->InExtents(x, y)) clicked = i;
    }
    // A press on the focused icon acts as the continue button. A press on another icon, or one
    // made while the row scrolls, falls through to the base menu.
    if (clicked >= 0 && clicked == m_nFocusedEvent) {
      OnButtonPressed(m_pContinueButton, 1);
      return true;
    }
  }
  return UIMainMenuScreen::OnInputMouseButton(button, pressed, x, y);
}
