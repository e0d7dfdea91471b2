// The level's UI start-up and reload, its movie view, the sun's shadow and
// the developer's free-camera tools.

#include <cmath>
#include <memory>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Movie.h"

namespace {

constexpr float kSunShadowMinHeight = 0.707f;
constexpr float kSunShadowSpread = 1.9993963f;
constexpr int kUIScreenPackagePriority = 0x7fffffff;
constexpr const char* kLevelUIScreenClass = "UIScreenPackage";

// Reads a field of a movie object by name through its run-time type data, so the movie's class
// need not be known here. The fallback is returned when the field does not exist or holds another
// type than T. The movie itself must not be null.
template <typename T>
T ReadMovieField(IGSObject* movie, const char* name, T fallback) {
  const auto* field = dynamic_cast<const CRTTIFieldTyped<T>*>(movie->GetRTTI()->FindField(name));
  return field ? field->GetValue(movie) : fallback;
}

// What ReloadUI keeps of a detached child, so that its size and place can be scaled to the new
// screen size later.
struct LevelRememberedChild {
  IUIElement* element;
  float width;
  float height;
  float x;
  float y;
};

// Null when there is no free camera or it lacks the interface, so callers test only the result.
IBaseCamera* LevelFreeCamera() { return dynamic_cast<IBaseCamera*>(g_GameDeveloperState.freeCamera); }
ILaserPointerCamera* LevelLaserCamera() { return dynamic_cast<ILaserPointerCamera*>(g_GameDeveloperState.freeCamera); }

}  // namespace

void Level::AddMovieView() {
  movieView = AddView("MovieView", nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
  ListenerOnViewActive(movieView, true);
  MovieSetView(movieView);
}

// The index alone does not prove that the view exists, because it is reset to 0 and not to a
// negative value. The lookup by name must agree with it before anything is removed.
void Level::RemoveMovieView() {
  if (movieView < 0 || FindView("MovieView") != movieView) return;
  RemoveView(movieView);
  ListenerOnViewActive(movieView, false);
  movieView = 0;
}

void Level::OnMovieStart(IGSObject* movie) {
  (void)movie;
  if (movieViewEnabled) OnMovieViewBegin();
}

void Level::OnMovieEnd(IGSObject* movie) {
  (void)movie;
  if (movieViewEnabled) OnMovieViewEnd();
}

// A Movie answers with its own movie name, another object with its object name, and null with an
// empty string.
qrv::string Level::GetMovieNameOf(const IGSObject* movie) {
  if (const auto* film = dynamic_cast<const Movie*>(movie)) return film->GetMovieName();
  return qrv::string(movie ? movie->GetName() : "");
}

// Fields the movie lacks get neutral values: no loop, start and end time 0, speed 1. A null movie
// plays nothing and gives 0.
int Level::PlayMovie(IGSObject* movie) {
  if (!movie) return 0;
  return MoviePlay(GetMovieNameOf(movie).c_str(), ReadMovieField<bool>(movie, "m_Loop", false),
                   ReadMovieField<bool>(movie, "bUseLevelTrack", false), movie,
                   ReadMovieField<float>(movie, "fStartTime", 0.0f), ReadMovieField<float>(movie, "fEndTime", 0.0f),
                   ReadMovieField<float>(movie, "fSpeed", 1.0f), ReadMovieField<bool>(movie, "bIsIntroMovie", false));
}

// Keeps the shadow direction from getting too flat when the sun is low; the sky's own sun
// direction is not changed. A zero sun vector leaves the last shadow direction in place.
void Level::UpdateSunShadowDirection() {
  vec3 sun = SkyGetSunDir();
  if (sun.x == 0.0f && sun.y == 0.0f && sun.z == 0.0f) return;
  if (sun.y < kSunShadowMinHeight) {
    // The two constants multiply to about 1, so the height becomes nearly equal to the horizontal
    // length, an angle of about 45 degrees. A sun at (0.8, 0.6, 0) gets a height of about 0.8 and
    // is normalized to about (0.707, 0.707, 0).
    sun.y = kSunShadowMinHeight * std::sqrt(kSunShadowSpread * (sun.x * sun.x + sun.z * sun.z));
    const float length = std::sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z);
    if (length > 0.0f) sun = vec3(sun.x / length, sun.y / length, sun.z / length);
  }
  SkySetSunShadowDir(sun);
}

vec3 Level::GetViewPosition() const {
  IBaseCamera* camera = GetViewCamera(0);
  return camera ? camera->GetPosition() : vec3();
}

// The view looks against the camera's forward vector, hence the negation. Without a camera the
// result is still a unit vector, so a ray built from it keeps its length.
vec3 Level::GetViewDirection() const {
  IBaseCamera* camera = GetViewCamera(0);
  if (!camera) return vec3(0.0f, 0.0f, 1.0f);
  const vec3 forward = camera->GetForwardVector();
  return vec3(-forward.x, -forward.y, -forward.z);
}

qrv::string Level::GetCommonPackName() const {
  qrv::string name(GetName());
  name += qrv::string("_Common");
  return name;
}

// Without a game the old size stays. ReloadUI depends on these fields holding the previous size
// until this call overwrites them.
void Level::UpdateScreenSize() {
  if (!g_pGame) return;
  screenWidth = static_cast<float>(g_pGame->GetScreenWidth());
  screenHeight = static_cast<float>(g_pGame->GetScreenHeight());
}

// The UI manager must be up and the elements registered before a pack or screen loads. With
// SaveUiPacks on, the packs are saved in place of loading the start pack, and the start screen is
// then loaded and bound as in LoadStartUI.
void Level::InitUI() {
  InitUIManager();
  SetRenderFlag(true);
  ShowUIManager(true);
  RegisterUiElements();
  if (!g_DeveloperOptions.SaveUiPacks) {
    LoadStartUI();
    return;
  }
  OnUIPackLoading();
  SaveUIPacks();
  if (startScreen >= 0) LoadUIScreen(startScreen);
  BindUIScreens();
  OnUIScreenPackageTaken();
}

// The order matters: the pack comes before the screen, and the screen must be loaded before
// BindUIScreens asks for it.
void Level::LoadStartUI() {
  LoadStartUIPack();
  if (startScreen >= 0) LoadUIScreen(startScreen);
  BindUIScreens();
  OnUIScreenPackageTaken();
}

void Level::LoadStartUIPack() {
  const int pack = GetStartUIPack();
  if (pack >= 0) LoadUIPackAndNotify(pack);
}

// Children of the screen package that should survive must be detached before this call, as
// ReloadUI does.
void Level::UnloadUI() {
  UnloadUIScreens();
  UnloadUISkins();
  // The screens went with the unload.
  uiScreenPackage = nullptr;
}

// Makes the start screen the level's screen package and hides it. When there is no such screen,
// the package pointer stays as it was.
void Level::BindUIScreens() {
  IUIScreen* screen = GetUIScreen(startScreen);
  if (!screen) return;
  uiScreenPackage = screen;
  HideUIScreen(startScreen);
}

// Rebuilds the UI while keeping the elements attached to the screen package: they are detached,
// the UI is unloaded and its start pack loaded again, and they are then scaled and attached to the
// new package.
void Level::ReloadUI() {
  std::vector<LevelRememberedChild> remembered;
  if (uiScreenPackage) {
    // Detached, they outlive the unload and join the new package.
    while (!uiScreenPackage->GetChildren().empty()) {
      IUIElement* child = uiScreenPackage->GetChildren().front();
      child->DetachFromParent();
      remembered.push_back(
          LevelRememberedChild{child, child->GetWidth(), child->GetHeight(), child->GetX(), child->GetY()});
    }
  }
  UnloadUI();
  OnUIUnloaded();
  LoadStartUIPack();
  if (!remembered.empty()) {
    // The old size has to be copied before UpdateScreenSize replaces it. Going from 1280x720 to
    // 1920x1080 gives a scale of 1.5 both ways, so a child at x 100 with width 200 ends at x 150
    // with width 300. An old size of 0 gives a scale of 1 instead of a division by zero.
    const float oldWidth = screenWidth;
    const float oldHeight = screenHeight;
    UpdateScreenSize();
    const float scaleX = oldWidth != 0.0f ? screenWidth / oldWidth : 1.0f;
    const float scaleY = oldHeight != 0.0f ? screenHeight / oldHeight : 1.0f;
    // UnloadUI cleared the package pointer, so unless a hook has set one since, this call
    // registers and loads a fresh package.
    IUIScreen* package = GetUIScreenPackage(this);
    for (LevelRememberedChild& child : remembered) {
      child.element->SetRelativePos(child.x * scaleX, child.y * scaleY);
      child.element->SetSize(child.width * scaleX, child.height * scaleY);
      if (package) package->AttachChild(child.element);
    }
  }
  BindUIScreens();
  OnUIScreenPackageTaken();
}

void Level::LoadUIPackAndNotify(int pack) {
  OnBeforeUIPackLoad(pack);
  OnUIPackLoading();
  LoadUIPack(pack);
}

void Level::UnloadUIPackAndNotify(int pack) {
  UnloadUIPack(pack);
  OnAfterUIPackUnload(pack);
}

// Id 0 means nothing is held. The object is looked up on each call, so no pointer to it is kept
// between frames.
IGSObject* Level::GetHeldObject() const {
  return heldObjectId && g_pObjectManager ? g_pObjectManager->FindObjectByID(heldObjectId) : nullptr;
}

// The tools work only while view 0 really shows the free camera; a free camera that exists but is
// not in view is not enough.
bool Level::CanUseFreeCameraTools() const {
  IBaseCamera* freeCamera = LevelFreeCamera();
  return freeCameraToolsEnabled && freeCamera && GetViewCamera(0) == freeCamera;
}

bool Level::TraceFromView(SCollision& hit, vec3& end) {
  const vec3 from = GetViewPosition();
  const vec3 direction = GetViewDirection();
  end = vec3(from.x + direction.x * toolReach, from.y + direction.y * toolReach, from.z + direction.z * toolReach);
  // The earlier kinds only shorten the ray; the last one decides. The tools
  // reach for what stands in the world: static geometry and placed objects.
  constexpr uint32_t kToolTraceFlags = kTraceStatic | kTraceControlObjects;
  Raytrace(17, &hit, from, end, kToolTraceFlags, nullptr, 0, 0);
  Raytrace(4, &hit, from, end, kToolTraceFlags, nullptr, 0, 0);
  // Drops what the first two traces found, so that the caller sees only the result of the last
  // one.
  hit = SCollision{};
  return Raytrace(2, &hit, from, end, kToolTraceFlags, nullptr, 0, 0);
}

// True means the press was used up by claiming the laser, and the caller does nothing more. On the
// next press this level is already the owner, so the answer is false and the tool acts.
bool Level::AskFreeCameraForLaser() {
  ILaserPointerCamera* laser = LevelLaserCamera();
  // Once asked, the level's tools pick again, laser or not: a game without
  // the pointer's class must not lose its tools to the asking.
  if (!laser || laser->HasLaser() || laser->GetLaserOwner() == this) return false;
  laser->SetLaserOwner(this);
  return true;
}

void Level::DropFreeCameraLaser() {
  ILaserPointerCamera* laser = LevelLaserCamera();
  if (!laser) return;
  laser->ForgetPickedModels();
  // The camera keeps its owner to time the pointer's bob: a level gone from
  // under it must never stay its owner, in view or not.
  const bool inView = LevelFreeCamera() && GetViewCamera(0) == LevelFreeCamera();
  // Out of view, only this level's own claim is given up; another owner keeps the laser.
  if (inView || laser->GetLaserOwner() == this) laser->SetLaserOwner(nullptr);
}

// True only when a model object was hit. Other objects take the damage too but give false, so
// false does not mean a miss. An object being held is let go only once the trace has found a
// target.
bool Level::FreeCameraShoot() {
  if (!CanUseFreeCameraTools() || AskFreeCameraForLaser()) return false;
  SCollision hit;
  vec3 end;
  if (!TraceFromView(hit, end) || !hit.object) return false;
  FreeCameraRelease();
  hit.object->TakeDamage(shotDamage, 1, nullptr, hit.position, GetViewDirection(), hit.element);
  auto* gameObject = dynamic_cast<GameObject*>(hit.object);
  return gameObject && gameObject->IsModelObject();
}

void Level::FreeCameraGrab() {
  if (!CanUseFreeCameraTools() || AskFreeCameraForLaser()) return;
  SCollision hit;
  vec3 end;
  if (!TraceFromView(hit, end) || !hit.object) return;
  IGSObject* object = hit.object->GetGSObject();
  auto* clutchable = dynamic_cast<IClutchable*>(object);
  if (!clutchable) return;
  // The old object is released only now that a new one is certain, so a failed grab keeps the
  // current hold. It must also come before the new id is set, because releasing clears the id and
  // the distance.
  FreeCameraRelease();
  clutchable->Grab(hit.position);
  heldObjectId = object->GetID();
  // The held object moves in our post-update, which needs the frame handler.
  RegisterFrameHandler(0);
  const vec3 from = GetViewPosition();
  const vec3 d(hit.position.x - from.x, hit.position.y - from.y, hit.position.z - from.z);
  // Measured to the point that was hit, not to the object's origin, so the grabbed point stays as
  // far away as it was. From (0, 0, 0) to a hit at (3, 0, 4) the distance is 5.
  holdDistance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// May be called with nothing held; then it just clears fields that are already clear.
void Level::FreeCameraRelease() {
  if (auto* held = dynamic_cast<IClutchable*>(GetHeldObject())) held->Release();
  heldObjectId = 0;
  holdDistance = 0.0f;
}

// Each update puts the grabbed point on the current line of sight at the stored distance, so the
// object follows the view. While the tools cannot be used it is not moved, but the hold remains.
void Level::OnPostUpdate() {
  GameObject::OnPostUpdate();
  auto* held = dynamic_cast<IClutchable*>(GetHeldObject());
  if (!held || !CanUseFreeCameraTools()) return;
  const vec3 from = GetViewPosition();
  const vec3 direction = GetViewDirection();
  held->MoveGrabTo(vec3(from.x + direction.x * holdDistance, from.y + direction.y * holdDistance,
                        from.z + direction.z * holdDistance));
}

// True tells that the input was used. The grab button counts on press and release, the shoot
// button only on press.
bool Level::OnInputMouseButton(int button, bool pressed) {
  if (!CanUseFreeCameraTools()) return false;
  if (button == kGrabMouseButton) {
    if (pressed) {
      FreeCameraGrab();
    } else {
      FreeCameraRelease();
    }
    return true;
  }
  if (button == kShootMouseButton && pressed) {
    FreeCameraShoot();
    return true;
  }
  return false;
}

bool Level::OnInputJoyAxis(int pad, int axis, float value) {
  (void)pad;
  if (!CanUseFreeCameraTools()) return false;
  // An axis reports values, not presses, so the threshold divides grab from release. Each report
  // above it runs the grab again, and a value at or below it lets go.
  if (axis == kGrabJoyAxis) {
    if (value > kJoyAxisThreshold) {
      FreeCameraGrab();
    } else {
      FreeCameraRelease();
    }
    return true;
  }
  if (axis == kShootJoyAxis && value > kJoyAxisThreshold) {
    FreeCameraShoot();
    return true;
  }
  return false;
}

// Returns the level's package, or creates it on first need: a screen of the highest int priority
// is registered, loaded, stored in the level and hidden. Null when the level is null or the screen
// cannot be loaded.
IUIScreen* GetUIScreenPackage(Level* level) {
  if (!level) return nullptr;
  if (IUIScreen* kept = level->GetUIScreenPackageElement()) return kept;
  const int screen = level->RegisterUIScreen("", kUIScreenPackagePriority, -1, kLevelUIScreenClass, -1);
  if (!level->LoadUIScreen(screen)) return nullptr;
  IUIScreen* element = level->GetUIScreen(screen);
  if (!element) return nullptr;
  level->SetUIScreenPackageElement(element);
  level->HideUIScreen(screen);
  return element;
}

float GetDayLightAmount() { return g_pTools ? g_pTools->GetNamedValue("daylightamount") : 0.0f; }

void RegisterUINamedFrames(ILevel* level) {
  // The order matters because the second loop repeats by position. Index 4 is "FocusEndShowValue",
  // so the last 9 of the 13 names are added again, 22 calls in all. A name inserted before it
  // would shift that start.
  static constexpr const char* kNames[] = {
      "Show", "EndShow", "Hide", "EndHide", "FocusEndShowValue", "DisableHideValue", "EndDisableHideValue",
      "DisableShowValue", "EndDisableShowValue", "FocusDisableHideValue", "FocusEndDisableHideValue",
      "FocusDisableShowValue", "FocusEndDisableShowValue"};
  if (!level) return;
  for (const char* name : kNames) level->AddUINamedFrameName(name);
  // The focus names from "FocusEndShowValue" on are announced twice.
  for (size_t i = 4; i < std::size(kNames); ++i) level->AddUINamedFrameName(kNames[i]);
}
