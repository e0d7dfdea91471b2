// The chooser's race pad and its chosen races: the pad icons slide into a
// row, Continue adds the focused race to the next lower slot, where its
// picture flies in and tilts, and the start button hands the list over.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoChooseMapsMenu.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Tournaments/CustomTournamentState.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "ui/Widgets/Race/KelvoRaceIcons.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/UIMenuBase.h"

namespace {

constexpr int kChosenGarageData = 1, kChosenSwitchMode = 17;
constexpr int kChosenDefaultAiCount = 9;
constexpr int kChosenNoMapsDialog = 65;
constexpr const char* kChosenGarageLayout = "GameGarageMenu.xui";
// The gap and the follow distance are lengths before scaling, which LayOutRacePad multiplies by
// ChosenScale. The speed is a rate per second applied to the distance still to go.
constexpr float kChosenPadGap = 24.0f, kChosenPadFollow = 200.0f, kChosenPadSpeed = 16.0f;
// Seconds DeleteSelectedMap waits before MovesLowerMenuEndClbk erases the race; the shorter wait
// applies when no race to the right has to move up.
constexpr float kChosenLastRemoval = 0.14f, kChosenRemoval = 0.23f;
// A pad icon without a picture of its own flies in from this size.
constexpr float kChosenDefaultPictureWidth = 128.0f, kChosenDefaultPictureHeight = 96.0f;

// A null element is ignored, so callers pass lookup results straight in, including a null from
// ChosenInner.
void ChosenJump(IUIElementTimeLine* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

IUIElement* ChosenInner(IUIElement* slot) { return slot ? slot->FindElement("LowerMap_InnerGrp", true) : nullptr; }

float ChosenScale() { return g_pGame ? g_pGame->GetScreenResolutionScale(1) : 1.0f; }

}  // namespace

// ---- tilts -----------------------------------------------------------------------------------

float KelvoChooseMapsMenu::RandomTiltTarget(float currentTilt) {
  // The C library's generator: the shared one's sequence belongs to the AI draws.
  float target = currentTilt;
  // Draws run from -15 to 14.985 degrees. From a tilt of 0, a remainder of 1200 gives 3.0 and is
  // drawn again, while 1400 gives 6.0 and is kept. If all 100 draws land too close, the last one
  // stands.
  for (int draw = 0; draw < 100; ++draw) {
    target = static_cast<float>(std::rand() % 2000 - 1000) * 15.0f * 0.001f;
    if (std::fabs(target - currentTilt) >= 5.0f) break;
  }
  return target;
}

// The step has a part proportional to the distance and a constant 5 degrees per second; the
// constant part lets the tilt arrive instead of creeping ever closer. From 0 towards 10 in 0.05 s
// the step is 1.0 + 0.25, giving 1.25.
float KelvoChooseMapsMenu::ApproachAngle(float tilt, float target, float seconds) {
  const float distance = target - tilt;
  if (std::fabs(distance) < 0.0001f) return tilt;
  const float step = 2.0f * distance * seconds + std::copysign(5.0f * seconds, distance);
  // A long frame lands on the target and never swings past it.
  if (std::fabs(step) >= std::fabs(distance)) return target;
  return tilt + step;
}

// The tilt is kept in the race's record, not in its slot, so a race that moves one slot left after
// a removal carries its angle along.
void KelvoChooseMapsMenu::UpdateChosenTilts() {
  const float seconds = GetTimeDelta();
  for (size_t n = 0; n < m_ChosenRaces.size(); ++n) {
    ChooserItem& race = m_ChosenRaces[n];
    race.tilt = ApproachAngle(race.tilt, race.tiltTarget, seconds);
    if (n < m_LowerSlots.size()) {
      if (IUIElement* inner = ChosenInner(m_LowerSlots[n])) inner->SetRotation(race.tilt);
    }
  }
}

// ---- the race pad ----------------------------------------------------------------------------

int KelvoChooseMapsMenu::PadIconsInUse() const {
  // Pad icon i stands for m_UpperList[i], so entries past the sixth get no icon: 9 entries use 6
  // icons, 4 use 4.
  return std::min(static_cast<int>(m_UpperList.size()), static_cast<int>(kPadIconCount));
}

// The pointer reaches into m_UpperList and is valid only until that list is changed.
const ChooserItem* KelvoChooseMapsMenu::PadItem() const {
  if (m_nFocusedPadIcon < 0 || m_nFocusedPadIcon >= PadIconsInUse()) return nullptr;
  return &m_UpperList[static_cast<size_t>(m_nFocusedPadIcon)];
}

// Prefers the focused icon and falls back to the pad itself while that icon is missing or hidden.
// DeleteSelectedMap and RefreshLowerSlots use it to give the focus a home when the chosen races
// run out.
void KelvoChooseMapsMenu::FocusRacePad() {
  KelvoTournamentEventIcon* icon =
      m_nFocusedPadIcon >= 0 && m_nFocusedPadIcon < kPadIconCount ? m_PadIcons[m_nFocusedPadIcon] : nullptr;
  if (icon && icon->IsVisible()) {
    FocusControl(icon, true);
  } else if (m_pRacePad && GetFocusElement() != m_pRacePad) {
    FocusControl(m_pRacePad, true);
  }
}

// Needs m_UpperList filled first, since icon visibility and pictures come from it. Every icon is
// stacked at the end marker with its placed flag cleared, ready for LayOutRacePad to slide it in.
void KelvoChooseMapsMenu::ResetRacePad() {
  m_nFocusedPadIcon = 0;
  const vec3 start = m_pPadEndMarker ? m_pPadEndMarker->GetRelativePos() : vec3(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < kPadIconCount; ++i) {
    m_PadIconPlaced[i] = false;
    if (!m_PadIcons[i]) continue;
    m_PadIcons[i]->SetRelativePos(start);
    m_PadIcons[i]->SetVisible(i < PadIconsInUse());
    if (i < PadIconsInUse()) {
      // Each pad icon wears its race's picture, desaturated while locked.
      const ChooserItem& item = m_UpperList[static_cast<size_t>(i)];
      if (auto* picture = dynamic_cast<IUIImage*>(m_PadIcons[i]->FindElement("PIC1", true))) {
        picture->SetTexture(item.picture.c_str());
        picture->SetSpriteMaterial(item.unlocked ? "sprite.mat" : "sprite_desat.mat");
      }
    }
  }
  if (m_PadIcons[0] && m_PadIcons[0]->IsVisible()) {
    FocusControl(m_PadIcons[0], true);
    m_PadIcons[0]->SetFocus(true);
  }
  // With zero seconds no icon slides; the call centres the icons vertically before the first
  // frame.
  LayOutRacePad(0.0f);
}

// Each target lies one icon width plus the gap right of the previous target. With the template at
// x 100, icons 128 wide and scale 1, the targets are 100, 252 and 404. Sideways movement happens
// only in kMovingToRaces; in other states just the height is set.
void KelvoChooseMapsMenu::LayOutRacePad(float seconds) {
  if (!m_pRacePad || !m_pPadTemplate) return;
  const float scale = ChosenScale();
  float targetX = m_pPadTemplate->GetRelativePos().x;
  float previousTarget = targetX;
  for (int i = 0; i < kPadIconCount; ++i) {
    KelvoTournamentEventIcon* icon = m_PadIcons[i];
    if (!icon) continue;
    if (i > 0 && m_PadIcons[i - 1]) {
      previousTarget = targetX;
      targetX += m_PadIcons[i - 1]->GetWidth() + kChosenPadGap * scale;
    }
    const float targetY = m_pRacePad->GetHeight() * 0.5f - icon->GetHeight() * 0.5f;
    vec3 at = icon->GetRelativePos();
    if (m_nState == kMovingToRaces) {
      const KelvoTournamentEventIcon* left = i > 0 ? m_PadIcons[i - 1] : nullptr;
      // An icon waits until its left neighbour is within the follow distance of its own target, so
      // the icons leave the marker one after another. With that neighbour's target at 100 and
      // scale 1, the next icon starts once the neighbour is left of 300.
      const bool moves = i == 0 || !left || left->GetRelativePos().x < previousTarget + kChosenPadFollow * scale;
      if (moves) {
        // The approach covers only a share of the remaining distance each frame, for example 40
        // percent at 0.025 s. Within one scaled pixel the icon is marked placed and pinned to its
        // target from then on.
        if (std::fabs(at.x - targetX) <= scale) m_PadIconPlaced[i] = true;
        at.x = m_PadIconPlaced[i] ? targetX : at.x + kChosenPadSpeed * seconds * (targetX - at.x);
      }
    }
    at.y = targetY;
    icon->SetRelativePos(at);
  }
}

void KelvoChooseMapsMenu::MovePadFocus(bool right) {
  const int count = PadIconsInUse();
  if (count <= 0) return;
  const int old = m_nFocusedPadIcon;
  // The focus wraps at both ends. The extra count is needed because the remainder of a negative
  // number is negative in C++: with 4 icons, left from 0 gives -1, then 3.
  m_nFocusedPadIcon = ((m_nFocusedPadIcon + (right ? 1 : -1)) % count + count) % count;
  SetContinueHint(kHintAdd);
  ChosenJump(m_PadIcons[old], "DefocusStart");
  if (KelvoTournamentEventIcon* icon = m_PadIcons[m_nFocusedPadIcon]) {
    ChosenJump(icon, "FocusStart");
    icon->MoveTop();
    icon->SetFocus(true);
  }
}

// ---- chosen races ----------------------------------------------------------------------------

void KelvoChooseMapsMenu::LinkPadAndChosenGroup() {
  // Joins the pad and the chosen races for navigation in both directions. Removing the only chosen
  // race points the pad's three links back at itself, so this has to run again with each addition.
  if (!m_pRacePad || !m_pChosenGroup) return;
  for (int direction : {engine::ui::kNavDown, engine::ui::kNavNext, engine::ui::kNavPrevious}) {
    m_pRacePad->SetNewNavigationConnection(direction, m_pChosenGroup);
  }
  for (int direction : {engine::ui::kNavUp, engine::ui::kNavNext, engine::ui::kNavPrevious}) {
    m_pChosenGroup->SetNewNavigationConnection(direction, m_pRacePad);
  }
  m_pChosenGroup->SetCanFocus(true);
}

// The race is copied, so the caller's list may change afterwards. The same race can be added more
// than once, and an eleventh is ignored.
void KelvoChooseMapsMenu::AddChosenRace(const ChooserItem& item) {
  if (CountChosenRaces() < kMaxChosenRaces) {
    m_ChosenRaces.push_back(item);
    ChooserItem& added = m_ChosenRaces.back();
    added.tiltTarget = RandomTiltTarget(added.tilt);
    RefreshLowerSlots(true);
    LinkPadAndChosenGroup();
    // Has to follow RefreshLowerSlots, which makes the race's slot used and jumps it to Idle; the
    // flight then starts from that state.
    FlyChosenRaceIn();
    SetContinueHint(kHintAdd);
  }
  if (m_pStartButton) SetControlEnabled(m_pStartButton, CountChosenRaces() > 0);
}

void KelvoChooseMapsMenu::FlyChosenRaceIn() {
  // On an empty list this wraps to a huge value, which is harmless because the next line returns
  // before it is used as an index.
  const size_t last = m_ChosenRaces.size() - 1;
  if (m_ChosenRaces.empty() || last >= m_LowerSlots.size()) return;
  auto* picture = dynamic_cast<IUIImage*>(m_LowerSlots[last]->FindElement("PIC1", true));
  KelvoTournamentEventIcon* from =
      m_nFocusedPadIcon >= 0 && m_nFocusedPadIcon < kPadIconCount ? m_PadIcons[m_nFocusedPadIcon] : nullptr;
  if (!picture || !from) return;
  // The flight runs between the two keys the layout's "MoveFromRaces" spans.
  const double start = picture->GetNamedFrameTime(picture->GetNFIdByName("MoveFromRaces"));
  const double end = picture->GetNamedFrameTime(picture->GetNFIdByName("MoveFromRacesEnd"));
  if (start < 0.0 || end < 0.0) return;
  const vec3 rest = picture->GetRelativePos();
  // The offset is taken between absolute positions and then added to the relative rest position,
  // since icon and slot have different parents. With the icon at (500, 200) and the picture at
  // (300, 600), the flight starts at rest plus (200, -400).
  const vec3 offset = from->GetPos() - picture->GetPos();
  const IUIElement* fromPicture = from->FindElement("PIC1", true);
  const float fromWidth = fromPicture ? fromPicture->GetWidth() : kChosenDefaultPictureWidth;
  const float fromHeight = fromPicture ? fromPicture->GetHeight() : kChosenDefaultPictureHeight;
  const IUIElement* frame = picture->GetParent();
  picture->SetPropertyKey("x", start, rest.x + offset.x);
  picture->SetPropertyKey("y", start, rest.y + offset.y);
  picture->SetPropertyKey("x", end, rest.x);
  picture->SetPropertyKey("y", end, rest.y);
  picture->SetPropertyKey("width", start, fromWidth);
  picture->SetPropertyKey("height", start, fromHeight);
  // The picture ends at the size of its parent frame, whatever size the pad icon had.
  picture->SetPropertyKey("width", end, frame ? frame->GetWidth() : picture->GetWidth());
  picture->SetPropertyKey("height", end, frame ? frame->GetHeight() : picture->GetHeight());
  ChosenJump(picture, "MoveFromRaces");
}

void KelvoChooseMapsMenu::RemoveChosenRace(int index) {
  // Removals are taken only while the chooser rests on the areas or the race pad, not during the
  // slides between them.
  if (m_nState != kAreaRow && m_nState != kRacePad) return;
  if (index < CountChosenRaces() && index != m_nRemovalIndex) DeleteSelectedMap(index);
}

// Removal has two phases: this one moves the focus and starts the animations, and the scheduled
// MovesLowerMenuEndClbk erases the record. Until then m_nRemovalIndex holds the index and blocks a
// second removal.
void KelvoChooseMapsMenu::DeleteSelectedMap(int index) {
  if (m_nRemovalIndex != -1) return;
  if (index < 0 || static_cast<size_t>(index) >= m_FocusLayers.size()) {
    CrashLog("[%s] Focus out of selected maps :/\n", "KelvoChooseMapsMenu::DeleteSelectedMap");
    return;
  }
  const bool last = index == CountChosenRaces() - 1;
  if (last && index == 0) {
    // The focus leaves before the chosen group stops accepting it, and the pad's links are turned
    // back on itself so that navigation cannot lead into an empty group.
    FocusRacePad();
    for (int direction : {engine::ui::kNavDown, engine::ui::kNavNext, engine::ui::kNavPrevious}) {
      if (m_pRacePad) m_pRacePad->SetNewNavigationConnection(direction, m_pRacePad);
    }
    if (m_pChosenGroup) m_pChosenGroup->SetCanFocus(false);
  } else if (last) {
    // The slot is about to become empty, so its left neighbour takes the focus. When a race in the
    // middle goes, the focus stays put because the next race moves into that slot.
    m_FocusLayers[static_cast<size_t>(index - 1)]->SetFocus(true);
    m_FocusLayers[static_cast<size_t>(index)]->SetCanFocus(false);
  }
  if (static_cast<size_t>(index) < m_LowerSlots.size()) ChosenJump(ChosenInner(m_LowerSlots[static_cast<size_t>(index)]), "LTransOut");
  // Removing index 2 of 5 slides slots 3 and 4 left and gives both races a new tilt to swing to.
  // The records have not shifted yet, so index n still matches slot n.
  for (size_t n = static_cast<size_t>(index) + 1; n < m_ChosenRaces.size(); ++n) {
    if (n < m_LowerSlots.size()) ChosenJump(m_LowerSlots[n], "LMoveLeft");
    m_ChosenRaces[n].tiltTarget = RandomTiltTarget(m_ChosenRaces[n].tilt);
  }
  CallMethodIn(&g_KelvoChooseMapsMenuLowerEndMethod, last ? kChosenLastRemoval : kChosenRemoval);
  m_nRemovalIndex = index;
}

void KelvoChooseMapsMenu::MovesLowerMenuEndClbk() {
  // A race appended during the wait does not disturb the stored index; the range test covers a
  // list that has become shorter.
  if (m_nRemovalIndex >= 0 && m_nRemovalIndex < CountChosenRaces()) {
    m_ChosenRaces.erase(m_ChosenRaces.begin() + m_nRemovalIndex);
  }
  RefreshLowerSlots(true);
  // Lets DeleteSelectedMap accept the next removal.
  m_nRemovalIndex = -1;
}

// Brings slots and focus layers in line with m_ChosenRaces: the first slots show the races in
// order, the rest are hidden and closed to focus. With animate set, used slots also return to
// Idle, ending an earlier LMoveLeft or LTransOut.
void KelvoChooseMapsMenu::RefreshLowerSlots(bool animate) {
  const int chosen = CountChosenRaces();
  for (size_t n = 0; n < m_LowerSlots.size(); ++n) {
    UIButton* layer = n < m_FocusLayers.size() ? m_FocusLayers[n] : nullptr;
    if (static_cast<int>(n) >= chosen) {
      if (layer && layer->IsFocus()) {
        if (n == 0) {
          FocusRacePad();
          for (int direction : {engine::ui::kNavDown, engine::ui::kNavNext, engine::ui::kNavPrevious}) {
            if (m_pRacePad) m_pRacePad->SetNewNavigationConnection(direction, m_pRacePad);
          }
          if (m_pChosenGroup) m_pChosenGroup->SetCanFocus(false);
        } else if (m_FocusLayers.size() >= n) {
          m_FocusLayers[n - 1]->SetFocus(true);
        }
      }
      m_LowerSlots[n]->Hide();
      if (layer) layer->SetCanFocus(false);
      if (animate) ChosenJump(ChosenInner(m_LowerSlots[n]), "LHide");
      continue;
    }
    ShowItemInIcon(m_LowerSlots[n], &m_ChosenRaces[n]);
    if (layer) layer->SetCanFocus(true);
    if (animate) {
      ChosenJump(m_LowerSlots[n], "Idle");
      ChosenJump(ChosenInner(m_LowerSlots[n]), "Idle");
    }
  }
  if (chosen == 0) {
    // The pad takes the focus only while it is open or sliding in; in the area states the focus is
    // left where it is.
    if (m_nState == kRacePad || m_nState == kMovingToRaces) FocusRacePad();
    if (m_pChosenGroup) m_pChosenGroup->SetCanFocus(false);
  }
}

// ---- every frame -----------------------------------------------------------------------------

void KelvoChooseMapsMenu::OnPostUpdate() {
  if (m_nState == kMovingToRaces) LayOutRacePad(GetTimeDelta());
  if (m_nState == kRacePad || m_nState == kMovingToRaces) {
    // Recomputed from nothing each frame, so it drops back to false once no used icon is
    // animating.
    m_bPadBusy = false;
    for (int i = 0; i < PadIconsInUse(); ++i) m_bPadBusy = m_bPadBusy || (m_PadIcons[i] && m_PadIcons[i]->IsAnimating());
  }
  UpdateChosenTilts();
  UIMainMenuScreen::OnPostUpdate();
  // MovesLowerMenuEndClbk does not touch the start button, so this check is what disables it after
  // the last race has gone.
  if (m_pStartButton) SetControlEnabled(m_pStartButton, CountChosenRaces() > 0);
}

// ---- starting --------------------------------------------------------------------------------

void KelvoChooseMapsMenu::StartTournament() {
  if (CountChosenRaces() < 1) {
    ShowYesNoDialog(kChosenNoMapsDialog, 0, "", "&MenuNetCreateGame_Dlg_NoMaps_$&");
    return;
  }
  // Runs before the switch so that the current race and the tournament list are already set when
  // the garage opens.
  PrepareFirstRace();
  auto* module = dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule);
  const int garage = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_GARAGE_MENU, kChosenGarageLayout) : -1;
  if (garage < 0) return;
  SwitchToUIOwned(garage, new UIDataInt(kChosenGarageData), kChosenSwitchMode, false, true);
}

void KelvoChooseMapsMenu::PrepareFirstRace() {
  if (m_ChosenRaces.empty()) return;
  const ChooserItem& first = m_ChosenRaces.front();
  KelvoLogic* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  RaceInfo* race = nullptr;
  for (int i = 0; logic && i < logic->GetRaceCount() && !race; ++i) {
    RaceInfo* candidate = logic->GetRace(i);
    // Script and track number must both match, and the first match ends the search.
    if (candidate && candidate->m_StartScript == first.startScript && candidate->m_TrackNum == first.trackNumber) {
      race = candidate;
    }
  }
  // A race that is already current keeps its settings. Another one takes over game mode, mutators
  // and the number of AI cars from the race it replaces, or mode 0 and nine cars when there was
  // none.
  if (race && race != g_KelvoLogic.currentRace) {
    const RaceInfo* previous = g_KelvoLogic.currentRace;
    g_KelvoLogic.currentRace = race;
    race->m_GameMode = previous ? previous->m_GameMode : 0;
    if (previous) race->m_Mutators = previous->m_Mutators;
    const int loops = CustomTournamentState().loops;
    // A limit of 0 or less means no limit: 5 loops with a maximum of 3 become 3, with a maximum of
    // 0 they stay 5.
    race->m_Loops = race->m_LoopsMax > 0 ? std::min(loops, race->m_LoopsMax) : loops;
    const size_t cars = previous ? previous->m_AiCars.size() : kChosenDefaultAiCount;
    race->m_AiCars.clear();
    for (size_t i = 0; i < cars; ++i) {
      // Each car is drawn independently, so the same car can appear more than once.
      race->m_AiCars.push_back(AiCarEntry{logic->GetCar(RandomInt(logic->GetCarCount()), 1), 1});
    }
  }
  StoreChosenRaces();
}

void KelvoChooseMapsMenu::StoreChosenRaces() {
  CustomTournamentRecord& tournament = CustomTournamentState();
  // The list is rebuilt in chosen order, so index 0 is the race PrepareFirstRace looked up.
  tournament.currentRace = 0;
  tournament.races.clear();
  tournament.active = true;
  for (const ChooserItem& race : m_ChosenRaces) tournament.races.push_back({race.startScript, race.trackNumber});
}
