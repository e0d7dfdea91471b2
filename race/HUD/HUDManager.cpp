/*
 * Owns the running HUD's state: the list of loaded screens, the tables of widgets by index, the
 * viewer and the shown flags. Creating a manager makes it the current one and loads its layouts,
 * whose widgets then register themselves by index. A widget that passes the class test for its
 * index also enters a typed table, which the getters read, so game code reaches a widget without
 * searching the screens. Visibility comes from the shown flag, the viewer, its camera and the
 * network game's menu. Saving stores widget states and screen visibility; loading holds the
 * visibility back until PostLoad.
 */
#include "race/HUD/HUDManager.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDComponent.h"
#include "race/HUD/HUDScreen.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHillWind.h"
#include "race/HUD/Widgets/Popups/HUDKelvoTutorial.h"
#include "race/HUD/Widgets/Popups/HUDKelvoWarnings.h"
#include "race/HUD/Net/HudMessages.h"
#include "race/HUD/Widgets/Modes/HUDKelvoFreeRace.h"
#include "race/HUD/Widgets/Status/HUDKelvoLapSplitTime.h"
#include "race/HUD/Widgets/Status/HUDKelvoSplitTimes.h"
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoost.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeatProgress.h"
#include "race/HUD/Widgets/Status/HUDKelvoDragTimer.h"
#include "race/HUD/Widgets/Boost/HUDKelvoPowerPlay.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/HUD/Widgets/Status/HUDKelvoWatchBanner.h"
#include "race/HUD/Widgets/Popups/HUDKelvoVerticalSteering.h"
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"
#include "race/HUD/Widgets/Status/HUDLapIndicator.h"
#include "race/HUD/Widgets/Status/HUDPlayerInfo.h"
#include "race/HUD/Widgets/Status/HUDTimer.h"
// The challenges' clocks and scores.
#include "race/HUD/Widgets/Status/HUDKelvoFETimeLeft.h"
#include "race/HUD/Widgets/Modes/HUDKelvoGCCurrentScore.h"
#include "race/HUD/Widgets/Modes/HUDKelvoSCScore.h"
#include "race/HUD/Widgets/Modes/HUDKelvoTCTimer.h"
// The opening panel, damage and mud, the developer consoles.
#include "race/HUD/Widgets/Popups/HUDDamageIndicator.h"
#include "race/HUD/Widgets/Popups/HUDIntroCutScene.h"
#include "race/HUD/Widgets/Network/HUDNetMessages.h"
#include "race/HUD/Widgets/Network/HUDOffroadDebugConsoles.h"
#include "race/HUD/Widgets/Popups/HUDOffroadDirt.h"
// The pop-ups, the respawn black screen and the online-race offer.
#include "race/HUD/Widgets/Status/HUDKelvoBlackScreen.h"
#include "race/HUD/Widgets/Network/HUDKelvoMpFromSp.h"
#include "race/HUD/Widgets/Popups/HUDKelvoPopups.h"
#include "race/HUD/Widgets/Modes/HUDKelvoDetonator.h"
#include "race/HUD/Widgets/Modes/HUDKelvoFlagRace.h"
#include "race/HUD/Widgets/Modes/HUDArenaPointer.h"
#include "race/HUD/Widgets/Popups/HUDKelvoIndicators.h"

CRTTIGameScript<HUDManager> HUDManager::s_RTTI("HUDManager", HUDManager::kClassId, &NoRTTIFields,
                                               &GameObject::s_RTTI);
CRTTIGameScript<HUDManagerKelvo> HUDManagerKelvo::s_RTTI("HUDManagerKelvo", HUDManagerKelvo::kClassId,
                                                         &NoRTTIFields, &HUDManager::s_RTTI);

namespace {

// The manager that widgets find through GetCurrent. It is set on creation and cleared just by the
// manager it points to, so an old manager going away after a new one was created does not unset
// the new one.
HUDManager* g_CurrentHUDManager = nullptr;
// Shared by all managers, yet the constructor clears it, so a new manager loads the textures again
// for its own level instead of relying on an earlier load.
bool g_HudTexturesLoaded = false;

}  // namespace

HUDManager::HUDManager() { g_HudTexturesLoaded = false; }

HUDManager::~HUDManager() {
  // The list holds plain pointers, so clearing it deletes no screen; the level that loaded the
  // screens keeps them.
  m_HudScreens.clear();
  if (g_CurrentHUDManager == this) g_CurrentHUDManager = nullptr;
}

HUDManager* HUDManager::GetCurrent() { return g_CurrentHUDManager; }

bool HUDManager::AreHudTexturesLoaded() { return g_HudTexturesLoaded; }

void HUDManager::OnCreate() {
  GameObject::OnCreate();
  // This must come before the layouts load. A widget looks the manager up in its OnInit and
  // registers with what it finds, so one initialised while this is still null would stay out of
  // both tables and its getter would return null.
  g_CurrentHUDManager = this;
  LoadHudTextures();
  // The call is virtual, so the derived manager picks the layouts. False means the network layout
  // is not forced; a network game gets it all the same.
  LoadHudLayouts(false);
  ActivateOnModule();
}

void HUDManager::OnDestroy() {
  UnloadHudScreens();
  if (g_CurrentHUDManager == this) g_CurrentHUDManager = nullptr;
  GameObject::OnDestroy();
}

void HUDManager::Save(ISaveFile* file) {
  GameObject::Save(file);
  // Widget states go out before the manager's own chunk, screen by screen. Load walks the same
  // lists in the same order, so a widget that writes state must read back exactly what it wrote,
  // or those after it read from the wrong place.
  for (HUDScreen* screen : m_HudScreens) {
    for (HUDComponent* component : screen->GetComponents()) {
      if (component) component->SaveState(file);
    }
  }
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteBool(m_Shown);
  out->WriteBool(m_Hidden);
  // The count goes ahead of the flags so that Load can compare it with its own screens before it
  // reads one flag for each of them.
  out->WriteInt(static_cast<int32_t>(m_HudScreens.size()));
  for (const HUDScreen* screen : m_HudScreens) out->WriteBool(screen->IsVisible());
}

void HUDManager::Load(ISaveFile* file) {
  GameObject::Load(file);
  // A freshly loaded level builds the same layouts, so its widgets stand in
  // the order they were saved in.
  for (HUDScreen* screen : m_HudScreens) {
    for (HUDComponent* component : screen->GetComponents()) {
      if (component) component->LoadState(file);
    }
  }
  // Starting from an empty record means that the early returns below leave PostLoad nothing to
  // restore, even if an earlier load had filled it.
  m_ShownAtSave = ShownAtSave{};
  FileChunk chunk(SgOpenChunk(file));
  ISGChunk* in = chunk.GetChunk();
  if (!in || chunk.GetID() != kSaveChunkId) return;
  ShownAtSave saved;
  saved.shown = in->ReadBool();
  saved.hidden = in->ReadBool();
  // Another count of screens is another HUD: it keeps the state it has.
  if (in->ReadInt() != static_cast<int32_t>(m_HudScreens.size())) return;
  for (size_t i = 0; i < m_HudScreens.size(); ++i) saved.screens.push_back(in->ReadBool());
  // The reads are not checked one by one. A failure anywhere among them discards the whole record,
  // so a chunk that is cut short never restores half of the screens.
  saved.read = !in->Failed();
  if (saved.read) m_ShownAtSave = std::move(saved);
}

// Second half of loading: applies the visibility that Load put aside, then tells the widgets.
// Without a usable record the screens stay as the fresh level left them, and the widgets still get
// their call.
void HUDManager::PostLoad() {
  GameObject::PostLoad();
  m_Hidden = false;
  // The level loaded afresh shows no HUD until its race would show it, and
  // a race saved under way or counting down will not get there again.
  if (m_ShownAtSave.read) {
    SetHudFlags(m_ShownAtSave.shown, m_ShownAtSave.hidden);
    for (size_t i = 0; i < m_HudScreens.size(); ++i) {
      // Restoring can show a screen but does not hide one: a screen that is visible now and was
      // hidden in the save is left alone. The shared index relies on Load having accepted the
      // record for the same number of screens, so no screen may be added between the two calls.
      if (m_ShownAtSave.screens[i] && !m_HudScreens[i]->IsVisible()) m_HudScreens[i]->Show(nullptr);
    }
    // Used once, then dropped, so a later PostLoad without a matching Load does not bring back old
    // visibility.
    m_ShownAtSave = ShownAtSave{};
  }
  // The widgets are told last, when the flags and screens already have their restored state and
  // can be read from OnPostLoad.
  for (HUDScreen* screen : m_HudScreens) {
    for (HUDComponent* component : screen->GetComponents()) {
      if (component) component->OnPostLoad();
    }
  }
}

// Names the class that the widget at an index must have to enter the typed table. Null means that
// no class is known for the index, and a widget there stays reachable through GetComponent alone.
CRTTI* HUDManager::GetEntryClass(int index) const {
  // The network entries hold the message lists or their kin; the chat edit
  // line and the connection indicator belong to classes looked up by name.
  switch (index) {
    case HUDNetScreen::kChatListIndex:
    case HUDNetScreen::kUrgentListIndex:
      return &HudMessageList::s_RTTI;
    case HUDNetScreen::kSymbolicListIndex:
      return &HudMessages::s_RTTI;
    case HUDNetScreen::kChatEditIndex: {
      // The lookup by name runs the first time this case is reached and its result is kept for
      // good, a null one included. The class therefore has to be registered before a widget first
      // asks for this index.
      static CRTTI* const chatEdit = engine::rtti::FindClassByName("HUDNetChatEdit");
      return chatEdit;
    }
    case HUDNetScreen::kConnectionProblemsIndex: {
      static CRTTI* const problems = engine::rtti::FindClassByName("HUDNetConnectionProblems");
      return problems;
    }
    case HUDDamageIndicator::kHudIndex:
      return &HUDDamageIndicator::s_RTTI;
    default:
      return nullptr;
  }
}

// Fills both tables for an index. The plain table takes any widget, the typed one just a widget of
// the expected class or one derived from it. A later widget with the same index replaces the
// earlier one in both, and passing null empties both. An index outside the table is ignored.
void HUDManager::RegisterComponent(int index, HUDComponent* component) {
  if (index < 0 || index >= kTableSize) return;
  m_Components[index] = component;
  CRTTI* expected = GetEntryClass(index);
  // This test is what allows the getters to use an unchecked cast. A widget of the wrong class is
  // stored as null here, so its getter reports it as missing rather than handing out a wrong
  // pointer.
  m_Typed[index] = component && expected && component->GetRTTI()->FromClass(expected) ? component : nullptr;
}

HUDComponent* HUDManager::GetComponent(int index) const {
  return index >= 0 && index < kTableSize ? m_Components[index] : nullptr;
}

// Loads one layout and takes its screen into the list. The result is negative without a level or
// when the file is missing or refused. A valid id does not prove that the screen was listed: one
// that is not a HUDScreen is loaded and its id returned, but the manager does not handle it
// further.
int HUDManager::LoadHudScreen(const std::string& path, int netLayout) {
  ILevel* level = GetLevel();
  if (!level) return -1;
  // The engine registers any path, so a layout file that is not there is
  // the registration that failed.
  const int id = fs::exists(path) ? level->RegisterUIScreen(path.c_str(), 0, -1, "", -1) : -1;
  if (id < 0) {
    CrashLogWarning("[HUDManager::LoadHudScreen] loading HUD script %s failed\n", path.c_str());
    return id;
  }
  level->LoadUIScreen(id);
  auto* screen = dynamic_cast<HUDScreen*>(level->GetUIScreen(id, false));
  if (!screen) return id;
  screen->SetNetLayout(netLayout);
  // There is no viewer yet, so the widgets get a null one together with the level and this
  // manager; SetViewer repeats the call once a viewer is known. Inside the editor this first
  // context is left out.
  if (!(g_pGame && g_pGame->IsGameInEditor())) screen->SetComponentsContext(nullptr, level, this);
  m_HudScreens.push_back(screen);
  return id;
}

void HUDManager::LoadHudTextures() {
  if (g_HudTexturesLoaded) return;
  if (ILevel* level = GetLevel()) level->LoadUITextures(kTextureDefinitions);
  g_HudTexturesLoaded = true;
}

void HUDManager::UnloadHudScreens() {
  if (ILevel* level = GetLevel(); level && m_LayoutScreenId >= 0) level->UnloadUIScreen(m_LayoutScreenId);
}

// Hides the screens and suspends their widgets while m_Shown keeps its value, unlike HideHud.
// Persistent screens are hidden too. Widgets that ignore suspension, which is their default, keep
// their active state.
void HUDManager::HideAllScreens() {
  for (HUDScreen* screen : m_HudScreens) {
    screen->HideScreen(false);
    for (HUDComponent* component : screen->GetComponents()) {
      if (component) component->Suspend();
    }
  }
}

void HUDManager::ShowAllScreens() {
  for (HUDScreen* screen : m_HudScreens) screen->ShowHudScreen();
}

void HUDManager::ResetComponents() {
  for (HUDScreen* screen : m_HudScreens) {
    for (HUDComponent* component : screen->GetComponents()) {
      if (component) component->Reset();
    }
  }
}

// Stores whom the HUD is for and passes the new viewer to the widgets of all listed screens.
// UpdateVisibility needs both the viewer and the camera, so passing null for either one stops it
// from refreshing the screens.
void HUDManager::SetViewer(IGSObject* viewer, IGSObject* camera) {
  m_Viewer = viewer;
  m_ViewerCamera = camera;
  for (HUDScreen* screen : m_HudScreens) screen->SetComponentsContext(viewer, GetLevel(), this);
}

void HUDManager::UpdateVisibility() {
  const bool net = g_pGame && g_pGame->IsNetGame();
  const auto* module = dynamic_cast<const BrimelModule*>(GetLevel());
  // The in-game menu counts in network games alone; elsewhere this stays false and the menu has no
  // say in what is visible.
  const bool menuShown = net && module && module->IsInGameMenuShown();
  // With the HUD off, or without a viewer or camera, the screens are neither refreshed nor
  // changed. The one network widget still follows the menu, so it can be seen before the player
  // has anything to view.
  if (!(m_Shown && m_Viewer && m_ViewerCamera)) {
    if (net && m_Components[kNetVisibilityIndex]) m_Components[kNetVisibilityIndex]->SetVisible(!menuShown);
    return;
  }
  const bool visible = !menuShown;
  if (net && m_Components[kNetVisibilityIndex]) m_Components[kNetVisibilityIndex]->SetVisible(visible);
  for (HUDScreen* screen : m_HudScreens) {
    // Widgets are refreshed even while the menu covers the HUD, so their values are current when
    // it closes. With the menu open in a network game, screens of layout 0 are hidden here, while
    // a screen loaded with layout 1 keeps the visibility it has.
    screen->RefreshComponents();
    if (screen->GetNetLayout() == 0) screen->SetVisible(visible);
  }
}

void HUDManager::ToggleActiveTrigger() {
  if (HUDComponent* trigger = m_Components[kActiveTriggerIndex]) trigger->SetVisible(!trigger->IsVisible());
}

void HUDManager::ShowActiveTrigger(bool visible) {
  if (HUDComponent* trigger = m_Components[kActiveTriggerIndex]) trigger->SetVisible(visible);
}

void HUDManager::EnableComponent(int index, bool enabled) {
  for (HUDComponent* component : m_Components) {
    // Compares the index that the widget itself carries. The change goes through SetEnabled, so
    // nothing happens when the state is already the wanted one or when CanEnable refuses to switch
    // the widget on.
    if (component && component->GetHudComponentIndex() == index) component->SetEnabled(enabled);
  }
}

void HUDManager::ShowHud() {
  m_Shown = true;
  for (HUDScreen* screen : m_HudScreens) screen->Show(nullptr);
  m_Hidden = false;
}

// Turns the HUD off until ShowHud. Clearing m_Shown keeps UpdateVisibility from making the screens
// visible again on its next run. Persistent screens are skipped altogether: they stay up and are
// not told that the HUD was hidden.
void HUDManager::HideHud(bool immediate) {
  m_Shown = false;
  for (HUDScreen* screen : m_HudScreens) {
    if (screen->IsPersistent()) continue;
    screen->HideScreen(immediate);
    screen->NotifyHudHidden();
  }
  m_Hidden = true;
  // A hidden HUD must not go on taking input, so the manager gives up its key, mouse button and
  // mouse axis requests here.
  UnregisterKeyRequest();
  UnregisterMouseButtonRequest();
  UnregisterMouseAxisRequest();
}

void HUDManager::GatherResources(std::vector<std::string>& resources) {
  ILevel* level = GetLevel();
  if (!level) return;
  for (HUDScreen* screen : m_HudScreens) level->GatherUIResourcesUsedByScreen(screen->GetScreenId(), resources);
}

void HUDManager::NotifyLevelActivated() {
  for (HUDScreen* screen : m_HudScreens) screen->NotifyLevelActivated();
}

// Returns the first network screen in load order, or null when no network layout was loaded, so
// callers must test the result.
HUDNetScreen* HUDManager::GetNetScreen() const {
  for (HUDScreen* screen : m_HudScreens) {
    if (auto* net = dynamic_cast<HUDNetScreen*>(screen)) return net;
  }
  return nullptr;
}

INetHudScreen* HUDManager::GetNetHudScreen() const { return GetNetScreen(); }

HUDScreen* HUDManager::GetFirstHUDScreen() const { return m_HudScreens.empty() ? nullptr : m_HudScreens.front(); }

// ---- the race game's manager ---------------------------------------------------------------

void HUDManagerKelvo::LoadHudLayouts(bool withNetLayout) {
  if (ILevel* level = GetLevel()) level->LoadUISkin(kSkinPath);
  LoadHudScreen(kCommonLayoutPath, 0);
  // The common layout always loads, the network one in network games or when the caller forces it.
  // Its 1 is what keeps UpdateVisibility from switching that screen along with the common one.
  if ((g_pGame && g_pGame->IsNetGame()) || withNetLayout) LoadHudScreen(kNetLayoutPath, 1);
}

// Pairs the race widgets' indices with their classes and leaves the rest to the base manager. A
// new widget class needs a case here: without one it still registers and works on its screen, but
// its typed entry stays null and its getter finds nothing.
CRTTI* HUDManagerKelvo::GetEntryClass(int index) const {
  switch (index) {
    case HUDKelvoSplitTimes::kHudIndex:
      return &HUDKelvoSplitTimes::s_RTTI;
    case HUDKelvoLapSplitTime::kHudIndex:
      return &HUDKelvoLapSplitTime::s_RTTI;
    case HUDKelvoCompetitorsGhost::kHudIndex:
      return &HUDKelvoCompetitorsGhost::s_RTTI;
    case HUDKelvoFRTimes::kHudIndex:
      return &HUDKelvoFRTimes::s_RTTI;
    case HUDKelvoSCPointsOutput::kHudIndex:
      return &HUDKelvoSCPointsOutput::s_RTTI;
    case HUDKelvoFreeRace::kHudIndex:
      return &HUDKelvoFreeRace::s_RTTI;
    case HUDTimer::kHudIndex:
      return &HUDTimer::s_RTTI;
    case HUDKelvoCompass::kHudIndex:
      return &HUDKelvoCompass::s_RTTI;
    case HUDOffroadSpeedometer::kHudIndex:
      return &HUDOffroadSpeedometer::s_RTTI;
    case HUDLapIndicator::kHudIndex:
      return &HUDLapIndicator::s_RTTI;
    case HUDKelvoRank::kHudIndex:
      return &HUDKelvoRank::s_RTTI;
    case HUDKelvoDragTimer::kHudIndex:
      return &HUDKelvoDragTimer::s_RTTI;
    case HUDRespawn::kHudIndex:
      return &HUDRespawn::s_RTTI;
    case HUDPlayerInfo::kHudIndex:
      return &HUDPlayerInfo::s_RTTI;
    case HUDKinectInfo::kHudIndex:
      return &HUDKinectInfo::s_RTTI;
    case HUDKelvoBoost::kHudIndex:
      return &HUDKelvoBoost::s_RTTI;
    case HUDKelvoPowerPlay::kHudIndex:
      return &HUDKelvoPowerPlay::s_RTTI;
    case HUDKelvoPowerPlayBar::kHudIndex:
      return &HUDKelvoPowerPlayBar::s_RTTI;
    case HUDKelvoHints::kHudIndex:
      return &HUDKelvoHints::s_RTTI;
    case HUDKelvoVerticalSteering::kHudIndex:
      return &HUDKelvoVerticalSteering::s_RTTI;
    case HUDKelvoSpectator::kHudIndex:
      return &HUDKelvoSpectator::s_RTTI;
    case HUDKelvoBoostFeat::kHudIndex:
      return &HUDKelvoBoostFeat::s_RTTI;
    case HUDKelvoBoostFeatProgress::kHudIndex:
      return &HUDKelvoBoostFeatProgress::s_RTTI;
    case HUDKelvoFETimeLeft::kHudIndex:
      return &HUDKelvoFETimeLeft::s_RTTI;
    case HUDKelvoTCTimer::kHudIndex:
      return &HUDKelvoTCTimer::s_RTTI;
    case HUDKelvoSCScore::kHudIndex:
      return &HUDKelvoSCScore::s_RTTI;
    case HUDKelvoGCCurrentScore::kHudIndex:
      return &HUDKelvoGCCurrentScore::s_RTTI;
    case HUDKelvoTutorial::kHudIndex:
      return &HUDKelvoTutorial::s_RTTI;
    case HUDKelvoWrongWay::kHudIndex:
      return &HUDKelvoWrongWay::s_RTTI;
    case HUDKelvoStuntWarningInfo::kHudIndex:
      return &HUDKelvoStuntWarningInfo::s_RTTI;
    case HUDKelvoOutOfTrack::kHudIndex:
      return &HUDKelvoOutOfTrack::s_RTTI;
    case HUDKelvoRespawn::kHudIndex:
      return &HUDKelvoRespawn::s_RTTI;
    case HUDKelvoSkip::kHudIndex:
      return &HUDKelvoSkip::s_RTTI;
    case HUDKelvoHangoverObstacle::kHudIndex:
      return &HUDKelvoHangoverObstacle::s_RTTI;
    case HUDKelvoHillIndicator::kHudIndex:
      return &HUDKelvoHillIndicator::s_RTTI;
    case HUDKelvoWindIndicator::kHudIndex:
      return &HUDKelvoWindIndicator::s_RTTI;
    // The opening panel, the mud, the developer consoles.
    case HUDIntroCutScene::kHudIndex:
      return &HUDIntroCutScene::s_RTTI;
    case HUDOffroadDirt::kHudIndex:
      return &HUDOffroadDirt::s_RTTI;
    case HUDOffroadAIDebugConsole::kHudIndex:
      return &HUDOffroadAIDebugConsole::s_RTTI;
    case HUDOffroadCarDebugConsole::kHudIndex:
      return &HUDOffroadCarDebugConsole::s_RTTI;
    case HUDOffroadMPLDebugConsole::kHudIndex:
      return &HUDOffroadMPLDebugConsole::s_RTTI;
    case HUDNetMessages::kHudIndex:
      return &HUDNetMessages::s_RTTI;
    case HUDKinectDebug::kHudIndex:
      return &HUDKinectDebug::s_RTTI;
    // The pop-ups, the respawn black screen and the online-race offer.
    case HUDKelvoAchievement::kHudIndex:
      return &HUDKelvoAchievement::s_RTTI;
    case HUDKelvoMusic::kHudIndex:
      return &HUDKelvoMusic::s_RTTI;
    case HUDKelvoLanding::kHudIndex:
      return &HUDKelvoLanding::s_RTTI;
    case HUDKelvoBlackScreen::kHudIndex:
      return &HUDKelvoBlackScreen::s_RTTI;
    case HUDKelvoMpFromSp::kHudIndex:
      return &HUDKelvoMpFromSp::s_RTTI;
    // The bomb race.
    case HUDKelvoDetonator::kHudIndex:
      return &HUDKelvoDetonator::s_RTTI;
    case HUDKelvoBombSkip::kHudIndex:
      return &HUDKelvoBombSkip::s_RTTI;
    // The flag race.
    case HUDKelvoFRScore::kHudIndex:
      return &HUDKelvoFRScore::s_RTTI;
    case HUDKelvoFRToLead::kHudIndex:
      return &HUDKelvoFRToLead::s_RTTI;
    case HUDKelvoFlagCountdown::kHudIndex:
      return &HUDKelvoFlagCountdown::s_RTTI;
    case HUDKelvoFlagCarrierPoints::kHudIndex:
      return &HUDKelvoFlagCarrierPoints::s_RTTI;
    // The pointer and the small indicators.
    case HUDArenaPointer::kHudIndex:
      return &HUDArenaPointer::s_RTTI;
    case HUDEvoIndicator::kHudIndex:
      return &HUDEvoIndicator::s_RTTI;
    case HUDArenaBadgeInfo::kHudIndex:
      return &HUDArenaBadgeInfo::s_RTTI;
    case HUDCheckpoint::kHudIndex:
      return &HUDCheckpoint::s_RTTI;
    case HUDKelvoBoostInfo::kHudIndex:
      return &HUDKelvoBoostInfo::s_RTTI;
    case HUDKelvoBreakSteering::kHudIndex:
      return &HUDKelvoBreakSteering::s_RTTI;
    default:
      // Without this fallback the message lists, the chat line and the damage indicator would lose
      // their typed entries in the race game.
      return HUDManager::GetEntryClass(index);
  }
}

namespace {
// The typed entry of a widget class; the class test ran when it registered.
template <class T>
T* Entry(const HUDManager& manager) {
  // The cast is unchecked, so the case for T::kHudIndex in GetEntryClass must name T or a class
  // derived from it. An empty entry stays null through the cast.
  return static_cast<T*>(manager.GetTyped(T::kHudIndex));
}
}  // namespace

// The getters from here on share one rule: null until a widget of the right class has registered,
// which also covers layouts that do not contain it. Callers test the pointer before each use.
HUDKelvoSplitTimes* HUDManagerKelvo::GetSplitTimes() const { return Entry<HUDKelvoSplitTimes>(*this); }
HUDKelvoLapSplitTime* HUDManagerKelvo::GetLapSplitTime() const { return Entry<HUDKelvoLapSplitTime>(*this); }
HUDKelvoCompetitorsGhost* HUDManagerKelvo::GetCompetitorsGhost() const {
  return Entry<HUDKelvoCompetitorsGhost>(*this);
}
HUDKelvoFRTimes* HUDManagerKelvo::GetFRTimes() const { return Entry<HUDKelvoFRTimes>(*this); }
HUDKelvoSCPointsOutput* HUDManagerKelvo::GetSCPointsOutput() const { return Entry<HUDKelvoSCPointsOutput>(*this); }
HUDKelvoFreeRace* HUDManagerKelvo::GetFreeRace() const { return Entry<HUDKelvoFreeRace>(*this); }

HUDTimer* HUDManagerKelvo::GetTimer() const { return Entry<HUDTimer>(*this); }
HUDKelvoCompass* HUDManagerKelvo::GetCompass() const { return Entry<HUDKelvoCompass>(*this); }
HUDOffroadSpeedometer* HUDManagerKelvo::GetSpeedometer() const { return Entry<HUDOffroadSpeedometer>(*this); }
HUDLapIndicator* HUDManagerKelvo::GetLapIndicator() const { return Entry<HUDLapIndicator>(*this); }
HUDKelvoRank* HUDManagerKelvo::GetRank() const { return Entry<HUDKelvoRank>(*this); }
HUDKelvoFETimeLeft* HUDManagerKelvo::GetFETimeLeft() const { return Entry<HUDKelvoFETimeLeft>(*this); }
HUDKelvoTCTimer* HUDManagerKelvo::GetTCTimer() const { return Entry<HUDKelvoTCTimer>(*this); }
HUDKelvoSCScore* HUDManagerKelvo::GetSCScore() const { return Entry<HUDKelvoSCScore>(*this); }
HUDKelvoGCCurrentScore* HUDManagerKelvo::GetGCCurrentScore() const { return Entry<HUDKelvoGCCurrentScore>(*this); }
// The pop-ups, the respawn black screen and the online-race offer.
HUDKelvoAchievement* HUDManagerKelvo::GetAchievement() const { return Entry<HUDKelvoAchievement>(*this); }
HUDKelvoMusic* HUDManagerKelvo::GetMusic() const { return Entry<HUDKelvoMusic>(*this); }
HUDKelvoLanding* HUDManagerKelvo::GetLanding() const { return Entry<HUDKelvoLanding>(*this); }
HUDKelvoBlackScreen* HUDManagerKelvo::GetBlackScreen() const { return Entry<HUDKelvoBlackScreen>(*this); }
HUDKelvoMpFromSp* HUDManagerKelvo::GetMpFromSp() const { return Entry<HUDKelvoMpFromSp>(*this); }
// The bomb race.
HUDKelvoDetonator* HUDManagerKelvo::GetDetonator() const { return Entry<HUDKelvoDetonator>(*this); }
HUDKelvoBombSkip* HUDManagerKelvo::GetBombSkip() const { return Entry<HUDKelvoBombSkip>(*this); }
// The flag race.
HUDKelvoFRScore* HUDManagerKelvo::GetFRScore() const { return Entry<HUDKelvoFRScore>(*this); }
HUDKelvoFRToLead* HUDManagerKelvo::GetFRToLead() const { return Entry<HUDKelvoFRToLead>(*this); }
HUDKelvoFlagCountdown* HUDManagerKelvo::GetFlagCountdown() const { return Entry<HUDKelvoFlagCountdown>(*this); }
HUDKelvoFlagCarrierPoints* HUDManagerKelvo::GetFlagCarrierPoints() const {
  return Entry<HUDKelvoFlagCarrierPoints>(*this);
}
// The pointer and the small indicators.
HUDArenaPointer* HUDManagerKelvo::GetArenaPointer() const { return Entry<HUDArenaPointer>(*this); }
HUDEvoIndicator* HUDManagerKelvo::GetEvoIndicator() const { return Entry<HUDEvoIndicator>(*this); }
// Both names lead to the same widget, so a change made through one shows through the other.
HUDEvoIndicator* HUDManagerKelvo::GetEvoIndicator2() const { return GetEvoIndicator(); }
HUDArenaBadgeInfo* HUDManagerKelvo::GetArenaBadgeInfo() const { return Entry<HUDArenaBadgeInfo>(*this); }
HUDCheckpoint* HUDManagerKelvo::GetCheckpoint() const { return Entry<HUDCheckpoint>(*this); }
HUDKelvoBoostInfo* HUDManagerKelvo::GetBoostInfo() const { return Entry<HUDKelvoBoostInfo>(*this); }
HUDKelvoBreakSteering* HUDManagerKelvo::GetBreakSteering() const { return Entry<HUDKelvoBreakSteering>(*this); }
HUDKelvoDragTimer* HUDManagerKelvo::GetDragTimer() const { return Entry<HUDKelvoDragTimer>(*this); }
// Not to be confused with GetKelvoRespawn, which returns a widget of another class kept under its
// own index.
HUDRespawn* HUDManagerKelvo::GetRespawn() const { return Entry<HUDRespawn>(*this); }
HUDPlayerInfo* HUDManagerKelvo::GetPlayerInfo() const { return Entry<HUDPlayerInfo>(*this); }
HUDKinectInfo* HUDManagerKelvo::GetKinectInfo() const { return Entry<HUDKinectInfo>(*this); }
HUDKelvoBoost* HUDManagerKelvo::GetBoost() const { return Entry<HUDKelvoBoost>(*this); }
HUDKelvoPowerPlay* HUDManagerKelvo::GetPowerPlay() const { return Entry<HUDKelvoPowerPlay>(*this); }
HUDKelvoPowerPlayBar* HUDManagerKelvo::GetPowerPlayBar() const { return Entry<HUDKelvoPowerPlayBar>(*this); }

// The boost widget and the bar are looked up separately, so a layout with just one of them still
// gets that one updated.
void HUDManagerKelvo::UpdateBoost() {
  if (HUDKelvoBoost* boost = GetBoost()) boost->UpdateBoost();
  if (HUDKelvoPowerPlayBar* bar = GetPowerPlayBar()) bar->Update();
}
HUDKelvoHints* HUDManagerKelvo::GetHints() const { return Entry<HUDKelvoHints>(*this); }
HUDKelvoVerticalSteering* HUDManagerKelvo::GetVerticalSteering() const {
  return Entry<HUDKelvoVerticalSteering>(*this);
}
HUDKelvoSpectator* HUDManagerKelvo::GetSpectator() const { return Entry<HUDKelvoSpectator>(*this); }
HUDKelvoBoostFeat* HUDManagerKelvo::GetBoostFeat() const { return Entry<HUDKelvoBoostFeat>(*this); }
HUDKelvoBoostFeatProgress* HUDManagerKelvo::GetBoostFeatProgress() const {
  return Entry<HUDKelvoBoostFeatProgress>(*this);
}

HUDKelvoTutorial* HUDManagerKelvo::GetTutorial() const { return Entry<HUDKelvoTutorial>(*this); }
HUDKelvoWrongWay* HUDManagerKelvo::GetWrongWay() const { return Entry<HUDKelvoWrongWay>(*this); }
HUDKelvoStuntWarningInfo* HUDManagerKelvo::GetStuntWarningInfo() const {
  return Entry<HUDKelvoStuntWarningInfo>(*this);
}
HUDKelvoOutOfTrack* HUDManagerKelvo::GetOutOfTrack() const { return Entry<HUDKelvoOutOfTrack>(*this); }
HUDKelvoRespawn* HUDManagerKelvo::GetKelvoRespawn() const { return Entry<HUDKelvoRespawn>(*this); }
HUDKelvoSkip* HUDManagerKelvo::GetSkip() const { return Entry<HUDKelvoSkip>(*this); }
HUDKelvoHangoverObstacle* HUDManagerKelvo::GetHangoverObstacle() const {
  return Entry<HUDKelvoHangoverObstacle>(*this);
}
HUDKelvoHillIndicator* HUDManagerKelvo::GetKelvoHillIndicator() const { return Entry<HUDKelvoHillIndicator>(*this); }
HUDKelvoWindIndicator* HUDManagerKelvo::GetWindIndicator() const { return Entry<HUDKelvoWindIndicator>(*this); }

void HUDManagerKelvo::UpdateHillIndicator() {
  if (HUDKelvoHillIndicator* hill = GetKelvoHillIndicator()) hill->UpdateHill();
}

void HUDManagerKelvo::UpdateWindIndicator() {
  if (HUDKelvoWindIndicator* wind = GetWindIndicator()) wind->UpdateWind();
}

// Belongs to the base manager because the base GetEntryClass knows this widget, so it works
// without the race game's table.
HUDDamageIndicator* HUDManager::GetDamageIndicator() const { return Entry<HUDDamageIndicator>(*this); }

void HUDManager::ShowDamage(float angle) {
  if (HUDDamageIndicator* indicator = GetDamageIndicator()) indicator->ShowDamage(angle);
}

// The opening panel, the mud, the developer consoles.
HUDIntroCutScene* HUDManagerKelvo::GetIntroCutScene() const { return Entry<HUDIntroCutScene>(*this); }
HUDOffroadDirt* HUDManagerKelvo::GetOffroadDirt() const { return Entry<HUDOffroadDirt>(*this); }
HUDOffroadAIDebugConsole* HUDManagerKelvo::GetAIDebugConsole() const {
  return Entry<HUDOffroadAIDebugConsole>(*this);
}
HUDOffroadCarDebugConsole* HUDManagerKelvo::GetCarDebugConsole() const {
  return Entry<HUDOffroadCarDebugConsole>(*this);
}
HUDNetMessages* HUDManagerKelvo::GetNetMessages() const { return Entry<HUDNetMessages>(*this); }
HUDKinectDebug* HUDManagerKelvo::GetKinectDebug() const { return Entry<HUDKinectDebug>(*this); }

void HUDManagerKelvo::UpdateCarDebugConsole() {
  if (HUDOffroadCarDebugConsole* console = GetCarDebugConsole()) console->UpdateCarDebug();
}

void HUDManagerKelvo::ShowMPLDebugInfo(std::string line1, std::string line2, std::string line3) {
  // Read straight from the typed table. When the layout has no such console the three lines are
  // dropped.
  if (auto* console = Entry<HUDOffroadMPLDebugConsole>(*this)) console->ShowDebugLines(line1, line2, line3);
}

void HUDManagerKelvo::UpdateSpeedometer() {
  if (HUDOffroadSpeedometer* speedometer = GetSpeedometer()) speedometer->UpdateSpeedometer();
}

void HUDManagerKelvo::UpdateRank(bool reset) {
  if (HUDKelvoRank* rank = GetRank()) rank->UpdateRank(reset);
}

void HUDManagerKelvo::UpdateDragTimer() {
  HUDKelvoDragTimer* timer = GetDragTimer();
  const GameModeKelvo* mode = CurrentRaceMode();
  if (!timer || !mode) return;
  const IRaceReplay* replay = mode->GetRaceReplay();
  // In replay mode 2 the timer shows the replay's own clock, otherwise the running race's. With
  // playback at 4.2 seconds and race time at 61.0, mode 2 shows 4.2; any other mode, or no replay
  // at all, shows 61.0.
  timer->SetTime(replay && replay->GetReplayMode() == 2 ? replay->GetPlaybackTime() : mode->GetRaceTime());
}

// Asks the current race mode, so the answer is null outside a race mode and may change whenever
// the mode views another car.
RaceCar* HUDManagerKelvo::GetViewedVehicle() const {
  const GameModeKelvo* mode = CurrentRaceMode();
  return mode ? mode->GetViewedVehicle() : nullptr;
}

void HUDManagerKelvo::AddHudResourceTextures(std::vector<std::string>& resources) {
  // These names are added to whatever the list already holds; nothing is cleared and duplicates
  // are not filtered out.
  for (const char* texture : {"Impact_30.dds", "Impact_12.dds", "Impact_16.dds", "Impact_50.dds", "defused_20.dds",
                              "defused_30.dds", "defused_50.dds"}) {
    resources.push_back(texture);
  }
}

// Records the hint and marks it as shown, without touching a widget here. There is room for one
// hint, so a second call replaces the first, key and text together.
void HUDManager::ShowHudHint(const std::string& textKey, const std::wstring& text) {
  m_HintKey = textKey;
  m_HintText = text;
  m_HintState = kStateShown;
}

// Clears the key, the text and the state together, so no old text is left behind under an empty
// state. Calling it without a hint changes nothing.
void HUDManager::RemoveHudHint() {
  m_HintKey.clear();
  m_HintText.clear();
  m_HintState = kStateNone;
}
