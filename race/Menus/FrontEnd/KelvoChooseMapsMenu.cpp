/*
 * Runs a race chooser in which an upper row of icons slides through areas or races while a lower
 * row holds the races picked. BuildAreas gathers areas and their races, FillUpperMenuMaps copies
 * one selection into m_UpperList, and m_nUpperOffset says which icon shows which item. A long
 * slide is a chain of timed steps: MoveLeft or MoveRight schedules MovesUpperMenuEndClbk, which
 * starts the next step or settles into the area row or the race pad. m_nState and
 * m_nScrollDirection are shared by these methods and decide which input is accepted. OnInit has to
 * collect the layout's elements before Show fills them.
 */
#include "race/Menus/FrontEnd/KelvoChooseMapsMenu.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/RegionInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"
#include "ui/Widgets/Race/KelvoNaviHintButton.h"
#include "ui/Widgets/Race/KelvoRaceIcons.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/UIMenuBase.h"

CRTTIGameScript<KelvoChooseMapsMenu> KelvoChooseMapsMenu::s_RTTI("KelvoChooseMapsMenu", KelvoChooseMapsMenu::kClassId,
                                                                 &NoRTTIFields, &UIMainMenuScreen::s_RTTI);
// MoveLeft and MoveRight hand this object's address to CallMethodIn, so the timed end of a step
// comes back to MovesUpperMenuEndClbk.
const CRTTIVoidMethod g_KelvoChooseMapsMenuUpperEndMethod(
    &KelvoChooseMapsMenu::s_RTTI, "MovesUpperMenuEndClbk",
    &ScriptMethod<KelvoChooseMapsMenu, &KelvoChooseMapsMenu::MovesUpperMenuEndClbk>);
const CRTTIVoidMethod g_KelvoChooseMapsMenuLowerEndMethod(
    &KelvoChooseMapsMenu::s_RTTI, "MovesLowerMenuEndClbk",
    &ScriptMethod<KelvoChooseMapsMenu, &KelvoChooseMapsMenu::MovesLowerMenuEndClbk>);

namespace {

// Delays passed to CallMethodIn before a step counts as finished: the fast one for the automatic
// slides between areas and races, the other for a single step by an arrow.
constexpr float kChooserFastStep = 0.07f, kChooserStep = 0.15f;
constexpr const char* kChooserSelectHint = "&X_NaviHint_ChooseMap_SelectMap&";
// The arrows are pressed by the keyboard's and the pad's left and right alone.
constexpr int kChooserKeyLeft = 203, kChooserKeyRight = 205, kChooserPadLeft = 0xF0C, kChooserPadRight = 0xF0D;

// Null when the game's logic is absent or of another type; BuildAreas then leaves the area list
// empty.
KelvoLogic* ChooserLogic() { return dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic()); }

std::string ChooserLower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char beyond ASCII can have.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool ChooserNamed(const IUIElement* element, const char* name) {
  // The name is tested before the std::string is built, since building one from a null pointer is
  // undefined.
  return element && element->GetName() && std::string(element->GetName()) == name;
}

// Ignores null, so callers can pass the result of a failed FindElement or dynamic_cast, or an
// empty pad icon place, without a test of their own.
void ChooserJump(IUIElementTimeLine* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

// The picture a race shows: its tournament event's icon when the career
// knows the race, else its own menu picture.
std::string ChooserRacePicture(const RaceInfo& race, const TournamentEvent* event) {
  // An event called "Big Race" gives "icon_big_race": lower case first, then spaces to
  // underscores, then the prefix.
  if (!event) return race.m_MenuTexture;
  std::string name = ChooserLower(event->m_Name);
  std::replace(name.begin(), name.end(), ' ', '_');
  return "icon_" + name;
}

}  // namespace

KelvoChooseMapsMenu::KelvoChooseMapsMenu() {
  m_nPreviousUI = g_KelvoMenuScreenIds._UI_EVENT_MENU;
  m_bHintUnfocusedInput = false;
}

KelvoChooseMapsMenu::~KelvoChooseMapsMenu() = default;

// ---- initialisation --------------------------------------------------------------------------

bool KelvoChooseMapsMenu::LoadTimeChallengeTracks(const char* path) {
  // The old list is cleared only after the script has loaded, so a missing path or a failed load
  // returns false and keeps the tracks already read.
  if (!path || !fs::exists(path)) return false;
  ScriptRef script = LoadScript(path);
  if (!script) return false;
  m_TimeChallengeTracks.clear();
  bool reading = true;
  for (ScriptRef realm = script; realm && reading; realm = realm.Next()) {
    if (!realm.IsKeyword("Realm")) break;
    const qrv::string name = realm.GetString(0);
    // Stored in lower case because FillUpperMenuMaps searches for it inside the lower-cased show
    // name of an area.
    const std::string realmName = ChooserLower(std::string(name.c_str(), name.length()));
    for (ScriptRef track = realm.Child(); track; track = track.Next()) {
      if (!track.IsKeyword("Track")) {
        // A foreign keyword inside a realm ends the whole reading, not just this realm. The tracks
        // collected so far stay, and the result is still true.
        reading = false;
        break;
      }
      m_TimeChallengeTracks.emplace_back(realmName, track.GetInt(0));
    }
  }
  // The tree is shared through the script cache: an unreleased reference
  // keeps it for ever.
  script.Release();
  return true;
}

// Each early return leaves the later set-up undone, so a layout without the groups, icons or focus
// taker gets no areas built here and no buttons looked up. That is why the other methods test
// their pointers before use.
void KelvoChooseMapsMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  LoadTimeChallengeTracks(kTimeChallengeTracksPath);
  m_pAreaRowGroup = dynamic_cast<UIMenuBase*>(FindElement("G_Areas", true));
  m_pChosenGroup = dynamic_cast<UIMenuBase*>(FindElement("G_ChosenRaces", true));
  if (!m_pAreaRowGroup || !m_pChosenGroup) {
    CrashLog("[%s] Main lower or upper group dosen't found\n", "KelvoChooseMapsMenu::OnInit");
    return;
  }
  // Icons that are not found are skipped without a gap, so an index into m_UpperIcons is a
  // position among those found and can differ from the number in the element's name.
  for (int i = 0; i < kUpperIconCount; ++i) {
    const std::string name = "UpperMap_" + std::to_string(i);
    if (auto* icon = dynamic_cast<IUIGroup*>(FindElement(name.c_str(), true))) {
      icon->SetAnimationSupervisor(this);
      m_UpperIcons.push_back(icon);
    }
  }
  for (int n = 0; n < kMaxChosenRaces; ++n) {
    const std::string slot = "LowerMap_" + std::to_string(n);
    if (auto* group = dynamic_cast<IUIGroup*>(FindElement(slot.c_str(), true))) {
      group->Hide();
      group->SetAnimationSupervisor(this);
      m_LowerSlots.push_back(group);
    }
    const std::string layer = "FocusLayer_" + std::to_string(n);
    if (auto* button = dynamic_cast<UIButton*>(FindElement(layer.c_str(), true))) {
      button->SetFocus(false);
      // Continue takes the press; the layer only marks the slot.
      button->ClearPressKey();
      m_FocusLayers.push_back(button);
    }
  }
  // Links neighbouring layers both ways. With three layers the links are 0 to 1 to 2 and back
  // again; the outer ends get no connection here.
  for (size_t i = 0; i < m_FocusLayers.size(); ++i) {
    if (i + 1 < m_FocusLayers.size()) {
      m_FocusLayers[i]->SetNewNavigationConnection(engine::ui::kNavRight, m_FocusLayers[i + 1]);
      m_FocusLayers[i]->SetNewNavigationConnection(engine::ui::kNavNext, m_FocusLayers[i + 1]);
    }
    if (i > 0) {
      m_FocusLayers[i]->SetNewNavigationConnection(engine::ui::kNavLeft, m_FocusLayers[i - 1]);
      m_FocusLayers[i]->SetNewNavigationConnection(engine::ui::kNavPrevious, m_FocusLayers[i - 1]);
    }
  }
  if (m_UpperIcons.empty() || m_LowerSlots.empty()) {
    CrashLog("[%s] There in na any map icons found :/\n", "KelvoChooseMapsMenu::OnInit");
    return;
  }
  m_pUpperFocusTaker = dynamic_cast<UIButton*>(FindElement("UpperFocusTaker", true));
  m_pUpperFocusHint = dynamic_cast<IUIText*>(FindElement("T_UpperFocusHint", true));
  if (!m_pUpperFocusTaker) {
    CrashLog("[%s] Not every special focus element found :/\n", "KelvoChooseMapsMenu::OnInit");
    return;
  }
  m_pUpperFocusTaker->ClearPressKey();
  BuildAreas();
  m_pStartButton = dynamic_cast<UIButton*>(FindElement("B_StartTournament", true));
  m_pChooserBackButton = dynamic_cast<UIButton*>(FindElement("B_Back", true));
  m_pContinueButton = dynamic_cast<UIButton*>(FindElement("B_Continue", true));
  m_pAreaPanel = FindElement("G_AreaChoose", true);
  m_pRacePanel = FindElement("G_RaceChoose", true);
  m_pAreaProgress = m_pAreaPanel ? m_pAreaPanel->FindElement("G_AreaProgress", true) : nullptr;
  m_pRacePad = m_pRacePanel ? dynamic_cast<UIMenuBase*>(m_pRacePanel->FindElement("G_EventsPad", true)) : nullptr;
  if (m_pRacePad) {
    m_pPadTemplate = dynamic_cast<KelvoTournamentEventIcon*>(m_pRacePad->FindElement("B_DUMMY", true));
    m_pPadEndMarker = dynamic_cast<KelvoTournamentEventIcon*>(m_pRacePad->FindElement("B_END_DUMMY", true));
    // Without the template the loop does not run, and a failed clone leaves a null entry, so users
    // of m_PadIcons have to test the entry first.
    for (int i = 0; m_pPadTemplate && i < kPadIconCount; ++i) {
      m_PadIcons[i] = dynamic_cast<KelvoTournamentEventIcon*>(m_pPadTemplate->Clone(m_pRacePad));
      if (!m_PadIcons[i]) continue;
      m_PadIcons[i]->SetAnimationSupervisor(this);
      m_PadIcons[i]->ClearPressKey();
    }
  }
  // The focus stands on markers that take no press, so the hint buttons take
  // their keys unfocused whatever the input device: Continue Enter and its pad
  // button, the arrows left and right alone, start its pad button alone.
  for (const char* arrow : {"ID_LEFT", "ID_RIGHT"}) {
    auto* button = dynamic_cast<UIButton*>(FindElement(arrow, true));
    if (!button) continue;
    const bool left = std::string(arrow) == "ID_LEFT";
    button->ClearPressKey();
    // A hint button can collect several keys, so it gets the keyboard key and the pad key. A plain
    // button is given a single key, the pad's.
    if (auto* hint = dynamic_cast<KelvoNaviHintButton*>(button)) {
      hint->AddPressKey(left ? kChooserKeyLeft : kChooserKeyRight);
      hint->AddPressKey(left ? kChooserPadLeft : kChooserPadRight);
    } else {
      button->SetPressKey(left ? kChooserPadLeft : kChooserPadRight);
    }
    button->SetUnfocusedInput(true);
  }
  if (m_pStartButton) {
    m_pStartButton->ClearPressKey();
    m_pStartButton->SetUnfocusedInput(true);
  }
  if (m_pContinueButton) m_pContinueButton->SetUnfocusedInput(true);
  SetContinue(kChooserSelectHint, true, kPadAccept);
}

// Works in two passes: realms become areas in their own order, then each race shown in the menu
// goes to the area whose realm name matches. A race with no matching realm is dropped. Calling it
// again starts from an empty list.
void KelvoChooseMapsMenu::BuildAreas() {
  m_Areas.clear();
  m_nArenaArea = -1;
  KelvoLogic* logic = ChooserLogic();
  if (!logic) return;
  for (const RealmInfo& realm : logic->m_Realms) {
    ChooserArea area;
    area.item.picture = realm.menuTexture;
    area.item.showName = realm.showName;
    area.item.realm = realm.name;
    // Taken before the push_back, the list's size is the index this area is about to get.
    // FillUpperMenuMaps uses it to leave the arena out of the area row.
    if (realm.showName.find("Arena") != std::string::npos) m_nArenaArea = static_cast<int>(m_Areas.size());
    m_Areas.push_back(std::move(area));
  }
  TournamentManager* tournaments = GetTournamentManager();
  for (int i = 0; i < logic->GetRaceCount(); ++i) {
    const RaceInfo* race = logic->GetRace(i);
    if (!race || !race->m_ShownInMenu) continue;
    // Without a tournament manager the event stays null; the race then shows its own menu picture
    // and, for chooser kind 0, counts as locked.
    const TournamentEvent* event = tournaments ? tournaments->FindRaceByName(race->m_ShowName, -1) : nullptr;
    ChooserItem item;
    item.showName = race->m_ShowName;
    item.startScript = race->m_StartScript;
    item.trackNumber = race->m_TrackNum;
    item.isRace = true;
    item.picture = ChooserRacePicture(*race, event);
    // Only the custom tournament asks the career; the build at start-up
    // (kind 3) offers every race.
    item.unlocked = m_nChooserKind != 0 || (event && event->m_Available);
    for (ChooserArea& area : m_Areas) {
      if (area.item.realm != race->m_Realm) continue;
      // One unlocked race is enough to unlock its area: locked, locked, unlocked gives an unlocked
      // area. This has to be read before the next line moves the item away.
      area.item.unlocked = area.item.unlocked || item.unlocked;
      area.races.push_back(std::move(item));
      break;
    }
  }
}

// ---- entering and leaving --------------------------------------------------------------------

void KelvoChooseMapsMenu::Show(void* data) {
  // The set-up's id is known only once the module registered its screens.
  if (m_nPreviousUI < 0) m_nPreviousUI = g_KelvoMenuScreenIds._UI_EVENT_MENU;
  UIMainMenuScreen::Show(data);
  m_nRaceKind = kNormalRaces;
  // The pointer must have been passed as an IUIData*, because a void* can only be cast back to the
  // type it came from. Null or another kind of data leaves the race kind normal and keeps the
  // earlier areas and chosen races.
  if (auto* text = dynamic_cast<UIDataString*>(static_cast<IUIData*>(data))) {
    const std::string value(text->m_Value.c_str(), text->m_Value.length());
    const size_t split = value.find('_');
    if (split != std::string::npos) {
      // The text holds two numbers around the first underscore: "0_2" gives chooser kind 0 and
      // race kind 2. atoi turns a part without leading digits into 0.
      m_nChooserKind = std::atoi(value.substr(0, split).c_str());
      m_nRaceKind = std::atoi(value.substr(split + 1).c_str());
      // Rebuilt because the lock of a race depends on m_nChooserKind, which has just been read;
      // the upper row below is filled from these areas.
      BuildAreas();
      m_ChosenRaces.clear();
    }
  }
  if (m_nRaceKind == kNormalRaces) {
    FillUpperMenuMaps(-1);
    ShowAreas(false);
  } else if (m_nRaceKind == kTimeChallengeRaces) {
    FillUpperMenuMaps(-2);
    ShowRaces(-1);
  } else {
    FillUpperMenuMaps(m_nArenaArea);
    ShowRaces(-1);
  }
  RefreshLowerSlots(true);
  if (m_nRaceKind == kNormalRaces && m_pUpperFocusTaker) FocusControl(m_pUpperFocusTaker, true);
  auto* selected = m_pChosenGroup ? dynamic_cast<IUIText*>(m_pChosenGroup->FindElement("T_TracsSelected", true)) : nullptr;
  if (!selected) return;
  const int width = g_pGame ? g_pGame->GetScreenWidth() : 1280;
  if (width > 0 && width < 1280) {
    // The factor is the mean of 1 and 1280 / width, so the text grows half as fast as the screen
    // shrinks: a width of 640 gives (2 + 1) / 2 = 1.5, and 1024 gives 1.125. Without a game the
    // width counts as 1280 and the scale is left alone.
    const float scale = std::max(1.0f, (1280.0f / static_cast<float>(width) + 1.0f) * 0.5f);
    selected->SetScale(vec3(scale, scale, 1.0f));
  }
  selected->SetTextExplicit(TranslateKeyWide("&Selected_Tracks&").c_str());
}

void KelvoChooseMapsMenu::OnTransInStart() {
  if (KelvoMenuBackground* background = KelvoMenuBackground::Current()) {
    KelvoMenuBackground::SetScreenName(background, "&CHOOSE MAPS MENU&");
  }
  ChooserJump(dynamic_cast<IUIGroup*>(FindElement("GROUP_BKG", true)), "TransIn");
  UIMainMenuScreen::OnTransInStart();
}

void KelvoChooseMapsMenu::OnTransOutStart() {
  UIMainMenuScreen::OnTransOutStart();
  ChooserJump(dynamic_cast<IUIGroup*>(FindElement("GROUP_BKG", true)), "TransOut");
  KelvoMenuBackground::RunPanelOut(true);
}

void KelvoChooseMapsMenu::OnHide() {
  // Cancels a pending end of a lower row move, so that it does not run on a hidden screen.
  DisableCallMethod(&g_KelvoChooseMapsMenuLowerEndMethod);
  // However it went, a hidden chooser no longer counts as shown.
  m_bShown = false;
  UIMainMenuScreen::OnHide();
}

void KelvoChooseMapsMenu::OnBack() {
  // Only the normal races have an area row to return to, so for them the first press goes from the
  // pad to the areas. The other race kinds leave the screen straight from the pad.
  if (m_nState == kRacePad && m_nRaceKind == kNormalRaces) {
    ShowAreas(true);
    return;
  }
  // A press during a slide is dropped, since the chain of steps is still changing the row and the
  // state.
  if (m_nState == kMovingToAreas || m_nState == kMovingToRaces) return;
  PrepareFirstRace();
  // Kept in a member because BackToPreviousUI gets a raw pointer; a local object would be gone
  // when this method returns.
  m_pBackData = std::make_unique<UIDataInt>(1);
  BackToPreviousUI(-1, static_cast<IUIData*>(m_pBackData.get()), true);
}

// ---- the upper row ---------------------------------------------------------------------------

void KelvoChooseMapsMenu::FillUpperMenuMaps(int index) {
  // An index of -1 lists the areas without the arena, -2 the time challenge races of all areas,
  // and a valid area index that area's races. An index past the end leaves the list empty.
  m_UpperList.clear();
  if (m_Areas.empty()) CrashLog("[%s] Empty maps definitions\n", "KelvoChooseMapsMenu::FillUpperMenuMaps");
  if (index == -2) {
    for (const ChooserArea& area : m_Areas) {
      const std::string shown = ChooserLower(area.item.showName);
      for (const ChooserItem& race : area.races) {
        const bool listed = std::any_of(m_TimeChallengeTracks.begin(), m_TimeChallengeTracks.end(), [&](const auto& track) {
          // The realm from the track file may be just a part of the area's show name, but the
          // track number must be equal. For example, ("forest", 3) would match track 3 in an area
          // shown as "&Forest&".
          return shown.find(track.first) != std::string::npos && track.second == race.trackNumber;
        });
        if (listed) m_UpperList.push_back(race);
      }
    }
    // Puts the first race at position 9, from where the steps of MoveLeft count the offset down
    // towards the centre.
    m_nUpperOffset = 9;
  } else if (index == -1) {
    for (size_t i = 0; i < m_Areas.size(); ++i) {
      if (static_cast<int>(i) != m_nArenaArea) m_UpperList.push_back(m_Areas[i].item);
    }
    // Places the whole row just left of icon 0: three areas get offset -3 and stand at -3, -2 and
    // -1. MoveRight then brings them in from that side.
    m_nUpperOffset = -static_cast<int>(m_UpperList.size());
  } else if (index >= 0 && static_cast<size_t>(index) < m_Areas.size()) {
    m_UpperList = m_Areas[static_cast<size_t>(index)].races;
    m_nUpperOffset = 9;
  } else {
    m_nUpperOffset = 9;
  }
  // While the races slide in, nothing is redrawn here; the end of the next left step does it with
  // the new offset.
  if (m_nState == kAreaRow || m_nState == kMovingToAreas) RefreshUpperIcons(true);
}

// Icon i shows item i - m_nUpperOffset. With an offset of 2, icon 4 shows item 2, while icons 0
// and 1 come out negative and are hidden. An offset below zero means that the first items have
// slid out on the left.
void KelvoChooseMapsMenu::RefreshUpperIcons(bool animate) {
  for (size_t i = 0; i < m_UpperIcons.size(); ++i) {
    const int item = static_cast<int>(i) - m_nUpperOffset;
    const bool valid = item >= 0 && static_cast<size_t>(item) < m_UpperList.size();
    ShowItemInIcon(m_UpperIcons[i], valid ? &m_UpperList[static_cast<size_t>(item)] : nullptr);
    if (valid && animate) ChooserJump(m_UpperIcons[i], "Idle");
  }
  if (m_UpperIcons.size() > kCentreIcon) m_UpperIcons[kCentreIcon]->MoveTop();
}

void KelvoChooseMapsMenu::ShowItemInIcon(IUIGroup* group, const ChooserItem* item) {
  if (!group) return;
  if (!item) {
    group->Hide();
    return;
  }
  group->Show();
  if (auto* picture = dynamic_cast<IUIImage*>(group->FindElement("PIC1", true))) {
    picture->SetTexture(item->picture.c_str());
    picture->SetSpriteMaterial(item->unlocked ? "sprite.mat" : "sprite_desat.mat");
  }
  if (auto* subtitle = dynamic_cast<IUIText*>(group->FindElement("Subtitle", true))) subtitle->SetTextExplicit(L"");
}

// The inverse of the mapping in RefreshUpperIcons, for the middle icon. It gives null when the
// list is empty or the row is so far to one side that no item stands in the centre.
const ChooserItem* KelvoChooseMapsMenu::CentredItem() const {
  const int item = kCentreIcon - m_nUpperOffset;
  return item >= 0 && static_cast<size_t>(item) < m_UpperList.size() ? &m_UpperList[static_cast<size_t>(item)] : nullptr;
}

bool KelvoChooseMapsMenu::CanMoveLeft() const {
  // The first item stands at icon m_nUpperOffset, so an offset below the centre means that there
  // is something to the left of it. A running step blocks the next one.
  return (m_nState == kAreaRow || m_nState == kRacePad) && m_nScrollDirection == 0 && m_nUpperOffset < kCentreIcon;
}

// The last item stands at offset + size - 1, which must lie right of the centre. For an empty list
// this is offset - 1.
bool KelvoChooseMapsMenu::CanMoveRight() const {
  return (m_nState == kAreaRow || m_nState == kRacePad) && m_nScrollDirection == 0 &&
         m_nUpperOffset + static_cast<int>(m_UpperList.size()) - 1 > kCentreIcon;
}

// The offset grows at once and the icons are refilled while their frames run, whereas MoveLeft
// leaves its change to the end of the step. Both directions depend on this difference, so the
// callback must not count a right step again.
void KelvoChooseMapsMenu::MoveRight(bool fast) {
  const char* frame = fast ? "MoveRightFast"
                      : (m_nState == kAreaRow || m_nState == kMovingToRaces) ? "MoveRightMaps"
                                                                              : "MoveRight";
  bool jumped = false;
  // The jump stands left of the || on purpose: with the operands swapped, the first success would
  // short-circuit the test and the remaining icons would not move.
  for (IUIGroup* icon : m_UpperIcons) jumped = icon->JumpToNamedFrame(icon->GetNFIdByName(frame), 0.0) >= 0.0 || jumped;
  if (jumped) CallMethodIn(&g_KelvoChooseMapsMenuUpperEndMethod, fast ? kChooserFastStep : kChooserStep);
  ++m_nUpperOffset;
  if (m_UpperIcons.size() > kCentreIcon) m_UpperIcons[kCentreIcon]->MoveTop();
  // False, because true would jump the icons to "Idle" and break off the move frames just started.
  RefreshUpperIcons(false);
  UpdateChosenTilts();
  m_nScrollDirection = 1;
}

void KelvoChooseMapsMenu::MoveLeft(bool fast) {
  const char* frame = fast ? "MoveLeftFast" : (m_nState == kAreaRow || m_nState == kMovingToRaces) ? "MoveLeftMaps" : nullptr;
  if (frame) {
    bool jumped = false;
    for (IUIGroup* icon : m_UpperIcons) jumped = icon->JumpToNamedFrame(icon->GetNFIdByName(frame), 0.0) >= 0.0 || jumped;
    if (jumped) CallMethodIn(&g_KelvoChooseMapsMenuUpperEndMethod, fast ? kChooserFastStep : kChooserStep);
  }
  // Marks the decrement as still owed: MovesUpperMenuEndClbk lowers the offset only if it finds -1
  // here.
  m_nScrollDirection = -1;
  // The icon right of the centre carries the item that is about to become the centred one, so it
  // is raised above its neighbours.
  if (m_UpperIcons.size() > kCentreIcon + 1) m_UpperIcons[kCentreIcon + 1]->MoveTop();
}

// Ends one step and decides on the next. On the way to the races the areas leave on the left, the
// list is swapped and the races come in from the right. On the way to the areas the same happens
// in reverse. In a settled state it just releases the input.
void KelvoChooseMapsMenu::MovesUpperMenuEndClbk() {
  if (m_nScrollDirection == -1) {
    --m_nUpperOffset;
    RefreshUpperIcons(true);
  }
  if (m_nState == kMovingToRaces) {
    // Size plus offset is zero once the last area has passed icon 0: four areas at offset -4 stand
    // at -4 to -1. The lists can then be swapped without a visible jump.
    if (m_nAreaToOpen != -1 && static_cast<int>(m_UpperList.size()) + m_nUpperOffset == 0) {
      const int area = m_nAreaToOpen;
      // The waiting position is one of the area row's, which leaves the arena out.
      int areaIndex = -1;
      // With the arena at index 1 of three areas, row position 1 skips it and gives area index 2.
      for (int i = 0, row = 0; i < static_cast<int>(m_Areas.size()); ++i) {
        if (i == m_nArenaArea) continue;
        if (row++ == area) areaIndex = i;
      }
      FillUpperMenuMaps(areaIndex);
      ResetRacePad();
      // Kept as a row position, not as an index into m_Areas, because the way back compares it
      // with the offset of the area row.
      m_nRememberedArea = area > 0 && area < static_cast<int>(m_Areas.size()) ? area : 0;
      m_nAreaToOpen = -1;
      // m_nAreaToOpen is -1 from here on, so the following steps run into the second branch, which
      // stops when the first race reaches the centre.
      MoveLeft(true);
    } else if (m_nAreaToOpen == -1 && m_nUpperOffset == kCentreIcon) {
      EnterRaceChoice();
      m_nScrollDirection = 0;
      UpdateContinueEnabled();
    } else {
      MoveLeft(true);
    }
  } else if (m_nState == kMovingToAreas) {
    // The races have been pushed far enough right to be replaced by the area row, which starts
    // again left of icon 0.
    if (m_nUpperOffset == 8) {
      FillUpperMenuMaps(-1);
      // Goes on until the offset is kCentreIcon - m_nRememberedArea, which centres the area opened
      // last; for row position 2 the row stops two places earlier than for position 0.
      MoveRight(true);
    } else if (m_nUpperOffset != kCentreIcon - m_nRememberedArea) {
      MoveRight(true);
    } else {
      // EnterAreaChoice enables Continue whatever stands in the centre, so UpdateContinueEnabled
      // has to follow to disable it for a locked area.
      EnterAreaChoice();
      m_nScrollDirection = 0;
      UpdateContinueEnabled();
    }
  } else if (m_nState == kAreaRow || m_nState == kRacePad) {
    m_nScrollDirection = 0;
    UpdateContinueEnabled();
  }
  if (m_nState == kAreaRow || m_nState == kMovingToAreas) RefreshAreaProgress();
}

void KelvoChooseMapsMenu::UpdateContinueEnabled() {
  const ChooserItem* centred = CentredItem();
  // With nothing in the centre the button keeps its present state.
  if (centred && m_pContinueButton) SetControlEnabled(m_pContinueButton, centred->unlocked);
}

void KelvoChooseMapsMenu::EnterAreaChoice() {
  m_nState = kAreaRow;
  SetContinue(kChooserSelectHint, true, kPadAccept);
}

void KelvoChooseMapsMenu::EnterRaceChoice() {
  m_nState = kRacePad;
  SetContinueHint(kHintAdd);
}

void KelvoChooseMapsMenu::PlayOnChildren(IUIElement* panel, const char* frame) {
  if (!panel) return;
  for (IUIElement* child : panel->GetChildren()) ChooserJump(child, frame);
}

void KelvoChooseMapsMenu::ShowAreas(bool animate) {
  // Set before anything else, since RefreshAreaProgress below returns at once in the race states.
  // The slide itself ends in EnterAreaChoice.
  m_nState = kMovingToAreas;
  MoveRight(true);
  PlayOnChildren(m_pAreaPanel, "SlideIn");
  // Without animation the race panel goes straight to the end of its slide, as when the screen has
  // just opened and no panel was there to leave.
  PlayOnChildren(m_pRacePanel, animate ? "SlideOut" : "EndSlideOut");
  PlayAreaProgressFrame("Appear");
  RefreshAreaProgress();
  m_nFocusedPadIcon = 0;
  if (m_pUpperFocusTaker) m_pUpperFocusTaker->SetFocus(true);
}

// Takes a position in the area row, or -1 when FillUpperMenuMaps has already put the races into
// the list. The position waits in m_nAreaToOpen until the areas have left the row.
void KelvoChooseMapsMenu::ShowRaces(int area) {
  m_nState = kMovingToRaces;
  m_nAreaToOpen = area;
  MoveLeft(true);
  PlayOnChildren(m_pAreaPanel, area == -1 ? "EndSlideOut" : "SlideOut");
  PlayOnChildren(m_pRacePanel, "SlideIn");
  PlayAreaProgressFrame("Disappear");
  auto* areaIcon = m_pRacePanel ? dynamic_cast<IUIImage*>(m_pRacePanel->FindElement("I_AreaIcon", true)) : nullptr;
  // The list still holds the areas at this point, because the swap happens later in the callback;
  // that is why a row position can index it.
  if (area >= 0 && static_cast<size_t>(area) < m_UpperList.size()) {
    if (areaIcon) {
      areaIcon->Show();
      areaIcon->SetTexture(m_UpperList[static_cast<size_t>(area)].picture.c_str());
    }
    for (KelvoTournamentEventIcon* icon : m_PadIcons) {
      if (icon) icon->Hide();
    }
  } else if (area == -1) {
    if (areaIcon) areaIcon->Hide();
    // The races are in the list already: the pad stands laid out at once,
    // and its icons stay shown (hidden, nothing could be added at all).
    ResetRacePad();
    std::fill(std::begin(m_PadIconPlaced), std::end(m_PadIconPlaced), true);
    // Replaces the 9 set by FillUpperMenuMaps for a shorter way in: the first end of a step makes
    // it 4, and the steps go on until it equals kCentreIcon.
    m_nUpperOffset = 5;
  }
  for (int i = 0; i < PadIconsInUse(); ++i) ChooserJump(m_PadIcons[i], i == 0 ? "Focused" : "Defocused");
}

void KelvoChooseMapsMenu::SelectCurrent() {
  if (m_nState == kAreaRow) {
    if (m_nScrollDirection != 0) return;
    const ChooserItem* centred = CentredItem();
    // Passes the row position of the centred area, which is what ShowRaces expects: with the
    // offset one below the centre this is 1, the second area.
    if (centred && centred->unlocked) ShowRaces(kCentreIcon - m_nUpperOffset);
  } else if (m_nState == kRacePad && !m_bPadBusy) {
    // A locked race is never added, whichever control pressed.
    const ChooserItem* item = PadItem();
    if (item && item->unlocked) AddChosenRace(*item);
  }
}

// The meaning of Continue follows the focus: on the area row or the race pad it selects, on a
// chosen race it removes that one, and elsewhere it does nothing.
void KelvoChooseMapsMenu::OnContinuePressed() {
  if (HasFocusWithin(m_pAreaRowGroup) || HasFocusWithin(m_pRacePad)) {
    SelectCurrent();
    return;
  }
  if (!HasFocusWithin(m_pChosenGroup)) return;
  for (size_t i = 0; i < m_FocusLayers.size(); ++i) {
    if (m_FocusLayers[i]->IsFocus()) RemoveChosenRace(static_cast<int>(i));
  }
}

// ---- buttons, frames and focus ---------------------------------------------------------------

void KelvoChooseMapsMenu::OnButtonPressed(UIButton* button, int parameter) {
  // The null test matters, because a null button would equal a start button that was not found.
  if (button && button == m_pStartButton) {
    StartTournament();
    return;
  }
  if (button && button == m_pContinueButton) {
    if (m_nState == kAreaRow || m_nState == kRacePad) OnContinuePressed();
    return;
  }
  const bool left = ChooserNamed(button, "ID_LEFT");
  if (left || ChooserNamed(button, "ID_RIGHT")) {
    // The arrows take their keys unfocused, so a key press counts only with the focus on the upper
    // row. A mouse click on the arrow counts wherever the focus is.
    if (m_nState == kAreaRow && (HasFocusWithin(m_pUpperFocusTaker) || parameter == UIButton::kPressMouse)) {
      // The row moves against the arrow: left brings in the item on the left, so the icons travel
      // right.
      if (left && CanMoveLeft()) MoveRight(false);
      if (!left && CanMoveRight()) MoveLeft(false);
    } else if (m_nState == kRacePad && (HasFocusWithin(m_pRacePad) || parameter == UIButton::kPressMouse)) {
      MovePadFocus(!left);
    }
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void KelvoChooseMapsMenu::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  const char* name = GetNFNameById(frame);
  const std::string named = name ? name : "";
  if (named == "LMoveLeftEnd") {
    RefreshLowerSlots(true);
  } else if (named == "MoveRightJump" || named == "MoveLeftJump" || named == "MoveRightJumpFast" ||
             named == "MoveLeftJumpFast") {
    m_nScrollDirection = 0;
  }
  // The pad icons keep their own count of a running focus animation.
  for (KelvoTournamentEventIcon* icon : m_PadIcons) {
    if (icon && timeline == icon) icon->OnNamedFrame(frame, timeline);
  }
  UIMainMenuScreen::OnNamedFrame(frame, timeline);
}

bool KelvoChooseMapsMenu::HasFocusWithin(const IUIElement* element) const {
  if (!element) return false;
  // Walks from the focused element up through its parents, so an element counts as holding the
  // focus when it or something inside it has it.
  for (const IUIElement* up = GetFocusElement(); up; up = up->GetParent()) {
    if (up == element) return true;
  }
  return false;
}

void KelvoChooseMapsMenu::OnFocusSetChild(IUIElementControl* child) {
  UIMainMenuScreen::OnFocusSetChild(child);
  // Read before the next line overwrites the flag, so it tells where the focus came from. Moving
  // between two layers must not count as a new entry, or the focus would be sent back to the
  // remembered slot.
  const bool fromOutside = !m_bFocusInChosenGroup;
  m_bFocusInChosenGroup = HasFocusWithin(m_pChosenGroup);
  const int chosen = CountChosenRaces();
  const auto layer = std::find(m_FocusLayers.begin(), m_FocusLayers.end(), child);
  const bool isLayer = child && layer != m_FocusLayers.end();
  if (child && m_pChosenGroup && (child == m_pChosenGroup || (isLayer && fromOutside))) {
    // Entering the chosen races: the slot focused last that still holds a
    // race, else the last one (the group's own entry would take the first).
    if (m_nFocusedChosenSlot < 0 || m_nFocusedChosenSlot >= chosen) m_nFocusedChosenSlot = chosen - 1;
    if (m_nFocusedChosenSlot < 0 || static_cast<size_t>(m_nFocusedChosenSlot) >= m_FocusLayers.size()) {
      FocusRacePad();
      return;
    }
    UIButton* target = m_FocusLayers[static_cast<size_t>(m_nFocusedChosenSlot)];
    if (target != child) {
      target->SetFocus(true);
      return;
    }
  } else if (child && child == m_pChosenGroup) {
    return;
  }
  if (isLayer) {
    const int index = static_cast<int>(layer - m_FocusLayers.begin());
    if (index == m_nFocusedChosenSlot && m_nFocusedPadIcon >= 0 && m_nFocusedPadIcon < kPadIconCount) {
      ChooserJump(m_PadIcons[m_nFocusedPadIcon], "DefocusStart");
    }
    // A layer beyond the chosen races is not remembered, so a later entry does not return to an
    // empty slot.
    if (index < chosen) m_nFocusedChosenSlot = index;
    SetContinueHint(kHintRemove);
    return;
  }
  if (child && child == m_pUpperFocusTaker && (m_nState == kAreaRow || m_nState == kMovingToAreas)) {
    SetContinue(kChooserSelectHint, true, kPadAccept);
    return;
  }
  if (child && HasFocusWithin(m_pRacePad) && (m_nState == kRacePad || m_nState == kMovingToRaces)) {
    SetContinueHint(kHintAdd);
    if (m_nFocusedPadIcon >= 0 && m_nFocusedPadIcon < kPadIconCount) ChooserJump(m_PadIcons[m_nFocusedPadIcon], "FocusStart");
    // The pad itself takes no press: the focus goes on to its focused icon.
    if (child == m_pRacePad && m_nFocusedPadIcon >= 0 && m_nFocusedPadIcon < kPadIconCount &&
        m_PadIcons[m_nFocusedPadIcon] && m_PadIcons[m_nFocusedPadIcon]->IsVisible()) {
      FocusRacePad();
    }
  }
}

// The text, the enabled state and the pad key change together, because adding and removing use
// different keys; the content is refreshed last, after the three are set.
void KelvoChooseMapsMenu::SetContinue(const char* text, bool enabled, int padKey) {
  if (!m_pContinueButton) return;
  m_pContinueButton->SetText(text);
  SetControlEnabled(m_pContinueButton, enabled);
  m_pContinueButton->SetPressKey(padKey);
  m_pContinueButton->RefreshContent();
}

void KelvoChooseMapsMenu::SetContinueHint(int type) {
  if (type == kHintAdd) {
    const ChooserItem* item = PadItem();
    // Adding needs a free slot and an unlocked race under the pad's focus. Removing, below, stays
    // enabled and listens to its own pad key.
    SetContinue("&X_NaviHint_ChooseMap_AddTrack&", CountChosenRaces() < kMaxChosenRaces && item && item->unlocked,
                kPadAccept);
  } else if (type == kHintRemove) {
    SetContinue("&X_NaviHint_ChooseMap_RemoveTrack&", true, kPadRemove);
  } else {
    SetContinue(kChooserSelectHint, true, kPadAccept);
  }
}

// ---- area progress ---------------------------------------------------------------------------

void KelvoChooseMapsMenu::PlayAreaProgressFrame(const char* frame) {
  // Counts over the icons rather than the list, so markers without an item get the frame too.
  // Names that do not exist in the layout are ignored by ChooserJump.
  for (size_t n = 0; m_pAreaProgress && n < m_UpperIcons.size(); ++n) {
    const std::string name = "G_Event" + std::to_string(n);
    ChooserJump(m_pAreaProgress->FindElement(name.c_str(), true), frame);
  }
}

void KelvoChooseMapsMenu::RefreshAreaProgress() {
  // In the race states m_UpperList holds races, and its positions would no longer fit the markers
  // of the areas.
  if (!m_pAreaProgress || (m_nState != kAreaRow && m_nState != kMovingToAreas)) return;
  const int centred = kCentreIcon - m_nUpperOffset;
  for (size_t n = 0; n < m_UpperList.size(); ++n) {
    const std::string name = "G_Event" + std::to_string(n);
    IUIElement* event = m_pAreaProgress->FindElement(name.c_str(), true);
    if (!event) continue;
    const bool locked = !m_UpperList[n].unlocked;
    const bool focused = static_cast<int>(n) == centred;
    if (IUIElement* padlock = event->FindElement("I_EventLocked", true)) padlock->SetVisible(locked);
    if (IUIElement* focus = event->FindElement("I_EventFocus", true)) focus->SetVisible(focused);
    if (IUIElement* background = event->FindElement("I_EventBg", true)) {
      // A lock outweighs the focus: a locked area stays at 0.4 even in the centre, an unlocked one
      // gets 1.0 there and 0.7 elsewhere.
      background->SetOpacity(locked ? 0.4f : focused ? 1.0f : 0.7f);
    }
  }
}
