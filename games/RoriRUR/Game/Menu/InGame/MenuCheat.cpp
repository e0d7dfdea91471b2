/*
 * Builds the menu's rows from one static table, loads their choices from the settings and the live
 * game, and pushes them back whenever a row changes. Show makes the rows first, because later
 * reads and writes find their control by the row's id; HideScreen stores the choices and OnHide
 * drops the rows. A key flips its row and applies the result at once, while a choice made on the
 * control itself mostly waits for the frame's end. The level, the player, the settings and a row
 * may each be absent, and the part that needs them is then skipped.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuCheat.h"

#include <cfloat>
#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"
#include "games/RoriRUR/Game/Actors/PawnInventory.h"
#include "games/RoriRUR/Game/Being/BulletTime.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuCheat> MenuCheat::s_RTTI("MenuCheat", MenuCheat::kClassId, &NoRTTIFields, &MenuBreakGameBase::s_RTTI);

// One token gives both the script name and the member called, so the two cannot drift apart. The
// objects stand below s_RTTI in this file and are therefore constructed after it.
#define MENU_CHEAT_METHOD(var, name) \
  const CRTTIVoidMethod var(&MenuCheat::s_RTTI, #name, &ScriptMethod<MenuCheat, &MenuCheat::name>)
MENU_CHEAT_METHOD(g_MenuCheatToggleAllGraphicsMethod, ToggleAllGraphics);
MENU_CHEAT_METHOD(g_MenuCheatUpdateGraphicsMethod, UpdateGraphics);
MENU_CHEAT_METHOD(g_MenuCheatUpdatePlayerMethod, UpdatePlayer);
MENU_CHEAT_METHOD(g_MenuCheatUpdateAIMethod, UpdateAI);
MENU_CHEAT_METHOD(g_MenuCheatUpdateRenderDebugVisMethod, UpdateRenderDebugVis);
#undef MENU_CHEAT_METHOD

// A choice of an option row: its text and the value it stands for.
struct MenuCheatChoice {
  const wchar_t* text;
  int value;
};

namespace {

// An on/off or multiple-choice row needs a template that yields a UIOptionTextSelect; BuildRows
// makes no Row for a control that turns out to be anything else.
constexpr const char* kCheatSwitchTemplate = "OptionTextSmallDummy";
constexpr const char* kCheatButtonTemplate = "ButtonDummy";
// Indexed by the List enum, as are m_Lists and RowEntry::list: a new list must be added at the
// same position in each.
constexpr const char* kCheatListNames[] = {"GraphicList", "PlayerList", "AiList"};
constexpr const char* kCheatDeveloperText = "TextDeveloperMenu";
constexpr int kCheatPressByKey = 4;

using CheatChoice = MenuCheatChoice;
constexpr CheatChoice kCheatSpyChoices[] = {{L"None", 0}, {L"Perf.", 1}, {L"Events", 2}, {L"Both", 3}};
// The values 0 and 1 let this row work through IsOn and SetOn like an on/off row.
constexpr CheatChoice kCheatPostProcessChoices[] = {{L"Simple", 0}, {L"Normal", 1}};
// The values match the Display enum that DisplayShows switches on. The array's address also marks
// the display rows in OnKeyPressed, so a copy of it for another row would not be recognised there.
constexpr CheatChoice kCheatDisplayChoices[] = {{L"None", 0}, {L"All", 1}, {L"Non-coop", 2}, {L"Coop", 3}};
// Values and indices differ here: "Auto" is index 0 but value -1, and "CM1" is index 1 but value
// 0. Select by value, not by index.
constexpr CheatChoice kCheatConcentrationChoices[] = {{L"Auto", -1}, {L"CM1", 0}, {L"CM2", 1}, {L"CM3", 2}};

// Asked afresh at each use and null when no module is active, so callers test the result instead
// of keeping it.
ILevel* CheatLevel() { return g_BrimelGameState.activeGameModule; }

}  // namespace

// One line of the static table from which a row is made. A Row keeps a pointer to its entry, which
// stays valid because the table lives as long as the program.
struct MenuCheat::RowEntry {
  int list;
  const char* id;
  const wchar_t* label;
  // Null for an on/off row; a button has no choices and isButton set.
  const MenuCheatChoice* choices;
  // Must equal the length of the choices array, since the pointer no longer carries it; BuildRows
  // reads exactly this many.
  int choiceCount;
  // 0 means that the row has no key; OnKeyPressed skips such rows before comparing.
  int key;
  bool isButton;
};

// The rows in list order; the key flips the row or presses its button.
const MenuCheat::RowEntry MenuCheat::kRowEntries[] = {
    {kGraphicList, "ID_G_VARDEX_SPY", L"VardexSpy", kCheatSpyChoices, 4, 0, false},
    {kGraphicList, "ID_G_SIMPLEOBJECTS", L"[S]imple obj.", nullptr, 0, 31, false},
    {kGraphicList, "ID_G_OBJECTS", L"Ob[j]ects", nullptr, 0, 36, false},
    {kGraphicList, "ID_G_GRASS", L"[G]rass", nullptr, 0, 34, false},
    {kGraphicList, "ID_G_TINYOBJECTS", L"[T]iny obj.", nullptr, 0, 20, false},
    {kGraphicList, "ID_G_SKY", L"Sk[y]", nullptr, 0, 21, false},
    {kGraphicList, "ID_G_TERRAIN", L"Terrai[n]", nullptr, 0, 49, false},
    {kGraphicList, "ID_G_POSTPROCESS", L"[P]ostprocess", kCheatPostProcessChoices, 2, 25, false},
    {kGraphicList, "ID_G_FXs", L"[F]x", nullptr, 0, 33, false},
    {kGraphicList, "ID_G_ODE", L"OD[E]", nullptr, 0, 18, false},
    {kGraphicList, "SPEEDOMERTER", L"SPEEDOMERTER", nullptr, 0, 0, false},
    {kGraphicList, "NoAIOptimization", L"NoAIOptim.", nullptr, 0, 0, false},
    {kGraphicList, "EnableSurfaceShowing", L"SurfaceShow", nullptr, 0, 0, false},
    {kGraphicList, "ShowCarAdvanceOnTrack", L"CarAdvOnTrack", nullptr, 0, 0, false},
    {kGraphicList, "DebugVisualiseMatrices", L"VisMatrices", nullptr, 0, 0, false},
    {kGraphicList, "DisableAIManager", L"DisAIManager", nullptr, 0, 0, false},
    {kGraphicList, "RecordRoute", L"RecordRoute", nullptr, 0, 0, false},
    {kGraphicList, "ID_G_WAYPOINTS", L"Waypoints [1]", kCheatDisplayChoices, 4, 2, false},
    {kGraphicList, "ID_G_FIGHT_NODES", L"Fight nodes [2]", kCheatDisplayChoices, 4, 3, false},
    {kGraphicList, "ID_G_AI_NICKS", L"AI Nicks [3]", nullptr, 0, 4, false},
    {kGraphicList, "ID_G_ALL", L"Toggle All", nullptr, 0, 0, false},
    {kPlayerList, "ID_P_GODMODE", L"G[o]d Mode", nullptr, 0, 24, false},
    {kPlayerList, "ID_P_CHEATMODE", L"[C]heat Mode", nullptr, 0, 46, false},
    {kPlayerList, "ID_P_MAGIC_AMMO", L"Magic A[m]mo", nullptr, 0, 50, false},
    {kPlayerList, "ID_CONCENTRATION_MODES", L"Conc.Mode", kCheatConcentrationChoices, 4, 0, false},
    {kAiList, "ID_AI_RAGDOLL", L"Ragroll", nullptr, 0, 0, false},
    {kAiList, "ID_AI_KILL_ENEMIES_ALL", L"Kill Enemies", nullptr, 0, 0, true},
    {kAiList, "ID_AI_KILL_ENEMIES_ACTIVE", L"[K]ill Active Enemies", nullptr, 0, 37, true},
    {kPlayerList, "ID_P_CHARGE_FULL", L"Charge Full", nullptr, 0, 0, true},
    {kPlayerList, "ID_P_RESTORE_HEALTH", L"Restore Health", nullptr, 0, 35, true},
    {kPlayerList, "ID_P_GIVE_AMMO", L"Give [A]mmo", nullptr, 0, 30, true},
    {kPlayerList, "ID_P_GIVE_RIFLE", L"Give [R]ifle", nullptr, 0, 19, true},
    {kPlayerList, "ID_P_GIVE_GRENADE", L"Give Grena[d]es", nullptr, 0, 32, true},
    {kPlayerList, "ID_P_COLLISION_SPY", L"Collision Spy", nullptr, 0, 0, true},
};

namespace {

// The process-wide debug switches the graphic list shows, by row id.
struct CheatDebugSwitch {
  // Must be spelled exactly as in kRowEntries, because rows are found by comparing the text.
  const char* id;
  bool* flag;
};
// ReadSettings copies these flags into the rows and UpdateGraphics copies the rows back.
// StoreSettings does not write them, so a new switch needs a line here and one in kRowEntries but
// no field in the settings.
const CheatDebugSwitch kCheatDebugSwitches[] = {
    {"SPEEDOMERTER", &g_DeveloperOptions.ShowSpeedometer},
    {"NoAIOptimization", &g_BrimelGameState.debug.NOAIOptimization},
    {"EnableSurfaceShowing", &g_DeveloperOptions.EnableSurfaceShowing},
    {"ShowCarAdvanceOnTrack", &g_DeveloperOptions.ShowCarAdvanceOnTrack},
    {"DebugVisualiseMatrices", &g_DeveloperOptions.DebugVisualiseMatrices},
    {"DisableAIManager", &g_BrimelGameState.debug.DisableAIManager},
    {"RecordRoute", &g_DeveloperOptions.RecordRoute},
};

// The render rows and the settings' switch each is kept in.
struct CheatRenderRow {
  const char* id;
  // Member pointers let one loop serve all these rows: `stored.*row.stored` reads or writes the
  // setting, and `(level->*row.apply)(on)` calls the level's switch.
  bool CheatMenuParams::*stored;
  void (ILevel::*apply)(bool);
};
// Post-processing is not among these because the level takes a mode for it rather than a bool;
// UpdateGraphics, ReadSettings and OnOptionChanged's callers reach it by its own id.
const CheatRenderRow kCheatRenderRows[] = {
    {"ID_G_SIMPLEOBJECTS", &CheatMenuParams::simpleObjectsRendering, &ILevel::EnableSimpleObjectsRendering},
    {"ID_G_OBJECTS", &CheatMenuParams::renderObjects, &ILevel::ViewRenderObjects},
    {"ID_G_GRASS", &CheatMenuParams::renderGrass, &ILevel::ViewRenderGrass},
    {"ID_G_TINYOBJECTS", &CheatMenuParams::renderTinyObjects, &ILevel::ViewRenderTinyObjects},
    {"ID_G_SKY", &CheatMenuParams::renderSky, &ILevel::ViewRenderSky},
    {"ID_G_TERRAIN", &CheatMenuParams::renderTerrain, &ILevel::ViewRenderTerrain},
    {"ID_G_FXs", &CheatMenuParams::fxEnabled, &ILevel::FXEnable},
    {"ID_G_ODE", &CheatMenuParams::odeRender, &ILevel::EnableODERender},
};

// Collects the level's AIs into a separate vector, empty without a level, so callers can loop
// without testing for one and without walking the level's own list while they act on the AIs.
std::vector<NewAI*> CheatLevelAIs() {
  std::vector<NewAI*> ais;
  ILevel* level = CheatLevel();
  if (!level) return ais;
  for (IGSObject* object : level->GetObjectsOfClass(&NewAI::s_RTTI)) {
    if (auto* ai = dynamic_cast<NewAI*>(object)) ais.push_back(ai);
  }
  return ais;
}

}  // namespace

MenuCheat::MenuCheat() { m_bShowCursor = true; }

MenuCheat::~MenuCheat() = default;

// A list that the layout lacks stays null here, and each later use of m_Lists tests for that. Only
// the lists are looked up now; their rows wait for Show.
void MenuCheat::OnInit() {
  UIMainMenuScreen::OnInit();
  for (int list = 0; list < 3; ++list) {
    m_Lists[list] = dynamic_cast<UIListBox*>(FindElement(kCheatListNames[list], true));
    if (m_Lists[list]) m_Lists[list]->FitCapacityToTemplate("");
  }
}

// Remakes all rows in table order, which is also the order of m_Rows and of the indices
// GetRowIndex returns. Rows of different lists therefore share one run of indices: the "Kill
// Enemies" button comes before "Charge Full" although it stands in another list.
void MenuCheat::BuildRows() {
  for (UIListBox* list : m_Lists) {
    if (list) list->ClearItems();
  }
  // The rows hold plain pointers to the items just cleared from the lists, so both must be emptied
  // together.
  m_Rows.clear();
  for (const RowEntry& entry : kRowEntries) {
    UIListBox* list = m_Lists[entry.list];
    if (!list) continue;
    // Widens the id one char at a time, which is right only while the ids stay plain ASCII.
    const std::wstring id(entry.id, entry.id + std::strlen(entry.id));
    UIButton* control = list->AddTextItem(id.c_str(), nullptr, entry.isButton ? kCheatButtonTemplate : kCheatSwitchTemplate);
    auto* option = dynamic_cast<UIOptionTextSelect*>(control);
    // A control of the wrong kind gets no Row, so lookups by id treat it as not made instead of
    // failing on a cast later.
    if (!control || (!entry.isButton && !option)) continue;
    control->SetTextExplicit(entry.label);
    if (option) {
      if (entry.choices) {
        for (int i = 0; i < entry.choiceCount; ++i) option->AddOption(entry.choices[i].text, new UIDataInt(entry.choices[i].value));
      } else {
        option->FillOffOn();
      }
    }
    m_Rows.push_back(Row{&entry, control});
  }
  // Fixed at "Auto" and disabled: the row shows a state but offers no choice.
  if (UIOptionTextSelect* concentration = GetOption("ID_CONCENTRATION_MODES")) {
    concentration->SelectOptionByValue(-1);
    concentration->SetEnable(false);
  }
  if (UIOptionTextSelect* ragdoll = GetOption("ID_AI_RAGDOLL")) {
    ragdoll->SelectOptionByValue(1);
    ragdoll->SetEnable(false);
  }
}

// Compares the text and not the pointer, so any equal string finds the row. The result points into
// m_Rows and is good only until the rows are rebuilt or cleared.
const MenuCheat::Row* MenuCheat::FindRow(const char* id) const {
  if (!id) return nullptr;
  for (const Row& row : m_Rows) {
    if (std::strcmp(row.entry->id, id) == 0) return &row;
  }
  return nullptr;
}

int MenuCheat::GetRowIndex(const char* id) const {
  const Row* row = FindRow(id);
  // The vector is contiguous, so the distance from its first element is the index: the third row
  // gives 2.
  return row ? static_cast<int>(row - m_Rows.data()) : kRowNotMade;
}

// Null for a button row as well as for a missing one, because the cast fails on a plain button.
// Callers use it as the test for "there is a choice to read".
UIOptionTextSelect* MenuCheat::GetOption(const char* id) const {
  const int index = GetRowIndex(id);
  return index == kRowNotMade ? nullptr : dynamic_cast<UIOptionTextSelect*>(m_Rows[static_cast<size_t>(index)].control);
}

int MenuCheat::GetOptionValue(const char* id) const {
  const UIOptionTextSelect* option = GetOption(id);
  const OptionSelectOptionInfo* info = option ? option->GetSelectedOptionInfo() : nullptr;
  // -1 stands for no row, no selection or a choice that is not an integer. The concentration row's
  // "Auto" is also -1, so for that row the value alone cannot tell the cases apart.
  return info && info->IsInt() ? info->GetInt() : -1;
}

void MenuCheat::SetOn(const char* id, bool on) { SetValue(id, on ? 1 : 0); }

// Does nothing when the row is missing, which lets the readers set every id without testing the
// layout.
void MenuCheat::SetValue(const char* id, int value) {
  if (UIOptionTextSelect* option = GetOption(id)) option->SelectOptionByValue(value);
}

// The cast of a null level gives null, so this one test covers a missing level and a module
// without the capture view. Callers then cast the pawn to the interface they need.
IGSObject* MenuCheat::Player() {
  auto* view = dynamic_cast<IModuleCaptureView*>(CheatLevel());
  return view ? view->GetPlayerPawn() : nullptr;
}

// The functor is given the method's address, so pass one of the global method objects above and
// not a temporary. Without a game the call is dropped.
void MenuCheat::ScheduleAtFrameEnd(const CRTTIVoidMethod& method) {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &method));
}

// The order matters: the rows must exist before anything looks them up, and ReadSettings applies
// the stored choices to the player before ReadPlayerState reads back what the player really has.
void MenuCheat::Show(void* data) {
  BuildRows();
  if (auto* text = FindElement(kCheatDeveloperText, true)) {
    if (g_DeveloperOptions.UseDeveloperCheats) {
      text->Show();
    } else {
      text->Hide();
    }
  }
  if (UIOptionTextSelect* spy = GetOption("ID_G_VARDEX_SPY")) spy->SetFocus(true);
  ShowBreakScreen(data);
  RegisterMouseButtonRequest(0);
  CaptureMouse();
  ReadSettings();
  ReadPlayerState();
  SetCloseAction(GameAction(kCloseActionIndex));
  if (m_Lists[kGraphicList]) m_Lists[kGraphicList]->SetFocus(true);
}

// The test keeps a second hide from releasing the mouse and saving the settings again. The mouse
// request and capture taken in Show are given back here.
void MenuCheat::HideScreen(bool immediate) {
  if (!IsActuallyVisible()) return;
  HideBreakScreen(immediate);
  UnregisterMouseButtonRequest();
  ClearCaptureMouse();
  StoreSettings();
}

// Drops the rows together with their controls. Until the next BuildRows each lookup by id finds
// nothing, so an update that still arrives leaves the game's switches alone.
void MenuCheat::OnHide() {
  UIMainMenuScreen::OnHide();
  m_Rows.clear();
  for (UIListBox* list : m_Lists) {
    if (list) list->ClearItems();
  }
}

// Returns what the base answered, whether or not a row took the key; without a level it returns
// false. The base may ask to close the menu, but that goes through the frame's end, so the rows
// are still there for the loop.
bool MenuCheat::OnKeyPressed(int key, wchar_t character) {
  const bool handled = MenuBreakGameBase::OnKeyPressed(key, character);
  if (!CheatLevel()) return false;
  for (const Row& row : m_Rows) {
    if (row.entry->key == 0 || row.entry->key != key) continue;
    if (row.entry->isButton) {
      // Presses the button itself instead of calling RunAction, so that the key goes the way of an
      // ordinary press.
      row.control->StartPress(kCheatPressByKey);
      break;
    }
    auto* option = dynamic_cast<UIOptionTextSelect*>(row.control);
    // A disabled row swallows its key: the choice stays, and the loop ends without trying further
    // rows.
    if (!option || !option->IsEnabled()) break;
    // Two choices flip and longer rows go round. With the four display choices the index runs 0,
    // 1, 2, 3 and back to 0.
    if (option->GetOptionCount() == 2) {
      option->SelectOption(option->GetSelectedIndex() == 1 ? 0 : 1);
    } else if (option->GetSelectedIndex() >= option->GetOptionCount() - 1) {
      option->SelectOption(0);
    } else {
      option->SelectNextOption();
    }
    if (row.entry->choices == kCheatDisplayChoices || std::strcmp(row.entry->id, "ID_G_AI_NICKS") == 0) {
      OnOptionChanged(option);
    }
    break;
  }
  // Reached for every key while a level runs, even one that no row uses. The AI update is not
  // needed here because the ragdoll row has no key.
  UpdateGraphics();
  UpdatePlayer();
  return handled;
}

// Runs the action first and then lets the base handle the press too. The level is tested here
// because RunAction relies on it.
void MenuCheat::OnButtonPressed(UIButton* button, int parameter) {
  if (button && CheatLevel()) {
    for (const Row& row : m_Rows) {
      if (row.control == button && row.entry->isButton) RunAction(row.entry->id);
    }
  }
  MenuBreakGameBase::OnButtonPressed(button, parameter);
}

// Copies the id into a string so that == compares the text. The caller must have made sure of a
// level, since the charge action uses it untested. Player actions do nothing when the pawn lacks
// the interface they cast to.
void MenuCheat::RunAction(const char* id) {
  const std::string action(id);
  if (action == "ID_AI_KILL_ENEMIES_ALL") {
    KillAllEnemies();
  } else if (action == "ID_AI_KILL_ENEMIES_ACTIVE") {
    KillActiveEnemies();
  } else if (action == "ID_P_CHARGE_FULL") {
    ILevel* level = CheatLevel();
    for (IGSObject* object : level->GetObjectsOfClass(&BulletTime::s_RTTI)) {
      auto* slowMotion = dynamic_cast<BulletTime*>(object);
      if (!slowMotion) continue;
      // Running slow motion is stopped before the refill, and the loop ends after the first
      // BulletTime found.
      slowMotion->Stop();
      slowMotion->ChargeFull();
      break;
    }
  } else if (action == "ID_P_RESTORE_HEALTH") {
    if (auto* actor = dynamic_cast<Actor*>(Player())) actor->fHealth = actor->fMaxHealth;
  } else if (action == "ID_P_GIVE_AMMO") {
    if (auto* inventory = dynamic_cast<PawnInventory*>(Player())) inventory->FillAllAmmo();
  } else if (action == "ID_P_GIVE_RIFLE") {
    if (auto* cheat = dynamic_cast<IPlayerCheat*>(Player())) cheat->GiveRifle();
  } else if (action == "ID_P_GIVE_GRENADE") {
    if (auto* cheat = dynamic_cast<IPlayerCheat*>(Player())) cheat->GiveGrenades();
  } else if (action == "ID_P_COLLISION_SPY") {
    if (auto* module = dynamic_cast<BrimelModule*>(CheatLevel())) module->DumpCollision();
  }
}

// Display and nickname rows touch only their own objects, so they are applied at once and return
// early. The other rows schedule the full updates for the frame's end; "Toggle All" first sets the
// other rows, whose new choices those updates then apply.
void MenuCheat::OnOptionChanged(UIOptionTextSelect* option) {
  if (!option || !CheatLevel()) return;
  const Row* changed = nullptr;
  for (const Row& row : m_Rows) {
    if (row.control == option) changed = &row;
  }
  if (!changed) return;
  const std::string id(changed->entry->id);
  if (id == "ID_G_ALL") {
    ToggleAllGraphics();
  } else if (id == "ID_G_WAYPOINTS") {
    ApplyDisplay("ID_G_WAYPOINTS", "Waypoint");
    return;
  } else if (id == "ID_G_FIGHT_NODES") {
    ApplyDisplay("ID_G_FIGHT_NODES", "FightNode");
    return;
  } else if (id == "ID_G_AI_NICKS") {
    ApplyNicks();
    return;
  }
  ScheduleAtFrameEnd(g_MenuCheatUpdateGraphicsMethod);
  ScheduleAtFrameEnd(g_MenuCheatUpdatePlayerMethod);
  ScheduleAtFrameEnd(g_MenuCheatUpdateAIMethod);
}

// Changes only the rows' choices. The level sees nothing until UpdateGraphics runs, which
// OnOptionChanged schedules right after this call.
void MenuCheat::ToggleAllGraphics() {
  if (!GetOption("ID_G_ALL")) return;
  const bool on = IsOn("ID_G_ALL");
  for (const char* id : {"ID_G_SIMPLEOBJECTS", "ID_G_GRASS", "ID_G_OBJECTS", "ID_G_SKY", "ID_G_POSTPROCESS", "ID_G_FXs",
                         "ID_G_TERRAIN", "ID_G_TINYOBJECTS", "ID_G_AI_NICKS"}) {
    SetOn(id, on);
  }
  SetValue("ID_G_WAYPOINTS", kDisplayAll);
  SetValue("ID_G_FIGHT_NODES", kDisplayAll);
}

// Tells plain objects from derived ones by exact class. For an object whose class is the base
// itself, choice 2 gives true and choice 3 false; for a derived class it is the reverse. An
// unknown choice such as -1 shows nothing.
bool MenuCheat::DisplayShows(int choice, const CRTTI* objectClass, const CRTTI* baseClass) {
  switch (choice) {
    case kDisplayAll: return true;
    case kDisplayNonCoop: return objectClass == baseClass;
    case kDisplayCoop: return objectClass != baseClass;
    default: return false;
  }
}

// Looks the class up by name, and does nothing if the name is not registered or the row was not
// made. The objects' own class is compared with that base, so subclasses count as the other kind.
void MenuCheat::ApplyDisplay(const char* id, const char* className) {
  ILevel* level = CheatLevel();
  const CRTTI* base = engine::rtti::FindClassByName(className);
  if (!level || !base || !GetOption(id)) return;
  const int choice = GetOptionValue(id);
  for (IGSObject* object : level->GetObjectsOfClass(base)) {
    const bool shown = DisplayShows(choice, object->GetRTTI(), base);
    if (auto* waypoint = dynamic_cast<Waypoint*>(object)) waypoint->SetShowPath(shown);
  }
  ScheduleAtFrameEnd(g_MenuCheatUpdateRenderDebugVisMethod);
}

void MenuCheat::ApplyNicks() {
  if (!GetOption("ID_G_AI_NICKS")) return;
  const bool on = IsOn("ID_G_AI_NICKS");
  for (NewAI* ai : CheatLevelAIs()) ai->SetNickVisible(on);
}

// Pushes every graphic row into the level and the debug flags. Each row is tested first, because a
// missing one reads as -1, which IsOn takes for off: without the test, a list absent from the
// layout would switch its features off.
void MenuCheat::UpdateGraphics() {
  ILevel* level = CheatLevel();
  if (!level) return;
  for (const CheatRenderRow& row : kCheatRenderRows) {
    if (GetOption(row.id)) (level->*row.apply)(IsOn(row.id));
  }
  if (GetOption("ID_G_POSTPROCESS")) {
    level->SetPostProcessMode(IsOn("ID_G_POSTPROCESS") ? ILevel::kPostProcessNormal : ILevel::kPostProcessSimple);
  }
  for (const CheatDebugSwitch& entry : kCheatDebugSwitches) {
    if (GetOption(entry.id)) *entry.flag = IsOn(entry.id);
  }
  ApplyDisplay("ID_G_FIGHT_NODES", "FightNode");
  ApplyDisplay("ID_G_WAYPOINTS", "Waypoint");
  ApplyNicks();
  // Changes the value in memory only; it is written out when StoreSettings saves.
  if (g_pSettings && GetOption("ID_G_VARDEX_SPY")) g_pSettings->m_CheatMenu.spyMode = GetOptionValue("ID_G_VARDEX_SPY");
}

void MenuCheat::UpdatePlayer() {
  IGSObject* player = Player();
  if (!player) return;
  if (GetOption("ID_P_GODMODE")) {
    // God mode is kept as a number: on writes FLT_MAX and off writes 0. ReadPlayerState takes 1000
    // and above for on, so a value of 500 reads as off and the next update replaces it with 0.
    if (auto* value = dynamic_cast<IPawnSurveyValue*>(player)) value->SetSurveyValue(IsOn("ID_P_GODMODE") ? FLT_MAX : 0.0f);
  }
  if (GetOption("ID_P_CHEATMODE")) {
    if (auto* cheat = dynamic_cast<IPlayerCheat*>(player)) cheat->SetCheatMode(IsOn("ID_P_CHEATMODE"));
  }
  if (GetOption("ID_P_MAGIC_AMMO")) {
    const bool on = IsOn("ID_P_MAGIC_AMMO");
    // Both flags are set together, so reading the first one back is enough.
    g_WeaponCheatFlags = {on, on};
  }
}

void MenuCheat::UpdateAI() {
  // The ragdoll row is always on: every AI keeps the ragdoll it has.
  if (!GetOption("ID_AI_RAGDOLL")) return;
  if (g_pSettings) g_pSettings->m_CheatMenu.aiRagdoll = true;
}

// Only AIs of sides 3 and 4 are killed, and those already dead are passed over so that Die is not
// called on them again. With onlyActive, AIs that are not activated are spared too.
void MenuCheat::KillEnemies(bool onlyActive) {
  if (!CheatLevel()) return;
  for (NewAI* ai : CheatLevelAIs()) {
    const int side = ai->GetConflictSide();
    if (side != 3 && side != 4) continue;
    if (ai->IsDead() || (onlyActive && !ai->IsActivated())) continue;
    ai->Die();
  }
}

void MenuCheat::KillAllEnemies() { KillEnemies(false); }

void MenuCheat::KillActiveEnemies() { KillEnemies(true); }

// Runs after ReadSettings and overrides its choices with the pawn's real state, so the rows do not
// claim a cheat that the pawn did not take. Without a player the stored choices stay.
void MenuCheat::ReadPlayerState() {
  IGSObject* player = Player();
  if (!player) return;
  if (auto* value = dynamic_cast<IPawnSurveyValue*>(player)) {
    SetOn("ID_P_GODMODE", value->GetSurveyValue() >= kGodModeReadsOnFrom);
  }
  if (auto* cheat = dynamic_cast<IPlayerCheat*>(player)) SetOn("ID_P_CHEATMODE", cheat->IsCheatMode());
  SetOn("ID_P_MAGIC_AMMO", g_WeaponCheatFlags[0]);
}

// Fills the rows and then applies them, so that opening the menu already puts the stored choices
// into force.
void MenuCheat::ReadSettings() {
  if (g_pSettings) {
    const CheatMenuParams& stored = g_pSettings->m_CheatMenu;
    SetValue("ID_G_VARDEX_SPY", stored.spyMode);
    for (const CheatRenderRow& row : kCheatRenderRows) SetOn(row.id, stored.*row.stored);
    SetValue("ID_G_WAYPOINTS", stored.waypointDisplay);
    SetValue("ID_G_FIGHT_NODES", stored.fightNodeDisplay);
    SetOn("ID_G_AI_NICKS", stored.aiNicks);
    SetOn("ID_P_GODMODE", stored.pawnSurveyValue);
    SetOn("ID_P_CHEATMODE", stored.pawnCheat);
    SetOn("ID_P_MAGIC_AMMO", stored.weaponCheat);
  }
  // Post-processing is read from the running level and not from the stored parameters.
  if (ILevel* level = CheatLevel()) SetOn("ID_G_POSTPROCESS", level->GetPostProcessMode() == ILevel::kPostProcessNormal);
  // The flags must be read before UpdateGraphics below, which writes every row back into its flag;
  // in the other order a freshly made row would overwrite the live switch.
  for (const CheatDebugSwitch& entry : kCheatDebugSwitches) SetOn(entry.id, *entry.flag);
  SetOn("ID_AI_RAGDOLL", true);
  UpdateAI();
  UpdateGraphics();
  UpdatePlayer();
}

// Needs the rows still to be there. A field whose row is missing keeps its old value, where
// writing it unasked would store -1 or off. The save comes last so that it takes in all the
// fields.
void MenuCheat::StoreSettings() {
  if (!g_pSettings) return;
  CheatMenuParams& stored = g_pSettings->m_CheatMenu;
  if (GetOption("ID_G_VARDEX_SPY")) stored.spyMode = GetOptionValue("ID_G_VARDEX_SPY");
  for (const CheatRenderRow& row : kCheatRenderRows) {
    if (GetOption(row.id)) stored.*row.stored = IsOn(row.id);
  }
  if (GetOption("ID_G_WAYPOINTS")) stored.waypointDisplay = GetOptionValue("ID_G_WAYPOINTS");
  if (GetOption("ID_G_FIGHT_NODES")) stored.fightNodeDisplay = GetOptionValue("ID_G_FIGHT_NODES");
  if (GetOption("ID_G_AI_NICKS")) stored.aiNicks = IsOn("ID_G_AI_NICKS");
  if (GetOption("ID_P_GODMODE")) stored.pawnSurveyValue = IsOn("ID_P_GODMODE");
  if (GetOption("ID_P_CHEATMODE")) stored.pawnCheat = IsOn("ID_P_CHEATMODE");
  if (GetOption("ID_P_MAGIC_AMMO")) stored.weaponCheat = IsOn("ID_P_MAGIC_AMMO");
  stored.aiRagdoll = true;
  g_pSettings->SaveSettings("");
}

// Scheduled by ApplyDisplay, which runs twice in each UpdateGraphics, once for the fight nodes and
// once for the waypoints.
void MenuCheat::UpdateRenderDebugVis() {
  if (g_pGame) g_pGame->SetRenderDebugVis(false);
}
