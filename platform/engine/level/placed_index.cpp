/*
 * Answers a level's radius and box queries from lists of objects kept per ground cell. Moves are
 * only queued by NoteMoved; the next query runs Sync, which re-reads the object manager if its
 * generation changed and then refiles the queued movers. Gather then copies the candidates of the
 * covered cells, and Answer tests them exactly and sorts them. The lists and the placedFiling_
 * record inside each control mirror each other: the record holds the object's slot in each list,
 * so removal needs no search, and a list must not change without its slots.
 */
#include "platform/engine/level/placed_index.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"

namespace {

constexpr float kPlacedCellScale = 1.0f / CPlacedIndex::kCellSize;
// Beyond this a cell index would not fit, and no level reaches it.
constexpr float kPlacedFarCells = 1.0e9f;

// Floor keeps cells even across zero: 600 falls in cell 1, -1 in cell -1. The negated range test
// also turns away NaN, for which both comparisons are false. On failure `cell` keeps its old
// value.
bool PlacedCellOf(float coordinate, int32_t& cell) {
  const float scaled = coordinate * kPlacedCellScale;
  if (!(scaled >= -kPlacedFarCells && scaled <= kPlacedFarCells)) return false;
  cell = static_cast<int32_t>(std::floor(scaled));
  return true;
}

// The inner casts to uint32_t stop a negative z from spreading its sign bits over the x half: x 1,
// z -1 gives 0x00000001FFFFFFFF.
uint64_t PlacedCellKey(int32_t x, int32_t z) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

// Swaps the entry out of its list, keeping the slot of the one moved into its place.
template <class SlotOf>
void PlacedTakeOut(std::vector<IControlObject*>& list, int32_t& slot, SlotOf&& slotOf) {
  // `slot` refers into the departing entry's own record, so it is cleared last. When that entry is
  // also the list's last, the line that renumbers the moved one writes to this same slot. Taking A
  // out of A, B, C leaves C, B with C's slot now 0.
  const auto at = static_cast<size_t>(slot);
  list[at] = list.back();
  slotOf(list[at]) = slot;
  list.pop_back();
  slot = -1;
}

}  // namespace

CPlacedIndex& engine::PlacedIndex() {
  // Never destroyed: objects still standing when the process exits (a
  // shut-down handler resetting the object manager) take themselves out of
  // it from their destructors, after every static has gone.
  static CPlacedIndex* const index = new CPlacedIndex;
  return *index;
}

// An object waits in the moved list once, however often it moves. One not filed yet is ignored,
// since ReadObjects takes its position when it files it.
void CPlacedIndex::NoteMoved(IControlObject* control) {
  IControlObject::SPlacedFiling& filing = control->placedFiling_;
  if (!filing.filed || filing.movedSlot >= 0) return;
  filing.movedSlot = static_cast<int32_t>(moved_.size());
  moved_.push_back(control);
}

// Leaves the moved list as well as the cell, because Sync would otherwise follow a pointer to an
// object that is gone.
void CPlacedIndex::Forget(IControlObject* control) {
  IControlObject::SPlacedFiling& filing = control->placedFiling_;
  if (filing.movedSlot >= 0) {
    PlacedTakeOut(moved_, filing.movedSlot, [](IControlObject* c) -> int32_t& { return c->placedFiling_.movedSlot; });
  }
  if (filing.filed) Unfile(control);
}

// Finds the list from the cell recorded at filing, not from the present position, which may have
// changed since. Level, cell and loose flag must therefore stay as they were until the object is
// taken out. A missing level or cell entry is created here.
std::vector<IControlObject*>& CPlacedIndex::SlotOf(IControlObject* control) {
  const IControlObject::SPlacedFiling& filing = control->placedFiling_;
  SLevelCells& level = levels_[filing.level];
  return filing.loose ? level.loose : level.cells[PlacedCellKey(filing.cx, filing.cz)];
}

// Needs the record's level set beforehand, as SlotOf reads it. When a coordinate has no cell, cx
// or cz may hold an old value; the loose flag keeps them from being used.
void CPlacedIndex::File(IControlObject* control) {
  IControlObject::SPlacedFiling& filing = control->placedFiling_;
  const vec3 at = control->GetWorldPosition();
  filing.loose = !PlacedCellOf(at.x, filing.cx) || !PlacedCellOf(at.z, filing.cz);
  std::vector<IControlObject*>& list = SlotOf(control);
  filing.slot = static_cast<int32_t>(list.size());
  list.push_back(control);
  filing.filedSlot = static_cast<int32_t>(filed_.size());
  filed_.push_back(control);
  filing.filed = true;
}

// The moved list is left alone, so an unfiled object can still be waiting there; Sync checks
// `filed` for that reason.
void CPlacedIndex::Unfile(IControlObject* control) {
  IControlObject::SPlacedFiling& filing = control->placedFiling_;
  PlacedTakeOut(SlotOf(control), filing.slot, [](IControlObject* c) -> int32_t& { return c->placedFiling_.slot; });
  PlacedTakeOut(filed_, filing.filedSlot, [](IControlObject* c) -> int32_t& { return c->placedFiling_.filedSlot; });
  filing.filed = false;
}

void CPlacedIndex::Refile(IControlObject* control) {
  IControlObject::SPlacedFiling& filing = control->placedFiling_;
  const vec3 at = control->GetWorldPosition();
  int32_t cx = 0, cz = 0;
  const bool loose = !PlacedCellOf(at.x, cx) || !PlacedCellOf(at.z, cz);
  // Most movers stay in their cell from one query to the next.
  if (loose == filing.loose && (loose || (cx == filing.cx && cz == filing.cz))) return;
  // Taken out before the record changes, since SlotOf picks the old list from these fields. The
  // filed_ entry stays, as the object is still filed.
  PlacedTakeOut(SlotOf(control), filing.slot, [](IControlObject* c) -> int32_t& { return c->placedFiling_.slot; });
  filing.loose = loose;
  filing.cx = cx;
  filing.cz = cz;
  std::vector<IControlObject*>& list = SlotOf(control);
  filing.slot = static_cast<int32_t>(list.size());
  list.push_back(control);
}

void CPlacedIndex::ReadObjects() {
  ++readStamp_;
  casts_.Begin();
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    ILevel* level = object->GetLevel();
    // A level's lists leave the level itself out.
    if (!level || static_cast<IGSObject*>(level) == object) continue;
    IControlObject* control = casts_.Of(object);
    if (!control) continue;
    IControlObject::SPlacedFiling& filing = control->placedFiling_;
    filing.readStamp = readStamp_;
    // An unchanged object keeps its cell even if it moved; the moved list takes care of that.
    if (filing.filed && filing.object == object && filing.level == level && filing.id == object->GetID()) continue;
    // Must come before the new level is written, or the object would be looked for in the wrong
    // level's lists.
    if (filing.filed) Unfile(control);
    filing.object = object;
    filing.level = level;
    filing.id = object->GetID();
    File(control);
  }
  // What left every level while staying alive.
  for (size_t at = 0; at < filed_.size();) {
    if (filed_[at]->placedFiling_.readStamp != readStamp_) {
      // `at` stays put here because the removal moves the last entry into this place, and that one
      // still has to be checked.
      Unfile(filed_[at]);
    } else {
      ++at;
    }
  }
}

void CPlacedIndex::Sync() {
  // The added one keeps a manager generation of 0 apart from the initial generation_ of 0, so the
  // first query does read the objects.
  const uint64_t generation = engine::ObjectManager().GetGeneration() + 1;
  if (generation != generation_) {
    ReadObjects();
    generation_ = generation;
  }
  for (IControlObject* control : moved_) {
    // Cleared even for an object no longer filed, so that a later move can queue it again.
    control->placedFiling_.movedSlot = -1;
    if (control->placedFiling_.filed) Refile(control);
  }
  moved_.clear();
}

bool CPlacedIndex::Gather(const ILevel& level, float x0, float x1, float z0, float z1) {
  int32_t cx0 = 0, cx1 = 0, cz0 = 0, cz1 = 0;
  if (!PlacedCellOf(x0, cx0) || !PlacedCellOf(x1, cx1) || !PlacedCellOf(z0, cz0) || !PlacedCellOf(z1, cz1)) {
    return false;
  }
  // A box of x 0 to 1000 and z -100 to 100 covers cells 0..1 and -1..0, so 2 * 2 = 4 cells. A
  // reversed range counts as 0 cells, and the loops below then add nothing. The product can reach
  // about 4e18, hence the 64-bit sides.
  const int64_t wide = std::max<int64_t>(0, static_cast<int64_t>(cx1) - cx0 + 1);
  const int64_t deep = std::max<int64_t>(0, static_cast<int64_t>(cz1) - cz0 + 1);
  if (wide * deep > kMostCellsAsked) return false;
  gathered_.clear();
  // Looked up with find, so asking about a level with nothing filed adds no entry for it.
  const auto found = levels_.find(&level);
  if (found == levels_.end()) return true;
  const SLevelCells& cells = found->second;
  // Loose objects are candidates for any query on their level, as no cell leads to them; the exact
  // test in Answer decides.
  gathered_.insert(gathered_.end(), cells.loose.begin(), cells.loose.end());
  if (cells.cells.empty()) return true;
  for (int32_t x = cx0; x <= cx1; ++x) {
    for (int32_t z = cz0; z <= cz1; ++z) {
      const auto cell = cells.cells.find(PlacedCellKey(x, z));
      if (cell != cells.cells.end()) gathered_.insert(gathered_.end(), cell->second.begin(), cell->second.end());
    }
  }
  return true;
}

// Cells only narrow the choice: class and position are checked here for each candidate. Cell order
// depends on hashing and past removals, so sorting by id is what makes the result repeatable.
template <class Test>
std::vector<IGSObject*> CPlacedIndex::Answer(const CRTTI* record, Test&& test) {
  lastCost_.weighed = gathered_.size();
  lastCost_.walked = false;
  std::vector<std::pair<int, IGSObject*>> kept;
  for (IControlObject* control : gathered_) {
    const IControlObject::SPlacedFiling& filing = control->placedFiling_;
    if (!filing.object->GetRTTI()->FromClassOrInterface(record) || !test(control->GetWorldPosition())) continue;
    kept.emplace_back(filing.id, filing.object);
  }
  std::sort(kept.begin(), kept.end());
  std::vector<IGSObject*> found;
  found.reserve(kept.size());
  for (const auto& entry : kept) found.push_back(entry.second);
  return found;
}

bool CPlacedIndex::FindInRadius(const ILevel& level, const CRTTI* record, const vec3& center, float radius,
                                std::vector<IGSObject*>& found) {
  // Starts out as a walk, so each early `return false` already reports the right cost; Answer
  // overwrites it.
  lastCost_ = SQueryCost{0, true};
  if (!record) {
    found.clear();
    lastCost_.walked = false;
    return true;
  }
  Sync();
  // What a float distance lets in at the border of the radius, and then some.
  const float reachX = radius + 1.0f + (std::fabs(radius) + std::fabs(center.x)) * 1.0e-5f;
  // The margin only widens the cells looked at, not the result. With radius 100 and centre z 20000
  // it is 1 + 20100 * 0.00001 = 1.201, a reach of 101.201.
  const float reachZ = radius + 1.0f + (std::fabs(radius) + std::fabs(center.z)) * 1.0e-5f;
  // A negative or NaN radius fails the negated test, and an infinite one fails in Gather; `found`
  // is then left untouched.
  if (!(radius >= 0.0f) || !Gather(level, center.x - reachX, center.x + reachX, center.z - reachZ, center.z + reachZ)) {
    return false;
  }
  found = Answer(record, [&](const vec3& at) { return (at - center).Length() <= radius; });
  return true;
}

bool CPlacedIndex::FindInExtents(const ILevel& level, const CRTTI* record, const vec3& minimum, const vec3& maximum,
                                 std::vector<IGSObject*>& found) {
  lastCost_ = SQueryCost{0, true};
  if (!record) {
    found.clear();
    lastCost_.walked = false;
    return true;
  }
  Sync();
  // No margin is needed: bounds and positions go through the same rounding down, so an object
  // within the bounds cannot lie in a cell outside them. Height plays no part in the cells and is
  // tested only below.
  if (!Gather(level, minimum.x, maximum.x, minimum.z, maximum.z)) return false;
  found = Answer(record, [&](const vec3& at) {
    return at.x >= minimum.x && at.x <= maximum.x && at.y >= minimum.y && at.y <= maximum.y && at.z >= minimum.z &&
           at.z <= maximum.z;
  });
  return true;
}
