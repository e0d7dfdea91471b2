/*
 * Manages the hint bar's slots, from binding them at set-up to routing key presses. OnInit
 * collects the layout's hints into m_aHints and appends the created custom hints, which are also
 * kept in m_aCustomHints. A driver claims a slot with SetHint and uses the returned id for later
 * changes and for ReleaseHint. A key goes through OnKey to the first matching hint and on to
 * OnHintPressed, where a derived screen acts. The click sound and requested visibility updates
 * wait for the end of the frame.
 */
#include "games/RoriRUR/Game/Menu/Navigation/XUINavigationHint.h"

#include <cstdio>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/object_manager.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<XUINavigationHint> XUINavigationHint::s_RTTI("XUINavigationHint", XUINavigationHint::kClassId,
                                                             &NoRTTIFields, &UIScreen::s_RTTI);
// These two descriptors let the methods be queued by CallOnFrameEnd as well as reached through the
// RTTI.
const CRTTIVoidMethod g_XUINavigationHintUpdateVisibilityMethod(
    &XUINavigationHint::s_RTTI, "UpdateVisibility", &ScriptMethod<XUINavigationHint, &XUINavigationHint::UpdateVisibility>);
const CRTTIVoidMethod g_XUINavigationHintPlayKeyPressedSoundMethod(
    &XUINavigationHint::s_RTTI, "PlayKeyPressedSound",
    &ScriptMethod<XUINavigationHint, &XUINavigationHint::PlayKeyPressedSound>);

namespace {

// The layout's hint elements by number, in the order of the hint ids: the
// top row, the second row, the two rows of eight, the last one.
std::vector<int> LayoutHintNumbers() {
  // A hint's id is its position in this list, not its number: number 0 lands at 10 and number 5 at
  // 15, places that ResolveHintId returns as fixed values. Reordering the loops would break those.
  std::vector<int> numbers;
  for (int n = 30; n <= 34; ++n) numbers.push_back(n);
  for (int n = 20; n <= 24; ++n) numbers.push_back(n);
  for (int row = 0; row <= 1; ++row) {
    for (int column = 0; column <= 7; ++column) numbers.push_back(row * 10 + column);
  }
  numbers.push_back(40);
  return numbers;
}

std::string HintElementName(int number) {
  // Numbers are padded to two digits, so 5 becomes "Hint_05".
  char name[16];
  std::snprintf(name, sizeof name, "Hint_%02d", number);
  return name;
}

IUIImage* FindImage(IUIElement* root, const char* name) {
  return dynamic_cast<IUIImage*>(root->FindElement(name, true));
}

const char* DefaultHintText(int key) {
  if (key == 0xF00 || key == 0xF1A) return "&X_NaviHint_Select&";
  if (key == 0xF01 || key == 0xF1B) return "&X_NaviHint_Back&";
  return "";
}

}  // namespace

// ---- set-up ---------------------------------------------------------------------------

void XUINavigationHint::OnInit() {
  UIScreen::OnInit();
  BindBackgrounds();
  BindLayoutHints();
  if (m_aHints.size() != static_cast<size_t>(kLayoutHintCount)) {
    CrashLog("%s XNaviHint Xui-Objects not the same like enum ENaviHint number !!!\n", "XUINavigationHint::OnInit");
  }
  // Custom hints come after the layout's: BindLayoutHints clears m_aHints, and the size check
  // above counts layout hints alone.
  CreateCustomHints();
  UpdateVisibility();
}

void XUINavigationHint::BindBackgrounds() {
  m_pBackground = FindImage(this, "I_Background");
  m_pBackgroundIngame = FindImage(this, "I_BackgroundIngame");
  // The layout's own alphas are kept so that RestoreBackgroundAlpha can undo SetBackgroundAlpha.
  if (m_pBackground) m_fBackgroundAlpha = m_pBackground->GetAlpha();
  if (m_pBackgroundIngame) m_fBackgroundIngameAlpha = m_pBackgroundIngame->GetAlpha();
}

void XUINavigationHint::BindLayoutHints() {
  m_aHints.clear();
  for (int number : LayoutHintNumbers()) {
    auto* hint = dynamic_cast<XUISingleNaviHint*>(FindElement(HintElementName(number).c_str(), true));
    // A missing element takes no place, so the hints after it move down by one id.
    if (!hint) continue;
    hint->SetActive(false);
    hint->SetOwner(this);
    m_aHints.push_back(hint);
  }
}

void XUINavigationHint::CreateCustomHints() {
  // A repeated call replaces the earlier custom hints instead of adding to them.
  DeleteCustomHints();
  for (int i = 0; i < kCustomHintCount; ++i) {
    auto* hint = dynamic_cast<XUISingleNaviHint*>(CreateObject(&XUISingleNaviHint::s_RTTI, true, nullptr));
    if (!hint) continue;
    hint->SetActive(false);
    hint->SetOwner(this);
    // Being in m_aHints too makes a custom hint count for key matching and bar visibility. The id
    // list must grow in step with m_aCustomHints, since deletion pairs them by index.
    m_aHints.push_back(hint);
    m_aCustomHints.push_back(hint);
    m_aCustomHintIds.push_back(hint->GetID());
  }
}

// The custom hints stand outside the layout's tree, so they leave with the
// bar. The engine may have deleted them already (a whole level going), so
// they are looked up by id and never read through the kept pointers.
void XUINavigationHint::DeleteCustomHints() {
  for (size_t i = 0; i < m_aCustomHints.size(); ++i) {
    XUISingleNaviHint* hint = m_aCustomHints[i];
    // Only the pointer's value is compared here, so this works even if the hint is already gone.
    std::erase(m_aHints, hint);
    IGSObject* live = g_pObjectManager ? g_pObjectManager->FindObjectByID(m_aCustomHintIds[i]) : nullptr;
    // The address must match as well, so another object found under that id is left alone.
    if (live && live == static_cast<IGSObject*>(hint)) g_pObjectManager->DeleteObject(live);
  }
  m_aCustomHints.clear();
  m_aCustomHintIds.clear();
}

void XUINavigationHint::OnDestroy() {
  // Custom hints are deleted here, while the layout's hints are merely dropped from the list.
  DeleteCustomHints();
  m_aHints.clear();
  UIScreen::OnDestroy();
}

// The bar never keeps the focus: the screen it serves does.
void XUINavigationHint::Show(void* data) {
  UIScreen::Show(data);
  // The focused element has to lose its focus before the screen forgets which one it was.
  if (IUIElementControl* focus = GetFocusElement()) focus->SetFocus(false, 0);
  SetFocusElement(nullptr, 0);
  EndInputBlock();
}

// ---- hint slots -----------------------------------------------------------------------

void XUINavigationHint::SetContextValue(int value) {
  if (value != m_iContextValue) m_iContextValue = value;
}

// List positions are tried first, then ids from FirstCustom up: 257 is the second custom hint.
XUISingleNaviHint* XUINavigationHint::GetHint(int id) const {
  if (id >= 0 && id < static_cast<int>(m_aHints.size())) return m_aHints[id];
  const int custom = id - ENaviHint::FirstCustom;
  if (custom >= 0 && custom < static_cast<int>(m_aCustomHints.size())) return m_aCustomHints[custom];
  return nullptr;
}

void XUINavigationHint::ClearHints() {
  HideScreen(false);
  SetContextValue(0);
  for (XUISingleNaviHint* hint : m_aHints) hint->Release();
  // Custom hints are in both lists, so Release reaches them twice.
  for (XUISingleNaviHint* hint : m_aCustomHints) hint->Release();
}

// Turns a request into a slot id. For instance, StandardPlace with key 0xF01 gives 16, the same
// slot as BackPlace. FirstCustom takes the first free custom slot: 256, then 257 while 256 is in
// use, and None once all are taken.
int XUINavigationHint::ResolveHintId(int id, int firstKey) const {
  switch (id) {
    case ENaviHint::StandardPlace:
      if (firstKey == 0xF00) return 15;
      if (firstKey == 0xF01) return 16;
      if (firstKey == 0xF02) return 10;
      if (firstKey == 0xF03) return 11;
      return ENaviHint::StandardPlace;
    case ENaviHint::SelectPlace: return 15;
    case ENaviHint::BackPlace: return 16;
    case ENaviHint::FirstCustom:
      for (size_t i = 0; i < m_aCustomHints.size(); ++i) {
        if (!m_aCustomHints[i]->IsInUse()) return ENaviHint::FirstCustom + static_cast<int>(i);
      }
      return ENaviHint::None;
    default: return id;
  }
}

int XUINavigationHint::SetHint(int firstKey, int secondKey, const std::string& text, int id,
                               const std::string& textFirstOnly, const std::string& textSecondOnly, bool combineKeys) {
  id = ResolveHintId(id, firstKey);
  if (id == ENaviHint::None) return ENaviHint::None;
  XUISingleNaviHint* hint = GetHint(id);
  // A slot in use must be released before it is set up again.
  if (!hint || hint->IsInUse()) return ENaviHint::None;
  // The fallback caption depends on the first key alone; keys without a default leave it empty.
  const std::string shown = text.empty() ? DefaultHintText(firstKey) : text;
  hint->Setup(firstKey, secondKey, shown, id, textFirstOnly, textSecondOnly, combineKeys, true);
  ActivateHint(id);
  // Callers need this id, not the one they asked for, because a request such as FirstCustom may
  // have been given another slot.
  return id;
}

void XUINavigationHint::ReleaseHint(int id) {
  XUISingleNaviHint* hint = GetHint(id);
  if (hint && hint->IsInUse()) hint->Release();
}

void XUINavigationHint::SetBarShown(bool shown) {
  // The wish is remembered, so a bar asked for while no hint is visible can appear at a later
  // update.
  m_bShowRequested = shown;
  UpdateVisibility();
}

void XUINavigationHint::SetInputEnabled(bool enabled) {
  // Set before the loop so that anything SetActive runs already sees the new value. Each hint is
  // handed its own stored active state again.
  m_bInputEnabled = enabled;
  for (XUISingleNaviHint* hint : m_aHints) hint->ReapplyActive();
}

// Here and in the setters below, an id without a slot is ignored.
void XUINavigationHint::SetHintActive(int id, bool active) {
  if (XUISingleNaviHint* hint = GetHint(id)) hint->SetActive(active);
}

void XUINavigationHint::SetHintShowSecondKey(int id, bool on) {
  if (XUISingleNaviHint* hint = GetHint(id)) hint->SetShowSecondKey(on);
}

void XUINavigationHint::SetHintCombineKeys(int id, bool on) {
  if (XUISingleNaviHint* hint = GetHint(id)) hint->SetCombineKeys(on);
}

void XUINavigationHint::SetHintText(int id, const std::string& text) {
  if (XUISingleNaviHint* hint = GetHint(id)) hint->SetHintText(text);
}

void XUINavigationHint::SetHintFirstKey(int id, int key) {
  if (XUISingleNaviHint* hint = GetHint(id)) hint->SetFirstKey(key);
}

void XUINavigationHint::SetHintSecondKey(int id, int key) {
  if (XUISingleNaviHint* hint = GetHint(id)) hint->SetSecondKey(key);
}

void XUINavigationHint::SetHintVisibleWhenInactive(int id, bool on) {
  if (XUISingleNaviHint* hint = GetHint(id)) hint->SetVisibleWhenInactive(on);
}

void XUINavigationHint::SetHintKeyAvailability(int id, bool partial, bool firstAvailable, bool secondAvailable) {
  if (XUISingleNaviHint* hint = GetHint(id)) hint->SetKeyAvailability(partial, firstAvailable, secondAvailable);
}

bool XUINavigationHint::IsHintActive(int id) const {
  const XUISingleNaviHint* hint = GetHint(id);
  return hint && hint->IsActive();
}

bool XUINavigationHint::HintHasFirstKey(int id) const {
  const XUISingleNaviHint* hint = GetHint(id);
  return hint && hint->HasFirstKey();
}

bool XUINavigationHint::HintHasSecondKey(int id) const {
  const XUISingleNaviHint* hint = GetHint(id);
  return hint && hint->HasSecondKey();
}

int XUINavigationHint::GetHintFirstKey(int id) const {
  const XUISingleNaviHint* hint = GetHint(id);
  // A missing hint gives -1, the same value an unset key has.
  return hint ? hint->GetFirstKey() : -1;
}

// ---- keys -----------------------------------------------------------------------------

bool XUINavigationHint::CanProcessInput() const {
  if (!m_bInputEnabled) return false;
  const uint32_t now = g_pTools ? g_pTools->GetTickCount() : 0u;
  // The block ends on the tick itself: blocked until 5000, input fails at 4999 and passes at 5000.
  // Without g_pTools the time counts as 0, which passes only when no block is set.
  return now >= m_uInputBlockedUntil;
}

bool XUINavigationHint::OnKey(int key) {
  if (!CanProcessInput()) return false;
  // OnHintPressed is called even when no hint has the key, with ENaviHint::None as id, so an
  // override must expect that.
  return OnHintPressed(FindHintByKey(key), key);
}

bool XUINavigationHint::OnHintElementPressed(XUISingleNaviHint* hint, int key) {
  (void)key;
  if (!CanProcessInput() || !hint) return false;
  // A pressed element reports its first key, whichever key came in.
  return OnHintPressed(hint->GetHintId(), hint->GetFirstKey());
}

// The lookup has a side effect: a match that plays a press sound also arms the click. The first
// match in list order wins, so layout hints come before custom ones.
int XUINavigationHint::FindHintByKey(int key) {
  for (XUISingleNaviHint* hint : m_aHints) {
    if (!hint->MatchesKey(key)) continue;
    if (hint->PlaysPressSound()) {
      m_bKeyPressedSoundPending = true;
      // Waiting for the frame's end gives OnHintPressed the chance to call CancelKeyPressedSound
      // first.
      if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_XUINavigationHintPlayKeyPressedSoundMethod));
    }
    return hint->GetHintId();
  }
  return ENaviHint::None;
}

void XUINavigationHint::PlayKeyPressedSound() {
  if (!m_sKeyPressedSound.empty() && m_bKeyPressedSoundPending) {
    SoundPlaySound2D(this, m_sKeyPressedSound.c_str(), false, 1.0f, SoundGroups::kMenuSfx, 0);
  }
  // Clearing the flag keeps a second queued call in the same frame from playing the click again.
  m_bKeyPressedSoundPending = false;
}

// ---- the bar and its background -------------------------------------------------------

void XUINavigationHint::SetBackgroundVisible(bool visible) {
  // At most one background shows, since each needs its own mode; hiding works in either mode.
  if (m_pBackground) m_pBackground->SetVisible(visible && m_iBackgroundMode == kMenuBackground);
  if (m_pBackgroundIngame) m_pBackgroundIngame->SetVisible(visible && m_iBackgroundMode == kIngameBackground);
}

void XUINavigationHint::SetBackgroundAlpha(float alpha) {
  if (m_pBackground) m_pBackground->SetAlpha(alpha);
  if (m_pBackgroundIngame) m_pBackgroundIngame->SetAlpha(alpha);
}

void XUINavigationHint::RestoreBackgroundAlpha() {
  if (m_pBackground) m_pBackground->SetAlpha(m_fBackgroundAlpha);
  if (m_pBackgroundIngame) m_pBackgroundIngame->SetAlpha(m_fBackgroundIngameAlpha);
}

void XUINavigationHint::UseMenuBackground() {
  // The mode is set first because SetBackgroundVisible reads it. The background then shows at
  // once, whether or not a hint is visible, until the next UpdateVisibility decides again.
  m_iBackgroundMode = kMenuBackground;
  SetBackgroundVisible(true);
  RestoreBackgroundAlpha();
}

void XUINavigationHint::RequestVisibilityUpdate() {
  // Deferring lets one update see the final state after several hint changes in a frame. Without
  // g_pGame nothing is queued.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_XUINavigationHintUpdateVisibilityMethod));
}

void XUINavigationHint::UpdateVisibility() {
  bool any = false;
  for (const XUISingleNaviHint* hint : m_aHints) any = any || hint->IsVisible();
  // Both are needed: a requested bar without a visible hint stays hidden, background included.
  const bool shown = m_bShowRequested && any;
  SetBackgroundVisible(shown);
  SetVisible(shown);
}
