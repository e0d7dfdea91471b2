// The garage's information panels around the preview: the numbered strip of
// usable vehicles, the name and class tabs, the six stat bars with the
// rider's influence, the player's level with its level-up animation, and the
// queue of named frames played after a delay.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/Garage/KelvoGarageMenu.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/RaceInfo.h"
#include "race/Track/Script/TrackRaceFaces.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Race/KelvoGarageListBox.h"

namespace {

// This is both the size of the box array and the number of layout elements looked up by name,
// "G_Quad0" to "G_Quad9". Raising it needs matching boxes in the layout. The focus background's
// target width is also capped by it.
constexpr int kGarageStripBoxes = 10;
// The strip holds the selected vehicle in its sixth box when it opens.
constexpr int kGarageStripLead = 5;
// Stat values reach the full bar at this share of their range.
constexpr float kGarageStatScale = 0.87f;
// The width is multiplied by the horizontal screen scale and the bar's fill to find where the gain
// and loss masks begin.
constexpr float kGarageBarWidth = 200.0f;
constexpr float kGarageBarMaskY = 12.0f;
constexpr float kGarageGreyed = 0.5f;
// Both delays count from the last reset of m_fDelayClock, not from the entry before. If the level
// changes again while three frames still wait, the clock restarts at 0: the waiting ones play
// after 1, the new ones after 2.
constexpr float kGarageFirstLevelUpDelay = 1.0f, kGarageQueuedLevelUpDelay = 2.0f;
// Paint jobs of these types can be chosen by hand; a vehicle of the fixed
// class keeps its colours.
constexpr int kGarageLastPaintJobType = 4;
constexpr int kGarageFixedColourClass = 5;
constexpr float kGarageDisabledMarker = 0.3f;
// Screens this narrow show the stat names in capitals.
constexpr int kGarageNarrowScreen = 721;

// The stat name builds the translation key and also picks out the stat that is greyed for buggies.
// The value indexes both the vehicle's statistics and the driver's nine multipliers, so it must
// stay below 9.
struct GarageStatBar {
  const char* stat;
  size_t value;
};
// The position in this table is the number in the bar's element name, so the third entry,
// traction, fills "ID_BAR2". Reordering the entries moves stats to other bars.
constexpr GarageStatBar kGarageStatBars[6] = {{"horsepower", 0},     {"nitro_power", 1},         {"traction", 4},
                                              {"nitro_capacity", 5}, {"trick_effectiveness", 8}, {"air_manouverability", 7}};

// Gives null for a null parent, a missing element or one of another type. That lets lookups be
// chained, as with the focus box and its text, with one check at the point of use.
template <typename T>
T* PanelFind(IUIElement* in, const char* name) {
  return in ? dynamic_cast<T*>(in->FindElement(name, true)) : nullptr;
}

// Callers pass 1 for horizontal and 2 for vertical measures.
float PanelScale(int axis) { return g_pGame ? g_pGame->GetScreenResolutionScale(axis) : 1.0f; }

std::wstring PanelTranslate(const std::string& key) {
  return g_pTools ? std::wstring(g_pTools->TranslateText(key.c_str()).c_str()) : std::wstring();
}

// A group of images takes the tint on each of its images.
void PanelTint(IUIElement* element, const vec4& colour) {
  // A view takes the colour itself and the walk ends there. Otherwise only the direct children are
  // visited, so images nested deeper in a group are not reached from here.
  if (auto* view = dynamic_cast<IUIElementView*>(element)) {
    view->SetColor(colour);
    return;
  }
  for (IUIElement* child : element->GetChildren()) {
    if (auto* view = dynamic_cast<IUIElementView*>(child)) view->SetColor(colour);
  }
}

void PanelShowNumber(IUIText* text, int number) {
  if (!text) return;
  text->SetText(std::to_string(number).c_str());
  text->SetVisible(true);
}

}  // namespace

// Shows a window of at most ten numbers over the usable vehicles. The window's start is kept in
// m_nStripStart between calls and moves only as far as needed to keep the selected vehicle inside,
// so small steps move the focus and not the whole strip.
void KelvoGarageMenu::UpdateQuadProgress() {
  if (m_State != GarageState::Vehicles && m_TargetState != GarageState::Vehicles) return;
  if (!m_pProgressQuads || !m_pData || m_UsableSetups.empty()) return;
  const int n = static_cast<int>(m_UsableSetups.size());
  const unsigned selected = SelectedIndex();
  const auto found = std::find(m_UsableSetups.begin(), m_UsableSetups.end(), selected);
  // A selected vehicle that is not in the usable list falls back to its raw index. That number can
  // lie past the end of the list, which is why the window is clamped once more after scrolling.
  const int pos = found != m_UsableSetups.end() ? static_cast<int>(found - m_UsableSetups.begin())
                                                : static_cast<int>(selected);

  IUIElement* leftGroup = PanelFind<IUIElement>(m_pQuadArrows, "ID_LEFT_GROUP");
  IUIElement* rightGroup = PanelFind<IUIElement>(m_pQuadArrows, "ID_RIGHT_GROUP");
  // A position of -1 means nothing has been shown yet, so the first refresh plays no arrow
  // animation.
  if (m_nStripPosition != -1 && m_nStripPosition != pos) {
    IUIElement* changed = pos > m_nStripPosition ? rightGroup : leftGroup;
    if (changed) changed->JumpToNamedFrame(changed->GetNFIdByName("Change"), 0.0);
    if (m_pQuadArrowRight) m_pQuadArrowRight->JumpToNamedFrame(m_pQuadArrowRight->GetNFIdByName("Idle"), 0.0);
  }
  m_nStripPosition = pos;

  const int shown = std::min(n, kGarageStripBoxes);
  // The empty list was turned away above, so n - 1 is at least 0. std::clamp needs that, as its
  // upper bound must not be below its lower one.
  const auto clampToList = [n](int v) { return std::clamp(v, 0, n - 1); };
  // A negative start means the strip is opening. With 25 vehicles and position 12 the window is 7
  // to 16, which puts the selection in the sixth box.
  int first = clampToList(m_nStripStart < 0 ? pos - kGarageStripLead : m_nStripStart);
  int last = clampToList(first + shown - 1);
  // Near the end of the list the window is pulled back so that it stays full. With 25 vehicles and
  // position 22 it first runs from 17 to 24, only eight boxes, and then starts at 15.
  if (last - first + 1 != shown) first = last - shown + 1;
  // Scrolls by the distance the selection lies outside. From window 7 to 16, moving to position 17
  // gives 8 to 17.
  if (pos > last) {
    first += pos - last;
    last = pos;
  } else if (pos < first) {
    last -= first - pos;
    first = pos;
  }
  first = clampToList(first);
  last = clampToList(last);

  auto* focus = PanelFind<IUIGroup>(m_pProgressQuads, "G_QuadFocus");
  IUIText* focusText = PanelFind<IUIText>(focus, "T_Text");
  IUIElement* leftImage = PanelFind<IUIElement>(m_pProgressQuads, "I_Left");
  IUIElement* rightImage = PanelFind<IUIElement>(m_pProgressQuads, "I_Right");
  IUIElement* arrowLeft = PanelFind<IUIElement>(leftGroup, "ID_LEFT");
  for (IUIElement* left : {leftImage, arrowLeft}) {
    if (left) left->SetVisible(pos != 0);
  }
  for (IUIElement* right : {rightImage, m_pQuadArrowRight}) {
    if (right) right->SetVisible(pos != n - 1);
  }

  IUIElement* boxes[kGarageStripBoxes] = {};
  for (int b = 0; b < kGarageStripBoxes; ++b) {
    const std::string name = "G_Quad" + std::to_string(b);
    boxes[b] = m_pProgressQuads->FindElement(name.c_str(), true);
    // All boxes are hidden first, so those beyond the window stay hidden when the list is short.
    HideWithHiddenFrame(boxes[b]);
  }
  // The spacing is read from the first two boxes and taken to hold for the whole row.
  float boxWidth = 0.0f, gap = 0.0f;
  if (boxes[0]) {
    boxWidth = boxes[0]->GetWidth();
    if (boxes[1]) gap = boxes[1]->GetX() - (boxes[0]->GetX() + boxWidth);
  }
  int laidOut = 0;
  for (int b = 0; b <= last - first && b < kGarageStripBoxes; ++b) {
    IUIElement* box = boxes[b];
    if (!box) continue;
    box->SetVisible(true);
    // The number is the place in the usable list counted from 1, not the vehicle's index in the
    // garage data.
    PanelShowNumber(PanelFind<IUIText>(box, "T_Text"), first + b + 1);
    if (IUIElement* locked = box->FindElement("I_Locked", true)) locked->SetVisible(false);
    if (b == pos - first && focus) {
      focus->SetRelativePos(box->GetRelativePos());
      PanelShowNumber(focusText, first + b + 1);
    }
    // Repeated for each box, so the last one laid out decides. The right image then follows the
    // end of a short strip, at the offset that the first box has from the left image.
    if (rightImage && leftImage && boxes[0]) {
      const float margin = boxes[0]->GetX() - leftImage->GetX();
      rightImage->SetRelativePos(vec3(box->GetX() + box->GetWidth() + margin, rightImage->GetY(), 0.0f));
    }
    laidOut = b + 1;
  }
  // Half the row's width is taken off the centre, counting one gap fewer than boxes. Ten boxes 40
  // wide with gaps of 4 span 436, so the strip starts 218 left of m_fStripCentre.
  const float k = static_cast<float>(laidOut);
  const vec3 at = m_pProgressQuads->GetRelativePos();
  m_pProgressQuads->SetRelativePos(
      vec3(m_fStripCentre - (k * gap / 2.0f - gap / 2.0f + k * boxWidth / 2.0f), at.y, at.z));
  m_nStripStart = first;
}

// None stands for the current state. States other than the vehicle list and the two part states
// leave the texts as they are, and the part's name is written only in the part states.
void KelvoGarageMenu::UpdateNameTabs(GarageState state) {
  if (!m_pNameTab || !m_pNameText) return;
  if (state == GarageState::None) state = m_State;
  const bool parts = state == GarageState::PartCameraMove || state == GarageState::Parts;
  if (state != GarageState::Vehicles && !parts) return;
  if (m_pData) {
    m_pNameText->SetText(GetVehicleNameKey(static_cast<int>(SelectedIndex())).c_str());
    const VehicleSetup* setup = SelectedSetup();
    if (m_pClassText && setup) m_pClassText->SetText(GetVehicleClassTextKey(setup->classId).c_str());
  }
  // The name is placed after the class text has been set, because the measured extent depends on
  // that text.
  if (m_pClassText) {
    float width = 0.0f, height = 0.0f;
    m_pClassText->GetTextExtent(width, height);
    const float scale = PanelScale(2);
    // A class field lower than 30 scaled units gets the larger lift. At scale 1, a field 24 high
    // with text 20 high puts the name 22 + 7 = 29 above it.
    const float lift = m_pClassText->GetHeight() < 30.0f * scale ? 7.0f : 1.0f;
    // Screen y grows downwards here: above the class means a smaller y.
    m_pNameText->SetRelativePos(vec3(m_pNameText->GetX(),
                                     m_pClassText->GetY() - ((m_pClassText->GetHeight() + height) / 2.0f + lift * scale),
                                     0.0f));
  }
  // The slot is tested for being negative before the cast, since -1 as size_t would become a huge
  // index.
  if (!parts || !m_pPartNameText || !m_pData || m_nSelectedSlot < 0 ||
      static_cast<size_t>(m_nSelectedSlot) >= m_pData->m_Slots.size()) {
    return;
  }
  std::wstring name = PanelTranslate("&PartName_" + m_pData->m_Slots[static_cast<size_t>(m_nSelectedSlot)].name + "&");
  // Only the first "- " is cut out, so "Fen- der" becomes "Fender". A hyphen without a following
  // blank stays.
  const size_t dash = name.find(L"- ");
  if (dash != std::wstring::npos) name.erase(dash, 2);
  m_pPartNameText->SetTextExplicit(name.c_str());
}

// Compares the bare statistics of one vehicle with those of another under the selected driver.
// When both are the same vehicle, the difference shown is the driver's influence alone.
void KelvoGarageMenu::UpdateStatBars(const VehicleSetup* shown, const VehicleSetup* compared) {
  if (!m_pStats || !shown || !compared) return;
  // Multipliers of 1 leave the statistics unchanged when there are no drivers to choose from.
  std::array<float, 9> multipliers{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  if (m_pData && !m_pData->m_Drivers.empty()) {
    const size_t driver = m_pData->FixDriverSelection();
    // An index outside the list falls back to the first driver, which exists because the list was
    // checked for being empty.
    multipliers = m_pData->m_Drivers[driver < m_pData->m_Drivers.size() ? driver : 0].statistics;
  }
  const bool narrow = g_pGame && g_pGame->GetScreenWidth() < kGarageNarrowScreen;
  const float sx = PanelScale(1), sy = PanelScale(2);
  for (size_t i = 0; i < std::size(kGarageStatBars); ++i) {
    const std::string barName = "ID_BAR" + std::to_string(i);
    IUIElement* bar = m_pStats->FindElement(barName.c_str(), true);
    if (!bar) continue;
    const GarageStatBar& stat = kGarageStatBars[i];
    const bool greyed = std::string(stat.stat) == "trick_effectiveness" && compared->IsBuggy();
    if (auto* text = PanelFind<IUIText>(bar, "ID_TEXT")) {
      std::wstring label = PanelTranslate(std::string("&MenuGarage_Stats_") + stat.stat + "&");
      if (narrow) label = UpperCase(label);
      text->SetTextExplicit(label.c_str());
      const float c = greyed ? kGarageGreyed : 1.0f;
      // Only the brightness changes. The text's alpha is kept, so a running fade is not
      // overwritten.
      text->SetTextColor(vec4(c, c, c, text->GetTextColor().w));
    }
    const float k = multipliers[stat.value];
    float own = shown->statistics[stat.value] * kGarageStatScale;
    float with = k * compared->statistics[stat.value] * kGarageStatScale;
    if (greyed) own = with = 0.0f;
    // The normal part is what both values share, and the rest is either gain or loss, so at most
    // one of the two is above zero. With a statistic of 0.6 and a multiplier of 1.1, own is 0.522
    // and with is 0.5742: base 0.522, gain 0.0522, loss 0.
    const float base = std::min(own, with);
    const float gain = std::clamp(with - own, 0.0f, 1.0f);
    const float loss = std::clamp(own - with, 0.0f, 1.0f);
    if (IUIElement* normal = bar->FindElement("ID_NORMAL_MASK", true)) normal->SetScale(vec3(base, 1.0f, 1.0f));
    // Gain and loss both begin where the normal part ends. A base of 0.522 puts them at 104.4
    // times the horizontal scale.
    const vec3 maskAt(base * sx * kGarageBarWidth, sy * kGarageBarMaskY, 0.0f);
    if (IUIElement* mask = bar->FindElement("ID_GAIN_MASK", true)) {
      mask->SetRelativePos(maskAt);
      mask->SetScale(vec3(gain, 1.0f, 1.0f));
    }
    if (IUIElement* mask = bar->FindElement("ID_LOSS_MASK", true)) {
      mask->SetRelativePos(maskAt);
      mask->SetScale(vec3(loss, 1.0f, 1.0f));
    }
    // The icon marks a multiplier other than exactly 1, whether it helps or hurts.
    if (IUIElement* icon = bar->FindElement("ID_DRIVER_ICON", true)) icon->SetVisible(k != 1.0f);
  }
}

// Writes the level and, if it differs from the one shown before, queues the animation that
// RunDelayedFrames plays. Restarting the clock here also postpones frames that are still waiting.
void KelvoGarageMenu::UpdatePlayerLevel() {
  m_fDelayClock = 0.0f;
  auto* level = PanelFind<IUIText>(m_pPlayerLevel, "T_Level");
  auto* shadow = PanelFind<IUIText>(m_pPlayerLevel, "T_LevelShadow");
  auto* old = PanelFind<IUIText>(m_pPlayerLevel, "T_LevelOld");
  if (!level || !shadow || !old) return;
  const ExperienceManager* experience = GetExperienceManager();
  const int now = experience ? (m_bMultiplayer ? experience->GetMultiLevel() : experience->GetSingleLevel()) : 0;
  level->SetText(std::to_string(now).c_str());
  shadow->SetText(std::to_string(now).c_str());
  // A shown level of 0 means no level has been displayed yet, so opening the garage does not count
  // as a level-up.
  if (m_nShownLevel != now && m_nShownLevel != 0) {
    old->SetText(std::to_string(m_nShownLevel).c_str());
    // Chosen once before the loop, because the first push would make the queue non-empty and give
    // the other two texts the longer delay.
    const float delay = m_DelayedFrames.empty() ? kGarageFirstLevelUpDelay : kGarageQueuedLevelUpDelay;
    for (IUIText* text : {level, shadow, old}) {
      text->JumpToNamedFrame(text->GetNFIdByName("WaitingForLevelUp"), 0.0);
      m_DelayedFrames.push_back({text, text->GetNFIdByName("LevelUp"), delay});
    }
  }
  m_nShownLevel = now;
}

// Works strictly from the front, so an entry never overtakes an earlier one. The time is added
// after the test: with steps of 0.5 and a delay of 1, the calls see 0, 0.5, 1 and 1.5, and the
// frame plays on the fourth.
void KelvoGarageMenu::RunDelayedFrames(float dt) {
  while (!m_DelayedFrames.empty() && m_fDelayClock > m_DelayedFrames.front().delay) {
    // Taken as a copy, since erasing the front would leave a reference to it invalid.
    const DelayedFrame due = m_DelayedFrames.front();
    m_DelayedFrames.erase(m_DelayedFrames.begin());
    if (due.element) due.element->JumpToNamedFrame(due.frame, 0.0);
  }
  if (!m_DelayedFrames.empty()) m_fDelayClock += dt;
}

void KelvoGarageMenu::UpdateNaviButtons() {
  const VehicleSetup* setup = SelectedSetup();
  bool driverNew = false, paintNew = false, paintPossible = false;
  if (m_pData) {
    for (const DriverDefinition& driver : m_pData->m_Drivers) driverNew = driverNew || driver.newlyUnlocked;
    for (size_t i = 0; i < m_pData->m_PaintJobs.size(); ++i) {
      const PaintJobDefinition& job = m_pData->m_PaintJobs[i];
      paintNew = paintNew || job.newlyUnlocked;
      // The vehicle's current paint job counts as choosable even when it is locked. The setup
      // stores it as an index into this same list.
      const bool own = setup && static_cast<int>(i) == setup->paintJob;
      paintPossible = paintPossible || (job.classId <= kGarageLastPaintJobType && (IsPaintJobUnlocked(job) || own));
    }
  }
  // The debug switch opens the colours for the fixed class too. The paint job buttons also need at
  // least one job that can be chosen.
  const bool colourPossible =
      (setup && setup->classId != kGarageFixedColourClass) || g_BrimelGameState.debug.EditPredefinedQuads;
  if (m_pColourButton) m_pColourButton->SetEnable(colourPossible);
  for (KelvoNaviHintButton* paint : {m_pPaintJobButton, m_pPaintJobPrevButton}) {
    if (paint) paint->SetEnable(colourPossible && paintPossible);
  }
  const bool mouseMode = KelvoNaviHintButton::IsKeyboardMode();
  PlaceNewItemMarker(m_pDriverMarker, m_pDriverButton, driverNew, m_bDriverMarkerNew, mouseMode);
  PlaceNewItemMarker(m_pPaintJobMarker, m_pPaintJobButton, paintNew, m_bPaintJobMarkerNew, mouseMode);
  if (mouseMode) {
    PlaceArrowsAround(m_pDriverButton, m_apArrowGroups[0], m_apArrowGroups[1]);
    PlaceArrowsAround(m_pPaintJobButton, m_apArrowGroups[2], m_apArrowGroups[3]);
  }
  if (m_pBuggyWarning) {
    const RaceInfo* race = g_KelvoLogic.currentRace;
    m_pBuggyWarning->SetVisible(setup && setup->IsBuggy() && m_bRaceFollows && !m_bMultiplayer && race &&
                                race->GetGameMode() == track_faces::kModeStuntChallenge);
  }

  // The state being entered decides while the camera still blends there.
  const GarageState state = m_State == GarageState::CameraMove ? m_TargetState : m_State;
  bool buttonsFocus = false;
  if (mouseMode) {
    // Focus moves to the continue button before the placeholder stops accepting it, so a control
    // that cannot be focused is not left holding the focus.
    if (m_pFakeFocusButton && state == GarageState::Colour && GetFocusElement() == m_pFakeFocusButton &&
        m_pContinueButton) {
      FocusControl(m_pContinueButton, false);
    }
    if (m_pFakeFocusButton) m_pFakeFocusButton->SetCanFocus(state != GarageState::Colour);
    buttonsFocus = state != GarageState::Parts && state != GarageState::Colour;
  }
  KelvoNaviHintButton* three[3] = {m_pDriverButton, m_pPaintJobButton, m_pColourButton};
  IUIElementControl* focus = GetFocusElement();
  // With a pad buttonsFocus stays false, so the three buttons lose focus in the part and colour
  // states here and cannot take it again after the loop below.
  if (!buttonsFocus && focus && std::find(std::begin(three), std::end(three), focus) != std::end(three)) {
    if (state == GarageState::Colour && m_pContinueButton) {
      FocusControl(m_pContinueButton, false);
    } else if (state == GarageState::Parts && m_pFakeFocusButton) {
      // With a pad the block above is skipped, so the placeholder must be made focusable here
      // before it is given the focus.
      m_pFakeFocusButton->SetCanFocus(true);
      FocusControl(m_pFakeFocusButton, false);
    }
  }
  for (KelvoNaviHintButton* button : three) {
    if (button) button->SetCanFocus(buttonsFocus);
  }
}

// The caller keeps one state flag for each marker, and the animation restarts only when that flag
// changes. While the button is hidden the flag is left alone, so a change in that time is played
// once the button shows again.
void KelvoGarageMenu::PlaceNewItemMarker(IUIElement* marker, IUIElement* button, bool isNew, bool& state,
                                         bool mouseMode) {
  auto* text = PanelFind<IUIText>(marker, "TEXT");
  if (!marker || !button || !text) return;
  const vec3 p = button->GetRelativePos();
  const vec3 size = button->GetSize();
  float width = 0.0f, height = 0.0f;
  text->GetTextExtent(width, height);
  const float r = PanelScale(1);
  // The offsets use the text's measured height. At scale 1 with text 20 high, the marker sits 8
  // right of the button and 22 above its top with the mouse, or 16 right and 9 above with a pad.
  if (mouseMode) {
    marker->SetRelativePos(vec3(p.x + size.x + 8.0f * r, p.y - 1.1f * height, 0.0f));
  } else {
    marker->SetRelativePos(vec3(p.x + size.x + 16.0f * r, p.y - 0.45f * height, 0.0f));
  }
  const bool buttonShown = button->IsVisible();
  marker->SetVisible(isNew && buttonShown);
  if (buttonShown && isNew != state) {
    state = isNew;
    marker->JumpToNamedFrame(marker->GetNFIdByName(isNew ? "Blink" : "Visible"), 0.0);
  }
  auto* control = dynamic_cast<IUIElementControl*>(button);
  marker->SetOpacity(control && !control->IsEnabled() ? kGarageDisabledMarker : 1.0f);
}

// Sets the arrows flush against both sides of the button and greys them with it. Their own widths
// are used, so it can be repeated on every refresh without drift.
void KelvoGarageMenu::PlaceArrowsAround(IUIElementControl* button, IUIElement* left, IUIElement* right) {
  if (!button || !left || !right) return;
  const vec3 at = button->GetRelativePos();
  left->SetRelativePos(vec3(at.x - left->GetWidth(), at.y, 0.0f));
  right->SetRelativePos(vec3(at.x + button->GetWidth(), at.y, 0.0f));
  const float c = button->IsEnabled() ? 1.0f : kGarageGreyed;
  PanelTint(left, vec4(c, c, c, 1.0f));
  PanelTint(right, vec4(c, c, c, 1.0f));
}

void KelvoGarageMenu::UpdateFocusBackground(float dt) {
  if (!m_pFocusBackground || !m_pFakeFocusButton || !m_pProgressQuads) return;
  m_pFocusBackground->SetVisible(m_pProgressQuads->IsVisible());
  // The target grows by 0.1 for each strip box: six usable vehicles give 0.7, ten or more give
  // 1.1.
  const float target = static_cast<float>(std::min<size_t>(m_UsableSetups.size(), kGarageStripBoxes) + 1) * 0.1f;
  float s = m_pFocusBackground->GetScale().x;
  if (!KelvoNaviHintButton::IsKeyboardMode()) {
    s = 0.0f;
  } else if (GetFocusElement() == m_pFakeFocusButton) {
    if (s <= target && m_State != GarageState::Parts && m_State != GarageState::Colour) {
      // The speed falls as the gap closes, and the added 0.15 keeps it from fading to nothing, so
      // the target is really reached; the minimum stops any overshoot. From 0 towards 0.7 with a
      // step of 0.02, the first move is 0.119.
      s = std::min(target, s + dt * (target - s + 0.15f) * 7.0f);
    }
  } else {
    // Shrinks by the same rule towards zero when the focus is elsewhere.
    s = std::max(0.0f, s - dt * (s + 0.15f) * 7.0f);
  }
  m_pFocusBackground->SetScale(vec3(s, 1.0f, 0.0f));
}

void KelvoGarageMenu::GetResourcesUsed(std::vector<std::string>& list) const {
  UIMainMenuScreen::GetResourcesUsed(list);
  for (const char* sound : {"paint_job_garage.wav", "click.wav", "menu_garage_whoosh_00.wav", "menu_up_01.wav",
                            "driver_select_garage.wav", "locked_click_menu.wav"}) {
    list.emplace_back(sound);
  }
}
