/*
 * Shows the rider's animation graph as a grid of icons, one for each state, and lets a developer
 * force states, change the animation speed and push the rider from the pad. SetRider stores whom
 * to watch and BuildStateIcons stores the graph and clones the icons; until both agree, GetGraph
 * returns null and the view stands still. OnPostUpdate then redraws icons and texts from the
 * graph's current data. Icon presses, the speed slider and the pad act on the same rider and
 * graph, which are looked up again for each use because the rider can vanish while the screen
 * lives.
 */
#include "race/Menus/Debug/TarskAnimationTestScreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/EnumNames.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_input.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/Menus/Debug/AnimationIcon.h"
#include "race/Progression/Online/Leaderboard.h"
#include "race/Quad/Rider/DriverAnimGraph.h"
#include "race/Quad/Rider/RaceCarDriver.h"
#include "race/RaceCar/RaceCar.h"
#include "race/RaceCar/RaceCarCasts.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"

CRTTIGameScript<TarskAnimationTestScreen> TarskAnimationTestScreen::s_RTTI("TarskAnimationTestScreen",
                                                                           TarskAnimationTestScreen::kClassId,
                                                                           &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

namespace {

constexpr int kAnimTestPadA = 0xF00;
constexpr int kAnimTestPadB = 0xF01;
constexpr int kAnimTestPadLB = 0xF04;
constexpr int kAnimTestPadUp = 0xF0A;
constexpr int kAnimTestPadDown = 0xF0B;
constexpr int kAnimTestPadLeft = 0xF0C;
constexpr int kAnimTestPadRight = 0xF0D;
constexpr int kAnimTestSpeedMax = 200;
constexpr int kAnimTestSpeedStart = 100;
constexpr int kAnimTestProgressMax = 2;
constexpr float kAnimTestLabelScale = 0.9f;
// The menu state of a menu over a running level.
constexpr int kAnimTestInLevelMenuState = 2;

// Holds the screen whose OnInit ran last, or null. The function returns a reference so that OnInit
// and the destructor can write the pointer through it.
TarskAnimationTestScreen*& AnimTestLiveScreen() {
  static TarskAnimationTestScreen* screen = nullptr;
  return screen;
}

MainMenuModule* AnimTestMenu() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }

// The cast cuts off fractions of a millisecond: 1.2345 s gives 1234.
int AnimTestMs(float seconds) { return static_cast<int>(seconds * 1000.0f); }

std::string AnimTestNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

bool AnimTestIs(const UIButton* button, const char* name) {
  return button && button->GetName() && std::strcmp(button->GetName(), name) == 0;
}

// The state a state's running link leads to, else the one the graph has
// queued after it; null when it stays.
DriverAnimState* AnimTestNextOf(const DriverAnimGraph& graph, const DriverAnimState& state) {
  // A link that leads back to its own state is a loop and doesn't count as a next state, so the
  // search goes on to the graph's pending state. The same happens when the target id isn't in the
  // graph.
  if (state.m_CurrentGroup && state.m_CurrentGroup->m_TargetState != state.m_Id) {
    if (DriverAnimState* target = graph.FindState(state.m_CurrentGroup->m_TargetState)) return target;
  }
  DriverAnimState* pending = graph.GetPendingState();
  return pending != &state ? pending : nullptr;
}

const char* AnimTestActionName(int id) {
  const EnumNameTable& names = RiderAnimationNames();
  // The sign is tested before the cast, as a negative id would turn into a huge unsigned one. An
  // id without a name reads "-".
  return id >= 0 && static_cast<uint32_t>(id) < names.size() ? names[static_cast<uint32_t>(id)].c_str() : "-";
}

vec4 AnimTestKindColour(int kind, bool focused) {
  switch (kind) {
    case DriverAnimState::kCurrentStill: return {0.1f, 0.7f, 0.1f, 1.0f};
    case DriverAnimState::kTransitionTarget: return {0.5f, 0.5f, 1.0f, 1.0f};
    case DriverAnimState::kPlayingTransition: return {1.0f, 0.5f, 0.5f, 1.0f};
    case DriverAnimState::kPlayingOwn: return {0.0f, 1.0f, 0.0f, 1.0f};
    case 3:
    case 5:
    case 7: return {0.7f, 0.7f, 0.7f, 1.0f};
    // Focus shows only here, so a state with one of the statuses above keeps its status colour
    // even while focused.
    default: return focused ? vec4(1.0f, 1.0f, 0.5f, 1.0f) : vec4(1.0f, 1.0f, 1.0f, 1.0f);
  }
}

}  // namespace

// Finds the screen through the menu module by its registered id, and gives null when there is no
// menu, when the id is negative or when the screen has another type. Callers have to test the
// result.
TarskAnimationTestScreen* TarskAnimationTestScreen::FindRegistered() {
  MainMenuModule* menu = AnimTestMenu();
  const int id = g_MainMenuScreenIds.animationTest;
  if (!menu || id < 0) return nullptr;
  return dynamic_cast<TarskAnimationTestScreen*>(menu->GetUIScreen(id, false));
}

// True only while a screen is live and not connected; with no screen the answer is false. It reads
// the live pointer and doesn't need the menu module.
bool TarskAnimationTestScreen::HoldsRiderAnimations() {
  const TarskAnimationTestScreen* screen = AnimTestLiveScreen();
  return screen && !screen->m_Connected;
}

// Fills the grid column by column, with kFirstColumnsRows cells in each of the first kFirstColumns
// columns and kLaterColumnsRows in the later ones. Index firstCells is therefore column
// kFirstColumns, row 0, and index firstCells + kLaterColumnsRows opens the column after it.
vec3 TarskAnimationTestScreen::GridPlace(int index) {
  const int firstCells = kFirstColumns * kFirstColumnsRows;
  int column = index / kFirstColumnsRows;
  int row = index % kFirstColumnsRows;
  if (index >= firstCells) {
    column = (index - firstCells) / kLaterColumnsRows + kFirstColumns;
    row = (index - firstCells) % kLaterColumnsRows;
  }
  return vec3(static_cast<float>(column) * kColumnWidth + kGridMargin, static_cast<float>(row) * kRowHeight + kGridMargin,
              0.0f);
}

TarskAnimationTestScreen::~TarskAnimationTestScreen() {
  // Clears the pointer only if it is still this screen's, so that destroying an older screen
  // doesn't unregister a newer one.
  if (AnimTestLiveScreen() == this) AnimTestLiveScreen() = nullptr;
}

void TarskAnimationTestScreen::OnInit() {
  UIMainMenuScreen::OnInit();
  AnimTestLiveScreen() = this;
  // Each lookup can end in null, through a missing element or one of another type, which is why
  // the members are tested wherever they are used.
  auto find = [this](const char* name) { return FindElement(name, true); };
  m_IconTemplate = dynamic_cast<AnimationIcon*>(find("group_anim_dummy"));
  m_CursorImage = dynamic_cast<IUIImage*>(find("CursorImg"));
  m_TitleText = dynamic_cast<IUIText*>(find("txt_Head"));
  m_CurrentStateText = dynamic_cast<IUIText*>(find("txt_CurrentState"));
  m_FocusedStateText = dynamic_cast<IUIText*>(find("txt_FocusedState"));
  m_AnimInfoText = dynamic_cast<IUIText*>(find("txt_AnimInfo"));
  m_AnimInfoButton = dynamic_cast<UIButton*>(find("but_anim_info"));
  m_RiderControlButton = dynamic_cast<UIButton*>(find("but_driver_control"));
  m_CurrentGroup = dynamic_cast<IUIGroup*>(find("CurrnetAnimGrp"));
  m_AxisLeftText = dynamic_cast<IUIText*>(find("txt_axis_l_info"));
  m_AxisRightText = dynamic_cast<IUIText*>(find("txt_axis_r_info"));
  m_InputText = dynamic_cast<IUIText*>(find("txt_input_c"));
  // The template is only a pattern for BuildStateIcons to clone; each clone is shown on its own.
  if (m_IconTemplate) m_IconTemplate->Hide();
  if (m_RiderControlButton) m_RiderControlButton->SetText("Connected");
  if (m_AnimInfoText) m_AnimInfoText->Hide();
}

void TarskAnimationTestScreen::Show(void* data) {
  UIMainMenuScreen::Show(data);
  if (m_CursorImage) m_CursorImage->Hide();
  // Stays hidden until UpdateCurrentIcons finds a current state and shows it again.
  if (m_CurrentGroup) m_CurrentGroup->Hide();
  // The pad's buttons and sticks reach the screen past the menu's controls.
  RegisterJoyButtonRequest();
  RegisterJoyAxisRequest();
}

// Counterpart of Show: both requests made there are withdrawn here, so a change to one needs the
// same change in the other.
void TarskAnimationTestScreen::OnHide() {
  UnregisterJoyButtonRequest();
  UnregisterJoyAxisRequest();
  UIMainMenuScreen::OnHide();
}

void TarskAnimationTestScreen::OnPostUpdate() {
  // Null stands for the graph in use, which UpdateStateView fetches through GetGraph.
  UpdateStateView(nullptr);
  UpdateNavigationHints();
  LayoutNaviButtons();
  MainMenuModule* menu = AnimTestMenu();
  if (menu && menu->GetMenuState() == kAnimTestInLevelMenuState) Leaderboard::RequestInitialRead(this);
  UIScreen::OnPostUpdate();
}

// ---- the rider and its graph ------------------------------------------------------------------

void TarskAnimationTestScreen::SetRider(RaceCarDriver* rider) { m_RiderId = rider ? rider->GetID() : 0; }

// The rider is kept as an object id and looked up on each call, so no pointer to a destroyed rider
// is held. Id 0 means that no rider is set.
RaceCarDriver* TarskAnimationTestScreen::GetRider() const {
  if (!m_RiderId) return nullptr;
  return dynamic_cast<RaceCarDriver*>(engine::ObjectManager().FindObjectByID(m_RiderId));
}

DriverAnimGraph* TarskAnimationTestScreen::GetGraph() const {
  // The graph dies with its rider, which a restart or the race's end takes.
  const RaceCarDriver* rider = GetRider();
  // m_Graph is only compared here, not read, so the test holds even after the graph is gone. A
  // rider that has received a new graph also gives null, until BuildStateIcons is called with that
  // graph.
  return rider && rider->GetAnimGraph() == m_Graph ? m_Graph : nullptr;
}

void TarskAnimationTestScreen::DeleteStateIcons() {
  for (AnimationIcon* icon : m_StateIcons) {
    icon->DetachFromParent();
    icon->DeleteThisRecursive();
  }
  m_StateIcons.clear();
  // The focused icon may be one of those just deleted, so the pointer must not outlive them.
  m_FocusedIcon = nullptr;
}

// A null graph keeps the present icons and m_Graph and only binds the overview group again. With a
// graph, the old icons go first, so repeated calls don't pile up clones.
void TarskAnimationTestScreen::BuildStateIcons(DriverAnimGraph* graph) {
  if (graph) {
    DeleteStateIcons();
    m_Graph = graph;
  }
  if (m_IconTemplate && graph) {
    m_IconTemplate->Bind();
    const auto& states = graph->GetStates();
    for (size_t i = 0; i < states.size(); ++i) {
      auto* icon = dynamic_cast<AnimationIcon*>(m_IconTemplate->Clone(this));
      if (!icon) continue;
      m_StateIcons.push_back(icon);
      // The place follows the state's index, not the number of icons made, so a failed clone
      // leaves a gap and the other icons keep their cells.
      const vec3 place = GridPlace(static_cast<int>(i));
      icon->SetRelativePos(place.x, place.y);
      icon->Show();
      // Bind must come before SetName, because it ends by setting an empty name and it finds the
      // text element that SetName writes to.
      icon->Bind();
      icon->SetName(states[i]->m_Name);
      icon->SetStateId(states[i]->m_Id);
    }
  }
  if (m_CurrentGroup) {
    BindCurrentGroup();
    m_CurrentGroup->Hide();
  }
}

// Needs m_CurrentGroup to be set; BuildStateIcons checks that before the call. The names are
// looked up inside the group, not in the whole screen.
void TarskAnimationTestScreen::BindCurrentGroup() {
  auto find = [this](const char* name) { return m_CurrentGroup->FindElement(name, true); };
  m_CurrentIcon = dynamic_cast<AnimationIcon*>(find("CurrenAnim_1"));
  m_NextIcon = dynamic_cast<AnimationIcon*>(find("CurrenAnim_2"));
  for (AnimationIcon* icon : {m_CurrentIcon, m_NextIcon}) {
    if (icon) icon->Bind();
  }
  m_ProgressText = dynamic_cast<IUIText*>(find("txt_Progress_Curr"));
  m_StartText = dynamic_cast<IUIText*>(find("txt_Progress_0"));
  m_LengthText = dynamic_cast<IUIText*>(find("txt_Progress_1"));
  m_ProgressSlider = dynamic_cast<UIOptionSlider*>(find("AnimProgress_SLD"));
  m_SpeedText = dynamic_cast<IUIText*>(find("txt_Speed"));
  m_SpeedSlider = dynamic_cast<UIOptionSlider*>(find("AnimSpeed_SLD"));
  SetText(m_StartText, "0");
  // This slider only displays progress, so it can't take the focus and starts disabled.
  // UpdateProgress enables it while a transition is running.
  if (m_ProgressSlider) {
    m_ProgressSlider->SetMaxPosition(kAnimTestProgressMax);
    m_ProgressSlider->ApplyPosition(false);
    m_ProgressSlider->SetCanFocus(false);
    m_ProgressSlider->SetEnable(false);
  }
  SetText(m_SpeedText, "AnimSpeed: 0 %");
  if (m_SpeedSlider) {
    // The maximum is set before the position so that the start value of 100 falls inside the new
    // range of 0 to 200.
    m_SpeedSlider->SetMaxPosition(kAnimTestSpeedMax);
    m_SpeedSlider->SetPosition(kAnimTestSpeedStart, false);
    m_SpeedSlider->ApplyPosition(false);
  }
}

// Gives null for a state without an icon, for instance after a failed clone; StyleIcon accepts
// that.
AnimationIcon* TarskAnimationTestScreen::FindStateIcon(int stateId) const {
  for (AnimationIcon* icon : m_StateIcons) {
    if (icon->GetStateId() == stateId) return icon;
  }
  return nullptr;
}

// Goes from icon to state by id through GetGraph, so an icon that outlasts the rider yields null
// instead of a stale state.
DriverAnimState* TarskAnimationTestScreen::StateOf(const AnimationIcon* icon) const {
  const DriverAnimGraph* graph = GetGraph();
  return graph && icon ? graph->FindState(icon->GetStateId()) : nullptr;
}

// ---- the view ---------------------------------------------------------------------------------

void TarskAnimationTestScreen::SetText(IUIText* text, const std::string& value) const {
  if (text) text->SetText(value.c_str());
}

void TarskAnimationTestScreen::UpdateStateView(DriverAnimGraph* graph) {
  if (!graph) graph = GetGraph();
  // Without a live graph the icons and texts keep what was drawn last.
  if (!graph) return;
  const DriverAnimState* current = graph->GetCurrentState();
  if (current) {
    UpdateCurrentIcons(*graph, *current);
  } else if (m_CurrentGroup) {
    m_CurrentGroup->Hide();
  }
  const DriverAnimState* focused = StateOf(m_FocusedIcon);
  const DriverAnimState* next = current ? AnimTestNextOf(*graph, *current) : nullptr;
  // One state may be drawn in two places: on its grid icon and on the overview icon that stands
  // for it at the moment. Both get the same style from the same state.
  for (const auto& state : graph->GetStates()) {
    StyleIcon(FindStateIcon(state->m_Id), *state, focused);
    if (m_CurrentIcon && m_CurrentIcon->IsVisible() && current == state.get()) StyleIcon(m_CurrentIcon, *state, focused);
    if (m_NextIcon && m_NextIcon->IsVisible() && next == state.get()) StyleIcon(m_NextIcon, *state, focused);
    if (current == state.get()) SetText(m_CurrentStateText, Describe(current, kDescribeCurrent));
  }
  SetText(m_FocusedStateText, Describe(focused, kDescribeFocused));
  // The long animation list is only put together while its text is visible.
  if (m_AnimInfoText && m_AnimInfoText->IsVisible()) SetText(m_AnimInfoText, Describe(focused, kDescribeFocusedAnims));
  SetText(m_TitleText, std::to_string(m_TestMode));
  UpdateReadOuts();
}

void TarskAnimationTestScreen::UpdateCurrentIcons(const DriverAnimGraph& graph, const DriverAnimState& current) {
  if (m_CurrentGroup) m_CurrentGroup->Show();
  // The icon's id records what it shows, so the name is set again only when the state has changed.
  if (m_CurrentIcon && m_CurrentIcon->GetStateId() != current.m_Id) {
    m_CurrentIcon->SetStateId(current.m_Id);
    m_CurrentIcon->SetName(current.m_Name);
  }
  const DriverAnimState* next = AnimTestNextOf(graph, current);
  if (m_NextIcon) {
    if (next) {
      m_NextIcon->Show();
      if (m_NextIcon->GetStateId() != next->m_Id) {
        m_NextIcon->SetStateId(next->m_Id);
        m_NextIcon->SetName(next->m_Name);
      }
    } else {
      m_NextIcon->Hide();
    }
  }
  UpdateProgress(&current, next);
}

void TarskAnimationTestScreen::UpdateProgress(const DriverAnimState* current, const DriverAnimState* next) {
  const RaceCarDriver* rider = GetRider();
  const DriverAnimLink* link = current ? current->m_CurrentLink : nullptr;
  // Progress needs a running link, a next state and a rider. A state that merely loops, with
  // nothing else pending, has no next state and so shows dashes.
  if (!link || !next || !rider) {
    for (IUIText* text : {m_ProgressText, m_StartText, m_LengthText}) SetText(text, "-");
    if (m_ProgressSlider) m_ProgressSlider->SetEnable(false);
    return;
  }
  if (m_ProgressSlider) m_ProgressSlider->SetEnable(true);
  SetText(m_StartText, link->m_Animation);
  const int id = rider->GetAnimID(0, link->m_Animation.c_str());
  const float freq = rider->GetAnimFreq(id);
  // Frame divided by frequency gives seconds, and a frequency of 0 gives 0 instead of a division
  // by zero. Frame 45 at frequency 30 is 1.5 s, which the text shows as 1500 and the slider as
  // position 150.
  const float progress = freq > 0.0f ? rider->GetAnimFrame(id) / freq : 0.0f;
  const float length = current->m_AnimLength;
  if (m_ProgressSlider && AnimTestMs(length) != m_ProgressSlider->GetMaxPosition()) {
    if (length * 100.0f > 0.0f) m_ProgressSlider->SetMaxPosition(static_cast<int>(length * 100.0f));
    SetText(m_LengthText, std::to_string(AnimTestMs(length)));
  }
  SetText(m_ProgressText, std::to_string(AnimTestMs(progress)));
  if (m_ProgressSlider) m_ProgressSlider->SetPosition(static_cast<int>(progress * 100.0f), false);
}

void TarskAnimationTestScreen::StyleIcon(AnimationIcon* icon, const DriverAnimState& state,
                                         const DriverAnimState* focused) const {
  IUIText* label = icon ? icon->GetNameText() : nullptr;
  if (!label) return;
  label->SetTextColor(AnimTestKindColour(state.m_Status, &state == focused));
  // Only these two statuses redraw the small buttons. In the others the icon keeps its last mark,
  // so the button used to force a state can still be told.
  if (state.m_Status == DriverAnimState::kCurrentStill || state.m_Status == DriverAnimState::kPlayingOwn) {
    icon->ResetLook();
    icon->Highlight(state.m_Status == DriverAnimState::kCurrentStill ? 1 : 2);
  }
  std::string name = state.m_Name;
  // Times appear only for states with a length: 0.5 s played of 1.25 s adds "500/1250" to the
  // name.
  if (state.m_AnimLength > 0.0f) {
    name += "  " + std::to_string(AnimTestMs(state.m_TimePlayed)) + "/" + std::to_string(AnimTestMs(state.m_AnimLength));
  }
  label->SetTextExplicit(std::wstring(name.begin(), name.end()).c_str());
  label->SetScale(vec3(kAnimTestLabelScale, kAnimTestLabelScale, 1.0f));
}

std::string TarskAnimationTestScreen::Describe(const DriverAnimState* state, EDescription kind) const {
  // The enum value is the index, so the headings must stay in the order of EDescription.
  static constexpr const char* kHeadings[] = {"    FOCUSED STATE:\n", "    CURRENT STATE:\n", "    FOCUSED ANIMS:\n"};
  std::string text = kHeadings[kind];
  // With no state the text is just the heading, which clears the details of the state described
  // before.
  if (!state) return text;
  const DriverAnimGraph* graph = GetGraph();
  if (kind != kDescribeFocusedAnims) {
    text += "Name: " + state->m_Name + "\n";
    text += std::string("Action: ") + AnimTestActionName(state->m_Id) + "\n\n";
    text += "Length: " + std::to_string(AnimTestMs(state->m_AnimLength)) + "\n";
    text += "Progress: " + std::to_string(AnimTestMs(state->m_TimePlayed)) + "\n\n";
  }
  text += "Links:\n";
  for (const auto& group : state->m_Groups) {
    // A target that can't be found, or a graph that is gone, prints "?" in place of the name.
    const DriverAnimState* target = graph ? graph->FindState(group->m_TargetState) : nullptr;
    text += " >> " + (target ? target->m_Name : std::string("?"));
    if (group->m_TargetState == state->m_Id) text += "  (loop)  ";
    // The animations that carry the link; the anims view lists them all.
    for (const auto& link : group->m_Links) {
      text += " \"" + link->m_Animation + "\"";
      // Outside the animations view, the first animation is enough to identify the link.
      if (kind != kDescribeFocusedAnims) break;
    }
    text += "\n";
  }
  return text;
}

void TarskAnimationTestScreen::UpdateReadOuts() {
  SetText(m_AxisLeftText, "JOY:\nLX: " + AnimTestNumber(m_Axes[0]) + "\nLY: " + AnimTestNumber(m_Axes[1]) +
                              "\nLT: " + AnimTestNumber(m_Axes[5]) + "\nRT: " + AnimTestNumber(m_Axes[2]));
  const RaceCarDriver* rider = GetRider();
  // The pad's values above are refreshed even without a rider; the texts below then keep their
  // last content.
  if (!rider) return;
  SetText(m_AxisRightText, "DRIVER:\nLX: " + AnimTestNumber(rider->m_SmoothedSteer.x) +
                               "\nLY: " + AnimTestNumber(rider->m_SmoothedPressure.x));
  // Stays 0 when the car is gone or has no physics bound to it.
  float speed = 0.0f;
  if (auto* car = race_casts::LiveCast<RaceCar>(rider->m_Car); car && car->HasPhysicsBind()) {
    speed = car->OdePhysicsBind()->GetBodyVelocity(car->m_hChassisBody).Length();
  }
  // Right minus left makes one signed value: 0.75 right and 0.25 left read 0.50, and a negative
  // number means left.
  SetText(m_InputText, "TARSK:\nLX: " + AnimTestNumber(rider->m_SteerRightInput - rider->m_SteerLeftInput) +
                           "\nSPEED: " + std::to_string(static_cast<int>(speed)) +
                           "\nL-hand" + std::to_string(rider->m_LeftHandCounter) +
                           "\nR-hand" + std::to_string(rider->m_RightHandCounter));
}

// ---- input ------------------------------------------------------------------------------------

void TarskAnimationTestScreen::LeaveToRace() {
  if (MainMenuModule* menu = AnimTestMenu()) menu->Deactivate();
  GameModeKelvo* mode = CurrentRaceMode();
  // The race mode and its HUD may both be absent, in which case only the menu is closed.
  if (HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr) hud->ShowHud();
}

void TarskAnimationTestScreen::SetConnected(bool connected) {
  m_Connected = connected;
  // The label names what the next press will do, not the present state: while connected it reads
  // "Disconnect".
  if (m_RiderControlButton) m_RiderControlButton->SetText(connected ? "Disconnect" : "Connect");
}

void TarskAnimationTestScreen::ToggleConnected() { SetConnected(!m_Connected); }

void TarskAnimationTestScreen::OnButtonPressed(UIButton* button, int parameter) {
  if (AnimTestIs(button, "ID_BACK")) {
    LeaveToRace();
  } else if (AnimTestIs(button, "but_anim_info") && m_AnimInfoText) {
    const bool show = !m_AnimInfoText->IsVisible();
    show ? m_AnimInfoText->Show() : m_AnimInfoText->Hide();
    button->SetText(show ? "ANIM_INFO --" : "ANIM_INFO ++");
  } else if (AnimTestIs(button, "but_driver_control")) {
    ToggleConnected();
  }
  // The base class gets each press, including those handled above.
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void TarskAnimationTestScreen::OnSliderChanged(UIOptionSlider* slider) {
  // The null test matters when the speed slider wasn't found: a null argument would otherwise
  // equal the null member.
  if (!slider || slider != m_SpeedSlider) return;
  DriverAnimGraph* graph = GetGraph();
  RaceCarDriver* rider = GetRider();
  const DriverAnimState* state = m_CurrentIcon ? StateOf(m_CurrentIcon) : nullptr;
  const DriverAnimLink* link = state ? state->m_CurrentLink : nullptr;
  if (!graph || !rider || !link) return;
  const int id = rider->GetAnimID(0, link->m_Animation.c_str());
  // Position 49 means 50 percent, so an animation with frequency 30 runs at 15. Because of the
  // added 1, position 0 is 1 percent and not a standstill.
  const int percent = slider->GetPosition() + 1;
  const float speed = rider->GetAnimFreq(id) * static_cast<float>(percent) * 0.01f;
  rider->SetAnimSpeed(id, speed, true);
  SetText(m_SpeedText, "AnimSpeed: " + std::to_string(percent) + " %");
  // The rider's animation and the graph both receive the new speed; changing one alone would leave
  // the two apart.
  graph->SetAnimSpeed(speed);
}

bool TarskAnimationTestScreen::OnInputJoyAxis(int pad, int axis, float value) {
  (void)pad;
  // Axes 0, 1, 2 and 5 are stored for the read-outs, 3 and 4 push the rider, and others are
  // ignored. The result is false in each case, so the input is not claimed here.
  if (axis == 0 || axis == 1 || axis == 2 || axis == 5) {
    m_Axes[axis] = value;
  } else if (axis == 3 || axis == 4) {
    PushRider(axis, value);
  }
  return false;
}

// A deflection past the axis's level pushes the rider as a knock on its
// quad would; a smaller one only lowers the level.
void TarskAnimationTestScreen::PushRider(int axis, float value) {
  // Only axes 3 and 4 may come here, as they map to levels 0 and 1. From a level of 0.25, a value
  // of 0.125 lowers it to 0.125 without a push; a value of 0.5 then pushes and leaves the level as
  // it is.
  float& level = m_PushLevels[axis - 3];
  const float size = std::fabs(value);
  if (size <= level) {
    level = size;
    return;
  }
  RaceCarDriver* rider = GetRider();
  if (!rider || !rider->m_Car) return;
  vec3 direction = axis == 3 ? rider->m_Car->GetLeftVector() : rider->m_Car->GetForwardVector();
  // The sign goes into the direction and the strength stays positive: -0.5 on axis 3 pushes to the
  // right with half of kPushStrength.
  if (value < 0.0f) direction = direction * -1.0f;
  rider->OnVehicleCollision(direction, size * kPushStrength);
}

bool TarskAnimationTestScreen::OnInputJoyButton(int pad, int code, bool pressed) {
  (void)pad;
  // Releases are not claimed, so each press acts once.
  if (!pressed) return false;
  RaceCarDriver* rider = GetRider();
  // Counts up to kHandCounterLimit and then starts again at 0.
  auto step = [](int& counter) { counter = counter + 1 > kHandCounterLimit ? 0 : counter + 1; };
  switch (code) {
    case kAnimTestPadA: m_TestMode = 0; return true;
    case kAnimTestPadB: LeaveToRace(); return true;
    case kAnimTestPadLB: ToggleConnected(); return true;
    case kAnimTestPadUp: m_TestMode = 1; return true;
    case kAnimTestPadDown: m_TestMode = 2; return true;
    case kAnimTestPadLeft:
      m_TestMode = 3;
      // Without a rider only the test mode changes, and the press still counts as handled.
      if (rider) step(rider->m_LeftHandCounter);
      return true;
    case kAnimTestPadRight:
      m_TestMode = 4;
      if (rider) step(rider->m_RightHandCounter);
      return true;
    default: return false;
  }
}

void TarskAnimationTestScreen::OnFocusSetChild(IUIElementControl* child) {
  // Focus on a control that is not an icon gives null here, so the focused-state text falls back
  // to its heading.
  m_FocusedIcon = dynamic_cast<AnimationIcon*>(child);
  UIMainMenuScreen::OnFocusSetChild(child);
}

// ---- forcing states ---------------------------------------------------------------------------

void TarskAnimationTestScreen::OnIconButton(AnimationIcon* icon, int button) {
  // The two overview icons are not part of m_StateIcons, so slot 0 stands in for them and the
  // switch runs once. B3 on m_NextIcon forces its state at i = 0 and resets the other grid icons.
  // An empty grid forces nothing, and a null icon only resets the looks.
  const bool overview = icon && (icon == m_CurrentIcon || icon == m_NextIcon);
  for (size_t i = 0; i < m_StateIcons.size(); ++i) {
    AnimationIcon* grid = m_StateIcons[i];
    if (grid != icon && !(overview && i == 0)) {
      grid->ResetLook();
      continue;
    }
    switch (button) {
      case 1: ForceStateMode4(icon); break;
      case 2:
        ForceStateMode2(icon);
        // B2 is marked at once, while the mark for B1 comes from StyleIcon when the state reaches
        // kCurrentStill.
        icon->ResetLook();
        icon->Highlight(2);
        break;
      case 3: ForceStateMode1Or3(icon, true); break;
      case 4: ForceStateMode0(icon); break;
      case 5: ForceStateMode1Or3(icon, false); break;
      default: break;
    }
  }
}

void TarskAnimationTestScreen::ForceState(AnimationIcon* icon, int mode) {
  DriverAnimGraph* graph = GetGraph();
  // After the rider is gone, a press changes no state and leaves no trace line.
  if (!graph || !icon) return;
  graph->SetState(icon->GetStateId(), mode, false);
  engine::ui::TraceUI("AnimTest forced " + icon->GetShownName() + " mode " + std::to_string(mode));
}

// The button number is not the mode: B1 to B5 pass modes 4, 2, 1, 0 and 3 to the graph.
void TarskAnimationTestScreen::ForceStateMode4(AnimationIcon* icon) { ForceState(icon, 4); }
void TarskAnimationTestScreen::ForceStateMode2(AnimationIcon* icon) { ForceState(icon, 2); }
void TarskAnimationTestScreen::ForceStateMode0(AnimationIcon* icon) { ForceState(icon, 0); }
void TarskAnimationTestScreen::ForceStateMode1Or3(AnimationIcon* icon, bool flag) { ForceState(icon, flag ? 1 : 3); }
