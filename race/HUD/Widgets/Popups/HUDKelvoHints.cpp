/*
 * Holds the list of hints that are switched on, shows the group of the winning one and writes its
 * texts for keyboard or pad. SetHintActive changes the list and calls RefreshHints, which ranks it
 * by priority, picks the last entry and plays the show and hide frames. UpdateHintText then writes
 * texts for the current hint only. Closing takes two steps: RefreshHints starts the background's
 * hide frame, and OnNamedFrame calls Hide when the end frame arrives. The priority table is shared
 * by all instances and is read by an OnInit that finds it empty.
 */
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"

#include <strings.h>

#include <algorithm>
#include <cwctype>
#include <iterator>

#include "foundation/TextUtils.h"
#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"

CRTTIGameScript<HUDKelvoHints> HUDKelvoHints::s_RTTI("HUDKelvoHints", HUDKelvoHints::kClassId, &NoRTTIFields,
                                                     &HUDComponent::s_RTTI);

namespace hint_box {

// The position in this array is the id that HintIdOfName returns, so inserting or reordering names
// changes which hint a line of the priority file ranks.
constexpr const char* kHintNames[] = {"VERTICAL_STEERING_LEFT_RIGHT",
                                      "VERTICAL_STEERING_UP_DOWN",
                                      "BACKFLIP",
                                      "FRONTFLIP",
                                      "BACKFLIP_FRONTFLIP",
                                      "NARROW_THE_SLIDE",
                                      "POWER_JUMP",
                                      "HURRY_UP",
                                      "HURRY_UP_SOMEONE_FINISHED",
                                      "BOOST",
                                      "STOP_SPECTATOR",
                                      "CHANGE_SPECTATOR_VIEW",
                                      "FREE_RACE"};

// The input actions the texts name.
constexpr int kActionBrake = 1;
// These numbers are passed to InputSettings::GetSetting to find the binding shown in a text.
constexpr int kActionRestart = 6;
constexpr int kActionBoost = 7;
constexpr int kActionBackflip = 22;
constexpr int kActionStopSpectator = 40;

// A static inside the function is built on first use, so the table exists whenever it is asked
// for, whatever the order of static initialisation.
std::map<int, int>& PriorityTable() {
  static std::map<int, int> table;
  return table;
}

template <class T>
T* Inside(IUIElement* group, const char* name) {
  // Gives null when the group is null, the name is not found or the element has another type, so
  // OnInit can chain lookups without testing each group.
  return group ? dynamic_cast<T*>(group->FindElement(name, true)) : nullptr;
}

// Unlike Inside, this does not accept null; callers test the text first.
void SetExplicit(IUIText* text, const std::wstring& value) { text->SetTextExplicit(value.c_str()); }

// The stick the player leans with, as its glyph key.
const char* StickGlyph() {
  const InputSettings* record = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  // Only preset 1 puts the lean on the left stick; every other preset shows the right one.
  return GetEffectiveControlPreset(record) == 1 ? "&[LThumb]&" : "&[RThumb]&";
}

// "Press <key> to" and "<key> drücken" differ in order; the verb key carries
// its own blank.
std::wstring KeyAndVerb(int action) {
  // Stays empty if the action has no binding, and the result is then just the verb with its blank.
  std::wstring binding;
  hud_hint_texts::BindingText(action, binding);
  // The blank sits on the side of the verb that faces the key: before it when the binding leads,
  // after it otherwise.
  if (hud_hint_texts::BindingBeforeVerb()) return binding + hud_hint_texts::Translate(" &HUD_BoostInfo&");
  return hud_hint_texts::Translate("&HUD_BoostInfo& ") + binding;
}

}  // namespace hint_box

namespace hud_hint_texts {

std::wstring Translate(const char* key) {
  // Without the tools service the text is empty, not the key.
  if (!g_pTools) return std::wstring();
  const qrv::wstring text = g_pTools->TranslateText(key);
  return std::wstring(text.c_str(), text.length());
}

std::wstring ActionTokens(const char* key) { return ExpandKeyPlaceholders(Translate(key), false); }

// Returns false and leaves the text untouched if there are no settings, no entry for the action or
// nothing to display. The pad branches use this to keep the previous button text instead of
// blanking it.
bool BindingText(int action, std::wstring& text) {
  const InputSettings* record = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  const InputSetting* setting = record ? record->GetSetting(GetEffectiveInputMode(record), action) : nullptr;
  if (!setting) return false;
  const qrv::wstring shown = setting->GetDisplayText();
  if (shown.length() == 0) return false;
  text.assign(shown.c_str(), shown.length());
  return true;
}

bool KeyboardLayoutUsed() { return g_pBrimelGame && g_pBrimelGame->IsKeyboardLayoutUsed(); }

bool BindingBeforeVerb() {
  const char* code = g_pTools ? g_pTools->GetLanguageCode() : nullptr;
  // The comparison ignores case, so "DE" counts as well; a missing language code means that the
  // verb comes first.
  return code && strcasecmp(code, "de") == 0;
}

}  // namespace hud_hint_texts


// ---- the priority table ----

const std::map<int, int>& HUDKelvoHints::GetHintPriorities() { return hint_box::PriorityTable(); }

// An empty table also makes the next OnInit read the priority file again.
void HUDKelvoHints::ResetHintPriorities() { hint_box::PriorityTable().clear(); }

int HUDKelvoHints::HintIdOfName(const std::string& name) {
  for (int id = 0; id < static_cast<int>(std::size(hint_box::kHintNames)); ++id) {
    if (name == hint_box::kHintNames[id]) return id;
  }
  // An unknown name falls back to id 0, the same id as the first name in the list.
  return 0;
}

void HUDKelvoHints::LoadHintPriorities() {
  ScriptRef root = LoadScript(kPrioritiesPath);
  // A script that fails to load leaves the table empty. RefreshHints then skips sorting, and a
  // later OnInit tries the load again.
  if (!root) return;
  std::map<int, int>& table = hint_box::PriorityTable();
  for (ScriptRef key = root; key; key = key.Next()) {
    if (!key.IsKeyword("Priority")) continue;
    // Parameter 0 is the hint's name and parameter 1 its rank; a rank that is missing or not an
    // integer counts as 0.
    const CWVPARSE_PARAM* value = key.Get()->Param(1);
    const int priority = value && value->kind == CWVPARSE_KIND_INT ? key.GetInt(1) : 0;
    // The first line for an id wins.
    table.emplace(HintIdOfName(key.GetString(0).c_str()), priority);
  }
  // The loop walks on from root itself, so it is released only after the last key has been read.
  root.Release();
}

// ---- set-up and reset ----

void HUDKelvoHints::OnInit() {
  m_Background = BindElement<IUIImage>("I_Background");
  m_Boost = FindElement("G_Boost", true);
  m_HurryUp = FindElement("G_HurryUp", true);
  m_PowerJump = FindElement("G_PowerJump", true);
  m_Flips = FindElement("G_Flips", true);
  m_VertSteering = FindElement("G_VertSteering", true);
  m_NarrowSlide = FindElement("G_NarrowSlide", true);
  m_Spectator = FindElement("G_Spectator", true);
  m_ChangeSpectatorView = FindElement("G_ChangeSpectatorView", true);
  m_FreeRace = FindElement("G_FreeRace", true);
  // Texts are looked up inside their group, not in the whole widget, because the name
  // "T_SpectatorInfo" is also used in the group for changing the view. The groups must therefore
  // be bound before this point.
  m_SpectatorInfo = hint_box::Inside<IUIText>(m_Spectator, "T_SpectatorInfo");
  m_BoostInfo = hint_box::Inside<IUIText>(m_Boost, "T_BoostInfo");
  m_BoostInfoPC = hint_box::Inside<IUIText>(m_Boost, "T_BoostInfoPC");
  m_BoostInfo2 = hint_box::Inside<IUIText>(m_Boost, "T_BoostInfo2");
  m_BoostInfoAction = hint_box::Inside<IUIText>(m_Boost, "T_BoostInfoAction");
  m_HurryUpWarning = hint_box::Inside<IUIText>(m_HurryUp, "T_HurryUpWarning");
  m_PowerJumpThumb = hint_box::Inside<IUIText>(m_PowerJump, "T_PowerJump_Thumb");
  m_FlipsThumb = hint_box::Inside<IUIText>(m_Flips, "T_Flips_Thumb");
  m_FlipsArrowUp = hint_box::Inside<IUIText>(m_Flips, "T_Flips_ArrowUp");
  m_FlipsArrowDown = hint_box::Inside<IUIText>(m_Flips, "T_Flips_ArrowDown");
  m_FlipsAction = hint_box::Inside<IUIText>(m_Flips, "T_Flips_Action");
  m_FlipsTitle = hint_box::Inside<IUIText>(m_Flips, "T_Flips_Title");
  m_FlipsPC = hint_box::Inside<IUIText>(m_Flips, "T_Flips_PC");
  m_VertThumb = hint_box::Inside<IUIText>(m_VertSteering, "T_Vert_Thumb");
  m_VertArrowUp = hint_box::Inside<IUIText>(m_VertSteering, "T_Vert_ArrowUp");
  m_VertArrowDown = hint_box::Inside<IUIText>(m_VertSteering, "T_Vert_ArrowDown");
  m_VertArrowLeft = hint_box::Inside<IUIText>(m_VertSteering, "T_Vert_ArrowLeft");
  m_VertArrowRight = hint_box::Inside<IUIText>(m_VertSteering, "T_Vert_ArrowRight");
  m_VertTitleLeftRight = hint_box::Inside<IUIText>(m_VertSteering, "T_Vert_Title_LeftRight");
  m_VertTitleUpDown = hint_box::Inside<IUIText>(m_VertSteering, "T_Vert_Title_UpDown");
  m_TextPC = hint_box::Inside<IUIText>(m_VertSteering, "T_Text_PC");
  m_NarrowSlideInfoPC = hint_box::Inside<IUIText>(m_NarrowSlide, "T_NarrowSlide_Info_PC");
  m_NarrowSlideAction = hint_box::Inside<IUIText>(m_NarrowSlide, "T_NarrowSlide_Action");
  m_NarrowSlideTitle = hint_box::Inside<IUIText>(m_NarrowSlide, "T_NarrowSlide_Title");
  m_FreeRaceInfoAction = hint_box::Inside<IUIText>(m_FreeRace, "T_FreeRaceInfoAction");
  m_FreeRaceInfo = hint_box::Inside<IUIText>(m_FreeRace, "T_FreeRaceInfo");
  m_FreeRaceInfoPC = hint_box::Inside<IUIText>(m_FreeRace, "T_FreeRaceInfo_PC");
  // Both titles carry the same words and do not depend on the hint, so they are set once here;
  // UpdateVertSteeringText only switches their visibility.
  if (m_VertTitleLeftRight && m_VertTitleUpDown) {
    const std::wstring title = UpperCase(hud_hint_texts::Translate("&GarageMenu_SterringInAir&"));
    hint_box::SetExplicit(m_VertTitleLeftRight, title);
    hint_box::SetExplicit(m_VertTitleUpDown, title);
  }
  // The frame ids are looked up once and kept, as Hide, RefreshHints and OnNamedFrame all need
  // them.
  m_ShowFrame = GetNFIdByName("Show");
  m_HideFrame = GetNFIdByName("Hide");
  m_IdleFrame = GetNFIdByName("Idle");
  m_HideEndFrame = GetNFIdByName("HideEnd");
  // OnNamedFrame has to hear of the background's end frame; otherwise a closing panel would never
  // reach Hide.
  if (m_Background) m_Background->SetAnimationSupervisor(this);
  // The table outlives the widget, so a later instance finds it filled and does not read the file
  // again.
  if (hint_box::PriorityTable().empty()) LoadHintPriorities();
  HUDComponent::OnInit();
}

void HUDKelvoHints::Hide() {
  HUDComponent::Hide();
  for (IUIElement* group : {m_Boost, m_HurryUp, m_PowerJump, m_Flips, m_VertSteering, m_NarrowSlide, m_Spectator,
                            m_ChangeSpectatorView, m_FreeRace}) {
    if (group) group->JumpToNamedFrame(m_IdleFrame, 0.0);
  }
  if (m_Background) m_Background->JumpToNamedFrame(m_IdleFrame, 0.0);
  // Hiding forgets every active hint. Callers that still want one must switch it on again, and
  // switching off a forgotten hint does nothing.
  m_ActiveHints.clear();
  m_CurrentHint = kHudHintNone;
  m_CurrentGroup = nullptr;
  m_Shown = false;
}

void HUDKelvoHints::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // Other timelines and other frames are ignored. The null test keeps a null timeline from
  // matching a missing background.
  if (frame == m_HideEndFrame && m_Background && timeline == m_Background) Hide();
}

void HUDKelvoHints::ShowHints() {
  ShowComponent();
  // RefreshHints reads this flag to tell a panel that is opening from one that only changes its
  // hint.
  m_Shown = true;
}

// ---- the list and its winner ----

IUIElement* HUDKelvoHints::GroupOfHint(int hint) const {
  // Several hints share a group: both steering hints use m_VertSteering and all three flip hints
  // use m_Flips. The current hint can therefore change while the group stays the same, and the
  // texts must follow the hint, not the group.
  switch (hint) {
    case kHudHintVertSteeringLeftRight:
    case kHudHintVertSteeringUpDown:
      return m_VertSteering;
    case kHudHintBackflip:
    case kHudHintFrontflip:
    case kHudHintBackAndFrontflip:
      return m_Flips;
    case kHudHintNarrowSlide:
      return m_NarrowSlide;
    case kHudHintPowerJump:
      return m_PowerJump;
    case kHudHintHurryUp:
    case kHudHintHurryUpSomeoneFinished:
      return m_HurryUp;
    case kHudHintBoost:
      return m_Boost;
    case kHudHintStopSpectator:
      return m_Spectator;
    case kHudHintChangeSpectatorView:
      return m_ChangeSpectatorView;
    case kHudHintFreeRace:
      return m_FreeRace;
    default:
      return nullptr;
  }
}

void HUDKelvoHints::SetHintActive(int hint, bool active) {
  const auto found = std::find(m_ActiveHints.begin(), m_ActiveHints.end(), hint);
  // A call that changes nothing ends here. This keeps each id in the list at most once and means
  // that the erase below always has a valid position.
  if (active == (found != m_ActiveHints.end())) return;
  if (active) {
    m_ActiveHints.push_back(hint);
  } else {
    m_ActiveHints.erase(found);
  }
  RefreshHints();
}

// Puts all groups but the two given at rest. Either argument may be null, which then spares
// nothing.
void HUDKelvoHints::IdleOtherGroups(const IUIElement* keepA, const IUIElement* keepB) {
  for (IUIElement* group : {m_Boost, m_HurryUp, m_PowerJump, m_Flips, m_VertSteering, m_NarrowSlide, m_Spectator,
                            m_ChangeSpectatorView, m_FreeRace}) {
    if (group && group != keepA && group != keepB) group->JumpToNamedFrame(m_IdleFrame, 0.0);
  }
}

void HUDKelvoHints::JumpGroupAndChildren(IUIElement* group, int groupFrame, int childFrame) {
  // The group is made visible for the hide frame too, as that frame is an animation of its own.
  // The group must not be null.
  group->SetVisible(true);
  group->JumpToNamedFrame(groupFrame, 0.0);
  // Only direct children are moved, and they may take another frame than the group: on hiding, the
  // group plays Hide while its children go to Idle.
  for (IUIElement* child : group->GetChildren()) child->JumpToNamedFrame(childFrame, 0.0);
}

void HUDKelvoHints::RefreshHints() {
  // The old winner and its group are kept, because both members are overwritten before the frames
  // are chosen.
  const int oldHint = m_CurrentHint;
  IUIElement* oldGroup = m_CurrentGroup;
  std::map<int, int>& table = hint_box::PriorityTable();
  if (!table.empty()) {
    // Larger numbers first, so the winner is the last; equals keep the order
    // they were switched on in. Ids the file leaves out rank at 0.
    for (int hint : m_ActiveHints) table.emplace(hint, 0);
    // Every active id already has an entry, so table[a] inserts nothing during the sort. Take
    // hints X, Y and Z, switched on in that order with ranks 1, 3 and 1: the list becomes Y, X, Z
    // and Z wins. Among equal ranks the latest wins, and a hint left at 0 beats any positive rank.
    std::stable_sort(m_ActiveHints.begin(), m_ActiveHints.end(),
                     [&table](int a, int b) { return table[a] > table[b]; });
  }
  // With an empty priority table the list is still in the order of switching on, so the newest
  // hint wins.
  m_CurrentHint = m_ActiveHints.empty() ? kHudHintNone : m_ActiveHints.back();
  m_CurrentGroup = GroupOfHint(m_CurrentHint);
  // The old group is spared so that its hide frame can play, and the new one so that a hint which
  // stays on is not interrupted.
  IdleOtherGroups(oldGroup, m_CurrentGroup);
  if (m_CurrentHint != oldHint) {
    // Hide comes before Show. When both hints share a group, as with backflip and frontflip, the
    // last jump is then Show and the group stays up.
    if (oldGroup) JumpGroupAndChildren(oldGroup, m_HideFrame, m_IdleFrame);
    if (m_CurrentGroup && m_CurrentHint != kHudHintNone) JumpGroupAndChildren(m_CurrentGroup, m_ShowFrame, m_ShowFrame);
  }
  if (m_CurrentHint != kHudHintNone) {
    // The background plays its show frame only when the panel opens; a change of winner leaves it
    // alone.
    if (!m_Shown && m_Background) m_Background->JumpToNamedFrame(m_ShowFrame, 0.0);
    ShowHints();
  } else if (m_Shown && m_Background) {
    // This only starts the closing. m_Shown stays true until the end frame leads to Hide.
    m_Background->JumpToNamedFrame(m_HideFrame, 0.0);
  }
}

void HUDKelvoHints::UpdateBoostHintTimer() {
  // Time runs while the boost group is visible. Once past kBoostHintShowTime it runs on even with
  // the group hidden, until the cycle ends below; before that point a hidden group pauses it.
  if ((m_Boost && m_Boost->IsVisible()) || m_BoostHintTime > kBoostHintShowTime) m_BoostHintTime += GetTimeDelta();
  if (m_BoostHintTime > kBoostHintCycle) m_BoostHintTime = 0.0f;
}

// ---- texts ----

void HUDKelvoHints::UpdateHintText() {
  // Read on each call, so a player who changes between keyboard and pad gets the matching texts at
  // the next update.
  const bool keyboard = hud_hint_texts::KeyboardLayoutUsed();
  switch (m_CurrentHint) {
    case kHudHintVertSteeringLeftRight:
    case kHudHintVertSteeringUpDown:
      UpdateVertSteeringText(keyboard);
      break;
    case kHudHintBackflip:
    case kHudHintFrontflip:
    case kHudHintBackAndFrontflip:
      UpdateFlipsText(keyboard);
      break;
    case kHudHintNarrowSlide:
      UpdateNarrowSlideText(keyboard);
      break;
    case kHudHintPowerJump:
      // This hint shows the stick glyph for either input, so the keyboard flag is not passed on.
      if (m_PowerJumpThumb) m_PowerJumpThumb->SetText(hint_box::StickGlyph());
      break;
    case kHudHintHurryUp:
    case kHudHintHurryUpSomeoneFinished:
      if (m_HurryUpWarning) {
        m_HurryUpWarning->SetText(m_CurrentHint == kHudHintHurryUp ? "&StuntChallengeWrn_HurryUp&"
                                                                   : "&StuntChallengeWrn_LeaderFinished&");
      }
      break;
    case kHudHintBoost:
      UpdateBoostText(keyboard);
      break;
    case kHudHintStopSpectator:
      UpdateSpectatorText();
      break;
    case kHudHintChangeSpectatorView:
      UpdateChangeViewText(keyboard);
      break;
    case kHudHintFreeRace:
      UpdateFreeRaceText(keyboard);
      break;
    default:
      break;
  }
}

void HUDKelvoHints::UpdateVertSteeringText(bool keyboard) {
  const bool leftRight = m_CurrentHint == kHudHintVertSteeringLeftRight;
  // The pad elements are handled as one set: if one is absent none is touched, while the keyboard
  // text below is still updated.
  if (m_VertThumb && m_VertTitleLeftRight && m_VertTitleUpDown && m_VertArrowUp && m_VertArrowDown &&
      m_VertArrowLeft && m_VertArrowRight) {
    m_VertThumb->SetText(hint_box::StickGlyph());
    if (keyboard) {
      for (IUIText* text : {m_VertThumb, m_VertTitleLeftRight, m_VertTitleUpDown, m_VertArrowUp, m_VertArrowDown,
                            m_VertArrowLeft, m_VertArrowRight}) {
        text->Hide();
      }
    } else {
      m_VertThumb->Show();
      // The left and right arrows with their title, and the up and down arrows with theirs, always
      // get opposite visibility, so only one axis shows at a time.
      for (IUIText* text : {m_VertArrowLeft, m_VertArrowRight, m_VertTitleLeftRight}) text->SetVisible(leftRight);
      for (IUIText* text : {m_VertArrowUp, m_VertArrowDown, m_VertTitleUpDown}) text->SetVisible(!leftRight);
    }
  }
  if (!m_TextPC) return;
  // The keyboard line is hidden on a pad, but its text is written in both cases.
  m_TextPC->SetVisible(keyboard);
  hint_box::SetExplicit(m_TextPC, UpperCase(hud_hint_texts::ActionTokens(leftRight ? "&HUDSterringInAirLR_PC&" : "&HUDSterringInAirUD_PC&")));
}

void HUDKelvoHints::UpdateFlipsText(bool keyboard) {
  if (m_FlipsThumb && m_FlipsAction && m_FlipsTitle && m_FlipsArrowUp && m_FlipsArrowDown) {
    m_FlipsThumb->SetText(hint_box::StickGlyph());
    std::wstring binding;
    // An unbound action leaves the earlier button text in place.
    if (hud_hint_texts::BindingText(hint_box::kActionBackflip, binding)) hint_box::SetExplicit(m_FlipsAction, binding);
    // All five are set to the same visibility first, and the unneeded arrow is hidden afterwards.
    // This brings back the arrow that the previous flip hint had hidden; the combined hint keeps
    // both.
    for (IUIText* text : {m_FlipsThumb, m_FlipsAction, m_FlipsTitle, m_FlipsArrowUp, m_FlipsArrowDown}) {
      text->SetVisible(!keyboard);
    }
    if (m_CurrentHint == kHudHintBackflip) {
      m_FlipsTitle->SetText("&BackFlip_TEXT&");
      m_FlipsArrowUp->Hide();
    } else if (m_CurrentHint == kHudHintFrontflip) {
      m_FlipsTitle->SetText("&FrontFlip_TEXT&");
      m_FlipsArrowDown->Hide();
    } else {
      m_FlipsTitle->SetText("&BackAndFrontFlip_TEXT&");
    }
  }
  if (!m_FlipsPC) return;
  m_FlipsPC->SetVisible(keyboard);
  const char* key = m_CurrentHint == kHudHintFrontflip ? "&FrontFlip_TEXT_PC&" : "&BackFlip_TEXT_PC&";
  hint_box::SetExplicit(m_FlipsPC, UpperCase(hud_hint_texts::ActionTokens(key)));
}

void HUDKelvoHints::UpdateNarrowSlideText(bool keyboard) {
  if (!m_NarrowSlideAction || !m_NarrowSlideTitle || !m_NarrowSlideInfoPC) return;
  m_NarrowSlideAction->SetVisible(!keyboard);
  m_NarrowSlideTitle->SetVisible(!keyboard);
  m_NarrowSlideInfoPC->SetVisible(keyboard);
  if (keyboard) {
    hint_box::SetExplicit(m_NarrowSlideInfoPC, UpperCase(hint_box::KeyAndVerb(hint_box::kActionBrake) + L" " + hud_hint_texts::Translate("&HUD_KelvoBreakSteering&")));
    // The keyboard line is complete in one text, so the pad's button and title need no update.
    return;
  }
  std::wstring binding;
  if (hud_hint_texts::BindingText(hint_box::kActionBrake, binding)) hint_box::SetExplicit(m_NarrowSlideAction, binding);
  const std::wstring title = UpperCase(hud_hint_texts::Translate("&HUD_KelvoBreakSteering&"));
  // An earlier call may have left the small font, so each update starts again from the larger one.
  // The title is set after the font so that the line count below is measured in it.
  m_NarrowSlideTitle->SetFont("MenuTextMediumSmaller");
  m_NarrowSlideTitle->ClearText();
  hint_box::SetExplicit(m_NarrowSlideTitle, title);
  // A title too long for two lines takes the smaller font.
  if (m_NarrowSlideTitle->GetTextLinesCount() > 2) {
    m_NarrowSlideTitle->SetFont("MenuTextSmall");
    m_NarrowSlideTitle->ClearText();
    hint_box::SetExplicit(m_NarrowSlideTitle, title);
  }
}

void HUDKelvoHints::UpdateBoostText(bool keyboard) {
  // All four texts must exist, since the pad layout below measures one against another.
  if (!m_BoostInfoAction || !m_BoostInfo || !m_BoostInfo2 || !m_BoostInfoPC) return;
  m_BoostInfo->SetVisible(!keyboard);
  m_BoostInfo2->SetVisible(!keyboard);
  m_BoostInfoAction->SetVisible(!keyboard);
  m_BoostInfoPC->SetVisible(keyboard);
  if (keyboard) {
    hint_box::SetExplicit(m_BoostInfoPC, UpperCase(hint_box::KeyAndVerb(hint_box::kActionBoost) + L" " + hud_hint_texts::Translate("&HUD_BoostInfo_part2&")));
    return;
  }
  std::wstring binding;
  if (hud_hint_texts::BindingText(hint_box::kActionBoost, binding)) hint_box::SetExplicit(m_BoostInfoAction, binding);
  // The pad button stands right after the lead-in text, centred on its line.
  float infoWidth = 0.0f;
  float infoHeight = 0.0f;
  // The added "_" is only measured, not shown; it leaves a gap the width of that character between
  // the lead-in text and the button.
  m_BoostInfo->GetTextExtentOf(m_BoostInfo->GetShownText() + L"_", infoWidth, infoHeight);
  float actionWidth = 0.0f;
  float actionHeight = 0.0f;
  // Measured after the binding has been written, because the width and height depend on the button
  // text.
  m_BoostInfoAction->GetTextExtent(actionWidth, actionHeight);
  const vec3 at = m_BoostInfoAction->GetRelativePos();
  // With a line height of 30 and a button height of 20, the button is placed (30 - 20) * 0.5 = 5
  // from the lead-in's Y. A taller button gives a negative offset and stays centred. The depth is
  // taken over unchanged.
  m_BoostInfoAction->SetRelativePos(vec3(m_BoostInfo->GetX() + infoWidth,
                                         m_BoostInfo->GetY() + (infoHeight - actionHeight) * 0.5f, at.z));
}

void HUDKelvoHints::UpdateSpectatorText() {
  std::wstring binding;
  // Without a binding the sentence would lack its key, so the text is left as it was.
  if (!m_SpectatorInfo || !hud_hint_texts::BindingText(hint_box::kActionStopSpectator, binding)) return;
  // The binding goes before or after the first part according to the language; the second part
  // follows in either case.
  std::wstring text = hud_hint_texts::BindingBeforeVerb() ? binding + hud_hint_texts::Translate("&HUD_SpectatorInfo& ")
                                          : hud_hint_texts::Translate("&HUD_SpectatorInfo& ") + binding;
  text += hud_hint_texts::Translate(" &HUD_SpectatorInfo_part2&");
  hint_box::SetExplicit(m_SpectatorInfo, UpperCase(text));
}

void HUDKelvoHints::UpdateChangeViewText(bool keyboard) {
  // Looked up on each call, as no member holds it. It shares its name with m_SpectatorInfo but
  // lies in another group.
  auto* info = hint_box::Inside<IUIText>(m_ChangeSpectatorView, "T_SpectatorInfo");
  if (!info) return;
  hint_box::SetExplicit(info, UpperCase(hud_hint_texts::ActionTokens(keyboard ? "&Spec_ChangePlayer_PC&" : "&Spec_ChangePlayer&")));
  info->Show();
}

void HUDKelvoHints::UpdateFreeRaceText(bool keyboard) {
  if (!m_FreeRaceInfoAction || !m_FreeRaceInfo || !m_FreeRaceInfoPC) return;
  m_FreeRaceInfoAction->SetVisible(!keyboard);
  m_FreeRaceInfo->SetVisible(!keyboard);
  m_FreeRaceInfoPC->SetVisible(keyboard);
  if (keyboard) {
    // KeyAndVerb supplies the same opening words as in the boost and slide hints, and only the
    // ending differs.
    hint_box::SetExplicit(m_FreeRaceInfoPC, UpperCase(hint_box::KeyAndVerb(hint_box::kActionRestart) + L" " + hud_hint_texts::Translate("&HUD_FreeRaceInfo2_PC&")));
    return;
  }
  std::wstring binding;
  // On a pad only the button text changes here; m_FreeRaceInfo is merely made visible and keeps
  // its own words.
  if (hud_hint_texts::BindingText(hint_box::kActionRestart, binding)) hint_box::SetExplicit(m_FreeRaceInfoAction, binding);
}
