/*
 * Runs the garage as a set of states: choosing a vehicle, choosing a part and mixing its colour.
 * Show builds the 3D scene, snapshots the player's setups and enters the vehicle state; later
 * changes go through SetState, which has EnterState rebuild texts, panels, list and focus. Button
 * presses come to OnButtonPressed, are dropped while AcceptsPresses refuses them, and otherwise go
 * to the handler of the current state. Edits are written straight into the garage data, so the
 * snapshot is what HasChanges compares with and Revert copies back. Panel slides are counted, and
 * presses wait until none is running.
 */
#include "race/Menus/Garage/KelvoGarageMenu.h"

#include <algorithm>
#include <limits>

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/EverlastingModule.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MenuScene3DModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_timeline.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/Menus/FrontEnd/KelvoMainMenu.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "race/Track/Sound/SoundtrackManager.h"
#include "ui/Widgets/Race/KelvoColorPicker.h"
#include "ui/Widgets/Race/KelvoGarageListBox.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoGarageMenu> KelvoGarageMenu::s_RTTI("KelvoGarageMenu", KelvoGarageMenu::kClassId, &NoRTTIFields,
                                                         &UIMainMenuScreen::s_RTTI);

namespace {

// These two views are asked for by fixed names; the part views are asked for by the name of their
// slot, so the camera names have to match the slot names.
constexpr const char* kGarageMainCamera = "main";
constexpr const char* kGarageDriverCamera = "driver";
// ConfirmChoice passes these layouts to IdIfShowable and takes a negative result to mean that the
// screen can't be opened.
constexpr const char* kGarageLanLayout = "GameLanMenu.xui";
constexpr const char* kGarageOnlineLayout = "MenuMpl.xui";
constexpr const char* kGarageIntroLayout = "GameRaceIntroCutscene.xui";
constexpr const char* kGarageClickSound = "click.wav";
constexpr const char* kGarageDriverSound = "driver_select_garage.wav";
constexpr const char* kGaragePaintJobSound = "paint_job_garage.wav";
constexpr const char* kGarageWhooshSound = "menu_garage_whoosh_00.wav";
constexpr float kGarageWhooshVolume = 0.8f;
// The engine's named frame the next-item button plays when its "previous"
// partner is pressed, so both show the press.
constexpr int kGaragePartnerPressFrame = 26;
// Bit 0 of the settings' flag byte: a buggy went into a single-player race.
constexpr uint8_t kGarageBuggyRaced = 1;
// The browser a garage opened from a tournament returns to reads this.
constexpr int kGarageBrowserReturn = 2;
// Upper bound for the trophies that Show switches on or off; a fifth model in the scene would keep
// whatever rendering state it had.
constexpr int kGarageTrophies = 4;

// Gives null when the module isn't a KelvoMenu. ConfirmChoice then stays where it is in
// multiplayer and starts the race without the intro in single player.
KelvoMenu* GarageModule() { return dynamic_cast<KelvoMenu*>(g_GameMenuModules.mainMenuModule); }

// A null container, an unknown name and a widget of another class all give null, so one test of
// the result covers the three cases.
template <typename T>
T* GarageFind(IUIElement* in, const char* name) {
  return in ? dynamic_cast<T*>(in->FindElement(name, true)) : nullptr;
}

void GarageSetVisible(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}

// A missing list counts as idle, so a layout without one of the lists doesn't hold back presses.
bool GarageInList(const KelvoGarageListBox* list) { return list && list->IsBusy(); }

}  // namespace

// ---- life -----------------------------------------------------------------------------------

KelvoGarageMenu::KelvoGarageMenu() {
  // Entries 0 and 2 are lower bounds, 1 and 3 upper bounds. The extremes of float mean no limit
  // until SelectView copies in those of a camera.
  m_Limits[0] = m_Limits[2] = std::numeric_limits<float>::lowest();
  m_Limits[1] = m_Limits[3] = std::numeric_limits<float>::max();
  ReadCameraScript(kCameraScript);
}

KelvoGarageMenu::~KelvoGarageMenu() = default;

// Collects the widgets the screen works with. One that the layout lacks stays null, which is why
// later code tests the pointers before use. The pad and PC variants of a button are stored apart,
// and ChooseButtonVariants picks between them on each Show.
void KelvoGarageMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  auto navi = [this](const char* name) { return GarageFind<KelvoNaviHintButton>(this, name); };
  m_pLeftList = GarageFind<KelvoGarageListBox>(this, "ID_LEFT_LIST");
  m_pRightList = GarageFind<KelvoGarageListBox>(this, "ID_RIGHT_LIST");
  m_pColourPicker = GarageFind<KelvoColorPicker>(this, "ID_COLOR_PICKER");
  // A click on a list is the screen's: it picks the entry nearest to it.
  for (KelvoGarageListBox* list : {m_pLeftList, m_pRightList}) {
    if (list) list->ProcessMouse(false);
  }
  m_pContinueButton = GarageFind<UIButton>(this, "ID_CONTINUE");
  m_pCancelButton = GarageFind<UIButton>(this, "ID_CANCEL");
  m_pFakeFocusButton = GarageFind<UIButton>(this, "ID_BUTTON_FAKE_FOCUS_QUAD");
  // The strip draws the focus itself: the button's own look stays off.
  if (m_pFakeFocusButton) m_pFakeFocusButton->SetControlFlag(IUIElementControl::kControlFlagState, false);
  // It lies over the strip: the strip's boxes and arrows take the clicks.
  if (m_pFakeFocusButton) m_pFakeFocusButton->ProcessMouse(false);
  // Enter and the pad's accept on it reach the screen, which confirms.
  if (m_pFakeFocusButton) m_pFakeFocusButton->SetPressable(false);
  m_pDriverButtonPad = navi("ID_BUTTON_CHANGE_DRIVER");
  m_pDriverButtonPc = navi("ID_BUTTON_CHANGE_DRIVER_PC");
  m_pDriverPrevButton = navi("ID_BUTTON_CHANGE_DRIVER_PREV");
  m_pPaintJobButtonPad = navi("ID_BUTTON_CHANGE_PAINTJOB");
  m_pPaintJobButtonPc = navi("ID_BUTTON_CHANGE_PAINTJOB_PC");
  m_pPaintJobPrevButton = navi("ID_BUTTON_CHANGE_PAINTJOB_PREV");
  m_pColourButtonPad = navi("ID_BUTTON_CHANGE_COLOR");
  m_pColourButtonPc = navi("ID_BUTTON_CHANGE_COLOR_PC");
  if (m_pDriverButtonPad) m_pDriverButtonPad->SetHintMode(KelvoNaviHintButton::kHintTriggers);
  if (m_pPaintJobButtonPad) m_pPaintJobButtonPad->SetHintMode(KelvoNaviHintButton::kHintShoulders);
  m_pNaviGroup = GarageFind<IUIGroup>(this, "ID_NAVI_GROUP");
  if (m_pNaviGroup) {
    const char* arrows[4] = {"ID_BUTTON_CHANGE_DRIVER_PC_LEFT", "ID_BUTTON_CHANGE_DRIVER_PC_RIGHT",
                             "ID_BUTTON_CHANGE_PAINTJOB_PC_LEFT", "ID_BUTTON_CHANGE_PAINTJOB_PC_RIGHT"};
    // The order is relied on: 0 and 1 are the driver's left and right arrows, 2 and 3 the paint
    // job's. ClickInVehicles reads them as i and 2 + i, so reordering the names would make a click
    // step the wrong button.
    for (int i = 0; i < 4; ++i) m_apArrowGroups[i] = FindElement(arrows[i], true);
  }
  m_pDummyLeft = GarageFind<UIButton>(this, "ID_DUMMY_LEFT");
  m_pDummyRight = GarageFind<UIButton>(this, "ID_DUMMY_RIGHT");
  m_pProgressQuads = FindElement("ID_PROGRESS_QUADS", true);
  m_pQuadArrows = FindElement("ID_QUAD_ARROWS", true);
  // The strip's right arrow sits in a group of its own, so it takes two lookups; the left one is
  // found directly under the arrows.
  if (IUIElement* right = GarageFind<IUIElement>(m_pQuadArrows, "ID_RIGHT_GROUP")) {
    m_pQuadArrowRight = right->FindElement("ID_RIGHT", true);
  }
  m_pNameTab = FindElement("ID_NAME_TAB", true);
  m_pNameText = GarageFind<IUIText>(m_pNameTab, "ID_TEXT");
  m_pClassText = GarageFind<IUIText>(m_pNameTab, "ID_CLASS");
  m_pPartNameTab = FindElement("ID_PART_NAME_TAB", true);
  m_pPartNameText = GarageFind<IUIText>(m_pPartNameTab, "ID_TEXT");
  m_pCategoryTab = FindElement("ID_CATEGORY_TAB", true);
  m_pCategoryText = GarageFind<IUIText>(m_pCategoryTab, "ID_TEXT");
  m_pStats = FindElement("ID_STATS", true);
  m_pPlayerLevel = FindElement("ID_PLAYER_LEVEL", true);
  m_pDriverArrows = FindElement("ID_DRIVER_ARROWS", true);
  m_pDebugText = GarageFind<IUIText>(this, "ID_DEBUG_INFO");
  GarageSetVisible(m_pDebugText, true);
  m_pFocusBackground = FindElement("I_FocusBkg", true);
  m_nStripStart = m_nStripPosition = -1;
  m_pDriverMarker = FindElement("ID_BUTTON_CHANGE_DRIVER_EXCLAMATION", true);
  m_pPaintJobMarker = FindElement("ID_BUTTON_CHANGE_PAINTJOB_EXCLAMATION", true);
  m_pBuggyWarning = FindElement("ID_BUGGY_NOT_RECOMMENDED", true);
  // Left edge plus half the width: a strip at x 100 that is 400 wide has its centre at 300.
  if (m_pProgressQuads) m_fStripCentre = m_pProgressQuads->GetX() + m_pProgressQuads->GetWidth() / 2.0f;
  m_pData = GetGarageDataManager();
  // The screen hears where the panels' slides end.
  for (IUIElement* panel : {static_cast<IUIElement*>(m_pLeftList), static_cast<IUIElement*>(m_pRightList),
                            m_pProgressQuads, m_pQuadArrows, m_pNameTab, m_pPartNameTab, m_pCategoryTab, m_pStats,
                            m_pPlayerLevel, static_cast<IUIElement*>(m_pColourPicker), m_pDriverArrows,
                            static_cast<IUIElement*>(m_pNaviGroup)}) {
    // The end of a slide reaches OnNamedFrame through this. A panel left out here would never be
    // taken off the running slides, and AcceptsPresses would go on refusing after its first slide.
    if (panel) panel->SetAnimationSupervisor(this);
  }
}

// ---- showing --------------------------------------------------------------------------------

void KelvoGarageMenu::ChooseButtonVariants() {
  // The buttons exist twice, and m_pDriverButton, m_pPaintJobButton and m_pColourButton point to
  // the set in use. Presses and focus are compared with these pointers, so they have to be chosen
  // before input is handled; Show does it first.
  const bool keyboard = KelvoNaviHintButton::IsKeyboardMode();
  m_pDriverButton = keyboard ? m_pDriverButtonPc : m_pDriverButtonPad;
  m_pPaintJobButton = keyboard ? m_pPaintJobButtonPc : m_pPaintJobButtonPad;
  m_pColourButton = keyboard ? m_pColourButtonPc : m_pColourButtonPad;
  for (IUIElement* arrows : m_apArrowGroups) GarageSetVisible(arrows, keyboard);
  for (KelvoNaviHintButton* chosen : {m_pDriverButton, m_pPaintJobButton, m_pColourButton}) {
    if (!chosen) continue;
    // In pad mode the buttons are drawn but can't take the focus; their hints show which pad
    // controls work them.
    chosen->SetCanFocus(keyboard);
    chosen->SetVisible(true);
  }
  for (KelvoNaviHintButton* other : {keyboard ? m_pDriverButtonPad : m_pDriverButtonPc,
                                     keyboard ? m_pPaintJobButtonPad : m_pPaintJobButtonPc,
                                     keyboard ? m_pColourButtonPad : m_pColourButtonPc}) {
    GarageSetVisible(other, false);
  }
}

// Clears input left from an earlier visit, reads the argument, builds the scene, takes the
// snapshot and enters the vehicle state. The data pointer may be null, but otherwise it must point
// to an IUIData, because it is cast from void before its real type is tested.
void KelvoGarageMenu::Show(void* data) {
  ChooseButtonVariants();
  std::fill(std::begin(m_aInput), std::end(m_aInput), 0.0f);
  m_bDragging = false;
  m_fDragX = m_fDragY = 0.0f;
  m_fScrollSpeed = 1.0f;
  m_fScrollHoldTime = 0.0f;
  m_nScrollDirection = 0;
  m_bRaceFollows = m_bMultiplayer = false;
  m_bCancelAllowed = true;
  // The three bits are tested separately. Without an integer argument the garage opens for single
  // player, with no race following and cancel allowed.
  if (auto* value = dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data))) {
    m_nArgument = static_cast<uint32_t>(value->m_Value);
    m_bRaceFollows = (m_nArgument & kArgRaceFollows) != 0;
    m_bMultiplayer = (m_nArgument & kArgMultiplayer) != 0;
    m_bCancelAllowed = (m_nArgument & kArgNoCancel) == 0;
  } else {
    m_nArgument = 0;
  }
  // In single player the request holds only if a race is set. Otherwise confirming would go to
  // ConfirmChoice with nothing to start; with the flag cleared it leads back instead.
  m_bRaceFollows = m_bRaceFollows && (g_KelvoLogic.currentRace != nullptr || m_bMultiplayer);
  if (m_pCancelButton) m_pCancelButton->SetEnable(m_bCancelAllowed);
  UIMainMenuScreen::Show(data);
  // With this flag set, SetInputRequests registers the pad again whenever the base class has
  // changed the requests. HideScreen clears it.
  m_bPadRequests = true;
  RegisterJoyAxisRequest();
  RegisterJoyButtonRequest();

  // HideScreen destroys the scene, so a new visit normally builds a new one; a second Show without
  // hiding reuses the one that is there.
  if (!m_pScene) m_pScene = std::make_unique<GarageScene3D>();
  SelectView(kGarageMainCamera, false);
  ShowSelectedSetup();
  // A null manager switches the trophies off, so multiplayer shows none. In single player each
  // model follows the trophy with the same index.
  TournamentManager* tournaments = m_bMultiplayer ? nullptr : GetTournamentManager();
  const std::vector<ModelMenuScene3D*>& trophies = m_pScene->GetTrophies();
  for (size_t i = 0; i < trophies.size() && i < kGarageTrophies; ++i) {
    trophies[i]->EnableRendering(tournaments && tournaments->IsTrophyWon(static_cast<int>(i)));
  }
  FillLookAtPoints();
  m_UsableSetups = m_pData ? m_pData->CollectSetups(m_bMultiplayer) : std::vector<unsigned>();

  m_bDialogPending = false;
  // While the state is None, Enter, Escape and button presses are passed to the base class. The
  // screen leaves it further down, once the panels are in their starting places.
  m_State = GarageState::None;
  m_nSelectedSlot = 0;
  // Copied after FillLookAtPoints, so the debug view starts out with the main camera's new centre.
  m_DebugView = FindCamera(kGarageMainCamera).view;
  ResetOrbit();
  // The snapshot for undoing: copies of the setups, plus the chosen vehicle and driver. Both
  // choices are read through the same Fix calls that HasChanges uses, so a choice corrected on
  // opening doesn't look like a change by the player.
  m_SavedSetups = m_pData ? m_pData->m_Vehicles : std::vector<VehicleSetup>();
  m_nSavedSelection = SelectedIndex();
  m_nSavedDriver = m_pData ? static_cast<int>(m_pData->FixDriverSelection()) : 0;

  GarageSetVisible(m_pLeftList, false);
  GarageSetVisible(m_pRightList, false);
  for (IUIElement* panel : {m_pProgressQuads, m_pQuadArrows, m_pNameTab, m_pPartNameTab, m_pCategoryTab, m_pStats,
                            static_cast<IUIElement*>(m_pColourPicker), m_pDriverArrows,
                            static_cast<IUIElement*>(m_pNaviGroup), m_pPlayerLevel}) {
    // SlideElement skips a panel whose visibility is already the one asked for, so the panels have
    // to be hidden here for EnterState to slide them in.
    HideWithHiddenFrame(panel);
  }
  UpdatePlayerLevel();
  UpdateNaviButtons();
  // Set directly and not through SetState, which would leave m_State at CameraMove. Presses are
  // taken as soon as the opening slides have ended.
  m_State = GarageState::Vehicles;
  EnterState(GarageState::Vehicles);

  if (GetLevel()) {
    if (SoundtrackManager* soundtrack = SoundtrackManager::Get()) soundtrack->Stop();
    SetSoundtrackState(kMusicGarage);
  }
  // The right arrow starts in its idle look if the second usable vehicle is available.
  // m_UsableSetups holds indices into m_Vehicles, so both sizes are checked before the lookup.
  if (m_pQuadArrowRight && m_pData && m_UsableSetups.size() > 1 &&
      m_UsableSetups[1] < m_pData->m_Vehicles.size() && m_pData->m_Vehicles[m_UsableSetups[1]].IsAvailable()) {
    m_pQuadArrowRight->JumpToNamedFrame(m_pQuadArrowRight->GetNFIdByName("Idle"), 0.0);
  }
  // A width scale of zero keeps the focus background from showing at first; its height is left
  // alone.
  if (m_pFocusBackground) m_pFocusBackground->SetScale(vec3(0.0f, 1.0f, 0.0f));
}

// Returns the view to no rotation and a zoom of 1. The segment's start is copied from the orbit
// angles, so these have to be cleared first.
void KelvoGarageMenu::ResetOrbit() {
  m_fOrbitYaw = m_fOrbitPitch = 0.0f;
  m_fZoom = 1.0f;
  m_fLastInputTime = static_cast<float>(GetTime());
  m_nNextPoint = 0;
  m_nPreviousPoint = -1;
  m_fSegmentYaw = m_fOrbitYaw;
  m_fSegmentPitch = m_fOrbitPitch;
  m_fSegmentTime = 0.0f;
}

// Aims each camera at the slot that shares its name, except the driver's, which is aimed at the
// rider. The points come from the scene, so this has to follow its creation.
void KelvoGarageMenu::FillLookAtPoints() {
  if (!m_pScene) return;
  for (GarageCamera& camera : m_Cameras) {
    int target = m_pData ? m_pData->FindSlotIndex(camera.name) : -1;
    if (camera.name == kGarageDriverCamera) target = GarageScene3D::kFocusDriver;
    camera.view.centre = m_pScene->GetFocusPoint(target);
  }
}

// Hides a panel at once, where SlideElement would play it out and hide it at the end.
void KelvoGarageMenu::HideWithHiddenFrame(IUIElement* element) {
  if (!element) return;
  element->JumpToNamedFrame(element->GetNFIdByName("Hidden"), 0.0);
  element->SetVisible(false);
  // The jump ends a slide that had just started: its end is never reported.
  EndSlide(element);
}

// Starts a panel's slide in or out and counts it as running. A panel already in the wanted state
// is left alone. One that slides out has to stay visible while it plays, so hiding it is left to
// OnNamedFrame at the end frame.
void KelvoGarageMenu::SlideElement(IUIElement* element, bool visible) {
  if (!element || element->IsVisible() == visible) return;
  element->SetVisible(true);
  const int frame = element->GetNFIdByName(visible ? "SlideIn" : "SlideOut");
  if (element->JumpToNamedFrame(frame, 0.0) < 0.0) {
    // A panel without the frames would block every press for good.
    element->SetVisible(visible);
    return;
  }
  // A panel is listed once however often its slide restarts. Its end is taken off once, so
  // counting it twice would leave the counter above zero and block presses.
  if (std::find(m_Sliding.begin(), m_Sliding.end(), element) == m_Sliding.end()) {
    m_Sliding.push_back(element);
    ++m_nRunningSlides;
  }
}

// Takes a panel off the running slides. One that isn't listed is ignored, so an end frame that
// arrives after EnterState has cleared the list doesn't lower the count of the new slides.
void KelvoGarageMenu::EndSlide(IUIElement* element) {
  const auto found = std::find(m_Sliding.begin(), m_Sliding.end(), element);
  if (found == m_Sliding.end()) return;
  m_Sliding.erase(found);
  m_nRunningSlides = std::max(0, m_nRunningSlides - 1);
}

// Handles the slide ends of the screen's direct children and leaves other frames, and those of
// nested elements, to the base class. A slide out hides its panel here, and both kinds of end
// release the presses held back by AcceptsPresses.
void KelvoGarageMenu::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  const bool slideEnd = frame == GetNFIdByName("EndSlideIn") || frame == GetNFIdByName("EndSlideOut");
  auto* element = dynamic_cast<IUIElement*>(timeline);
  if (!slideEnd || !element || element->GetParent() != this) {
    UIMainMenuScreen::OnNamedFrame(frame, timeline);
    return;
  }
  if (element == m_pQuadArrows) UpdateQuadProgress();
  if (frame == GetNFIdByName("EndSlideOut")) element->SetVisible(false);
  EndSlide(element);
}

void KelvoGarageMenu::OnTransInStart() {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) {
    KelvoMenuBackground::RunPanelIn(true);
    KelvoMenuBackground::SetScreenName(background, "&VEHICLE SELECTION&");
  }
  UIMainMenuScreen::OnTransInStart();
}

void KelvoGarageMenu::GetMenuTitle(std::string& out, const char* suffix) const {
  // Builds a text key from its parts: with no suffix in single player it is
  // "&MenuTitle_UI_GARAGE_MENU_Single&", and a suffix goes in right after "MenuTitle".
  out = std::string("&MenuTitle") + (suffix ? suffix : "") + "_UI_GARAGE_MENU_" +
        (m_bMultiplayer ? "Multi" : "Single") + "&";
}

void KelvoGarageMenu::ShowPreviousUI(int id, void* data) {
  // Only a return to the tournament browser without data gets the extra value. The holder is a
  // member because a raw pointer to it is passed on and has to outlive this call.
  if (id >= 0 && id == g_KelvoMenuScreenIds._UI_TOURNAMENT_MENU && !data) {
    // The switch hands the holder on; the garage keeps it.
    m_pOwnedSwitchData = std::make_unique<UIDataInt>(kGarageBrowserReturn);
    UIMainMenuScreen::ShowPreviousUI(id, m_pOwnedSwitchData.get());
    return;
  }
  UIMainMenuScreen::ShowPreviousUI(id, data);
}

// Undoes what Show set up: the scene is destroyed, the pad is released and the menu music returns.
// The state ends at CameraMove, so a press that still arrives is refused.
void KelvoGarageMenu::HideScreen(bool immediate) {
  m_TargetState = GarageState::None;
  EnterState(GarageState::None);
  // Show may have disabled cancel for a garage that can't be left, so it is enabled again on the
  // way out.
  if (m_pCancelButton) m_pCancelButton->SetEnable(true);
  m_fTransitionElapsed = 0.0f;
  m_State = GarageState::CameraMove;
  m_nStripStart = -1;
  m_pScene.reset();
  if (GetLevel()) {
    if (SoundtrackManager* soundtrack = SoundtrackManager::Get()) soundtrack->Stop();
    SetSoundtrackState(kMusicMenu);
  }
  UIButton::SetMenuTransition(false);
  // Cleared before the requests are withdrawn, so that SetInputRequests no longer registers the
  // pad again.
  m_bPadRequests = false;
  UnregisterJoyAxisRequest();
  UnregisterJoyButtonRequest();
  std::fill(std::begin(m_aInput), std::end(m_aInput), 0.0f);
  UIMainMenuScreen::HideScreen(immediate);
}

// ---- states ---------------------------------------------------------------------------------

void KelvoGarageMenu::SetState(GarageState state) {
  // EnterState gets the new state as a parameter because m_State doesn't take it here: it becomes
  // CameraMove, during which AcceptsPresses refuses everything. The destination is kept in
  // m_TargetState.
  m_TargetState = state;
  EnterState(state);
  // Cancel is disabled in one case, the vehicle state of a garage opened with kArgNoCancel. In the
  // part and colour states it means one step back and stays usable.
  if (m_pCancelButton) m_pCancelButton->SetEnable(state != GarageState::Vehicles || m_bCancelAllowed);
  m_State = GarageState::CameraMove;
  m_fTransitionElapsed = 0.0f;
}

void KelvoGarageMenu::SetButtonTexts(GarageState state) {
  const bool vehicles = state == GarageState::Vehicles;
  if (m_pContinueButton) {
    // The wording follows what PressInVehicles does: "Continue" when confirming leads on to the
    // race, "Accept" when it goes back.
    m_pContinueButton->SetText(vehicles ? (m_bRaceFollows ? "&MenuButton_Continue&" : "&MenuButton_Accept&")
                                        : "&MenuButton_Select&");
    m_pContinueButton->SetVisible(true);
  }
  if (m_pCancelButton) m_pCancelButton->SetText(vehicles ? "&MenuButton_Cancel&" : "&MenuButton_Back&");
}

void KelvoGarageMenu::SetPanels(GarageState state) {
  const bool vehicles = state == GarageState::Vehicles;
  const bool colouring = state == GarageState::Parts || state == GarageState::Colour;
  // Reads m_pActiveList, so EnterState has to set it first. In the colour state it is null and
  // both lists slide out.
  SlideElement(m_pLeftList, m_pActiveList == m_pLeftList && m_pLeftList);
  SlideElement(m_pRightList, m_pActiveList == m_pRightList && m_pRightList);
  for (IUIElement* panel : {m_pProgressQuads, m_pQuadArrows, static_cast<IUIElement*>(m_pNaviGroup), m_pStats,
                            m_pPlayerLevel, m_pNameTab}) {
    SlideElement(panel, vehicles);
  }
  SlideElement(m_pPartNameTab, colouring);
  SlideElement(m_pCategoryTab, colouring);
  SlideElement(m_pColourPicker, state == GarageState::Colour);
  SlideElement(m_pDriverArrows, false);
}

// Rebuilds the screen for a state without touching m_State. The order matters: the active list is
// chosen before the panels that depend on it, emptied before it is filled, and filled before its
// slots are refreshed.
void KelvoGarageMenu::EnterState(GarageState state) {
  SetButtonTexts(state);
  m_pActiveList = state == GarageState::Vehicles ? m_pRightList : state == GarageState::Colour ? nullptr : m_pLeftList;
  // Has to come before SetPanels, which counts the new slides. A leftover from a slide that was
  // cut off would keep the count above zero.
  m_nRunningSlides = 0;
  m_Sliding.clear();
  SetPanels(state);
  if (m_pActiveList) {
    m_pActiveList->ClearEntries();
    m_pActiveList->m_CurrentIndex = 0;
    m_pActiveList->m_SlideDirection = 0;
    m_pActiveList->m_bSliding = false;
    m_pActiveList->m_bWrap = state == GarageState::Parts;
    m_pActiveList->m_bShowArrows = true;
  }
  FillActiveList(state);
  if (state == GarageState::Colour && m_pColourPicker) {
    const VehicleSetup* setup = SelectedSetup();
    // The picker opens on the colour the part has now, not on the one it showed for the last part.
    if (setup && m_nSelectedSlot >= 0) {
      const std::array<float, 3> rgb = setup->GetPartColour(static_cast<size_t>(m_nSelectedSlot));
      m_pColourPicker->SetColorRGB(rgb[0], rgb[1], rgb[2]);
    }
  }
  if (m_pActiveList) m_pActiveList->RefreshSlots();
  UpdateNameTabs(state);
  if (state == GarageState::Vehicles) {
    // Both bars get the same setup, since on entry there is no other vehicle to compare with.
    UpdateQuadProgress();
    UpdateStatBars(SelectedSetup(), SelectedSetup());
  }
  // In the vehicle state this list only keeps the selection while the strip shows it. SetPanels
  // has just started its slide in; hiding it here also takes that slide off the count, so presses
  // don't wait for it.
  HideWithHiddenFrame(m_pRightList);
  // The confirm button keeps the keyboard focus through the states; the
  // presses that hand it on do so after this. Into the part list the colour
  // button hands it to the strip, where left and right step the parts.
  IUIElementControl* focus = GetFocusElement();
  const bool toStrip = state == GarageState::Parts && focus &&
                       (focus == m_pDriverButton || focus == m_pPaintJobButton || focus == m_pColourButton);
  if (state != GarageState::None && m_pContinueButton && focus != m_pContinueButton && !toStrip &&
      IsActuallyVisible()) {
    FocusControl(m_pContinueButton, false);
  }
  UpdateNaviButtons();
}

void KelvoGarageMenu::FillActiveList(GarageState state) {
  if (state == GarageState::Vehicles) {
    SelectView(kGarageMainCamera, true);
    m_fOrbitYaw = 0.0f;
    // Runs before m_SelectedDriver is read, so the scene is given the corrected driver.
    if (m_pData) m_pData->FixDriverSelection();
    if (m_pScene && m_pData) m_pScene->SetDriver(static_cast<int>(m_pData->m_SelectedDriver));
    ShowSelectedSetup();
    if (!m_pActiveList) return;
    // An entry's id is the vehicle's index in m_Vehicles, not its place in the list: usable setups
    // 0, 3 and 5 get the ids 0, 3 and 5. Code that receives an id can therefore index the data
    // directly.
    for (unsigned index : m_UsableSetups) {
      const std::string key = GetVehicleNameKey(static_cast<int>(index));
      m_pActiveList->AddEntry(static_cast<int>(index), key.c_str(), "GarageATVIcon", 1.0f, 1.0f, 1.0f);
    }
    m_pActiveList->SelectById(static_cast<int>(SelectedIndex()));
    return;
  }
  if (state != GarageState::Parts) return;
  if (m_pActiveList && m_pData) {
    for (size_t slot = 0; slot < m_pData->m_Slots.size(); ++slot) {
      // Slots the player can't recolour are left out, but the ids stay slot indices, so they may
      // have gaps.
      if (!m_pData->m_Slots[slot].userCanChangeColor) continue;
      const std::string key = "&PartName_" + m_pData->m_Slots[slot].name + "&";
      m_pActiveList->AddEntry(static_cast<int>(slot), key.c_str(), "GarageIconSlot_color", 1.0f, 1.0f, 1.0f);
    }
    m_pActiveList->SelectById(m_nSelectedSlot);
    // Read back because the remembered slot may not be among the entries; from here on the list's
    // own selection counts.
    m_nSelectedSlot = m_pActiveList->GetSelectedId();
  }
  if (m_pData && m_nSelectedSlot >= 0 && static_cast<size_t>(m_nSelectedSlot) < m_pData->m_Slots.size()) {
    SelectView(m_pData->m_Slots[static_cast<size_t>(m_nSelectedSlot)].name, true);
  }
  if (m_pCategoryText) m_pCategoryText->SetText("&KelvoGarageMenu_Colors&");
}

// Moves the camera to a named view, blended or at once, and takes over that view's orbit limits.
// The limits are copied even when there is no scene.
void KelvoGarageMenu::SelectView(const std::string& name, bool blend) {
  const GarageCamera& camera = FindCamera(name);
  if (m_pScene) m_pScene->PushCameraPose(camera.view, blend);
  std::copy(std::begin(camera.limits), std::end(camera.limits), m_Limits);
}

// Returns bits, so both kinds can be set together: recolouring one vehicle and then choosing
// another gives kChangedSetups and kChangedSelection. Setups are compared by index, up to the
// shorter of the two lists.
int KelvoGarageMenu::HasChanges() {
  int changes = 0;
  if (m_pData) {
    const size_t count = std::min(m_SavedSetups.size(), m_pData->m_Vehicles.size());
    for (size_t i = 0; i < count; ++i) {
      if (!(m_pData->m_Vehicles[i] == m_SavedSetups[i])) changes |= kChangedSetups;
    }
    if (SelectedIndex() != m_nSavedSelection ||
        static_cast<int>(m_pData->FixDriverSelection()) != m_nSavedDriver) {
      changes |= kChangedSelection;
    }
  }
  return changes;
}

// ---- the choice -----------------------------------------------------------------------------

uint32_t KelvoGarageMenu::SelectedIndex() { return m_pData ? m_pData->FixSelection(m_bMultiplayer) : 0; }

// Points into m_Vehicles, so the result mustn't be kept across anything that resizes that list. It
// is null without data or when the index is out of range, for instance when there are no vehicles.
VehicleSetup* KelvoGarageMenu::SelectedSetup() {
  if (!m_pData) return nullptr;
  const uint32_t index = SelectedIndex();
  return index < m_pData->m_Vehicles.size() ? &m_pData->m_Vehicles[index] : nullptr;
}

void KelvoGarageMenu::ShowSelectedSetup() {
  const VehicleSetup* setup = SelectedSetup();
  if (m_pScene && setup) m_pScene->SetQuadSetup(*setup);
}

// The gate for buttons and clicks. It is shut during a camera move between states, while the
// cancel question is open, while a panel slides and while a list is busy. After a step in the part
// list it opens again once the transition time has passed, even if the state is still
// PartCameraMove.
bool KelvoGarageMenu::AcceptsPresses() const {
  if (m_State == GarageState::CameraMove || m_bDialogPending) return false;
  if (m_State == GarageState::PartCameraMove && m_fTransitionElapsed < m_fTransitionTime) return false;
  return m_nRunningSlides == 0 && !GarageInList(m_pLeftList) && !GarageInList(m_pRightList);
}

void KelvoGarageMenu::PlayPressSound(const char* sound, float volume) {
  SoundPlaySound2D(this, sound, false, volume, kMenuSfxGroup, 0);
}

void KelvoGarageMenu::OnButtonPressed(UIButton* button, int parameter) {
  if (!button || !AcceptsPresses()) return;
  if (button == m_pContinueButton) PlayPressSound(kGarageClickSound);
  // Kept in a local because a handler may change m_State; what follows has to go by the state in
  // which the press was made.
  const GarageState state = m_State;
  if (state == GarageState::Vehicles) {
    if (!PressDummyOnFocusedButton(button)) PressInVehicles(button);
  } else if (state == GarageState::Parts || state == GarageState::PartCameraMove) {
    PressInParts(button);
  } else if (state == GarageState::Colour) {
    PressInColour(button);
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
    return;
  }
  // Acts only on the two dummy buttons, so it does nothing after confirm or cancel. In the colour
  // state there is no list to step.
  if (state != GarageState::Colour) StepActiveList(button);
  UpdateNaviButtons();
  UpdatePlayerLevel();
}

void KelvoGarageMenu::OnKeyEscape() {
  if (m_State == GarageState::None) {
    UIMainMenuScreen::OnKeyEscape();
    return;
  }
  // Escape takes the same path as a click on cancel, so it is refused during slides and camera
  // moves too, and does nothing in the vehicle state when cancel isn't allowed.
  if (m_pCancelButton && (m_bCancelAllowed || m_State != GarageState::Vehicles)) OnButtonPressed(m_pCancelButton, 0);
}

void KelvoGarageMenu::OnMouseMove(float x, float y) {
  if (m_bDragging) {
    // The movement since the last position is added up, so the stored position may be updated only
    // afterwards. The sum itself isn't limited, just the input made from it: after a long drag the
    // mouse has to come back some way before the input weakens.
    m_fDragX += x - m_fMouseX;
    m_fDragY += y - m_fMouseY;
    m_aInput[kYaw] = std::clamp(m_fDragX * kDragPerPixel, -1.0f, 1.0f);
    m_aInput[kPitch] = std::clamp(m_fDragY * -kDragPerPixel, -1.0f, 1.0f);
  }
  m_fMouseX = x;
  m_fMouseY = y;
  UIMainMenuScreen::OnMouseMove(x, y);
}

bool KelvoGarageMenu::OnInputMouseButton(int button, bool pressed, float x, float y) {
  if (button == kDragButton) {
    m_bDragging = pressed;
    // The drag's moves come here wherever the pointer goes.
    if (pressed) {
      // The drag is measured from the point of the press; otherwise the first move would add the
      // distance from an older position.
      m_fMouseX = x;
      m_fMouseY = y;
      CaptureMouse();
    } else {
      ClearCaptureMouse();
    }
    if ((!pressed && m_fDragX != 0.0f) || m_fDragY != 0.0f) {
      // Let go, the orbit input stops at once.
      m_fDragX = m_fDragY = 0.0f;
      m_aInput[kYaw] = m_aInput[kPitch] = 0.0f;
    }
  }
  // The colour state has no active list, so clicks there go to the base class alone.
  if (pressed && AcceptsPresses() && m_pActiveList) {
    if (m_State == GarageState::Vehicles) ClickInVehicles(x, y);
    if (m_State == GarageState::Parts) ClickInParts(x, y);
  }
  return UIMainMenuScreen::OnInputMouseButton(button, pressed, x, y);
}

void KelvoGarageMenu::OnFocusSetChild(IUIElementControl* child) {
  // Leaving the strip downwards returns to the button used last.
  if (m_pFakeFocusButton && child && (child == m_pCancelButton || child == m_pContinueButton)) {
    m_pFakeFocusButton->SetNewNavigationConnection(engine::ui::kNavDown, child);
  }
  UIMainMenuScreen::OnFocusSetChild(child);
}

void KelvoGarageMenu::PressInVehicles(UIButton* button) {
  if (button == m_pContinueButton) {
    // Saving comes before leaving, and is skipped when setups, vehicle and driver are as they were
    // on opening.
    if (HasChanges() != 0 && g_pSettings) g_pSettings->SaveSettings("");
    if (m_bRaceFollows) {
      ConfirmChoice();
    } else {
      OnBack();
    }
  } else if (button == m_pCancelButton) {
    if (m_bCancelAllowed) PressCancel();
  } else if (button == m_pDriverButton || button == m_pDriverPrevButton) {
    PlayPressSound(kGarageDriverSound);
    if (button == m_pDriverPrevButton && m_pDriverButton) m_pDriverButton->JumpToNamedFrame(kGaragePartnerPressFrame, 0.0);
    ChangeDriver(button == m_pDriverPrevButton ? -1 : 1);
  } else if (button == m_pPaintJobButton || button == m_pPaintJobPrevButton) {
    PlayPressSound(kGaragePaintJobSound);
    if (button == m_pPaintJobPrevButton && m_pPaintJobButton) {
      m_pPaintJobButton->JumpToNamedFrame(kGaragePartnerPressFrame, 0.0);
    }
    ChangePaintJob(button == m_pPaintJobPrevButton ? -1 : 1);
  } else if (button == m_pColourButton) {
    SetState(GarageState::Parts);
  }
}

void KelvoGarageMenu::PressCancel() {
  // Asks before throwing away changed setups. While the question is open m_bDialogPending holds
  // back presses; "yes" leads to Revert and "no" clears the flag.
  if ((HasChanges() & kChangedSetups) == 0) {
    // A changed selection alone stays in effect.
    OnBack();
    return;
  }
  m_bDialogPending = true;
  ShowYesNoDialogWithPriority(kDlgCancelChanges, MenuYesNoDialogInfo::kTwoButtons, 0, "&MenuGarage_CancelChanges&",
                              "&MenuGarage_AreYouSure&");
}

void KelvoGarageMenu::PressInParts(UIButton* button) {
  if (button == m_pCancelButton) {
    SetState(GarageState::Vehicles);
    // Comes after SetState, because EnterState gives the focus to the confirm button; the colour
    // button the player came from then takes it over.
    if (KelvoNaviHintButton::IsKeyboardMode() && m_pColourButton) {
      m_pColourButton->SetCanFocus(true);
      FocusControl(m_pColourButton, false);
    }
  } else if (button == m_pContinueButton) {
    VehicleSetup* setup = SelectedSetup();
    if (setup && m_pData && m_nSelectedSlot >= 0 && static_cast<size_t>(m_nSelectedSlot) < m_pData->m_Slots.size() &&
        m_pData->m_Slots[static_cast<size_t>(m_nSelectedSlot)].hasPaintJob) {
      // A slot that carries the paint job goes to paint job 0 before its colour is mixed.
      // Cancelling the colour doesn't bring the old one back; Revert does, from the snapshot.
      setup->paintJob = 0;
      ShowSelectedSetup();
    }
    SetState(GarageState::Colour);
  }
}

// Confirm writes the picker's colour into the setup and cancel skips that. Both then show the
// setup and return to the part list.
void KelvoGarageMenu::PressInColour(UIButton* button) {
  if (button != m_pCancelButton && button != m_pContinueButton) return;
  if (button == m_pContinueButton && m_pColourPicker && m_nSelectedSlot >= 0) {
    if (VehicleSetup* setup = SelectedSetup()) {
      const vec3 rgb = m_pColourPicker->GetColorRGB();
      setup->SetPartColour(static_cast<size_t>(m_nSelectedSlot), rgb.x, rgb.y, rgb.z);
    }
  }
  ShowSelectedSetup();
  SetState(GarageState::Parts);
  // Has to follow SetState, which moves the focus to the confirm button; in keyboard mode
  // StepActiveList steps the parts only while the strip's button has the focus.
  FocusFakeFocusButton();
}

void KelvoGarageMenu::FocusFakeFocusButton() {
  if (!m_pFakeFocusButton) return;
  m_pFakeFocusButton->SetCanFocus(true);
  FocusControl(m_pFakeFocusButton, false);
}

void KelvoGarageMenu::ChangeDriver(int direction) {
  if (!m_pData || m_pData->m_Drivers.empty()) return;
  std::vector<DriverDefinition>& drivers = m_pData->m_Drivers;
  const int count = static_cast<int>(drivers.size());
  const int current = static_cast<int>(m_pData->m_SelectedDriver);
  int candidate = -1;
  // A newly unlocked driver comes before the normal step, whatever the direction. Its flag is
  // cleared, so with two of them the first press shows one, the second press the other, and the
  // third steps on.
  for (int i = 0; i < count && candidate < 0; ++i) {
    if (!drivers[static_cast<size_t>(i)].newlyUnlocked) continue;
    drivers[static_cast<size_t>(i)].newlyUnlocked = false;
    candidate = i;
  }
  if (candidate < 0) {
    // Wraps at both ends. With 4 drivers, going back from 0 gives (4 + 0 - 1) % 4 = 3, and going
    // on from 3 gives 8 % 4 = 0. Unavailable drivers are passed over, and the walk stops at the
    // current one if no other is free.
    candidate = ((count + current + direction) % count + count) % count;
    while (!drivers[static_cast<size_t>(candidate)].IsAvailable() && candidate != current) {
      candidate = ((count + candidate + direction) % count + count) % count;
    }
  }
  m_pData->SetSelectedDriver(candidate);
  if (m_pScene) m_pScene->SetDriver(candidate);
  UpdateStatBars(SelectedSetup(), SelectedSetup());
}

// Works like ChangeDriver, but the choice is stored in the vehicle's setup, so each vehicle keeps
// its own paint job and the change counts as kChangedSetups.
void KelvoGarageMenu::ChangePaintJob(int direction) {
  VehicleSetup* setup = SelectedSetup();
  if (!setup || !m_pData || m_pData->m_PaintJobs.empty()) return;
  std::vector<PaintJobDefinition>& jobs = m_pData->m_PaintJobs;
  const int count = static_cast<int>(jobs.size());
  const int current = setup->paintJob;
  int candidate = -1;
  for (int i = 0; i < count && candidate < 0; ++i) {
    if (!jobs[static_cast<size_t>(i)].newlyUnlocked) continue;
    jobs[static_cast<size_t>(i)].newlyUnlocked = false;
    candidate = i;
  }
  if (candidate < 0) {
    // With 5 paint jobs, one back from 0 gives (5 + 0 - 1) % 5 = 4.
    const auto step = [&](int from) { return ((count + from + direction) % count + count) % count; };
    candidate = step(current);
    // With this debug setting the first step is taken as it is, so locked paint jobs can be chosen
    // too.
    if (!g_BrimelGameState.debug.EditPredefinedQuads) {
      // Paint job 0 and the one the vehicle comes with are always there.
      while (candidate != current && candidate != 0 && !IsPaintJobUnlocked(jobs[static_cast<size_t>(candidate)]) &&
             candidate != setup->defaultPaintJob) {
        candidate = step(candidate);
      }
    }
  }
  setup->paintJob = candidate;
  ShowSelectedSetup();
}

// Called once the list has a new selection. For a part it starts a camera move to that slot; for a
// vehicle it stores the choice and redraws scene, strip and bars.
void KelvoGarageMenu::OnListSelectionChanged(int newId, int previousId) {
  (void)previousId;
  PlayPressSound(kGarageWhooshSound, kGarageWhooshVolume);
  if (m_State == GarageState::Parts || m_State == GarageState::PartCameraMove) {
    m_nSelectedSlot = newId;
    if (m_pData && newId >= 0 && static_cast<size_t>(newId) < m_pData->m_Slots.size()) {
      SelectView(m_pData->m_Slots[static_cast<size_t>(newId)].name, true);
    }
    // Presses are refused until the transition time has passed, counted from zero again at each
    // step.
    m_State = GarageState::PartCameraMove;
    m_fTransitionElapsed = 0.0f;
  } else if (m_State == GarageState::Vehicles && m_pData && newId >= 0) {
    (m_bMultiplayer ? m_pData->m_SelectedMultiplayerVehicle : m_pData->m_SelectedVehicle) = static_cast<uint32_t>(newId);
    ShowSelectedSetup();
    if (m_pContinueButton) m_pContinueButton->SetEnable(true);
    UpdateQuadProgress();
    UpdateStatBars(SelectedSetup(), SelectedSetup());
  }
  UpdateNameTabs();
  UpdateNaviButtons();
}

// In multiplayer this just switches to the LAN or online screen. In single player it prepares the
// race: the riders left for the opponents, the player's car, then the intro.
void KelvoGarageMenu::ConfirmChoice() {
  KelvoMenu* module = GarageModule();
  if (m_bMultiplayer) {
    const bool lan = (m_nArgument & kArgLan) != 0;
    const int target = !module ? -1
                       : lan   ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_LAN_MENU, kGarageLanLayout)
                               : module->IdIfShowable(g_MainMenuScreenIds._UI_MPL, kGarageOnlineLayout);
    if (target >= 0) SwitchToUI(target, nullptr, kSwitchMode, false, true);
    return;
  }
  if (m_pData) {
    // Refilled from scratch so that no opponent gets the player's rider. With drivers 0 to 3,
    // rider 2 chosen and 1 not enabled for AI, the pool becomes 0 and 3.
    std::vector<int>& pool = m_pData->GetDriversNotGivenOut();
    pool.clear();
    const int selected = static_cast<int>(m_pData->FixDriverSelection());
    for (size_t i = 0; i < m_pData->m_Drivers.size(); ++i) {
      if (static_cast<int>(i) != selected && m_pData->m_Drivers[i].enabledForAI) pool.push_back(static_cast<int>(i));
    }
  }
  const VehicleSetup* setup = SelectedSetup();
  if (setup && setup->IsBuggy() && g_pSettings) g_pSettings->m_SeenMask2 |= kGarageBuggyRaced;
  // The race's car gets the setup as it is now, so this has to happen before the intro or the race
  // starts.
  if (CarInfo* car = KelvoGame::GetCurrentCarInfo(); car && setup) car->m_Setup = *setup;
  const int intro = module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_RACE_INTRO_CUTSCENE, kGarageIntroLayout) : -1;
  if (intro >= 0) {
    SwitchToUI(intro, nullptr, kSwitchMode, false, true);
    return;
  }
  // Without the intro screen in the data the race starts from here.
  KelvoMainMenu::StartSelectedRace();
}

// Puts back setups, vehicle and driver from the snapshot Show took, then leaves. The flags for
// newly unlocked riders and paint jobs aren't part of it, so those already shown stay marked as
// seen.
void KelvoGarageMenu::Revert() {
  if (m_pData) {
    const size_t count = std::min(m_SavedSetups.size(), m_pData->m_Vehicles.size());
    for (size_t i = 0; i < count; ++i) m_pData->m_Vehicles[i] = m_SavedSetups[i];
    (m_bMultiplayer ? m_pData->m_SelectedMultiplayerVehicle : m_pData->m_SelectedVehicle) = m_nSavedSelection;
    m_pData->SetSelectedDriver(m_nSavedDriver);
  }
  m_bDialogPending = false;
  OnBack();
}

void KelvoGarageMenu::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  UIMainMenuScreen::OnYesNoDialogYes(typeCode, dialog);
  // Either code for the cancel question restores the snapshot. Another question answered with yes
  // just leaves the screen and keeps the changes.
  if (typeCode == kDlgCancelChanges || typeCode == kDlgCancelChangesAlt) {
    Revert();
    return;
  }
  OnBack();
}

void KelvoGarageMenu::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  // The base takes a display change back.
  UIMainMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  // The player stays in the garage with the changes intact, and presses are accepted again.
  m_bDialogPending = false;
}
