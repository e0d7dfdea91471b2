/*
 * Runs a HUD layout as a screen of widgets that sways with the viewed vehicle, and adds the
 * network layout's chat, voice and status calls on top. Initialisation reads the movement
 * settings, gathers the widgets and builds the landing bounce from those settings; messages, keys
 * and state changes are then passed on to the gathered widgets. After each update the screen
 * derives a target offset and tilt from the vehicle and camera, then eases its position towards
 * that target. The network screen finds its widgets by index through the HUD manager, so it needs
 * its manager set before it can show anything in them.
 */
#include "race/HUD/HUDScreen.h"
#include "race/HUD/Net/HUDNetChatEdit.h"
#include "race/HUD/Net/HUDNetConnectionProblems.h"

#include <cmath>

#include "foundation/Math/MathHelpers.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/base_camera.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDComponent.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Net/HUDNetVoice.h"
#include "race/HUD/Net/HudMessages.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDScreen> HUDScreen::s_RTTI("HUDScreen", HUDScreen::kClassId, &NoRTTIFields, &UIScreen::s_RTTI);
CRTTIGameScript<HUDNetScreen> HUDNetScreen::s_RTTI("HUDNetScreen", HUDNetScreen::kClassId, &NoRTTIFields,
                                                   &HUDScreen::s_RTTI);

namespace {

// One switch shared by all HUD screens, unlike the blockMovement setting, which each screen holds
// in its own parameters.
bool g_HudMovementEnabled = true;

// The hardest landing the bounce tells apart, as a one-frame rise of the
// vertical speed.
constexpr float kHardestLanding = 1500.0f;
// A remaining distance at or below this counts as arrived, which ends the easing that would
// otherwise only ever get closer to the target.
constexpr float kSettleDistance = 0.1f;
constexpr float kDegToRad = 0.017453292f;

// The angle between two flattened vectors in degrees; 0 when either is zero,
// where the plain quotient would be 0 / 0.
float AngleDeg(const vec3& a, const vec3& b) {
  const float lengths = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z) * std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
  // Written as a negated comparison so that a NaN length also returns 0 here.
  if (!(lengths > 0.0f)) return 0.0f;
  // Rounding can push the quotient of two parallel vectors just past 1, where acos would give NaN,
  // hence the clamp.
  return std::acos(ClampFloat(Dot(a, b) / lengths, -1.0f, 1.0f)) * 57.295776f;
}

// Drops the height, so that a vehicle pitching on a slope does not count as turning against the
// camera.
vec3 Flat(const vec3& v) { return vec3(v.x, 0.0f, v.z); }

}  // namespace

HUDScreen::HUDScreen() {
  m_BounceCurve.wrap = 0;
  m_BounceCurve.length = 0.0f;
  m_BounceCurve.defaultValue = 0.0f;
  m_BounceCurve.scale = 1.0f;
  m_BounceCurve.cacheTolerance = 0.03f;
}

void HUDScreen::SetMovementEnabled(bool enabled) { g_HudMovementEnabled = enabled; }
bool HUDScreen::IsMovementEnabled() { return g_HudMovementEnabled; }

// ---- building -----------------------------------------------------------------------------

void HUDScreen::OnInit() {
  // The order matters: BuildBounceCurve uses the wave count, duration and amplitudes that
  // ReadMovementParams has just stored.
  UIScreen::OnInit();
  ReadMovementParams();
  CollectComponents();
  BuildBounceCurve();
  const float scale = g_pGame ? g_pGame->GetScreenResolutionScale(2) : 1.0f;
  SetTextShadows(this, scale);
}

// Fills a fresh parameter set and stores it whole at the end, so a key absent from the script
// keeps the default of HudMovementParams instead of a value from an earlier read. Without a script
// the loop does not run and all defaults apply. When a key occurs twice, the later one wins.
void HUDScreen::ReadMovementParams() {
  HudMovementParams params;
  ScriptRef root = LoadScript(kMovementParamsPath);
  for (ScriptRef key = root; key; key = key.Next()) {
    if (key.IsKeyword("ShakeDuration")) {
      params.shakeDuration = key.GetFloat(0);
    } else if (key.IsKeyword("NumOfWavesInShake")) {
      params.numOfWavesInShake = key.GetInt(0);
    } else if (key.IsKeyword("PositionClampMax")) {
      params.positionClampMax = key.GetVec3(0);
    } else if (key.IsKeyword("PositionClampMin")) {
      params.positionClampMin = key.GetVec3(0);
    } else if (key.IsKeyword("Pivot")) {
      params.pivot = key.GetVec3(0);
    } else if (key.IsKeyword("LandingProportionalClamp")) {
      params.landingProportionalClamp = key.GetFloat(0);
    } else if (key.IsKeyword("PositionFactor")) {
      const vec3 factor = key.GetVec3(0);
      // The HUD moves only in the screen plane, so any depth factor in the script is dropped.
      params.positionFactor = vec3(factor.x, factor.y, 0.0f);
    } else if (key.IsKeyword("AngleClamp")) {
      params.angleClamp = key.GetFloat(0);
    } else if (key.IsKeyword("AngleFactor")) {
      params.angleFactor = key.GetFloat(0);
    } else if (key.IsKeyword("AnglesMaxDiff")) {
      params.anglesMaxDiff = key.GetFloat(0);
    } else if (key.IsKeyword("MoveSpeedFactor")) {
      params.moveSpeedFactor = key.GetFloat(0);
    } else if (key.IsKeyword("AnimStart")) {
      params.animStart = key.GetFloat(0);
    } else if (key.IsKeyword("AnimModifier")) {
      params.animModifier = key.GetFloat(0);
    } else if (key.IsKeyword("BlockMovement")) {
      params.blockMovement = key.GetInt(0) != 0;
    }
  }
  root.Release();
  m_Params = params;
}

void HUDScreen::CollectComponents() {
  // Widgets stand at the top of the layout or one group down; deeper
  // elements belong to the widgets themselves.
  std::vector<HUDComponent*> found;
  // A widget at the top is listed before any widgets directly below it. This order decides who
  // gets a message first in ProcessMessage.
  std::vector<IUIElement*> children;
  FillChildList(children);
  for (IUIElement* child : children) {
    if (auto* component = dynamic_cast<HUDComponent*>(child)) found.push_back(component);
    std::vector<IUIElement*> grandchildren;
    child->FillChildList(grandchildren);
    for (IUIElement* grandchild : grandchildren) {
      if (auto* component = dynamic_cast<HUDComponent*>(grandchild)) found.push_back(component);
    }
  }
  m_Components = std::move(found);
}

// Lays out a decaying wave: even keys are 0 and odd keys are peaks, each the previous amplitude
// times animModifier. With 4 waves, a duration of 0.8, animStart 1 and animModifier -0.5, the keys
// are 0 at 0, -0.5 at 0.2, 0 at 0.4, 0.25 at 0.6 and 0 at 0.8. The first peak is already scaled
// once, so animStart itself never appears as a key. An odd wave count ends on a peak, not at 0.
void HUDScreen::BuildBounceCurve() {
  m_BounceCurve.Clear();
  m_BounceCurve.cacheTolerance = 0.0f;
  const int waves = m_Params.numOfWavesInShake;
  float amplitude = m_Params.animStart;
  for (int i = 0; i <= waves; ++i) {
    float value = 0.0f;
    if (i % 2 == 1) {
      amplitude *= m_Params.animModifier;
      value = amplitude;
    }
    // Without waves the one key stands at 0, not at 0 x duration / 0.
    const float time = waves > 0 ? static_cast<float>(i) * m_Params.shakeDuration / static_cast<float>(waves) : 0.0f;
    m_BounceCurve.AddKey(time, value);
  }
  m_BounceCurve.Finalize();
}

void HUDScreen::SetTextShadows(IUIElement* element, float scale) {
  for (IUIElement* child : element->GetChildren()) {
    if (!child) continue;
    // The shadow offset grows with the font: a size of 24 at scale 1.5 gives 24 / 12 * 1.5 = 3.
    if (auto* text = dynamic_cast<IUIText*>(child)) text->SetShadow(0.0f, text->GetFontSize() / 12.0f * scale);
    // Recurses below text elements too, so texts at any depth, including those inside widgets, get
    // their shadow.
    SetTextShadows(child, scale);
  }
}

void HUDScreen::OnDestroy() {
  m_BounceCurve.Clear();
  UIScreen::OnDestroy();
}

void HUDScreen::OnActivateOnModule() {
  UIScreen::OnActivateOnModule();
  // Asks for the post-update pass, the stage in which OnPostUpdate moves the screen.
  RegisterFrameHandler(CFrameHandlers::kPostUpdateClass);
}

void HUDScreen::OnShow() {
  UIScreen::OnShow();
  ProcessInputs(m_bInputWhenShown);
}

// ---- the widgets ---------------------------------------------------------------------------

bool HUDScreen::ProcessMessage(const EUIMessage::SUIMessage* message) {
  for (HUDComponent* component : m_Components) {
    // The first widget that handles the message ends the search, and widgets after it do not see
    // the message.
    if (component && component->HandleUIMessage(message)) return true;
  }
  return false;
}

bool HUDScreen::OnKeyPressed(int key, int modifiers) {
  for (HUDComponent* component : m_Components) {
    if (component && component->IsActive()) component->OnKeyPressed(key, modifiers);
  }
  // Every active widget has had the key by now, and the screen still reports it as not handled,
  // whatever the widgets did with it.
  return false;
}

void HUDScreen::OnMouseMove(float x, float y, int buttons) {
  for (HUDComponent* component : m_Components) {
    if (component && component->IsActive()) component->OnMouseMove(x, y, buttons);
  }
}

void HUDScreen::RefreshComponents() {
  for (HUDComponent* component : m_Components) {
    if (component) component->Refresh();
  }
}

void HUDScreen::ShowHudScreen() {
  // The screen is shown before its widgets resume, so Resume runs on widgets of a screen that has
  // already been told to show.
  Show(nullptr);
  for (HUDComponent* component : m_Components) {
    if (component) component->Resume();
  }
}

void HUDScreen::SetComponentsContext(IGSObject* viewer, ILevel* level, HUDManager* manager) {
  // Stored before the widgets get their context, so the screen already holds the new manager while
  // SetContext runs.
  m_HUDManager = manager;
  for (HUDComponent* component : m_Components) {
    if (component) component->SetContext(viewer, level, manager);
  }
}

void HUDScreen::NotifyHudHidden() {
  for (HUDComponent* component : m_Components) {
    if (component) component->OnHudHidden();
  }
}

void HUDScreen::NotifyLevelActivated() {
  for (HUDComponent* component : m_Components) {
    if (component) component->OnLevelActivated();
  }
}

// ---- movement -------------------------------------------------------------------------------

RaceCar* HUDScreen::FindViewedVehicle() const {
  const GameModeKelvo* mode = CurrentRaceMode();
  return mode ? mode->GetViewedVehicle() : nullptr;
}

void HUDScreen::OnPostUpdate() {
  UIScreen::OnPostUpdate();
  if (m_Params.blockMovement) return;
  // The target comes first, so the step below uses this frame's offset and angle. With movement
  // switched off globally no new target is set, and MoveTowardsTarget then clears m_Moving.
  UpdateMovementTarget();
  MoveTowardsTarget();
}

// Drops the target and puts the screen back at its unrotated rest pose at once, without easing.
// With movement switched off the pose is left as it stands.
void HUDScreen::ResetShake() {
  m_TargetPosition = vec3();
  m_Moving = false;
  if (g_HudMovementEnabled) ApplyPose(vec3(), 0.0f, true);
}

void HUDScreen::UpdateMovementTarget() {
  if (!g_HudMovementEnabled) return;
  RaceCar* vehicle = FindViewedVehicle();
  m_ViewedVehicle = vehicle;
  vec3 dir;
  vec3 pos;
  if (vehicle) {
    dir = vehicle->GetForwardVector();
    NormalizeIfLong(dir);
    pos = vehicle->GetWorldPosition();
  }
  float screenX = 0.0f;
  vec3 camF;
  vec3 camL;
  if (const IBaseCamera* camera = g_CurrentBaseCamera()) {
    screenX = camera->PointToScreenClampToFrustum(pos).x;
    // The yaw is measured from the camera's back, which its forward is.
    camF = camera->GetForwardVector();
    camL = camera->GetLeftVector();
  }
  const vec3 flatDir = Flat(dir);
  camF = Flat(camF);
  camL = Flat(camL);
  // The camera's forward points backwards, so a vehicle driving straight away from it is at 180
  // degrees and gets a yaw of 0. The result lies between -180 and 0 and carries no left or right.
  const float yaw = AngleDeg(camF, flatDir) - 180.0f;
  const float side = AngleDeg(camL, flatDir) - 180.0f;
  const float reference = AngleDeg(camL, camF) - 180.0f;
  // The side vector supplies the sign. For a vehicle turned 10 degrees towards camL, yaw is 170 -
  // 180 = -10, side is 80 - 180 = -100 and reference is 90 - 180 = -90; reference is greater, so a
  // becomes +10. Turned the other way, side is -80 and a stays -10.
  float a = (reference > side ? -1.0f : 1.0f) * yaw;
  // A camera cut is no turn of the vehicle.
  if (std::fabs(a * m_Params.angleFactor - m_CurrentAngle) > m_Params.anglesMaxDiff) a = 0.0f;
  a = ClampFloat(a, -m_Params.angleClamp, m_Params.angleClamp);
  // angleFactor does two jobs: it scales the yaw and limits the change per frame. With a factor of
  // 0.5, a current angle of 2 and a yaw of 6, the wanted angle is 3 but this frame only reaches
  // 2.5. After a cut the wanted angle is 0, so the tilt returns in such steps too.
  const float angle = ClampFloat(a * m_Params.angleFactor, m_CurrentAngle - m_Params.angleFactor,
                                 m_CurrentAngle + m_Params.angleFactor);
  // Sideways the HUD follows the vehicle's distance from the middle of the screen; vertically it
  // follows the change in the nose's pitch since the last frame plus the landing bounce.
  // LandingOffset also updates the landing state, so it runs for a dead vehicle as well, although
  // its target is then discarded.
  const vec3 target((screenX - GetWidth() * 0.5f) * m_Params.positionFactor.x,
                    m_Params.positionFactor.y * (dir.y - m_PrevVehicleForward.y) + LandingOffset(vehicle), 0.0f);
  if (!vehicle || vehicle->IsDead()) {
    ResetShake();
  } else {
    SetTarget(target);
  }
  m_CurrentAngle = angle;
  // Kept for the next frame's pitch difference, so it must be stored only after the target has
  // been computed.
  m_PrevVehicleForward = dir;
  m_PrevVehiclePosition = pos;
}

float HUDScreen::LandingOffset(RaceCar* vehicle) {
  if (!vehicle) return 0.0f;
  // The landing is stamped on the car's physics clock, so it is measured there.
  const float elapsed = vehicle->GetTimeSinceLastLanding();
  const float vy = vehicle->GetChassisVelocity().y;
  if (elapsed > m_Params.shakeDuration) {
    m_LandingImpact = 0.0f;
  } else {
    // Keeps the strongest one-frame rise in vertical speed for as long as the bounce lasts.
    // Falling at -800 and standing at 0 a frame later gives 800, and smaller rises after that do
    // not weaken the running bounce.
    m_LandingImpact = std::max(m_LandingImpact, vy - m_PrevVerticalVelocity);
  }
  // Turns the impact into a height in screen units: on a screen 720 high with a
  // landingProportionalClamp of 0.05 the limit is 36, and an impact of 750, half the hardest
  // landing, gives 18. The bounce curve then scales this value.
  const float strength = MapRangeClamped(0.0f, GetHeight() * m_Params.landingProportionalClamp, m_LandingImpact, 0.0f,
                                         kHardestLanding);
  const float value = m_BounceCurve.Evaluate(ClampFloat(elapsed, 0.0f, m_Params.shakeDuration));
  // Must follow the impact calculation above, which needs the previous frame's speed.
  m_PrevVerticalVelocity = vy;
  return value * strength;
}

// Limits the target to a box given as fractions of the game's screen size: a positionClampMin.x of
// -0.02 on a width of 1280 stops it at -25.6. Without a game both sizes are 0, which forces the
// target to the rest position.
void HUDScreen::SetTarget(const vec3& target) {
  m_TargetPosition = target;
  const float width = g_pGame ? static_cast<float>(g_pGame->GetScreenWidth()) : 0.0f;
  const float height = g_pGame ? static_cast<float>(g_pGame->GetScreenHeight()) : 0.0f;
  if (m_TargetPosition.x < m_Params.positionClampMin.x * width) {
    m_TargetPosition.x = m_Params.positionClampMin.x * width;
  } else if (m_TargetPosition.x > m_Params.positionClampMax.x * width) {
    m_TargetPosition.x = m_Params.positionClampMax.x * width;
  }
  if (m_TargetPosition.y < m_Params.positionClampMin.y * height) {
    m_TargetPosition.y = m_Params.positionClampMin.y * height;
  } else if (m_TargetPosition.y > m_Params.positionClampMax.y * height) {
    m_TargetPosition.y = m_Params.positionClampMax.y * height;
  }
  m_TargetPosition.z = 0.0f;
  m_Moving = true;
}

void HUDScreen::MoveTowardsTarget() {
  if (!m_Moving) return;
  // If movement was switched off since the target was set, this frame still advances the stored
  // position but applies no pose, and the next call returns at once.
  m_Moving = g_HudMovementEnabled;
  const vec3 d = m_TargetPosition - m_CurrentPosition;
  if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > kSettleDistance) {
    // The step is a share of the remaining distance, so the motion slows as it nears the target: a
    // factor of 5 and a frame of 0.02 seconds cover a tenth of what is left.
    const float step = GetTimeDelta() * m_Params.moveSpeedFactor;
    vec3 next = m_CurrentPosition;
    next.x += (m_TargetPosition.x - next.x) * step;
    next.y += (m_TargetPosition.y - next.y) * step;
    m_CurrentPosition = next;
    if (m_Moving) ApplyPose(next, m_CurrentAngle, true);
  } else {
    m_Moving = false;
  }
}

// Rotates the screen and shifts it so that the pivot, a fraction of the screen's size, stays in
// place apart from the wanted offset. The shift is the pivot minus the rotated pivot: for a pivot
// of (640, 360) and 90 degrees the rotated point is (-360, 640), so the shift is (1000, -280).
// Without placement only the rotation and the stored position change.
void HUDScreen::ApplyPose(const vec3& position, float angle, bool placement) {
  SetRotation(angle);
  m_CurrentPosition = position;
  if (!placement) return;
  const float px = m_Params.pivot.x * GetWidth();
  const float py = m_Params.pivot.y * GetHeight();
  const float radians = angle * kDegToRad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  SetRelativePos(position.x + px - (px * c - py * s), position.y + py - (px * s + py * c));
}

// ---- the network layout ---------------------------------------------------------------------

HUDComponent* HUDNetScreen::GetNetWidget(int index) {
  if (index < kChatListIndex || index > kConnectionProblemsIndex) return nullptr;
  HUDComponent*& cached = m_NetWidgets[index - kChatListIndex];
  // Only a found widget is cached. While the entry is empty or no manager is set, the lookup is
  // repeated on each call, so a widget that registers late is still found.
  if (!cached && GetHUDManager()) cached = GetHUDManager()->GetTyped(index);
  return cached;
}

bool HUDNetScreen::UpdateNet(IGSObject* gameMode) {
  RefreshComponents();
  // Visibility is set again on each call from the mode's answer; an object that is not a GameMode
  // leaves it unchanged.
  if (const auto* mode = dynamic_cast<const GameMode*>(gameMode)) SetVisible(!mode->HidesNetHud());
  // The connection-problems indicator is not part of this game's layouts.
  return false;
}

namespace {
vec3 Colour(const NetColor& colour) { return vec3(colour.r, colour.g, colour.b); }
}  // namespace

void HUDNetScreen::ShowChatMessage(const std::wstring& text, const NetColor& colour) {
  // The static_cast relies on GetTyped returning only widgets of the entry's class, so the
  // manager's class for the three message list entries has to stay compatible with HudMessages. A
  // message without a list is dropped.
  if (auto* list = static_cast<HudMessages*>(GetNetWidget(kChatListIndex))) list->AddMessage(text, Colour(colour));
}

void HUDNetScreen::ShowUrgentMessage(const std::wstring& text, const NetColor& colour) {
  if (auto* list = static_cast<HudMessages*>(GetNetWidget(kUrgentListIndex))) list->AddMessage(text, Colour(colour));
}

void HUDNetScreen::ShowSymbolicMessage(const std::wstring& html, const NetColor& colour) {
  if (auto* list = static_cast<HudMessages*>(GetNetWidget(kSymbolicListIndex))) list->AddMessage(html, Colour(colour));
}

void HUDNetScreen::OpenChatEdit(int mode) {
  if (auto* edit = dynamic_cast<HUDNetChatEdit*>(GetNetWidget(kChatEditIndex))) edit->RequestOpen(mode);
}

void HUDNetScreen::ShowConnectionProblems(int value) {
  if (auto* display = dynamic_cast<HUDNetConnectionProblems*>(GetNetWidget(kConnectionProblemsIndex))) {
    display->SetStatus(value, false);
  }
}

bool HUDNetScreen::OpenVoiceMenu() {
  for (HUDComponent* component : GetComponents()) {
    auto* voice = dynamic_cast<HUDNetVoice*>(component);
    // Skips menus that are already open, so the first voice widget not yet visible is opened. The
    // result is false when there is none or all are showing.
    if (!voice || voice->IsVisible()) continue;
    voice->ShowMenu();
    return true;
  }
  return false;
}

bool HUDNetScreen::IsTeamGame() const {
  // The team modes of the action framework say so through their class.
  static CRTTI* const teamMode = engine::rtti::FindClassByName("GameModeTeam");
  const GameMode* mode = CurrentGameMode();
  return teamMode && mode && mode->GetRTTI()->FromClass(teamMode);
}
