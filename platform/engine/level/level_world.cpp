/*
 * Answers a level's world queries and fills its world from the keywords of a level file.
 * ReadWorldKeyword hands each keyword to its reader, which checks the values before passing them
 * to the collision world, the roads, the grass or the static instances; any failure is logged and
 * returned as false. Traces go on to the collision world and are counted on the way. Views are
 * slots in a vector whose index is the view id, and the viewer, distance and sight queries all
 * find their cameras through GetViewCamera.
 */
#include "platform/engine/level/level_world.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/ConfigScriptParser.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/light_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/world_limits.h"
#include "platform/filesystem/crash_log.h"

namespace {

// Always returns false, so a reader can log and fail in one statement.
bool WorldKeywordFail(const std::string& source, const std::string& why) {
  CrashLogWarning("[LoadLevel] %s: %s\n", source.c_str(), why.c_str());
  return false;
}

constexpr float kMaxWorldGravity = 98100.0f;

// Fails on a parameter of another type and on one outside the world limits. In the second case out
// has already been written, so callers must not use it after false.
bool WorldVec3(const CWVPARSE_KEYWORD& keyword, int n, vec3& out) {
  const auto* v = dynamic_cast<const CWVPARSE_VEC3*>(keyword.Param(n));
  if (!v) return false;
  out = vec3(v->value[0], v->value[1], v->value[2]);
  return engine::IsWorldVector(out);
}

bool WorldInt(const CWVPARSE_KEYWORD& keyword, int n, int& out) {
  const auto* v = dynamic_cast<const CWVPARSE_INT*>(keyword.Param(n));
  if (!v) return false;
  out = v->value;
  return true;
}

bool WorldFloat(const CWVPARSE_KEYWORD& keyword, int n, float& out) {
  const auto* v = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(n));
  if (!v) return false;
  out = v->value;
  return engine::IsWorldCoordinate(out);
}

// Appends exactly `count` material numbers read from the text; false for anything else.
bool ReadSurfaceRow(const std::string& text, int count, std::vector<int>& out) {
  const char* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    // strtol sets errno on a range error but does not clear it on success, so an old value would
    // fail a good number.
    errno = 0;
    const long material = std::strtol(p, &end, 10);
    // An end that has not moved means no number was left, which is how a row that is too short
    // fails. With count 2, "6 8" passes; with count 3 the third read finds nothing, and with count
    // 1 the leftover 8 fails the final check. Numbers read before the failure stay in out, so the
    // caller has to drop the whole list.
    if (end == p || errno == ERANGE || material < 0 || material > 0xffff) return false;
    out.push_back(static_cast<int>(material));
    p = end;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

// Appends exactly `count` heights read from the text; false for anything else.
bool ReadHeightRow(const std::string& text, int count, std::vector<float>& out) {
  const char* p = text.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    errno = 0;
    const float h = std::strtof(p, &end);
    // Same scheme as the surface row, with the world's coordinate limits in place of the material
    // range.
    if (end == p || errno == ERANGE || !engine::IsWorldCoordinate(h)) return false;
    out.push_back(h);
    p = end;
  }
  while (*p == ' ' || *p == '\t') ++p;
  return *p == '\0';
}

}  // namespace

CLevelWorld::CLevelWorld() : collision_(std::make_unique<CCollisionWorld>()) {}

CLevelWorld::~CLevelWorld() = default;

// The downcast holds only while every CLevelWorld is the base part of an ILevel; one created on
// its own must not call this.
const ILevel& CLevelWorld::Level() const { return static_cast<const ILevel&>(*this); }

bool CLevelWorld::Raytrace(uint8_t kind, SCollision* out, const vec3& from, vec3& to, uint32_t flags,
                           const IControlObject* ignored, int word1, int word2) {
  (void)kind, (void)word1, (void)word2;
  ++traceCount_;
  return collision_->Trace(Level(), from, to, flags, ignored, out);
}

// Mind the argument order against the other overload: here the collision mask comes before the
// ignored object and the flags come last.
bool CLevelWorld::Raytrace(SCollision* out, const vec3& from, vec3& to, uint32_t collisionMask,
                           const IControlObject* ignored, uint32_t flags) {
  ++traceCount_;
  return collision_->Trace(Level(), from, to, flags, ignored, out, collisionMask);
}

void CLevelWorld::BeginTraceRegion(const vec3& reach, uint32_t flags, const IControlObject* ignored) {
  collision_->BeginTraceRegion(Level(), reach, flags, ignored);
}

void CLevelWorld::EndTraceRegion() { collision_->EndTraceRegion(); }

bool CLevelWorld::Raytest(uint8_t kind, const vec3& from, const vec3& to, uint32_t flags,
                          const IControlObject* ignored, int word1, int word2) {
  (void)kind, (void)word1, (void)word2;
  ++traceCount_;
  // Trace takes its end point by reference and may move it to the hit, so it gets a copy and the
  // caller's point stays as it was. The null result asks for a plain yes or no.
  vec3 end = to;
  return collision_->Trace(Level(), from, end, flags, ignored, nullptr);
}

int CLevelWorld::AddView(const char* name, IBaseCamera* camera, float x, float y, float width, float height) {
  SView view;
  view.name = name ? name : "";
  view.x = x;
  view.y = y;
  view.width = width;
  view.height = height;
  view.used = true;
  // Reuse a removed slot so ids stay small.
  size_t slot = 0;
  while (slot < views_.size() && views_[slot].used) ++slot;
  // With views 0, 1 and 2 and view 1 removed, the next view gets id 1 again, so an id kept from
  // before the removal then names the new view.
  if (slot == views_.size()) views_.push_back(view);
  else views_[slot] = view;
  // Comes after the slot is filled, because SetViewCamera refuses an unused one. Its result is not
  // passed on: a camera that is refused leaves a view without one, and the id is still returned.
  SetViewCamera(static_cast<int>(slot), camera);
  return static_cast<int>(slot);
}

bool CLevelWorld::RemoveView(int view) {
  if (view < 0 || view >= static_cast<int>(views_.size()) || !views_[view].used) return false;
  // The camera is detached while the slot still counts as used, so it gets its OnDetachedFromView
  // call. The slot is then blanked rather than erased, which keeps the ids of the later views.
  SetViewCamera(view, nullptr);
  views_[view] = SView{};
  return true;
}

bool CLevelWorld::SetViewActive(int view, bool active) {
  if (view < 0 || view >= static_cast<int>(views_.size()) || !views_[view].used) return false;
  views_[view].active = active;
  return true;
}

bool CLevelWorld::IsViewActive(int view) const {
  return view >= 0 && view < static_cast<int>(views_.size()) && views_[view].used && views_[view].active;
}

int CLevelWorld::GetViewCount() const {
  int count = 0;
  for (const SView& view : views_) count += view.used ? 1 : 0;
  return count;
}

IBaseCamera* CLevelWorld::GetViewCamera(int view) const {
  if (view < 0 || view >= static_cast<int>(views_.size()) || !views_[view].used) return nullptr;
  const SView& entry = views_[view];
  // The view holds an id and not a pointer, so the object is looked up on each call and a deleted
  // camera gives null.
  IGSObject* object = engine::ObjectManager().FindObjectByID(entry.cameraId);
  if (!object) return nullptr;
  const std::type_info* type = &typeid(*object);
  // The address alone would not do, since a new object of another class can take the place of a
  // deleted one. When address and class both match, the earlier cast result still holds, including
  // a null one for an object that is no camera.
  if (object != entry.castFrom || type != entry.castType) {
    entry.castFrom = object;
    entry.castType = type;
    entry.castCamera = dynamic_cast<IBaseCamera*>(object);
  }
  return entry.castCamera;
}

bool CLevelWorld::SetViewCamera(int view, IBaseCamera* camera) {
  if (view < 0 || view >= static_cast<int>(views_.size()) || !views_[view].used) return false;
  auto* object = dynamic_cast<IGSObject*>(camera);
  // Refused before anything changes, so the view keeps its present camera.
  if (camera && !object) return false;
  IBaseCamera* previous = GetViewCamera(view);
  // Setting the same camera again is a success without a detach and attach pair.
  if (previous == camera) return true;
  if (previous) previous->OnDetachedFromView();
  // The id is stored between the two calls: the old camera is told while the view still names it,
  // and the new one once the view already does. Id 0 stands for no camera.
  views_[view].cameraId = object ? object->GetID() : 0;
  if (camera) camera->OnAttachedToView();
  return true;
}

// Views are asked in slot order, and an active view whose camera is gone is passed over for the
// next one.
IBaseCamera* CLevelWorld::GetCurrentViewer() const {
  for (size_t view = 0; view < views_.size(); ++view) {
    if (!views_[view].used || !views_[view].active) continue;
    if (IBaseCamera* camera = GetViewCamera(static_cast<int>(view))) return camera;
  }
  return nullptr;
}

float CLevelWorld::GetViewerDistance2(const vec3& point) const {
  const IBaseCamera* viewer = GetCurrentViewer();
  // Without a viewer everything counts as infinitely far, so a test for nearness fails.
  if (!viewer) return std::numeric_limits<float>::max();
  const vec3 d = point - viewer->GetPosition();
  // Left squared to save the root; compare it with a squared range, for instance 90000 for 300
  // units.
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

bool CLevelWorld::IsInActiveView(const vec3& centre, float radius) const {
  for (size_t view = 0; view < views_.size(); ++view) {
    if (!views_[view].used || !views_[view].active) continue;
    const IBaseCamera* camera = GetViewCamera(static_cast<int>(view));
    if (camera && camera->IsInFrustum(centre, radius)) return true;
  }
  return false;
}

// The match is exact, including case. AddView does not refuse a name already in use, so the lowest
// slot wins among views that share one.
int CLevelWorld::FindView(const char* name) const {
  if (!name) return -1;
  for (size_t i = 0; i < views_.size(); ++i) {
    if (views_[i].used && views_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void CLevelWorld::EnableViewUnderwaterEffects(int view, bool enable) {
  if (view >= 0 && view < static_cast<int>(views_.size()) && views_[view].used) views_[view].underwater = enable;
}

bool CLevelWorld::AreViewUnderwaterEffectsEnabled(int view) const {
  return view >= 0 && view < static_cast<int>(views_.size()) && views_[view].used && views_[view].underwater;
}

// Collected anew on each call by casting every object of the level; the pointers are borrowed from
// the level and not owned.
std::vector<ILightObject*> CLevelWorld::GetLights() const {
  std::vector<ILightObject*> lights;
  for (IGSObject* object : Level().GetObjects()) {
    if (auto* light = dynamic_cast<ILightObject*>(object)) lights.push_back(light);
  }
  return lights;
}

std::vector<IBaseCamera*> CLevelWorld::GetCameras() const {
  std::vector<IBaseCamera*> cameras;
  for (IGSObject* object : Level().GetObjects()) {
    if (auto* camera = dynamic_cast<IBaseCamera*>(object)) cameras.push_back(camera);
  }
  return cameras;
}

bool CLevelWorld::ReadTerrainKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source) {
  if (collision_->HasTerrain()) return WorldKeywordFail(source, "second terrain");
  STerrain terrain;
  // The sizes are tested as "not greater than zero" so that NaN fails too. Two samples a side is
  // the least that spans a cell.
  if (!WorldVec3(keyword, 0, terrain.origin) || !WorldFloat(keyword, 1, terrain.sizeX) ||
      !WorldFloat(keyword, 2, terrain.sizeZ) || !WorldInt(keyword, 3, terrain.samplesX) ||
      !WorldInt(keyword, 4, terrain.samplesZ) || !(terrain.sizeX > 0.0f) || !(terrain.sizeZ > 0.0f) ||
      terrain.samplesX < 2 || terrain.samplesZ < 2 ||
      terrain.samplesX > CCollisionWorld::kMaxTerrainSamples || terrain.samplesZ > CCollisionWorld::kMaxTerrainSamples) {
    return WorldKeywordFail(source, "bad terrain");
  }
  int rows = 0;
  for (const CWVPARSE_KEYWORD* row = keyword.child; row; row = row->next) {
    // Rows are appended one after another, so the sample in column x of row z ends up at z *
    // samplesX + x. The rows "0 1 0" and "0 2 0" give 0 1 0 0 2 0, with the 2 at index 4.
    const auto* text = dynamic_cast<const CWVPARSE_STRING*>(row->Param(0));
    // The row count is tested before the text is read, so a surplus row fails at once instead of
    // growing the heights.
    if (std::strcmp(row->name, "row") != 0 || !text || rows >= terrain.samplesZ ||
        !ReadHeightRow(text->ansi, terrain.samplesX, terrain.heights)) {
      return WorldKeywordFail(source, "bad terrain row " + std::to_string(rows));
    }
    ++rows;
  }
  // Everything was gathered in a local terrain, so a failed read leaves the collision world
  // without one. A terrain that SetTerrain refuses gets this message too.
  if (rows != terrain.samplesZ || !collision_->SetTerrain(terrain)) {
    return WorldKeywordFail(source, "terrain wants " + std::to_string(terrain.samplesZ) + " rows");
  }
  return true;
}

bool CLevelWorld::ReadSurfaceKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source) {
  STerrainSurface surface;
  // Keywords take effect in file order, so a surface placed above its terrain fails.
  if (!collision_->HasTerrain()) return WorldKeywordFail(source, "surface without a terrain before it");
  // Counts cells and not samples, so a single cell a side is enough here where the terrain needs
  // two samples.
  if (!WorldInt(keyword, 0, surface.cellsX) || !WorldInt(keyword, 1, surface.cellsZ) || surface.cellsX < 1 ||
      surface.cellsZ < 1 || surface.cellsX > CCollisionWorld::kMaxTerrainSamples ||
      surface.cellsZ > CCollisionWorld::kMaxTerrainSamples) {
    return WorldKeywordFail(source, "bad surface");
  }
  int rows = 0;
  for (const CWVPARSE_KEYWORD* row = keyword.child; row; row = row->next) {
    const auto* text = dynamic_cast<const CWVPARSE_STRING*>(row->Param(0));
    if (std::strcmp(row->name, "row") != 0 || !text || rows >= surface.cellsZ ||
        !ReadSurfaceRow(text->ansi, surface.cellsX, surface.materials)) {
      return WorldKeywordFail(source, "bad surface row " + std::to_string(rows));
    }
    ++rows;
  }
  if (rows != surface.cellsZ || !collision_->SetTerrainSurface(surface)) {
    return WorldKeywordFail(source, "surface wants " + std::to_string(surface.cellsZ) + " rows");
  }
  return true;
}

// Keyword names are compared with case. Each branch either applies its keyword and returns true or
// logs the reason and returns false.
bool CLevelWorld::ReadWorldKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source) {
  if (std::strcmp(keyword.name, "terrain") == 0) return ReadTerrainKeyword(keyword, source);
  if (std::strcmp(keyword.name, "surface") == 0) return ReadSurfaceKeyword(keyword, source);
  if (std::strcmp(keyword.name, "road") == 0) {
    const auto* name = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
    // Names must be unique because GetRoadByName returns the first match and a second road of the
    // same name could not be reached.
    if (!name || name->ansi.empty() || GetRoadByName(name->ansi.c_str())) return WorldKeywordFail(source, "bad road");
    SRoad road;
    road.name = name->ansi;
    for (const CWVPARSE_KEYWORD* point = keyword.child; point; point = point->next) {
      vec3 at;
      if (std::strcmp(point->name, "point") != 0 || !WorldVec3(*point, 0, at))
        return WorldKeywordFail(source, "bad road point");
      road.points.push_back(at);
    }
    // Added only once all its points are read, so a bad point leaves no half-built road. Growing
    // the vector can move the roads and invalidate pointers handed out by GetRoadByName.
    roads_.push_back(road);
    return true;
  }
  if (std::strcmp(keyword.name, "gravity") == 0) {
    float gravity = 0.0f;
    // A hundred times the earth's pull is beyond any track and still steps.
    if (!WorldFloat(keyword, 0, gravity) || std::fabs(gravity) > kMaxWorldGravity) {
      return WorldKeywordFail(source, "bad gravity");
    }
    gravity_ = gravity;
    return true;
  }
  if (std::strcmp(keyword.name, "grass") == 0) {
    vec3 low, high;
    float density = 0.0f;
    // Only x and z are checked for order, since height plays no part in a patch. Equal corners are
    // allowed, and the negated comparisons also turn away NaN.
    if (!WorldVec3(keyword, 0, low) || !WorldVec3(keyword, 1, high) || !WorldFloat(keyword, 2, density) ||
        !(low.x <= high.x) || !(low.z <= high.z) || !(density >= 0.0f && density <= 1.0f)) {
      return WorldKeywordFail(source, "bad grass");
    }
    AddGrassPatch(SGrassPatch{low.x, low.z, high.x, high.z, density});
    return true;
  }
  if (std::strcmp(keyword.name, "water") == 0) {
    float level = 0.0f;
    if (!WorldFloat(keyword, 0, level)) return WorldKeywordFail(source, "bad water");
    SetWaterLevel(level);
    return true;
  }
  if (std::strcmp(keyword.name, "simple") == 0) {
    SSimpleObject object;
    int flags = 0;
    // The comma expression copies the flags into the object just before it is added; the chain
    // gets there only when all four reads have succeeded.
    if (!WorldInt(keyword, 0, object.id) || !WorldInt(keyword, 1, flags) || !WorldVec3(keyword, 2, object.boxMin) ||
        !WorldVec3(keyword, 3, object.boxMax) || !AddSimpleObject((object.flags = static_cast<uint32_t>(flags), object))) {
      return WorldKeywordFail(source, "bad simple object");
    }
    return true;
  }
  if (std::strcmp(keyword.name, "instance") == 0) return ReadInstanceKeyword(keyword, source);
  return WorldKeywordFail(source, std::string("unknown keyword ") + keyword.name);
}

// instance(mesh, skin, persistent id, kind, position, forward[, scale])
bool CLevelWorld::ReadInstanceKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source) {
  const auto* mesh = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  const auto* skin = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(1));
  int persistentId = -1;
  int kind = 0;
  vec3 position;
  vec3 forward;
  if (!mesh || !skin || !WorldInt(keyword, 2, persistentId) || !WorldInt(keyword, 3, kind) ||
      !WorldVec3(keyword, 4, position) || !WorldVec3(keyword, 5, forward)) {
    return WorldKeywordFail(source, "bad instance");
  }
  vec3 scale(1.0f, 1.0f, 1.0f);
  // Scale may be left out and is then 1 on each axis; one that is present but bad fails the
  // keyword.
  if (keyword.Param(6) && !WorldVec3(keyword, 6, scale)) return WorldKeywordFail(source, "bad instance scale");
  // Created with the first instance, so GetSimpleObjects stays null for a level that never places
  // one.
  if (!staticInstances_) staticInstances_ = std::make_unique<CSimpleObjects>();
  if (!staticInstances_->Add(mesh->ansi, skin->ansi, persistentId, kind, position, forward, scale)) {
    return WorldKeywordFail(source, "bad instance " + mesh->ansi);
  }
  return true;
}

CLevelWorld::SRoad* CLevelWorld::GetRoadByName(const char* name) {
  if (!name) return nullptr;
  for (SRoad& road : roads_) {
    if (road.name == name) return &road;
  }
  return nullptr;
}

namespace {

float GrassAt(const std::vector<CLevelWorld::SGrassPatch>& patches, float x, float z) {
  float density = 0.0f;
  for (const CLevelWorld::SGrassPatch& patch : patches) {
    // Edges count as inside. Where patches of 0.3 and 0.7 overlap the result is 0.7, neither their
    // sum nor the later one.
    if (x >= patch.minX && x <= patch.maxX && z >= patch.minZ && z <= patch.maxZ) density = std::max(density, patch.density);
  }
  return density;
}

}  // namespace

vec3 CLevelWorld::GetGrassDensity(const vec3& at, float radius) const {
  if (grass_.empty()) return vec3();
  // Five by five samples: enough to tell a meadow's edge from its middle.
  constexpr int kSamples = 5;
  // A negative radius is treated as 0; all 25 samples then fall on the point itself, and the mean
  // equals the density there.
  const float r = std::max(radius, 0.0f);
  float sum = 0.0f;
  for (int i = 0; i < kSamples; ++i) {
    for (int j = 0; j < kSamples; ++j) {
      // For a radius of 10 the offsets are -10, -5, 0, 5 and 10, so the rim of the square is
      // sampled as well.
      const float fx = -r + 2.0f * r * static_cast<float>(i) / (kSamples - 1);
      const float fz = -r + 2.0f * r * static_cast<float>(j) / (kSamples - 1);
      sum += GrassAt(grass_, at.x + fx, at.z + fz);
    }
  }
  // If a patch of density 1 covers the square from the point's own x upward, three of the five
  // columns lie in it: 15 of 25 samples, a mean of 0.6, beside a density of 1 at the point. The
  // third component is always 0.
  return vec3(sum / (kSamples * kSamples), GrassAt(grass_, at.x, at.z), 0.0f);
}
