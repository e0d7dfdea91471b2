#pragma once
// The process-wide store of tuning curves. The first car that needs a curve
// creates the manager, which reads the curve file once; the curves then live
// as long as the process and are handed out by name.

#include <cstdint>
#include <memory>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

namespace fs {
class ifile;
}
class Curve;

class CurveManager {
 public:
  static constexpr const char* kDefaultCurveFile = "Data\\curve.dat";

  // The manager, created on first use (which reads the curve file).
  static CurveManager* Get();
  // The manager if one was created, else null.
  static CurveManager* Peek();
  // Takes effect only before the manager exists.
  static void SetCurveFileName(const char* name);
  static const char* GetCurveFileName();
  // Test seam: drops the manager and its curves and restores the default name.
  static void ResetForTests();

  // Reads curve records from a stream of `length` bytes and appends them in
  // file order, each sampled. Stops at the end, at an inverted range
  // (answering false: nothing after it is trusted, and the caller does not
  // sort), or at a record it cannot use (a crash-log line, answering true).
  static bool ReadRecords(fs::ifile& in, uint64_t length, qrv::vector<Curve*>& out);
  // Sorts by name, ASCII case folded, byte by byte.
  static void SortByName(qrv::vector<Curve*>& curves);

  // The first curve whose name matches without regard to ASCII case, or null.
  Curve* GetCurve(const char* name) const;
  int IndexOf(const char* name) const;
  Curve* GetAt(int index) const;
  int GetCount() const;
  // Appends unless that very curve is listed already; the list owns it.
  void Add(Curve* curve);
  void RemoveAt(int index);
  void ResampleAll();
  qrv::vector<Curve*> GetCurves() const;

 private:
  CurveManager();
  void ReadCurveFile();
};
