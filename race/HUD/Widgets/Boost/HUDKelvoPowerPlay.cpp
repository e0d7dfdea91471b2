/*
 * Drives three power play widgets: a marker placed over a zone in the world, a level meter and a
 * segmented bar. The marker takes zone, state and level through its setters, and hands the level
 * and a ready flag on to the meter, which it finds through the HUD manager. UpdatePosition
 * projects the stored zone to the screen and can itself end an active state by distance and time.
 * The meter reads its settings from a script in OnInit, and Update then feeds either shader values
 * or level images. The segmented bar clones one template image and repaints the clones from a full
 * count and a use count.
 */
#include "race/HUD/Widgets/Boost/HUDKelvoPowerPlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDKelvoPowerPlay> HUDKelvoPowerPlay::s_RTTI("HUDKelvoPowerPlay", HUDKelvoPowerPlay::kClassId,
                                                             &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoPowerPlayBar> HUDKelvoPowerPlayBar::s_RTTI("HUDKelvoPowerPlayBar",
                                                                   HUDKelvoPowerPlayBar::kClassId, &NoRTTIFields,
                                                                   &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoPowerPlayBarAdv> HUDKelvoPowerPlayBarAdv::s_RTTI("HUDKelvoPowerPlayBarAdv",
                                                                         HUDKelvoPowerPlayBarAdv::kClassId,
                                                                         &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {

// A null mode counts as no flag mode, so callers that pass this test still have to check the mode
// themselves before using it.
bool IsFlagMode(const GameModeKelvo* mode) { return mode && mode->GetGameModeType() == 6; }

float Distance(const vec3& a, const vec3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The fourth number lands in w, which Paint later applies as the segment's opacity.
vec4 ReadColour(const ScriptRef& keyword) {
  return vec4(keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2), keyword.GetFloat(3));
}

}  // namespace

// ---- the marker ---------------------------------------------------------------------------

void HUDKelvoPowerPlay::OnInit() {
  m_ScoreText = BindElement<IUIText>("PP_SCORE");
  m_IndicatorGroup = BindElement<IUIGroup>("PP_INDICATOR_GROUP");
  m_KeyText = BindElement<IUIText>("PP_INDICATOR");
  m_ZoneText = BindElement<IUIText>("PP_POWERPLAYTEXT");
  m_Background = BindElement<IUIImage>("PP_INDICATOR_BACKGROUND");
  m_ActiveBadge = BindElement<IUIGroup>("PP_ACTIVE_INDICATOR");
  // SetZoneKind and WriteKeyName write into the texts bound above and skip a null one, so they
  // have to come after the binding.
  SetZoneKind(kRechargeZone);
  WriteKeyName();
  m_ShownLevel = 0;
  // The two frame ids are looked up once here, and SetState uses them for all the parts it shows
  // or hides.
  m_ShowFrame = GetNFIdByName("Show");
  m_HideFrame = GetNFIdByName("Hide");
  HUDComponent::OnInit();
  // The widget stays up; its parts come and go through their frames.
  ShowComponent();
}

void HUDKelvoPowerPlay::OnPostLoad() {
  m_ActivationTime = 0.0f;
  m_ZoneOwner = nullptr;
  m_State = kStateOff;
}

void HUDKelvoPowerPlay::WriteKeyName() {
  if (!m_KeyText) return;
  const std::wstring key = GetInputActionKeyName(kPowerPlayAction, g_pGameInputController, false);
  // An action with no key name still gets a visible placeholder, so the marker never shows an
  // empty key.
  m_KeyText->SetTextExplicit(key.empty() ? L"???" : key.c_str());
}

// The cast is unchecked: whatever is registered under the bar's index must be a
// HUDKelvoPowerPlayBar. Callers have to handle null, which comes back when there is no manager.
HUDKelvoPowerPlayBar* HUDKelvoPowerPlay::Bar() const {
  HUDManager* manager = GetHUDManager();
  return manager ? static_cast<HUDKelvoPowerPlayBar*>(manager->GetTyped(HUDKelvoPowerPlayBar::kHudIndex)) : nullptr;
}

IBaseCamera* HUDKelvoPowerPlay::ViewCamera() const {
  // The camera the level shows is the one the marker is drawn over.
  if (const ILevel* level = GetContextLevel()) {
    // The first view that has a camera wins; the HUD manager's viewer camera is used only when no
    // view offers one.
    for (int view = 0; view < level->GetViewCount(); ++view) {
      if (IBaseCamera* camera = level->GetViewCamera(view)) return camera;
    }
  }
  HUDManager* manager = GetHUDManager();
  return dynamic_cast<IBaseCamera*>(manager ? manager->GetViewerCamera() : nullptr);
}

void HUDKelvoPowerPlay::SetZoneKind(int kind) {
  m_ZoneKind = kind;
  if (m_ZoneText) {
    // Any kind other than kRechargeZone gets the shortcut text.
    m_ZoneText->SetText(kind == kRechargeZone ? "&PowerPlay_Recharge_CAPITALS&" : "&PowerPlay_Shortcut_CAPITALS&");
  }
}

// The level is stored here as given, while the bar clamps its own copy: after SetLevel(5),
// GetShownLevel returns 5 and the bar holds 3.
void HUDKelvoPowerPlay::SetLevel(int level) {
  m_ShownLevel = level;
  if (HUDKelvoPowerPlayBar* bar = Bar()) bar->SetLevel(level);
}

void HUDKelvoPowerPlay::SetState(int state, int unused) {
  (void)unused;
  const GameModeKelvo* mode = CurrentRaceMode();
  // While spectating the whole call is dropped before m_State changes, so the parts and the bar's
  // ready flag stay as they were.
  if (mode && mode->IsSpectating()) return;
  m_State = state;
  if (!m_KeyText || !m_IndicatorGroup || !m_ZoneText || !m_Background || !m_ActiveBadge) return;
  // The key name is written again at each state change, so a binding changed in the meantime shows
  // up.
  WriteKeyName();
  const bool approaching = state == kStateApproaching;
  // The key group, zone text and background show only while approaching; the badge shows only
  // while active. Going from approaching to active therefore swaps the one set for the other.
  const int marker = approaching ? m_ShowFrame : m_HideFrame;
  m_IndicatorGroup->JumpToNamedFrame(marker, 0.0);
  m_ZoneText->JumpToNamedFrame(marker, 0.0);
  m_Background->JumpToNamedFrame(marker, 0.0);
  m_ActiveBadge->JumpToNamedFrame(state == kStateActive ? m_ShowFrame : m_HideFrame, 0.0);
  // Each call with the active state restarts the time that UpdatePosition measures its three
  // seconds from.
  if (state == kStateActive) m_ActivationTime = static_cast<float>(GetTime());
  // The bar counts as ready both while approaching and while active.
  if (HUDKelvoPowerPlayBar* bar = Bar()) bar->SetReady(state != kStateOff);
}

// Takes over the marker for a new owner without changing the state. While the state is off, the
// corners are only stored, because UpdatePosition returns at once.
void HUDKelvoPowerPlay::SetZone(const vec3& cornerA, const vec3& cornerB, bool anchorAtCentre, const void* owner) {
  m_CornerA = cornerA;
  m_CornerB = cornerB;
  m_AnchorAtCentre = anchorAtCentre;
  m_ZoneOwner = owner;
  UpdatePosition();
}

void HUDKelvoPowerPlay::MoveZone(const vec3& cornerA, const vec3& cornerB, bool anchorAtCentre, const void* owner) {
  // Only the current owner may move the zone, so a zone that has been replaced cannot drag the
  // marker back. The new corners take effect at the next UpdatePosition.
  if (owner != m_ZoneOwner) return;
  m_CornerA = cornerA;
  m_CornerB = cornerB;
  m_AnchorAtCentre = anchorAtCentre;
}

void HUDKelvoPowerPlay::ClearZone(const void* owner) {
  // A late call from an earlier owner is ignored; otherwise it would switch off the marker of the
  // zone that took over.
  if (owner != m_ZoneOwner) return;
  SetState(kStateOff);
  m_ZoneOwner = nullptr;
}

void HUDKelvoPowerPlay::UpdatePosition() {
  if (m_State == kStateOff || !m_ZoneText || !m_Background || !m_IndicatorGroup || !m_ActiveBadge) return;
  const IBaseCamera* camera = ViewCamera();
  if (!camera) return;
  const vec3 centre((m_CornerA.x + m_CornerB.x) * 0.5f, (m_CornerA.y + m_CornerB.y) * 0.5f,
                    (m_CornerA.z + m_CornerB.z) * 0.5f);
  // The base lies under the centre at corner A's height: with corner heights 0 and 400 the centre
  // is at 200 and the base at 0.
  const vec3 base(centre.x, m_CornerA.y, centre.z);
  // The condition covers both tests before the choice is made: an active zone is anchored at its
  // centre even when m_AnchorAtCentre is false.
  const vec3 anchor = m_AnchorAtCentre || m_State == kStateActive ? centre : base;
  vec3 m = camera->PointToScreen(anchor);
  m.z = 0.0f;
  // A point outside the view can still project to coordinates on the screen, so the frustum test
  // decides and the marker is moved out of sight.
  if (!camera->IsInFrustum(anchor, 0.0f)) m = vec3(kOffScreenX, 0.0f, 0.0f);
  const float t = Distance(centre, camera->GetPosition());
  // Both conditions must hold: the camera is more than 10000 units from the centre and more than
  // three seconds have passed since activation. A zone activated from far away thus keeps its
  // badge for a moment.
  if (m_State == kStateActive && t > 10000.0f && GetTime() - m_ActivationTime > 3.0) {
    SetState(kStateOff);
    return;
  }
  // The zone text shrinks with distance: at 5500, halfway, u is 0.5 and the text scale is 0.75.
  const float u = LinearStep(1000.0f, 10000.0f, t);
  m_ZoneText->SetScale(vec3(1.0f - u / 2.0f, 1.0f - u / 2.0f, 1.0f));
  // The badge grows with distance instead: u = 0 gives 0.65, u = 0.2 gives 0.72, and u = 0.5 would
  // give 0.825 but is held at 0.8.
  const float w = std::clamp(1.0f - (1.0f - u) * 0.35f, 0.5f, 0.8f);
  m_ActiveBadge->SetScale(vec3(w, w, 1.0f));
  // The active badge fades out as the camera comes close: at a distance of 1750 its opacity is
  // 0.45.
  m_ActiveBadge->SetOpacity(m_State == kStateActive ? 0.9f * LinearStep(1000.0f, 2500.0f, t) : 0.0f);
  if (const IUIElement* parent = m_IndicatorGroup->GetParent()) {
    // The projection is in screen coordinates while SetRelativePos counts from the parent, so the
    // parent's own position is taken off.
    m.x -= parent->GetScreenX();
    m.y -= parent->GetScreenY();
  }
  if (m_AnchorAtCentre) m.y -= 40.0f * w;
  m_ZoneText->SetRelativePos(m);
  m_ActiveBadge->SetRelativePos(m);
  float textWidth = 0.0f;
  float textHeight = 0.0f;
  m_ZoneText->GetTextExtent(textWidth, textHeight);
  // From here m belongs to the key group, which goes below the zone text and is centred by half
  // its width. The text and badge must be placed before this change.
  m.y += textHeight - 10.0f;
  m.x -= m_IndicatorGroup->GetWidth() * 0.5f;
  m_IndicatorGroup->SetRelativePos(m);
}

// ---- the level meter ----------------------------------------------------------------------

void HUDKelvoPowerPlayBar::OnInit() {
  ScriptRef script = LoadScript(kScriptPath);
  // The loop walks on with its own reference, so script still refers to the head when it is
  // released. A keyword that occurs twice keeps its last value, and a missing one leaves the
  // default.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("UseSystem")) m_System = keyword.GetInt(0);
    if (keyword.IsKeyword("FireSpeed")) m_FireSpeed = keyword.GetFloat(0);
  }
  script.Release();
  IUIElement* group = FindElement("V1", true);
  for (int i = 0; i < kMaxLevel; ++i) {
    // Element names count from 1 and the arrays from 0, so LEVEL_1 is stored in slot 0.
    const std::string suffix = std::to_string(i + 1);
    m_LevelImages[i] = group ? dynamic_cast<IUIImage*>(group->FindElement(("LEVEL_" + suffix).c_str(), true)) : nullptr;
    m_MaterialImages[i] = group ? dynamic_cast<IUIImage*>(group->FindElement(("MAT_" + suffix).c_str(), true)) : nullptr;
    if (m_LevelImages[i]) m_LevelImages[i]->SetVisible(false);
    if (m_MaterialImages[i]) m_MaterialImages[i]->SetVisible(false);
  }
  // Of the variant groups V0 to V9, only the one matching m_System stays visible; a number outside
  // that range hides all that exist.
  for (int v = 0; v <= 9; ++v) {
    if (IUIElement* element = FindElement(("V" + std::to_string(v)).c_str(), true)) element->SetVisible(v == m_System);
  }
  HUDComponent::OnInit();
}

void HUDKelvoPowerPlayBar::GetResourcesUsed(std::vector<std::string>& resources) const {
  HUDComponent::GetResourcesUsed(resources);
  resources.push_back(kFireMaterial);
}

// The clamp keeps the level within the number of images and the smoothed level's target between 0
// and 1.
void HUDKelvoPowerPlayBar::SetLevel(int level) { m_Level = std::clamp(level, 0, kMaxLevel); }

void HUDKelvoPowerPlayBar::Update() {
  // System 1 lights images; every other value uses the shader effect.
  if (m_System == 1) {
    UpdateLevelImages();
  } else {
    UpdateFireEffect();
  }
}

bool HUDKelvoPowerPlayBar::WantsVisible() const {
  const GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || !mode->IsRaceRunning()) return false;
  // This asks about the vehicle being viewed, and either of the two skills is enough.
  RaceCar* viewed = mode->GetViewedVehicle();
  return viewed && (viewed->IsSkillAvailable(2) || viewed->IsSkillAvailable(1));
}

void HUDKelvoPowerPlayBar::UpdateFireEffect() {
  const GameModeKelvo* mode = CurrentRaceMode();
  if (IsFlagMode(mode)) return;
  const bool visible = WantsVisible();
  if (visible != IsVisible()) visible ? ShowComponent() : HUDComponent::Hide();
  const float dt = GetTimeDelta();
  // Moves by a share of the remaining gap, so the meter slows as it nears its target. At level 3
  // from 0 with steps of 0.1 s it reads 0.1, then 0.19.
  m_SmoothedLevel += dt * (static_cast<float>(m_Level) / 3.0f - m_SmoothedLevel);
  // At two units per second the glow needs half a second to go fully on or off.
  m_ReadyGlow = std::clamp(m_ReadyGlow + (m_Ready ? dt * 2.0f : -dt * 2.0f), 0.0f, 1.0f);
  // The smoothing above runs even without a viewed vehicle; only the shader writes need the mode,
  // a vehicle and the tools.
  if (!mode || !mode->GetViewedVehicle() || !g_pTools) return;
  // The value runs backwards, 0.75 for empty and 0 for full; a settled level 1 gives 0.5.
  g_pTools->SetGlobalShaderFloat(kLevelValue, 0.75f - 0.75f * m_SmoothedLevel);
  g_pTools->SetGlobalShaderFloat(kReadyValue, m_ReadyGlow);
}

void HUDKelvoPowerPlayBar::UpdateLevelImages() {
  if (IsFlagMode(CurrentRaceMode())) return;
  const bool visible = WantsVisible();
  if (visible != IsVisible()) visible ? ShowComponent() : HUDComponent::Hide();
  for (int i = 0; i < kMaxLevel; ++i) {
    // Level 2 lights slots 0 and 1 and leaves slot 2 dark.
    const bool lit = m_Level >= i + 1;
    if (m_LevelImages[i]) m_LevelImages[i]->SetVisible(lit);
    if (m_MaterialImages[i]) {
      m_MaterialImages[i]->SetVisible(lit);
      m_MaterialImages[i]->SetConst(5, vec4(0.0f, 1.0f, m_FireSpeed, 100.0f));
    }
  }
}

// ---- the segmented bar --------------------------------------------------------------------

void HUDKelvoPowerPlayBarAdv::OnInit() {
  m_Template = BindElement<IUIImage>("PP_SCORE_BAR_ELEM");
  if (m_Template) {
    // Each segment gives up one spacing from its share: a 300 wide bar with spacing 1 has segments
    // 9 wide, starting every 10 units.
    const float width = GetWidth() / kSegmentCount - m_ElementSpacing;
    for (int i = 0; i < kSegmentCount; ++i) {
      auto* segment = dynamic_cast<IUIImage*>(m_Template->Clone(this));
      m_Segments[i] = segment;
      m_States[i] = kEmpty;
      // A failed clone leaves a null slot, which the other methods skip.
      if (!segment) continue;
      segment->SetName(("PP_SCORE_BAR_ELEM_" + std::to_string(i)).c_str());
      segment->SetSize(width, segment->GetHeight());
      segment->SetRelativePos(vec3((width + m_ElementSpacing) * static_cast<float>(i), 0.0f, 0.0f));
    }
    // The template only gives its look to the segments.
    m_Template->SetVisible(false);
  }
  UpdateColors(-1, false);
  LoadConfig();
  HUDComponent::OnInit();
  ShowSegments();
}

void HUDKelvoPowerPlayBarAdv::LoadConfig() {
  ScriptRef script = LoadScript(kScriptPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("ElemEmptyColor")) m_EmptyColour = ReadColour(keyword);
    if (keyword.IsKeyword("ElemFullColor")) m_FullColour = ReadColour(keyword);
    if (keyword.IsKeyword("ElemUseColor")) m_UseColour = ReadColour(keyword);
    if (keyword.IsKeyword("PositionMod")) {
      m_PositionFactors[0] = keyword.GetFloat(0);
      m_PositionFactors[1] = keyword.GetFloat(1);
    }
    if (keyword.IsKeyword("ElemSpace")) m_ElementSpacing = keyword.GetFloat(0);
    if (keyword.IsKeyword("HideInactiveElem")) m_HideInactive = keyword.GetInt(0) != 0;
  }
  script.Release();
}

void HUDKelvoPowerPlayBarAdv::ShowSegments() {
  for (IUIImage* segment : m_Segments) {
    if (segment) segment->SetVisible(true);
  }
  if (!IsVisible()) ShowComponent();
}

// Hides the segments one by one as well as the component, so showing the bar again goes through
// ShowSegments.
void HUDKelvoPowerPlayBarAdv::Hide() {
  for (IUIImage* segment : m_Segments) {
    if (segment) segment->SetVisible(false);
  }
  HUDComponent::Hide();
}

void HUDKelvoPowerPlayBarAdv::SetFullCount(int count) {
  count = std::clamp(count, 0, kSegmentCount);
  if (m_HideInactive) {
    // Only the segments between the old and new count change: going from 10 to 13 shows 10, 11 and
    // 12, and going back hides them. m_FullCount must therefore keep the old count until both
    // loops are done.
    for (int i = m_FullCount; i < count; ++i) {
      if (m_Segments[i]) m_Segments[i]->SetVisible(true);
    }
    for (int i = m_FullCount - 1; i >= count; --i) {
      if (m_Segments[i]) m_Segments[i]->SetVisible(false);
    }
  } else {
    ShowSegments();
  }
  m_FullCount = count;
  // With keep set, the -1 is ignored and the remembered use count is painted over the new full
  // count.
  UpdateColors(-1, true);
}

void HUDKelvoPowerPlayBarAdv::Paint(int i, const vec4& colour, int state) {
  // The state is recorded even for a missing segment, so GetSegmentState does not depend on the
  // image.
  m_States[i] = state;
  if (!m_Segments[i]) return;
  m_Segments[i]->SetColor(colour);
  m_Segments[i]->SetOpacity(colour.w);
}

void HUDKelvoPowerPlayBarAdv::UpdateColors(int useCount, bool keep) {
  if (!keep) m_UseCount = useCount;
  for (int i = 0; i < m_FullCount; ++i) Paint(i, m_FullColour, kFull);
  if (m_UseCount > 0 && m_UseCount <= m_FullCount) {
    // The segments in use are the last of the full ones and are painted over them, so this follows
    // the full pass. With 10 full and 3 in use, 0 to 6 are full, 7 to 9 in use and 10 to 29 empty.
    // A use count above the full count marks none.
    for (int i = m_FullCount - m_UseCount; i < m_FullCount; ++i) Paint(i, m_UseColour, kInUse);
  }
  for (int i = m_FullCount; i < kSegmentCount; ++i) Paint(i, m_EmptyColour, kEmpty);
}

void HUDKelvoPowerPlayBarAdv::PlaceOnScreen(float ax, float ay, float az, float bx, float by, float bz,
                                            float headingA, float headingB, float cx, float cy, float cz, float dx,
                                            float dy, float dz, float screenHeight) {
  const IBaseCamera* camera = nullptr;
  if (const ILevel* level = GetContextLevel(); level && level->GetViewCount() > 0) camera = level->GetViewCamera(0);
  if (!camera) return;
  // The default factors 80 and 100 give 0.8, a point four fifths of the way from a to b; a zero
  // divisor falls back to a itself.
  const float total = m_PositionFactors[1] != 0.0f ? m_PositionFactors[0] / m_PositionFactors[1] : 0.0f;
  const vec3 point(ax + (bx - ax) * total, ay + (by - ay) * total, az + (bz - az) * total);
  const vec3 screen = camera->PointToScreen(point);
  // The bar stays 20 below the top, and its upper edge at least 50 above the bottom. screenHeight
  // must be at least 70, since std::clamp needs its bounds in order.
  const float y = std::clamp(screen.y - GetHeight() * 0.5f, 20.0f, screenHeight - 50.0f);
  SetPos(screen.x - GetWidth() * 0.5f, y);
  // Folds the difference into the shorter turn: headings 350 and 10 give 340, which becomes -20.
  float turn = std::fmod(headingA - headingB, 360.0f);
  if (turn > 180.0f) turn -= 360.0f;
  if (turn < -180.0f) turn += 360.0f;
  SetRotation(turn);
  // Full size at a distance of 290, 0.7 at 405 and 0.4 at 520.
  const float scale = 1.0f - 0.6f * LinearStep(290.0f, 520.0f, Distance(vec3(cx, cy, cz), vec3(dx, dy, dz)));
  SetScale(vec3(scale, scale, 1.0f));
}
