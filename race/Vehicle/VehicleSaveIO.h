#pragma once
// One list of save items serves both directions for the vehicle's effect and
// sound classes: a class walks its fields once with a writer or a reader, so
// what is written and what is read back cannot drift apart.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"

namespace vehicle_save {

class Writer {
 public:
  explicit Writer(ISaveFile& file) : file_(file), data_(SgChunkOf(&file)) {}
  void F(float& v) { data_->WriteFloat(v); }
  void I(int& v) { data_->WriteInt(v); }
  void B(bool& v) { data_->WriteBool(v); }
  void V(vec3& v) { data_->WriteVec3(v); }
  void S(qrv::string& v) { data_->WriteString(v.c_str()); }
  bool N(int count) {
    data_->WriteInt(count);
    return true;
  }
  template <typename T>
  void R(T*& object) {
    SgSaveObjectRef(&file_, dynamic_cast<ISaveGame*>(object));
  }
  bool Ok() const { return !data_->Failed(); }

 private:
  ISaveFile& file_;
  ISGChunk* data_;
};

class Reader {
 public:
  explicit Reader(ISaveFile& file) : file_(file), data_(SgChunkOf(&file)) {}
  void F(float& v) { v = data_->ReadFloat(); }
  void I(int& v) { v = data_->ReadInt(); }
  void B(bool& v) { v = data_->ReadBool(); }
  void V(vec3& v) { v = data_->ReadVec3(); }
  void S(qrv::string& v) { v = qrv::string(data_->ReadString().c_str()); }
  // A stored length that is not ours means the chunk is not what we wrote:
  // stop rather than read the rest out of step.
  bool N(int count) { return data_->ReadInt() == count; }
  // A reference to an object of another class reads as none.
  template <typename T>
  void R(T*& object) {
    object = dynamic_cast<T*>(SgLoadObjectRef(&file_));
  }
  bool Ok() const { return !data_->Failed(); }

 private:
  ISaveFile& file_;
  ISGChunk* data_;
};

}  // namespace vehicle_save
