#pragma once
// Small shared records that cross into the engine: the host-message record
// the start-up code fills before handing it over, and the reference-counted
// base whose count sits right behind its virtual table.

#include <cstdint>

namespace qrv {

// Objects shared by several owners; the last Release deletes the object.
class ref_counted {
 public:
  ref_counted() = default;
  ref_counted(const ref_counted&) = delete;
  ref_counted& operator=(const ref_counted&) = delete;

  void AddRef() { ++refs_; }
  // Answers the count left; at 0 the object is gone.
  int32_t Release() {
    const int32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  int32_t GetRefCount() const { return refs_; }

 protected:
  virtual ~ref_counted() = default;

 private:
  // The creator holds the first reference.
  int32_t refs_ = 1;
};

// The record the game start-up fills and hands to the engine's host
// services. Construction gives the defaults; SetDefaults restores them on a
// record in use and, like the engine expects, leaves `reserved` alone.
struct HostMessageRecord {
  static constexpr int kTextSize = 64;

  int32_t header[3] = {0, 0, 0};
  char firstText[kTextSize] = {};
  char secondText[kTextSize] = {};
  uint32_t words[8] = {};
  float scale = -1.0f;
  uint8_t flag = 0;
  int32_t value = 0;
  uint8_t switches[2] = {0, 0};
  int32_t ids[3] = {-1, -1, -1};
  int32_t counts[2] = {0, 0};
  int32_t enabled = 1;
  int32_t limits[2] = {0, 0};
  uint32_t reserved = 0;
  int32_t tail[3] = {0, 0, 0};

  void SetDefaults() {
    const uint32_t kept = reserved;
    *this = HostMessageRecord();
    reserved = kept;
  }
};

}  // namespace qrv
