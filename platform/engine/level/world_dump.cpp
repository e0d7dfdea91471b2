/*
 * Builds a sorted text snapshot of a level's objects. DumpWorld picks the level through
 * RunningLevel, turns the filter names from the engine switches into class records and passes both
 * to DumpObjects. That formats one line per object, lets the registered describer add its part,
 * then sorts and joins the lines. The describer is shared by the whole process and stays in force
 * until SetStateDescriber replaces it; while it is null, lines end after the speed.
 */
#include "platform/engine/level/world_dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/ode_physics_bind.h"

namespace engine::world {
namespace {

StateDescriber& Describer() {
  static StateDescriber describer = nullptr;
  return describer;
}

// Both pointers are borrowed for the sort, so an entry must not outlive the object and class
// record it was made from.
struct Entry {
  const char* className;
  const char* name;
  int id;
  std::string line;
};

// Degrees clockwise from +Z seen from above, 0 up to (not including) 360.
double Heading(const vec3& forward) {
  // atan2 of two zeros depends on their signs and can yield 180 degrees, so a direction straight
  // up or down is pinned to 0.
  if (forward.x == 0.0f && forward.z == 0.0f) return 0.0;
  // With x as the first argument, +Z gives 0 and +X gives 90; -X gives -90, which the next step
  // turns into 270.
  double degrees = std::atan2(static_cast<double>(forward.x), static_cast<double>(forward.z)) * 180.0 / M_PI;
  if (degrees < 0.0) degrees += 360.0;
  // A heading that rounds to 360.0 prints as 0.0, as a compass reads it.
  return degrees >= 359.95 ? 0.0 : degrees;
}

double Speed(IControlObject& placed) {
  if (!placed.HasPhysicsBind()) return 0.0;
  IOdePhysicsBind* bind = placed.OdePhysicsBind();
  if (!bind || bind->GetBodyCount() <= 0) return 0.0;
  return bind->GetBodyVelocity(0).Length();
}

// "-0.0" and "0.0" are one place; two runs must print the same bytes.
double Tidy(double value) { return std::fabs(value) < 0.05 ? 0.0 : value; }

// Both branches and the fallback write the same four fields in the same order, with "-" for what
// is lacking, so lines of different kinds of object keep one layout. A parent without a name also
// prints as "-".
std::string Placement(IGSObject& object) {
  auto* placed = dynamic_cast<IControlObject*>(&object);
  if (!placed) {
    // A camera stands in no hierarchy; it tells where it is and which way it looks.
    auto* camera = dynamic_cast<IBaseCamera*>(&object);
    if (!camera) return " parent=- pos=- heading=- speed=-";
    const vec3 at = camera->GetPosition();
    // A camera looks against its forward vector: a forward of (0, 0, 1) is reported as heading
    // 180.
    const vec3 look = -camera->GetForwardVector();
    char text[224];
    std::snprintf(text, sizeof text, " parent=- pos=(%.1f,%.1f,%.1f) heading=%.1f speed=0.0", Tidy(at.x), Tidy(at.y),
                  Tidy(at.z), Tidy(Heading(look)));
    return text;
  }
  const IControlObject* parent = placed->GetParent();
  const IGSObject* parentObject = parent ? parent->GetGSObject() : nullptr;
  const char* parentName = parentObject && *parentObject->GetName() ? parentObject->GetName() : "-";
  const vec3 at = placed->GetWorldPosition();
  char text[224];
  std::snprintf(text, sizeof text, " parent=%s pos=(%.1f,%.1f,%.1f) heading=%.1f speed=%.1f", parentName,
                Tidy(at.x), Tidy(at.y), Tidy(at.z), Tidy(Heading(placed->GetForwardVector())),
                Tidy(Speed(*placed)));
  return text;
}

// Without a filter even an object that has no class record is kept; with one, such an object is
// dropped, as it cannot be shown to derive from anything.
bool Kept(const CRTTI* record, const std::vector<const CRTTI*>& classes) {
  if (classes.empty()) return true;
  return record && std::any_of(classes.begin(), classes.end(),
                               [record](const CRTTI* kept) { return record->FromClass(kept); });
}

}  // namespace

void SetStateDescriber(StateDescriber describer) { Describer() = describer; }
StateDescriber GetStateDescriber() { return Describer(); }

// Levels that start no run or are shutting down are passed over, and the file name must equal that
// of the last loaded level.
ILevel* RunningLevel() {
  const std::string& file = GetLastLoadedLevelFile();
  ILevel* running = nullptr;
  for (IGSObject* object : ObjectManager().GetObjects()) {
    auto* level = dynamic_cast<ILevel*>(object);
    if (!level || !level->StartsRun() || level->IsShuttingDown()) continue;
    if (file != level->GetLevelFileName()) continue;
    running = level;  // ids ascend: the last one found is the newest
  }
  return running;
}

std::string DumpObjects(const ILevel& level, const std::vector<const CRTTI*>& classes) {
  std::vector<Entry> entries;
  // Read once before the loop, so one dump uses the same describer throughout.
  const StateDescriber describer = Describer();
  for (IGSObject* object : ObjectManager().GetObjects()) {
    // The level is itself in the object list; it is left out along with the objects of other
    // levels.
    if (object->GetLevel() != &level || object == &level) continue;
    const CRTTI* record = object->GetRTTI();
    if (!Kept(record, classes)) continue;
    Entry entry{record ? record->GetClassNameA() : "?", object->GetName(), object->GetID(), {}};
    entry.line.reserve(160);
    entry.line += entry.className;
    entry.line += " \"";
    entry.line += entry.name;
    entry.line += "\" id=" + std::to_string(entry.id) + Placement(*object);
    if (describer) {
      std::string state;
      describer(*object, state);
      if (!state.empty()) entry.line += " " + state;
    }
    entry.line += '\n';
    entries.push_back(std::move(entry));
  }
  // std::sort does not keep equal elements in order, so the id settles entries of the same class
  // and name and makes the order repeatable. Names compare byte by byte: "Racer 10" comes before
  // "Racer 2".
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (const int c = std::strcmp(a.className, b.className)) return c < 0;
    if (const int n = std::strcmp(a.name, b.name)) return n < 0;
    return a.id < b.id;
  });
  std::string text;
  for (const Entry& entry : entries) text += entry.line;
  return text;
}

std::string DumpWorld(long long frame) {
  const std::string title = frame < 0 ? std::string("World") : "World at frame " + std::to_string(frame);
  const ILevel* level = RunningLevel();
  if (!level) return title + ": no level running\n";
  std::vector<const CRTTI*> classes;
  for (const std::string& name : GetEngineSwitches().dumpWorldFilter) {
    // Initialize refused the names no class has; one unregistered since is left out.
    if (const CRTTI* record = rtti::FindClassByName(name.c_str())) classes.push_back(record);
  }
  const std::string lines = DumpObjects(*level, classes);
  // Objects are counted by their line feeds, so a describer must not put one into its text or the
  // total comes out too high.
  const long long count = std::count(lines.begin(), lines.end(), '\n');
  return title + ": " + std::to_string(count) + " objects of " + level->GetLevelFileName() + "\n" + lines;
}

}  // namespace engine::world
