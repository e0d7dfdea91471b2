#pragma once
// What an object carries from one physics step to the next besides its saved
// record: timers, filters, the memory of the last contact. A game saved in
// the middle of a race must go on exactly as it would have, so these travel
// too, in a sub-chunk at the end of the object's own record. A record
// without one (a save made before) leaves them as the level made them; a
// damaged one changes nothing.
//
// A class lists its values once, in `template <typename IO> void
// TransferRunState(IO& io)`, with io.F (float), io.I (int), io.B (bool),
// io.V (vec3), io.M (mtx43), io.R (a reference to a saveable object) and
// io.Refs (a list of such references). The three walkers are also the base
// of records that walk their fields the same way (the race car's, the
// quad's), which add the kinds of value only they hold.

#include <cmath>
#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

namespace run_state {

inline constexpr int kChunkId = 9001;
// A saved list of references longer than this is damaged.
inline constexpr int kMaxRefs = 4096;

class Writer {
 public:
  explicit Writer(FileChunk& chunk) : chunk_(chunk), data_(chunk.GetChunk()) {}
  void F(float& v) { data_->WriteFloat(v); }
  void I(int& v) { data_->WriteInt(v); }
  void B(bool& v) { data_->WriteBool(v); }
  void V(vec3& v) { data_->WriteVec3(v); }
  void M(mtx43& m) {
    for (int row = 0; row < 4; ++row) data_->WriteVec3(m.GetRow(row));
  }
  template <typename T>
  void R(T*& object) {
    SgSaveObjectRef(&chunk_, dynamic_cast<ISaveGame*>(object));
  }
  template <typename T>
  void Refs(std::vector<T*>& objects) {
    data_->WriteInt(static_cast<int>(objects.size()));
    for (T*& object : objects) R(object);
  }

 protected:
  FileChunk& chunk_;
  ISGChunk* data_;
};

// Reads every value aside without touching the object. Run state refuses
// values that are not finite; a record whose fields may hold any bits says so.
class Stager {
 public:
  explicit Stager(FileChunk& chunk, bool finiteOnly = true)
      : chunk_(chunk), data_(chunk.GetChunk()), finiteOnly_(finiteOnly) {}
  void F(float&) { Finite(floats.emplace_back(data_->ReadFloat())); }
  void I(int&) { ints.push_back(data_->ReadInt()); }
  void B(bool&) { bools.push_back(data_->ReadBool()); }
  void V(vec3&) {
    const vec3& v = vecs.emplace_back(data_->ReadVec3());
    Finite(v.x), Finite(v.y), Finite(v.z);
  }
  void M(mtx43&) {
    vec3 row;
    for (int i = 0; i < 4; ++i) V(row);
  }
  template <typename T>
  void R(T*&) {
    refs.push_back(SgLoadObjectRef(&chunk_));
  }
  template <typename T>
  void Refs(std::vector<T*>&) {
    const int count = data_->ReadInt();
    if (count < 0 || count > kMaxRefs || count > data_->DataRemaining()) {
      bad_ = true;
      return;
    }
    counts.push_back(count);
    for (int i = 0; i < count; ++i) refs.push_back(SgLoadObjectRef(&chunk_));
  }
  bool Ok() const { return !bad_ && !data_->Failed(); }

  std::deque<float> floats;
  std::deque<int> ints;
  std::deque<bool> bools;
  std::deque<vec3> vecs;
  std::deque<ISaveGame*> refs;
  std::deque<int> counts;

 protected:
  void Finite(float v) {
    if (finiteOnly_ && !std::isfinite(v)) bad_ = true;
  }
  FileChunk& chunk_;
  ISGChunk* data_;
  bool finiteOnly_;
  bool bad_ = false;
};

class Applier {
 public:
  explicit Applier(Stager& staged) : s_(staged) {}
  void F(float& v) { v = Pop(s_.floats); }
  void I(int& v) { v = Pop(s_.ints); }
  void B(bool& v) { v = Pop(s_.bools); }
  void V(vec3& v) { v = Pop(s_.vecs); }
  void M(mtx43& m) {
    for (int row = 0; row < 4; ++row) m.SetRow(row, Pop(s_.vecs));
  }
  template <typename T>
  void R(T*& object) {
    object = dynamic_cast<T*>(Pop(s_.refs));
  }
  // An object gone since the save leaves no hole in the list.
  template <typename T>
  void Refs(std::vector<T*>& objects) {
    objects.clear();
    for (int count = Pop(s_.counts); count > 0; --count) {
      if (T* object = dynamic_cast<T*>(Pop(s_.refs))) objects.push_back(object);
    }
  }

 protected:
  template <typename Q>
  static typename Q::value_type Pop(Q& queue) {
    if (queue.empty()) return {};
    auto value = queue.front();
    queue.pop_front();
    return value;
  }
  Stager& s_;
};

}  // namespace run_state

// At the end of the object's record chunk (`file`).
template <typename T>
void SgSaveRunState(ISaveFile* file, T& object) {
  FileChunk chunk(SgCreateChunk(file, run_state::kChunkId));
  if (!chunk) return;
  run_state::Writer writer(chunk);
  object.TransferRunState(writer);
}

// Right after the record's own values; true when there was nothing to read
// or the values were taken.
template <typename T>
bool SgLoadRunState(ISaveFile* file, T& object) {
  ISGChunk* record = SgChunkOf(file);
  if (!record || record->DataRemaining() == 0) return true;
  FileChunk chunk(SgOpenChunk(file));
  if (!chunk) return true;
  if (chunk.GetID() != run_state::kChunkId) return false;
  run_state::Stager staged(chunk);
  object.TransferRunState(staged);
  if (!staged.Ok()) return false;
  run_state::Applier applier(staged);
  object.TransferRunState(applier);
  return true;
}
