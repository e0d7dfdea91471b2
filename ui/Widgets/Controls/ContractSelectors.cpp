/*
 * Turns mouse dragging into a chosen point on a map and a chosen moment on a time track. In the
 * map control a mouse position goes through MoveTo, which clamps it to the map area, places the
 * cursor and samples the terrain picture to switch icons, prices and group looks. In the time
 * selector the mouse handlers store a value from 0 to 1, and OnPostUpdate turns it into the clock
 * text and the forecast. Both look up their elements in OnInit, and both play Unlock and Lock on
 * the cursor group as a drag starts and ends.
 */
#include "ui/Widgets/Controls/ContractSelectors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/core/scheduler.h"

CRTTIGameScript<ContractMapControl> ContractMapControl::s_RTTI("ContractMapControl", ContractMapControl::kClassId,
                                                               &NoRTTIFields, &UIElementStateControl::s_RTTI);
CRTTIGameScript<ContractTimeSelection> ContractTimeSelection::s_RTTI(
    "ContractTimeSelection", ContractTimeSelection::kClassId, &NoRTTIFields, &UIButton::s_RTTI);

namespace {

constexpr double kLockOffset = 40.0;
// The looks of the terrain groups: normal, and focused for the one under the point.
constexpr int kNormalLook = EUIElementState::StartFrame(EUIElementState::Normal);
constexpr int kFocusLook = EUIElementState::StartFrame(EUIElementState::Focus);
// Where the terrain picture's map lies in it.
constexpr float kTerrainSpan = 465.0f;
constexpr int kTerrainLeft = 11, kTerrainTop = 7;
constexpr uint8_t kTerrainThreshold = 11;

// Null elements are skipped here and in the helpers below, so callers pass on the results of their
// lookups unchecked.
void Jump(IUIElement* element, int frame, double offset) {
  if (element) element->JumpToNamedFrame(frame, offset);
}

void JumpByName(IUIElement* owner, IUIElement* element, const char* frame, double offset) {
  // The frame name is resolved on the owner, not on the element that jumps, so the id has to mean
  // the same to both.
  if (owner && element) element->JumpToNamedFrame(owner->GetNFIdByName(frame), offset);
}

void SetX(IUIElement* element, float x) {
  if (!element) return;
  const vec3 at = element->GetRelativePos();
  element->SetRelativePos(vec3(x, at.y, at.z));
}

void SetY(IUIElement* element, float y) {
  if (!element) return;
  const vec3 at = element->GetRelativePos();
  element->SetRelativePos(vec3(at.x, y, at.z));
}

void Explicit(IUIElement* element, const wchar_t* text) {
  if (auto* t = dynamic_cast<IUIText*>(element)) t->SetTextExplicit(text);
}

void Keyed(IUIElement* element, const char* key) {
  if (auto* t = dynamic_cast<IUIText*>(element)) t->SetText(key);
}

}  // namespace

// ---- the map -----------------------------------------------------------------------------------

ContractMapControl::ContractMapControl() {
  // With this off, the focus grab in OnMouseMove does nothing until something turns it on again;
  // dragging works without the focus.
  SetMouseSetsFocus(false);
  SetFocusSetSelection(false);
}

void ContractMapControl::OnActivateOnModule() { RegisterFrameHandler(CFrameHandlers::kPostUpdateClass); }

void ContractMapControl::OnInit() {
  SetState(IsDisabled() ? EUIElementState::InitNormalDisable : EUIElementState::InitNormal);
  OnPostUpdate();
  IUIElementControl::OnInit();
  m_pCursorX = FindElement("MapCursorXImg", true);
  m_pCursorY = FindElement("MapCursorYImg", true);
  m_pMapLimit = FindElement("MapLimit", true);
  m_pJeep = FindElement("Jeep", true);
  m_pBoat = FindElement("Boat", true);
  m_pHelicopter = FindElement("Helicopter", true);
  IUIElement* parent = GetParent();
  // These elements are looked up from the parent, not from this control. Without a parent the
  // three pointers stay null, which JumpGroup tolerates.
  const auto group = [parent](const char* text, const char* money, const char* image) {
    SGroup g;
    if (parent) g = {parent->FindElement(text, true), parent->FindElement(money, true), parent->FindElement(image, true)};
    return g;
  };
  m_Ground = group("GroundText", "GroundTextMoney", "GroundImage");
  JumpGroup(m_Ground, kNormalLook);
  m_Air = group("AirText", "AirTextMoney", "AirImage");
  JumpGroup(m_Air, kNormalLook);
  m_Water = group("WaterText", "WaterTextMoney", "WaterImage");
  JumpGroup(m_Water, kNormalLook);
  for (IUIElement* icon : {m_pJeep, m_pBoat, m_pHelicopter}) {
    if (icon) icon->Hide();
  }
  m_pCursorMarker = FindElement("CursorGroup1", true);
  m_pCursorGroup = FindElement("CursorGroup", true);
  if (m_pCursorGroup) {
    // The flag follows the frame just played. Without a cursor group it stays false, and Lock and
    // Unlock then return at once.
    JumpByName(this, m_pCursorGroup, "Lock", kLockOffset);
    m_bLocked = true;
  }
  m_fCursorX = m_fCursorY = 0.0f;
  Keyed(m_Ground.money, "&ContractMapControl_N/A&");
  // Places the cursor without sampling, so no vehicle icon appears until a mouse position has been
  // read against the picture.
  LayoutCursor();
}

void ContractMapControl::JumpGroup(const SGroup& group, int frame) {
  for (IUIElement* element : {group.text, group.money, group.image}) Jump(element, frame, 0.0);
}

bool ContractMapControl::OnClickLB(float x, float y) {
  IUIElementControl::OnClickLB(x, y);
  MoveTo(x, y);
  return true;
}

void ContractMapControl::OnLBDown(float x, float y) {
  MoveTo(x, y);
  m_bDragging = true;
  Unlock();
}

void ContractMapControl::OnLBUp(float x, float y) {
  (void)x, (void)y;
  m_bDragging = false;
  Lock();
}

// Leaving the control ends a drag just as a release does, since the release may then happen
// elsewhere. Without a drag, Lock finds the cursor already locked and does nothing.
void ContractMapControl::OnMouseMoveOut() {
  m_bDragging = false;
  Lock();
}

void ContractMapControl::OnMouseMove(float x, float y) {
  if (!IsFocus() && IsMouseSetsFocus()) SetFocus(true, engine::ui::kFocusDirect);
  if (m_bDragging) MoveTo(x, y);
}

// The mouse comes in screen pixels; the point is kept in the map area's.
void ContractMapControl::MoveTo(float x, float y) {
  // The axes move one after the other, each with its own sample, so the terrain at the new x and
  // old y is read as well. A price set at that in-between point stays even when the final point
  // lies on other terrain.
  if (!m_pMapLimit) return;
  // With the control at 100 on screen and the map area at 20 inside it, a mouse x of 250 gives
  // 130; on an area 200 wide, a mouse x of 350 gives 230 and is held to 200.
  m_fCursorX = std::clamp(x - GetScreenX() - m_pMapLimit->GetRelativePos().x, 0.0f, m_pMapLimit->GetWidth());
  LayoutCursor();
  SampleTerrain();
  m_fCursorY = std::clamp(y - GetScreenY() - m_pMapLimit->GetRelativePos().y, 0.0f, m_pMapLimit->GetHeight());
  LayoutCursor();
  SampleTerrain();
}

void ContractMapControl::LayoutCursor() {
  const vec3 map = m_pMapLimit ? m_pMapLimit->GetRelativePos() : vec3();
  SetX(m_pCursorX, std::floor(map.x + m_fCursorX));
  SetY(m_pCursorY, std::floor(map.y + m_fCursorY));
  // The marker is centred on the point, then floored to whole pixels: point 100, marker width 31
  // and map x 20 give 104.5, so 104.
  if (m_pCursorMarker) {
    m_pCursorMarker->SetRelativePos(vec3(std::floor(m_fCursorX - m_pCursorMarker->GetWidth() / 2.0f + map.x),
                                         std::floor(m_fCursorY - m_pCursorMarker->GetHeight() / 2.0f + map.y),
                                         m_pCursorMarker->GetRelativePos().z));
  }
}

IUIElement* ContractMapControl::IconOf(int terrain) const {
  switch (terrain) {
    case kAir: return m_pHelicopter;
    case kWater: return m_pBoat;
    case kGround: return m_pJeep;
    default: return nullptr;
  }
}

ContractMapControl::SGroup* ContractMapControl::GroupOf(int terrain) {
  switch (terrain) {
    case kAir: return &m_Air;
    case kWater: return &m_Water;
    case kGround: return &m_Ground;
    default: return nullptr;
  }
}

void ContractMapControl::SampleTerrain() {
  // An area without width or height would make the scaling below divide by zero.
  if (!m_pTerrainImage || !m_pMapLimit || m_pMapLimit->GetWidth() <= 0.0f || m_pMapLimit->GetHeight() <= 0.0f) return;
  const IContractTerrainImage& image = *m_pTerrainImage;
  // The point is scaled to the map's span in the picture and then shifted by its margin: halfway
  // across gives 232 + 11 = column 243, halfway down 232 + 7 = row 239. The last column and row
  // cap the result, so a small picture is not read past its end.
  const int column = std::min(static_cast<int>(m_fCursorX / m_pMapLimit->GetWidth() * kTerrainSpan) + kTerrainLeft,
                              image.GetWidth() - 1);
  const int row = std::min(static_cast<int>(m_fCursorY / m_pMapLimit->GetHeight() * kTerrainSpan) + kTerrainTop,
                           image.GetHeight() - 1);
  std::array<uint8_t, 4> pixel{};
  const int format = image.GetPixelFormat();
  // Both formats give the terrain, but just format 2 also sets prices. Others leave everything as
  // it was.
  if ((format != 2 && format != 6) || !image.GetPixel(column, row, pixel)) return;
  const bool prices = format == 2;
  int terrain = m_nTerrain;
  bool found = false;
  // The three bytes are tested in turn and a later hit replaces an earlier one, so water wins over
  // air and air over ground. The bytes 20, 120, 50 in format 2 set all three price texts (200$,
  // 7000$ and N/A) and end as water.
  if (pixel[2] >= kTerrainThreshold) {
    terrain = kGround;
    found = true;
    if (prices) Keyed(m_Ground.money, "&ContractMapControl_N/A&");
  }
  if (pixel[1] >= kTerrainThreshold) {
    terrain = kAir;
    found = true;
    // Stronger values cost more: 11 to 110 reads 5000$, 111 to 210 reads 7000$, and 211 upwards
    // 9000$. Water uses the same steps.
    if (prices) Explicit(m_Air.money, pixel[1] >= 211 ? L"9000$" : pixel[1] >= 111 ? L"7000$" : L"5000$");
  }
  if (pixel[0] >= kTerrainThreshold) {
    terrain = kWater;
    found = true;
    if (prices) Explicit(m_Water.money, pixel[0] >= 211 ? L"800$" : pixel[0] >= 111 ? L"500$" : L"200$");
  }
  // Over a blank spot the last terrain keeps its icon, its place and its focused group.
  if (!found) return;
  m_fIconX = m_fCursorX;
  m_fIconY = m_fCursorY;
  const vec3 map = m_pMapLimit->GetRelativePos();
  // The icon is moved before the test for a change of terrain, so it follows the point within one
  // terrain, and a newly chosen icon is in place before it is shown.
  if (IUIElement* icon = IconOf(terrain)) {
    icon->SetRelativePos(vec3(m_fIconX - icon->GetWidth() / 2.0f + map.x, m_fIconY - icon->GetHeight() / 2.0f + map.y,
                              icon->GetRelativePos().z));
  }
  if (terrain == m_nTerrain) return;
  // kNone has neither icon nor group, so the first terrain found switches nothing off.
  if (IUIElement* previous = IconOf(m_nTerrain)) previous->Hide();
  if (SGroup* group = GroupOf(m_nTerrain)) JumpGroup(*group, kNormalLook);
  if (IUIElement* icon = IconOf(terrain)) icon->Show();
  if (SGroup* group = GroupOf(terrain)) JumpGroup(*group, kFocusLook);
  m_nTerrain = terrain;
}

void ContractMapControl::Unlock() {
  // The flag keeps the animation from starting again when the cursor is already unlocked; Lock
  // mirrors this.
  if (!m_pCursorGroup || !m_bLocked) return;
  JumpByName(this, m_pCursorGroup, "Unlock", kLockOffset);
  m_bLocked = false;
}

void ContractMapControl::Lock() {
  if (!m_pCursorGroup || m_bLocked) return;
  JumpByName(this, m_pCursorGroup, "Lock", kLockOffset);
  m_bLocked = true;
}

// ---- the time of day ---------------------------------------------------------------------------

// Fair for two days and a bit, then clouds coming in.
ContractTimeSelection::ContractTimeSelection()
    : m_pWeather(std::make_unique<KeyframeCurve>(0, 0.0f, 0.0f, 1.0f, 0.03f)) {
  SetMouseSetsFocus(false);
  m_pWeather->AddKey(0.0f, 0.0f);
  // The curve spans all three days in 24 units, so one unit is three hours and unit 16 begins the
  // third day. Keys sit at 0.5, 1.5 and so on: up to 15.5 they hold 0, from 16.5 on 0.4.
  for (int hour = 0; hour < 24; ++hour) m_pWeather->AddKey(static_cast<float>(hour) + 0.5f, hour < 16 ? 0.0f : 0.4f);
  m_pWeather->AddKey(24.0f, 0.4f);
  std::vector<KeyframeCurve::SKey>& keys = m_pWeather->GetKeys();
  // Just the inner keys change mode; the first and last keep theirs. Prepare comes after this,
  // once the keys are final.
  for (size_t i = 1; i + 1 < keys.size(); ++i) keys[i].inMode = keys[i].outMode = 0;
  m_pWeather->Prepare();
}

void ContractTimeSelection::OnActivateOnModule() { RegisterFrameHandler(CFrameHandlers::kPostUpdateClass); }

void ContractTimeSelection::OnInit() {
  UIButton::OnInit();
  m_pBrackets = FindElement("SelectorBrackets", true);
  m_pCursorMarker = FindElement("CursorGroup1", true);
  m_pCursorGroup = FindElement("CursorGroup", true);
  m_pTrack = FindElement("Dummy", true);
  JumpByName(this, m_pCursorGroup, "Lock", 0.0);
  m_fValue = 0.0f;
  m_bLocked = true;
  SetSoundBehaviour(0);
  if (IUIElement* days = FindElement("Days", true)) {
    if (IUIElement* day = days->FindElement("DayGroup", true)) day->StopAnimationInHierarchy();
  }
  // Both texts are looked up from the parent. A missing element, or one that is no text, leaves
  // null, which OnPostUpdate checks for.
  IUIElement* parent = GetParent();
  m_pTimeText = parent ? dynamic_cast<IUIText*>(parent->FindElement("ConditionTime", true)) : nullptr;
  m_pConditionText = parent ? dynamic_cast<IUIText*>(parent->FindElement("ConditionText", true)) : nullptr;
}

void ContractTimeSelection::SetValueFromX(float x) {
  // Without a track, or with one of no width, the previous value stands and the division is
  // avoided.
  if (!m_pTrack || m_pTrack->GetWidth() <= 0.0f) return;
  // With the control at 100, the track at 10 inside it and 300 wide, a mouse x of 260 gives 150 /
  // 300 = 0.5. Positions beyond either end are held to 0 or 1.
  m_fValue = std::clamp((x - m_pTrack->GetRelativePos().x - GetScreenX()) / m_pTrack->GetWidth(), 0.0f, 1.0f);
}

void ContractTimeSelection::OnLBDown(float x, float y) {
  (void)y;
  m_bDragging = true;
  SetValueFromX(x);
  Unlock();
}

void ContractTimeSelection::OnLBUp(float x, float y) {
  (void)y;
  m_bDragging = false;
  SetValueFromX(x);
  Lock();
}

void ContractTimeSelection::OnMouseMoveOut() {
  // No position comes with leaving, so the value from the last drag position stays.
  m_bDragging = false;
  Lock();
}

void ContractTimeSelection::OnMouseMove(float x, float y) {
  if (!IsFocus() && IsMouseSetsFocus()) SetFocus(true, engine::ui::kFocusDirect);
  if (m_bDragging) SetValueFromX(x);
  UIButton::OnMouseMove(x, y);
}

void ContractTimeSelection::OnPostUpdate() {
  UIButton::OnPostUpdate();
  // Texts and marker are rebuilt from the value on each update, so the mouse handlers need only
  // store it. This relies on the handler registered in OnActivateOnModule.
  m_fShownValue = m_fValue;
  if (m_pBrackets && m_pTrack && m_pCursorMarker) {
    SetX(m_pCursorMarker, m_pTrack->GetWidth() * m_fShownValue - m_pCursorMarker->GetWidth() / 2.0f +
                              m_pTrack->GetRelativePos().x);
  }
  // In floats: the track's end then reads as the last day's 23:59.
  const float day = std::fmod(m_fValue, 1.0f / 3.0f) * 3.0f;
  // Each third of the track is one day. A value of 0.41 leaves about 0.0767 past the first day,
  // which is 0.23 of the second: 5.52 hours, so hour 5 and minute 31, shown as 05:31.
  const int hours = static_cast<int>(day * 24.0f);
  const int minutes = static_cast<int>(std::fmod(day, 1.0f / 24.0f) * 24.0f * 60.0f);
  wchar_t text[16];
  std::swprintf(text, std::size(text), L"%ls%d:%ls%d", hours < 10 ? L"0" : L"", hours, minutes < 10 ? L"0" : L"",
                minutes);
  if (m_pTimeText) m_pTimeText->SetTextExplicit(text);
  // The forecast is looked up over the whole track, not by hour of the day: 0.9 asks for 21.6,
  // among the keys at 0.4, and so reads partly cloudy. The constructor's keys go no higher than
  // 0.4; the later two texts need other keys.
  const float weather = m_pWeather ? m_pWeather->Evaluate(m_fValue * 24.0f) : 0.0f;
  const char* key = weather < 0.25f   ? "&ContractTimeSelection_Fair&"
                    : weather < 0.5f  ? "&ContractTimeSelection_PartiallyCloudy&"
                    : weather < 0.75f ? "&ContractTimeSelection_Cloudy&"
                                      : "&ContractTimeSelection_Rainy&";
  if (m_pConditionText) m_pConditionText->SetText(key);
}

void ContractTimeSelection::Unlock() {
  if (!m_pCursorGroup || !m_bLocked) return;
  JumpByName(this, m_pCursorGroup, "Unlock", kLockOffset);
  m_bLocked = false;
}

void ContractTimeSelection::Lock() {
  if (!m_pCursorGroup || m_bLocked) return;
  JumpByName(this, m_pCursorGroup, "Lock", kLockOffset);
  m_bLocked = true;
}
