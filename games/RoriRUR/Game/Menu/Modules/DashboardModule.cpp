/*
 * Runs the dashboard: its pages, the message box over them, notifications and the online state
 * they show. Screens are sorted into groups by layer, and showing or hiding one goes through
 * Transition, which sets the mode bits; the module is active while the open or the notification
 * bit is set. The handlers for the start and end of a leaving screen take the background away and
 * clear those bits again. A back stack remembers main screens for returning. While live updates
 * run, a repeated call compares the sign-in state with the last one seen and polls for messages.
 */
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/GameInputsConverter.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Menu/Screens/UIDashboardScreen.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/data_protection.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_timeline.h"
#include "ui/Screens/UIScreen.h"
#include "ui/Widgets/UIData.h"
#include "ui/Menus/Dashboard/DashboardTextTables.h"

CRTTIGameScript<DashboardModule> DashboardModule::s_RTTI("DashboardModule", DashboardModule::kClassId, &NoRTTIFields,
                                                         &MenuModule::s_RTTI);

#define DASHBOARD_METHOD(variable, name, method) \
  const CRTTIVoidMethod variable(&DashboardModule::s_RTTI, name, &ScriptMethod<DashboardModule, &DashboardModule::method>)
// These objects serve twice: they give scripts the method names, and their addresses identify the
// repeated or delayed calls, so a call has to be disabled with the same object it was started
// with.
DASHBOARD_METHOD(g_DashboardModuleHideNotificationUiMethod, "HideNotificationUi", HideNotificationUi);
DASHBOARD_METHOD(g_DashboardModuleDelayedHideSaveNotificationUiMethod, "DelayedHideSaveNotificationUi",
                 DelayedHideSaveNotificationUi);
DASHBOARD_METHOD(g_DashboardModuleHideSaveNotificationUiMethod, "HideSaveNotificationUi",
                 HideSaveNotificationUiScript);
DASHBOARD_METHOD(g_DashboardModuleReactivateMethod, "Reactivate", Reactivate);
DASHBOARD_METHOD(g_DashboardModuleUpdateLiveMethod, "UpdateLive", UpdateLive);
#undef DASHBOARD_METHOD

DashboardScreenIds g_DashboardScreenIds;

namespace {

constexpr const char* DashkDashboardPack = "Dashboard";
constexpr const char* DashkSkinName = "GameMenuSkin";
constexpr const char* DashkSkinPath = "data\\menu\\scr\\GameMenuSkin.xui";
constexpr const char* DashkTextureDefinitions[] = {"data\\menu\\texturedefs\\CommonTextures.def",
                                               "data\\menu\\TextureDefs\\GameMenuTextures.def",
                                               "data\\menu\\TextureDefs\\GameDashboardTextures.def"};
constexpr const char* DashkBackgroundRefreshMethod = "Refresh";
constexpr int DashkYes = 0, DashkNo = 1;
// Answers of the host's friend list: the first asks for a buffer of the reported count, the second
// says the records are complete.
constexpr int DashkFriendsNeedBuffer = 4, DashkFriendsDone = 2;

// Copying the bytes avoids reading a word through a pointer that may not be aligned for it; the
// value takes the machine's own byte order.
uint32_t DashWord(const uint8_t* at) {
  uint32_t value = 0;
  std::memcpy(&value, at, sizeof(value));
  return value;
}

bool DashSameId(const DashboardMessage& a, const DashboardMessage& b) {
  return a.IdLow() == b.IdLow() && a.IdHigh() == b.IdHigh();
}

bool DashIsLeaving(const UIDashboardScreen* screen) { return screen->IsInTransition() && screen->IsTransitionOut(); }

}  // namespace

// ---- the host's records ----------------------------------------------------------------------

uint32_t DashboardMessage::IdLow() const { return DashWord(bytes); }
uint32_t DashboardMessage::IdHigh() const { return DashWord(bytes + 4); }
int DashboardMessage::Type() const { return static_cast<int>(DashWord(bytes + kTypeOffset)); }
uint32_t DashboardMessage::SenderIdLow() const { return DashWord(bytes + kSenderIdOffset); }
uint32_t DashboardMessage::SenderIdHigh() const { return DashWord(bytes + kSenderIdOffset + 4); }

// Joins each pair of bytes low byte first, so 0x41 0x00 becomes 'A'. Reading ends at a zero unit
// or after kTextChars units, so a full field needs no terminator.
std::wstring DashboardMessage::Text() const {
  std::wstring text;
  for (int i = 0; i < kTextChars; ++i) {
    const int at = kTextOffset + 2 * i;
    const wchar_t unit = static_cast<wchar_t>(bytes[at] | (bytes[at + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return text;
}

// The name runs to the first zero byte or, without one, to the end of the record, so the read
// cannot leave the bytes.
std::string DashboardMessage::Sender() const {
  const char* begin = reinterpret_cast<const char*>(bytes + kSenderOffset);
  const size_t room = static_cast<size_t>(kBytes - kSenderOffset);
  const void* end = std::memchr(begin, '\0', room);
  return std::string(begin, end ? static_cast<const char*>(end) - begin : room);
}

// ---- save-notification requests -------------------------------------------------------------

float SaveNotificationQueue::Now() { return g_pTools ? static_cast<float>(g_pTools->GetTickCount()) * 0.001f : 0.0f; }

// The returned id is the caller's key for later changes. A duration of zero or less makes an entry
// that RemoveExpired leaves alone; it goes through SetDuration or Clear.
int SaveNotificationQueue::Add(float duration) {
  std::lock_guard<std::mutex> hold(m_Lock);
  const int id = m_nNextId++;
  m_Entries[id] = Entry{Now(), duration, std::string()};
  return id;
}

// The new duration counts from the entry's start, not from this call. For an entry added at 10 s,
// a call at 12 s with 5 leaves 3 s to run, while a call with 2 or less removes it at once. Zero or
// less ends the entry here, although the same value in Add means no time limit.
void SaveNotificationQueue::SetDuration(int id, float duration) {
  std::lock_guard<std::mutex> hold(m_Lock);
  auto found = m_Entries.find(id);
  if (found == m_Entries.end()) return;
  if (duration <= 0.0f || duration <= Now() - found->second.start) {
    m_Entries.erase(found);
    return;
  }
  found->second.duration = duration;
}

void SaveNotificationQueue::SetText(int id, const std::string& text) {
  std::lock_guard<std::mutex> hold(m_Lock);
  auto found = m_Entries.find(id);
  if (found != m_Entries.end()) found->second.text = text;
}

void SaveNotificationQueue::RemoveExpired() {
  std::lock_guard<std::mutex> hold(m_Lock);
  const float now = Now();
  for (auto entry = m_Entries.begin(); entry != m_Entries.end();) {
    const Entry& e = entry->second;
    if (e.duration > 0.0f && e.duration - (now - e.start) <= 0.0f) {
      // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
      entry = m_Entries.erase(entry);
    } else {
      ++entry;
    }
  }
}

// False for an empty queue leaves the caller's text as it was; true may still bring an empty text,
// since Add stores none.
bool SaveNotificationQueue::GetFirst(std::string& text) const {
  std::lock_guard<std::mutex> hold(m_Lock);
  if (m_Entries.empty()) return false;
  text = m_Entries.begin()->second.text;
  return true;
}

float SaveNotificationQueue::GetShortestRemaining() const {
  std::lock_guard<std::mutex> hold(m_Lock);
  const float now = Now();
  // -1 means that no entry has a time limit. Overdue entries count as 0, so the result tells
  // "expires now" from "nothing to wait for"; with 3 s and 1.5 s left it is 1.5.
  float shortest = -1.0f;
  for (const auto& [id, e] : m_Entries) {
    (void)id;
    if (e.duration <= 0.0f) continue;
    const float left = std::max(0.0f, e.duration - (now - e.start));
    if (shortest < 0.0f || left < shortest) shortest = left;
  }
  return shortest;
}

void SaveNotificationQueue::Clear() {
  std::lock_guard<std::mutex> hold(m_Lock);
  m_Entries.clear();
}

size_t SaveNotificationQueue::Size() const {
  std::lock_guard<std::mutex> hold(m_Lock);
  return m_Entries.size();
}

// ---- life -----------------------------------------------------------------------------------

DashboardModule::DashboardModule() { SetUIOrder(kUIOrder); }

void DashboardModule::OnCreate() {
  // Its pad converter runs only while the dashboard is open; the menu's stays
  // the one the game and the menus reach.
  GameInputsConverter* menuConverter = GameInputsConverter::GetMenuConverter();
  MenuModule::OnCreate();
  if (menuConverter) GameInputsConverter::SetMenuConverter(menuConverter);
  SetName("DashboardModule");
  TimerStart();
  TimerSetLimitDelta(true);
  RegisterUINamedFrames(this);
  InitUI();
  // Asleep until a page or a notification shows.
  if (IsActive() && !(m_nModeFlags & (kModeNotification | kModeOpen))) Activate(false);
}

void DashboardModule::OnActivate() {
  // The guard keeps the base from being activated twice, since activation can be asked for by the
  // mode bits as well as from outside.
  if (!IsModuleActive()) MenuModule::OnActivate();
}

void DashboardModule::OnDeactivate() {
  if (IsModuleActive()) MenuModule::OnDeactivate();
}

void DashboardModule::RegisterUiElements() {
  // The shared dialogs come first in every menu module, so their ids are the
  // same in each; the menu module's own stay the ones the game finds.
  const MenuModuleScreenIds menuIds = g_MenuModuleScreenIds;
  MenuModule::RegisterUiElements();
  // An id other than -1 shows that another menu module registered first; its ids are put back over
  // those the base call has just written. Without one, this module's ids stay.
  if (menuIds.cursor != -1 || menuIds.dialogs[0] != -1) g_MenuModuleScreenIds = menuIds;
  RegisterUIPack(DashkDashboardPack);
  RegisterUISkin(DashkSkinName, DashkSkinPath);
}

void DashboardModule::OnUIPackLoading() {
  for (const char* definitions : DashkTextureDefinitions) LoadUITextures(definitions);
}

void DashboardModule::GatherUIResources(std::vector<std::string>& list, int kind) {
  // Only kind 0 adds names, and these come from pack 0; other kinds leave the list unchanged.
  if (kind == 0) GatherUIResourcesUsedByPack(0, list);
}

// Null for an index without a registered id, and also when the screen found is not a
// UIDashboardScreen. Callers that only look or close pass false for force; callers about to show a
// screen pass true.
UIDashboardScreen* DashboardModule::GetDashboardScreen(int index, bool force) const {
  const int id = g_DashboardScreenIds[index];
  return id < 0 ? nullptr : dynamic_cast<UIDashboardScreen*>(GetUIScreen(id, force));
}

IUIScreen* DashboardModule::GetBackgroundScreen() const {
  const int id = g_DashboardScreenIds[DashboardScreenIds::kBackground];
  return id < 0 ? nullptr : GetUIScreen(id, false);
}

// Sets all six frame fields or none. A missing frame stops the method before the first assignment,
// so a screen cannot start a move by one set of names and wait for the end of another.
void DashboardModule::SetupBottomTransitions(UIScreen* screen) {
  if (!screen) return;
  const int in = engine::ui::GetNFIdByName("BottomTransIn");
  const int endIn = engine::ui::GetNFIdByName("EndBottomTransIn");
  const int out = engine::ui::GetNFIdByName("BottomTransOut");
  const int endOut = engine::ui::GetNFIdByName("EndBottomTransOut");
  // A layout without these frames keeps its own: its moves must still end.
  for (int frame : {in, endIn, out, endOut}) {
    if (frame < 0 || screen->GetNamedFrameTime(frame) < 0.0) return;
  }
  screen->m_iStartInNF = in;
  screen->m_iEndInNF = endIn;
  screen->m_iStartOutNF = out;
  screen->m_iEndOutNF = endOut;
  screen->m_iHideNF = endOut;
  screen->m_iShowScreenNF = endOut;
}

void DashboardModule::BindUIScreens() {
  MenuModule::BindUIScreens();
  // Binding can happen again after an unload, so the lists are emptied first; otherwise a screen
  // would be listed twice.
  ClearGroups();
  for (int index = 0; index < DashboardScreenIds::kCount; ++index) {
    if (index == DashboardScreenIds::kNoScreen) continue;
    // The stand-in's packs build no screens of their own: each is built here.
    UIDashboardScreen* screen = GetDashboardScreen(index, true);
    if (!screen) continue;
    const int layer = screen->GetLayer();
    // The layer alone decides the group: 1 is a main page, 3 an overlay, 7 a notification, and 0,
    // 2 and 6 the rest. Screens on other layers join no group, so they neither set the mode bits
    // nor hold them.
    int group = kGroupNone;
    if (layer == 1) group = kGroupMain;
    if (layer == 3) group = kGroupOverlay;
    if (layer == 7) group = kGroupNotification;
    if (layer == 0 || layer == 2 || layer == 6) group = kGroupOther;
    if (group == kGroupNone) continue;
    Group(group).push_back(screen);
    if (layer != 6) SetupBottomTransitions(screen);
  }
  for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) SetupBottomTransitions(GetYesNoDialog(entry));
  SetupBottomTransitions(GetProgressDialog());
  SetupBottomTransitions(GetPasswordDialog());
}

void DashboardModule::OnUIUnloaded() {
  MenuModule::OnUIUnloaded();
  ClearGroups();
}

std::vector<UIDashboardScreen*>& DashboardModule::Group(int group) {
  // The const overload holds the one switch; casting its result back is valid because this object
  // is not const here.
  return const_cast<std::vector<UIDashboardScreen*>&>(static_cast<const DashboardModule*>(this)->Group(group));
}

const std::vector<UIDashboardScreen*>& DashboardModule::Group(int group) const {
  switch (group) {
    case kGroupMain: return m_MainScreens;
    case kGroupOverlay: return m_OverlayScreens;
    case kGroupNotification: return m_NotificationScreens;
    default: return m_OtherScreens;
  }
}

void DashboardModule::ClearGroups() {
  for (int group : {kGroupMain, kGroupOverlay, kGroupNotification, kGroupOther}) Group(group).clear();
  // The back stack and the current main screen point at the same screens as the lists, so they
  // have to be dropped together with them.
  m_BackStack.clear();
  m_pCurrentMain = nullptr;
}

int DashboardModule::GetGroup(const UIDashboardScreen* screen) const {
  if (!screen) return kGroupNone;
  for (int group : {kGroupMain, kGroupOverlay, kGroupNotification, kGroupOther}) {
    const auto& list = Group(group);
    if (std::find(list.begin(), list.end(), screen) != list.end()) return group;
  }
  return kGroupNone;
}

bool DashboardModule::IsInGroup(const UIDashboardScreen* screen, int group) const { return GetGroup(screen) == group; }

// Tells whether something besides the given screen still holds the dashboard or the notifications
// up. With countLeaving false, a screen already playing its way out no longer counts; with true it
// counts until it is hidden.
bool DashboardModule::IsVisibleInGroups(const UIDashboardScreen* except, int group, bool countLeaving) const {
  // The main screens and the message box over them open the dashboard together.
  std::vector<int> groups{group};
  if (group == kGroupMain) groups.push_back(kGroupOverlay);
  if (group == kGroupOverlay) groups.push_back(kGroupMain);
  for (int each : groups) {
    for (const UIDashboardScreen* screen : Group(each)) {
      if (screen == except || !screen->IsVisible()) continue;
      if (!countLeaving && DashIsLeaving(screen)) continue;
      return true;
    }
  }
  return false;
}

// The module takes ownership of the holder. The one kept earlier at this index is let go, so
// pointers to it must not be used after this call.
IUIData* DashboardModule::KeepHolder(int index, IUIData* holder) {
  m_Holders[index].reset(holder);
  return holder;
}

// ---- mode flags and the screen changes ------------------------------------------------------

void DashboardModule::SetModeFlag(uint32_t bit, bool on) {
  // Repeated settings return here, so OnDashboardOpened runs once for each real change of the open
  // bit. The module sleeps only when both bits are clear: closing the dashboard while the
  // notification bit is set leaves it active.
  if (((m_nModeFlags & bit) != 0) == on) return;
  m_nModeFlags = on ? (m_nModeFlags | bit) : (m_nModeFlags & ~bit);
  const bool wanted = (m_nModeFlags & (kModeNotification | kModeOpen)) != 0;
  if (IsActive() != wanted) Activate(wanted);
  if (bit == kModeOpen) OnDashboardOpened(on);
}

// The one place where screens come and go. The new screen is shown before the old one leaves, so
// the handlers for the leaving one can find it visible and keep the background and the open bit.
// Either screen may be null, which gives a plain show or a plain close.
void DashboardModule::Transition(UIDashboardScreen* show, UIDashboardScreen* hide, IUIData* data, int kind) {
  // The calls below can lead to another Transition, so the kind is saved here and put back at the
  // end for an outer one.
  const int previous = m_nTransitionKind;
  m_nTransitionKind = kind;
  if (show) {
    const int group = GetGroup(show);
    if (group == kGroupMain) m_pCurrentMain = show;
    // The bits are set before the screen is shown, because setting them wakes the module.
    if (group == kGroupNotification && !(m_nModeFlags & kModeNotification)) SetModeFlag(kModeNotification, true);
    const bool dashboard = group == kGroupMain || group == kGroupOverlay;
    if (dashboard && !(m_nModeFlags & kModeOpen)) SetModeFlag(kModeOpen, true);
    if (dashboard) {
      // The dashboard's screens stand on its background.
      const int background = g_DashboardScreenIds[DashboardScreenIds::kBackground];
      IUIScreen* screen = background >= 0 ? GetUIScreen(background, true) : nullptr;
      if (screen && !screen->IsVisible()) ShowUIScreen(background, nullptr);
      show->EnableInputRequests();
    }
    ShowUIScreen(show->GetScreenId(), data);
  }
  if (hide) {
    // When another main screen took over, the pointer already names that one and stays; it is
    // cleared only when the current page leaves without a successor.
    if (hide == m_pCurrentMain) m_pCurrentMain = nullptr;
    hide->DisableInputRequests();
    if (kind == kTransitionCloseAtOnce) {
      // The immediate close calls both leaving handlers itself, around the hide: the end handler
      // has to see the screen already hidden. The background and mode bits thus settle within this
      // call.
      OnScreenTransOutStart(static_cast<IUIScreen*>(hide));
      hide->HideScreen(true);
      OnScreenTransOutEnd(static_cast<IUIScreen*>(hide));
    } else {
      hide->RunTransOut();
    }
  }
  m_nTransitionKind = previous;
}

// Showing a main screen this way starts a new path, so the way back is forgotten, even when that
// screen is already visible.
UIDashboardScreen* DashboardModule::ShowScreen(int index, IUIData* data) {
  UIDashboardScreen* screen = GetDashboardScreen(index, true);
  if (screen && IsInGroup(screen, kGroupMain)) m_BackStack.clear();
  return PushScreenFrom(index, nullptr, data);
}

UIDashboardScreen* DashboardModule::PushScreenFrom(int index, UIDashboardScreen* from, IUIData* data) {
  UIDashboardScreen* screen = GetDashboardScreen(index, true);
  // A screen already on show is returned as it is: nothing is added to the back stack and the
  // calling screen stays.
  if (!screen || screen->IsVisible()) return screen;
  // Only a step from one main page to another is remembered; a message box opened over a page
  // leaves no entry.
  if (from && IsInGroup(from, kGroupMain) && IsInGroup(screen, kGroupMain)) m_BackStack.push_back(from);
  Transition(screen, from, data, kTransitionPush);
  return screen;
}

// Index -1 goes back one step, any other index goes back to that screen. If the stack holds Main
// and then Friends, -1 shows Friends and keeps Main, while naming Main drops Friends and shows
// Main. A target that is not on the stack empties it and is shown all the same.
UIDashboardScreen* DashboardModule::PopScreenFrom(int index, UIDashboardScreen* from, IUIData* data) {
  UIDashboardScreen* target = index == -1 ? nullptr : GetDashboardScreen(index, true);
  UIDashboardScreen* show = nullptr;
  if (from && IsInGroup(from, kGroupMain)) {
    bool found = false;
    while (!m_BackStack.empty() && !found) {
      UIDashboardScreen* top = m_BackStack.back();
      m_BackStack.pop_back();
      if (!target || top == target) {
        show = top;
        found = true;
      }
    }
    if (!found) show = target;
  } else {
    // Outside the main screens the back stack stays; only a named target shows.
    show = target;
  }
  // The leaving screen can refuse the return. It still leaves, and the entries taken off the stack
  // above are not put back.
  if (show && from && !from->CanReturnTo()) show = nullptr;
  Transition(show, from, data, kTransitionPop);
  return show;
}

UIDashboardScreen* DashboardModule::CloseScreen(UIDashboardScreen* screen, bool immediate) {
  if (!screen) return nullptr;
  Transition(nullptr, screen, nullptr, immediate ? kTransitionCloseAtOnce : kTransitionClose);
  return screen;
}

void DashboardModule::CloseScreenById(int index, bool immediate) {
  UIDashboardScreen* screen = GetDashboardScreen(index, false);
  // The screen is looked up without force, so closing does not create one just to find it hidden.
  if (screen && screen->IsVisible()) CloseScreen(screen, immediate);
}

// Closes the current main page and the fade; without a current page it does nothing. An overlay is
// not closed here, and while it is visible it keeps the open bit set.
void DashboardModule::CloseDashboard(bool immediate) {
  if (!m_pCurrentMain) return;
  m_BackStack.clear();
  CloseScreen(m_pCurrentMain, immediate);
  const int fade = g_DashboardScreenIds[DashboardScreenIds::kFade];
  if (fade >= 0 && IsUIScreenVisible(fade)) HideUIScreen(fade);
}

bool DashboardModule::IsScreenVisible(int index) const {
  const UIDashboardScreen* screen = GetDashboardScreen(index, false);
  return screen && screen->IsVisible();
}

void DashboardModule::PushScreen(int id, IUIScreen* from, void* data) {
  // A caller that is not a dashboard screen becomes null and is not hidden. The data must have
  // been an IUIData pointer when it was turned into void*, because the static cast cannot check or
  // adjust it.
  PushScreenFrom(id, dynamic_cast<UIDashboardScreen*>(from), static_cast<IUIData*>(data));
}

void DashboardModule::PopScreen(int target, IUIScreen* from, void* data) {
  PopScreenFrom(target, dynamic_cast<UIDashboardScreen*>(from), static_cast<IUIData*>(data));
}

void DashboardModule::OnScreenTransOutStart(IUIScreen* left) {
  auto* screen = dynamic_cast<UIDashboardScreen*>(left);
  const int group = GetGroup(screen);
  if (group != kGroupMain && group != kGroupOverlay) return;
  IUIScreen* background = GetBackgroundScreen();
  if (!background || !background->IsVisible()) return;
  // Screens already leaving do not count, so the background goes as the last one starts to leave.
  // If a page and then the message box start leaving, the background stays for the first and goes
  // with the second.
  if (IsVisibleInGroups(screen, group, false)) return;
  if (auto* own = dynamic_cast<UIScreen*>(background)) {
    own->HideScreen(true);
  } else {
    HideUIScreen(g_DashboardScreenIds[DashboardScreenIds::kBackground]);
  }
}

void DashboardModule::OnScreenTransOutEnd(IUIScreen* left) {
  if (!IsActive()) return;
  auto* screen = dynamic_cast<UIDashboardScreen*>(left);
  const int group = GetGroup(screen);
  if (group == kGroupNone || group == kGroupOther) return;
  // Here leaving screens do count: the dashboard closes only after the last one has finished its
  // move. With a page and a box leaving together, the first end changes nothing and the second
  // clears the open bit.
  if (IsVisibleInGroups(screen, group, true)) return;
  if (group == kGroupNotification) {
    // While timed updates run, the notification bit stays set even with no notification visible,
    // since it keeps the module awake for them.
    if ((m_nModeFlags & kModeNotification) && !m_bTimedUpdates) SetModeFlag(kModeNotification, false);
    return;
  }
  // Clearing the open bit tells OnDashboardOpened (false).
  if (m_nModeFlags & kModeOpen) SetModeFlag(kModeOpen, false);
}

void DashboardModule::OnMessageBoxFirstButton(int type) {
  // The owner hears the answer, 0 for the first button and 1 for the second, before the box is
  // told to close.
  if (IDashboardMsgBoxOwner* owner = GetMessageBoxOwner()) owner->OnMessageBoxResult(type, DashkYes);
  // A box nobody waits for still goes, or it would hold the dashboard open.
  CloseScreenById(DashboardScreenIds::kMsgBox, false);
}

void DashboardModule::OnMessageBoxSecondButton(int type) {
  if (IDashboardMsgBoxOwner* owner = GetMessageBoxOwner()) owner->OnMessageBoxResult(type, DashkNo);
  CloseScreenById(DashboardScreenIds::kMsgBox, false);
}

// ---- opening and closing --------------------------------------------------------------------

void DashboardModule::OnDashboardOpened(bool open) {
  // Menu and dashboard each have a cursor under the same id. On opening, the menu's position is
  // copied over and its cursor hidden, so the pointer does not jump; on closing it goes back the
  // same way and this module's own cursor is reset to the middle, such as 640, 360 on a 1280 by
  // 720 screen.
  const int cursor = g_MenuModuleScreenIds.cursor;
  if (auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule)) {
    if (open) {
      SetUICursorPos(menu->GetUICursorPos());
      if (cursor >= 0) {
        ShowUIScreen(cursor, nullptr);
        menu->HideUIScreen(cursor);
      }
    } else {
      menu->SetUICursorPos(GetUICursorPos());
      const float width = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 0.0f;
      const float height = g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 0.0f;
      SetUICursorPos(vec3(width * 0.5f, height * 0.5f, 0.0f));
      if (cursor >= 0) HideUIScreen(cursor);
      menu->ShowCursor();
    }
  }
  if (IDashboardOwner* owner = GetOwner()) {
    if (open) {
      owner->OnSystemUiOpened(0);
    } else {
      owner->OnSystemUiClosed();
    }
  }
  if (auto* converter = dynamic_cast<GameInputsConverter*>(GetInputsConverter())) converter->SetEnabled(open);
  // The host's pad-to-keys switch is one for all: the menu's converter may still run.
  GameInputsConverter* menuConverter = GameInputsConverter::GetMenuConverter();
  if (!open && menuConverter && menuConverter->IsEnabled() && g_pTools) g_pTools->SetPadKeysConverted(true);
}

// ---- notifications ---------------------------------------------------------------------------

bool DashboardModule::ShowSaveNotification() { return ShowScreen(DashboardScreenIds::kSaveNotification, nullptr); }

void DashboardModule::HideSaveNotificationUi(int ignored) {
  (void)ignored;
  // The scheduled call is switched off first, so that it does not come again after the
  // notification is gone. This variant closes at once; the delayed one below lets the screen play
  // its move out.
  DisableCallMethod(&g_DashboardModuleHideSaveNotificationUiMethod);
  CloseScreenById(DashboardScreenIds::kSaveNotification, true);
}

void DashboardModule::DelayedHideSaveNotificationUi() {
  DisableCallMethod(&g_DashboardModuleDelayedHideSaveNotificationUiMethod);
  CloseScreenById(DashboardScreenIds::kSaveNotification, false);
}

void DashboardModule::Reactivate() {
  // A sleeping module stays asleep, as the mode bits ask; only an active one is taken through both
  // steps.
  if (!IsActive()) return;
  Deactivate();
  Activate(true);
}

void DashboardModule::RefreshBackground() {
  IUIScreen* background = GetBackgroundScreen();
  if (!background || !background->IsVisible()) return;
  // The dashboard's own background refreshes its profile view; another
  // screen in its place has nothing to refresh.
  if (const CRTTIVoidMethod* refresh = background->GetRTTI()->FindMethod(DashkBackgroundRefreshMethod)) {
    // The method is found by name in the class data of whatever screen stands there, so no common
    // base class is needed.
    CRTTIVoidFunctor(background, refresh).Invoke();
  }
}

void DashboardModule::OnProfileChanged() {
  // The held messages belong to the earlier profile, so they go before anything is refreshed for
  // the new one.
  m_Messages.clear();
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) game->UpdateRichPresence();
  // False keeps a deliberate change of profile from being reported as a lost connection.
  UpdateSignInState(false);
  RefreshBackground();
  if (IsUserSignedIn()) StartLive();
}

void DashboardModule::OnSignedOut() {
  UpdateSignInState(false);
  RefreshBackground();
  StopNotificationMode();
}

void DashboardModule::OnSignedIn() {
  UpdateSignInState(false);
  RefreshBackground();
  StartLive();
}

// Can be called again while updates already run: the old repeating call is disabled before a new
// one starts, so there is one timer and not several. The notification bit is set first to wake the
// module, and the direct call at the end gives a first result without waiting a full period.
void DashboardModule::StartLive() {
  m_bTimedUpdates = true;
  if (!(m_nModeFlags & kModeNotification)) SetModeFlag(kModeNotification, true);
  DisableCallMethod(&g_DashboardModuleUpdateLiveMethod);
  CallMethodEvery(&g_DashboardModuleUpdateLiveMethod, m_fUpdatePeriod, 0.0f);
  UpdateLive();
}

void DashboardModule::RefreshAndStartLive() {
  UpdateSignInState(false);
  RefreshBackground();
  StartLive();
}

void DashboardModule::StopNotificationMode() {
  // Cleared before the early return below: if a notification is still visible, OnScreenTransOutEnd
  // clears the mode bit later, and it does so only when this flag is false.
  m_bTimedUpdates = false;
  DisableCallMethod(&g_DashboardModuleUpdateLiveMethod);
  if (!(m_nModeFlags & kModeNotification)) return;
  for (const UIDashboardScreen* screen : m_NotificationScreens) {
    // A notification on screen keeps the module until it has left.
    if (screen->IsVisible()) return;
  }
  SetModeFlag(kModeNotification, false);
}

void DashboardModule::UpdateLive() {
  UpdateSignInState(true);
  PollMessages();
}

// Acts only on a change since the last call, so the timer can call it as often as it likes. The
// caller says with its argument whether a lost sign-in may count as a disconnect.
void DashboardModule::UpdateSignInState(bool notifyDisconnect) {
  const bool live = g_pSettings && g_pSettings->m_LiveProfile != 0;
  const bool signedIn = IsUserSignedIn();
  if (live == m_bLastLiveProfile && signedIn == m_bLastSignedIn) return;
  const bool signedOut = !signedIn && m_bLastSignedIn;
  // The new state is stored before the screen is told, so a call that comes back here from
  // OnSignInChanged finds no change and returns.
  m_bLastLiveProfile = live;
  m_bLastSignedIn = signedIn;
  // A copy, because popping the page below changes m_pCurrentMain.
  UIDashboardScreen* current = m_pCurrentMain;
  if (IsOpen() && current && current->IsVisible()) {
    current->OnSignInChanged();
    if (signedOut && !current->StaysOnSignOut()) current->PopDashboardScreen(DashboardScreenIds::kMain, nullptr);
  }
  // A disconnect means that the settings still name a live profile while the host no longer
  // reports it signed in. If m_LiveProfile itself went to 0, the user counts as signed out but no
  // disconnect is reported.
  if (notifyDisconnect && live && signedOut) OnDisconnected();
}

// ---- profile and online services for the screens ---------------------------------------------

void DashboardModule::SignInProfile(const char* password, const char* profileFile, bool localOnly) {
  if (auto* game = dynamic_cast<Game*>(g_pGame)) game->ReloadConfiguration(false);
  if (!g_pTools) return;
  const std::string file = profileFile ? profileFile : "";
  g_pTools->SelectProfileFile(file.c_str());
  // The profile signing in says whether it is an online one: the settings
  // still hold the one signed in before.
  bool live = false;
  engine::accounts::Record record;
  // True restarts the host's listing on the first pass, and false then asks for the next record.
  // If no file name matches, ignoring case, live stays false and the sign-in is a local one.
  for (bool restart = true; g_pTools->EnumerateProfiles(record, restart); restart = false) {
    // Only the online flag is needed here, so the password is wiped from the record before the
    // loop can skip it or end.
    engine::protection::Wipe(record.rememberedPassword);
    if (strcasecmp(record.fileName.c_str(), file.c_str()) != 0) continue;
    live = record.online != 0;
    break;
  }
  g_pTools->SignInProfile(password ? password : "", !localOnly && live);
}

void DashboardModule::SignOutProfile() {
  if (auto* game = dynamic_cast<Game*>(g_pGame)) game->ReloadConfiguration(false);
  // Unsaved settings are written before the host signs the profile out, while it is still the
  // current one.
  if (g_pSettings && g_pSettings->m_Dirty) g_pSettings->SaveSettings("");
  if (g_pTools) g_pTools->SignOutProfile(0);
}

// Also needs a gamer name in the settings; a host sign-in alone is not enough.
bool DashboardModule::HasSignedInGamer(int kind) const {
  return g_pTools && g_pTools->IsProfileSignedIn(kind) == 1 && g_pSettings && !g_pSettings->m_GamerName.empty();
}

// Means signed in online: a live profile in the settings and the host's confirmation are both
// needed, so a local profile gives false.
bool DashboardModule::IsUserSignedIn() const {
  return g_pSettings && g_pSettings->m_LiveProfile != 0 && g_pTools && g_pTools->IsProfileSignedIn(1) == 1;
}

std::wstring DashboardModule::GetGamerName() const { return g_pSettings ? g_pSettings->m_GamerName : std::wstring(); }

void DashboardModule::AppendMessage(const DashboardMessage& message) {
  if (m_Messages.size() == m_Messages.capacity()) {
    // Grows by a quarter plus 32 when full: capacities run 0, 32, 72, 122. Growing moves the
    // records, so pointers from FindMessage do not outlast an append.
    m_Messages.reserve(std::max(m_Messages.capacity() * 10 / 8 + 32, m_Messages.size() + 1));
  }
  m_Messages.push_back(message);
}

// Asks the host to delete the message even when the list does not hold it; the result says only
// whether a held record was removed.
bool DashboardModule::DeleteMessage(const DashboardMessage* message) {
  if (!message) return false;
  // The pointer may lead into m_Messages itself, so the id is taken from a copy that changes to
  // the list cannot touch.
  const DashboardMessage copy = *message;
  if (g_pTools) g_pTools->DeleteMessage(copy.IdLow(), copy.IdHigh());
  auto found = std::find_if(m_Messages.begin(), m_Messages.end(),
                            [&copy](const DashboardMessage& held) { return DashSameId(held, copy); });
  if (found == m_Messages.end()) return false;
  m_Messages.erase(found);
  return true;
}

// The pointer leads into the list and holds only until messages are added, removed or cleared.
DashboardMessage* DashboardModule::FindMessage(uint32_t idLow, uint32_t idHigh) {
  for (DashboardMessage& message : m_Messages) {
    if (message.IdLow() == idLow && message.IdHigh() == idHigh) return &message;
  }
  return nullptr;
}

void DashboardModule::MarkMessageRead(DashboardMessage* message) {
  if (!message) return;
  // The held record is marked as well as the host's, so screens reading the list see the change
  // without a new poll.
  message->bytes[DashboardMessage::kReadOffset] = 1;
  if (g_pTools) g_pTools->MarkMessageRead(message->IdLow(), message->IdHigh(), 1);
}

// Gives a friend's state, or 0 when there is no host, no complete list or no match. A name that is
// not empty decides alone; the id is compared only without one.
int DashboardModule::GetUserState(uint32_t idLow, uint32_t idHigh, const std::string& name) const {
  if (!g_pTools) return 0;
  int count = 0;
  // The first call passes no buffer and only learns the count; the second fills records of that
  // size.
  int answer = g_pTools->GetFriendList(nullptr, count);
  std::vector<engine::live::Friend> records;
  if (answer == DashkFriendsNeedBuffer && count > 0) {
    records.resize(static_cast<size_t>(count));
    answer = g_pTools->GetFriendList(records.data(), count);
  }
  if (answer != DashkFriendsDone) return 0;
  // The second call may report fewer friends than the first: with room for 5 and 3 delivered, the
  // 2 unused records are cut off so they cannot match. A larger count does not extend the list.
  records.resize(std::min(records.size(), static_cast<size_t>(std::max(count, 0))));
  // The high word goes to the upper 32 bits, so high 1 and low 2 make 0x100000002; the cast before
  // the shift keeps those bits from being lost.
  const uint64_t id = (static_cast<uint64_t>(idHigh) << 32) | idLow;
  for (const engine::live::Friend& entry : records) {
    if (name.empty() ? entry.playerId == id : entry.name == name) return entry.state;
  }
  return 0;
}

// The dashboard's one set of key tables serves the module's readers too.
const char* DashboardModule::GetMessageKindShortKey(int type) { return DashboardMessageTypeShortKey(type).c_str(); }

const char* DashboardModule::GetMessageKindTitleKey(int type) { return GetDashboardMessageTypeText(type).c_str(); }

const char* DashboardModule::GetDashboardProgressText(int type) { return ::GetDashboardProgressText(type).c_str(); }

const char* DashboardModule::GetUserStateKey(int state) { return DashboardUserStateKey(state).c_str(); }

std::wstring DashboardModule::TranslateUserState(int state) { return TranslateDashboardUserState(state); }

// Hides the background without asking whether other screens still stand on it, unlike
// OnScreenTransOutStart. A UIScreen is hidden at once through its own method; another kind of
// screen goes by its id.
void DashboardModule::HideSignInBackground() {
  if (IUIScreen* background = GetBackgroundScreen()) {
    if (auto* own = dynamic_cast<UIScreen*>(background)) {
      own->HideScreen(true);
    } else {
      HideUIScreen(g_DashboardScreenIds[DashboardScreenIds::kBackground]);
    }
  }
}
