#pragma once
// Where the placed objects of every level stand, filed in square cells over
// the ground plane: a level's radius and box queries look only at the cells
// the query covers (and at the few objects no cell can hold), so an AI's
// search costs what lies near it, not the whole level.
//
// The answers are those of a walk over the level's objects of the class:
// the same objects, in id order. An object is filed again when it moves
// (IControlObject::MarkMoved reaches it, and every child of what moved);
// the objects themselves are read again whenever one joins, leaves, changes
// id or changes level (the object manager's generation). Both wait for the
// next query, so a flock moving all frame costs nothing until asked.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/level/control_object_memo.h"

#pragma GCC visibility push(default)

class CRTTI;
class IControlObject;
class IGSObject;
class ILevel;

class CPlacedIndex {
 public:
  // 512 units: a power of two, so a coordinate scales to its cell exactly.
  static constexpr float kCellSize = 512.0f;
  // A query covering more cells than this walks the level's objects instead.
  static constexpr int64_t kMostCellsAsked = 1024;

  // The level's answer into `found`, or false when the level had better walk
  // its objects itself (a query wider than kMostCellsAsked cells, or not
  // finite): the walk then gives the same answer at its own cost.
  bool FindInRadius(const ILevel& level, const CRTTI* record, const vec3& center, float radius,
                    std::vector<IGSObject*>& found);
  bool FindInExtents(const ILevel& level, const CRTTI* record, const vec3& minimum, const vec3& maximum,
                     std::vector<IGSObject*>& found);

  // What the last query looked at: how many filed objects it weighed, or
  // that it left the level to walk them all.
  struct SQueryCost {
    size_t weighed = 0;
    bool walked = false;
  };
  const SQueryCost& GetLastQueryCost() const { return lastCost_; }
  // Objects filed now, over every level.
  size_t GetFiledCount() const { return filed_.size(); }

  // The object's place changed: it is filed again at the next query.
  void NoteMoved(IControlObject* control);
  // The object goes: it leaves its cell and the moved list now.
  void Forget(IControlObject* control);

 private:
  struct SLevelCells {
    std::unordered_map<uint64_t, std::vector<IControlObject*>> cells;
    // Objects whose place no cell holds (not finite, or beyond any cell).
    std::vector<IControlObject*> loose;
  };

  void Sync();
  void ReadObjects();
  void File(IControlObject* control);
  void Unfile(IControlObject* control);
  void Refile(IControlObject* control);
  std::vector<IControlObject*>& SlotOf(IControlObject* control);
  // Candidates of the cells covering x0..x1, z0..z1 (world), or false when
  // the range is too wide to be worth it.
  bool Gather(const ILevel& level, float x0, float x1, float z0, float z1);
  template <class Test>
  std::vector<IGSObject*> Answer(const CRTTI* record, Test&& test);

  std::unordered_map<const ILevel*, SLevelCells> levels_;
  std::vector<IControlObject*> filed_;
  std::vector<IControlObject*> moved_;
  std::vector<IControlObject*> gathered_;
  CControlObjectMemo casts_;
  uint64_t generation_ = 0;
  uint32_t readStamp_ = 0;
  SQueryCost lastCost_;
};

namespace engine {
CPlacedIndex& PlacedIndex();
}

#pragma GCC visibility pop
