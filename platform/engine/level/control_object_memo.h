#pragma once

#include <cstddef>
#include <typeinfo>
#include <vector>

class IGSObject;
class IControlObject;
class ILevel;

// Lists rebuilt whenever an object joins or leaves ask, of every object of
// the level, whether it is a control object. The cast walks the class tree,
// comparing type names, and a level making and dropping rounds and sparks
// changes its objects most frames: the answer is kept per object and read
// again while the same object stands at the same place with the same id and
// class. The objects are met in id order, so one pass finds each answer.
class CControlObjectMemo {
 public:
  // Call Begin, then Of for each object in id order.
  void Begin() {
    previous_.swap(entries_);
    entries_.clear();
    cursor_ = 0;
  }
  IControlObject* Of(IGSObject* object);
  // The object last given to Of as a level, or null.
  ILevel* LevelOfLast();

 private:
  struct SEntry {
    IGSObject* object;
    const std::type_info* type;
    IControlObject* control;
    int id;
    ILevel* level = nullptr;
    bool levelKnown = false;
  };
  std::vector<SEntry> entries_, previous_;
  size_t cursor_ = 0;
};
