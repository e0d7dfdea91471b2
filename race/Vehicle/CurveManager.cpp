#include "race/Vehicle/CurveManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs_file.h"
#include "race/Vehicle/Curve.h"
#include "race/Vehicle/CurveFile.h"

namespace curve_manager_state {

// The list owns its curves for the life of the process.
struct Store {
  ~Store() { Clear(); }
  void Clear() {
    for (Curve* curve : curves) delete curve;
    curves.destroy();
  }
  qrv::vector<Curve*> curves;
  qrv::string fileName{CurveManager::kDefaultCurveFile};
  std::unique_ptr<CurveManager> manager;
};

Store& GetStore() {
  static Store store;
  return store;
}

unsigned char FoldAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

int CompareFolded(const qrv::string& a, const qrv::string& b) {
  const char* x = a.c_str();
  const char* y = b.c_str();
  for (;; ++x, ++y) {
    const unsigned char cx = FoldAscii(*x);
    const unsigned char cy = FoldAscii(*y);
    if (cx != cy) return cx < cy ? -1 : 1;
    if (cx == 0) return 0;
  }
}

// One record's fixed part into the curve; false for a cut record.
bool ReadRecordHead(curve_file::Reader& reader, Curve& curve, uint16_t& sampleCount) {
  uint16_t nameLength = 0;
  std::string name;
  float range[4] = {};
  if (!reader.ReadU16(nameLength) || !reader.ReadText(name, nameLength) || !reader.ReadU16(sampleCount)) {
    return false;
  }
  for (float& value : range) {
    if (!reader.ReadFloat(value)) return false;
  }
  curve.SetName(name.c_str());
  curve.SetSampleCount(sampleCount);
  curve.SetRange(range[0], range[1], range[2], range[3]);
  return true;
}

// Curves give torques, speeds and factors; the authored ones stay within a
// few tens of thousands. A value past this, or one that is not a number, is a
// damaged or doctored file, and a car driven by it does what no car can.
constexpr float kMaxCurveValue = 1.0e6f;

bool IsCurveValue(float value) { return std::fabs(value) <= kMaxCurveValue; }

bool HasCurveValues(const CurveSpline& curve) {
  if (!IsCurveValue(curve.GetMinX()) || !IsCurveValue(curve.GetMaxX()) || !IsCurveValue(curve.GetMinY()) ||
      !IsCurveValue(curve.GetMaxY())) {
    return false;
  }
  for (int32_t i = 0; i < curve.GetPointCount(); ++i) {
    if (!IsCurveValue(curve.GetPointX(i)) || !IsCurveValue(curve.GetPointY(i))) return false;
  }
  return true;
}

// The sample tables of one file together: a count is no more than a
// resolution, so nothing in the file backs it, and a small file of many
// curves at the largest count would ask gigabytes.
constexpr uint64_t kMaxFileSamples = 1u << 20;

// Lists up to this long take the exchange sort when two curves share a name.
constexpr uint32_t kMaxExchangeSorted = 4096;

}  // namespace curve_manager_state

using curve_manager_state::GetStore;

CurveManager::CurveManager() = default;

CurveManager* CurveManager::Get() {
  auto& store = GetStore();
  if (!store.manager) {
    store.manager.reset(new CurveManager);
    store.manager->ReadCurveFile();
  }
  return store.manager.get();
}

CurveManager* CurveManager::Peek() { return GetStore().manager.get(); }

void CurveManager::SetCurveFileName(const char* name) {
  // The file is read once, when the manager is made; a later name would only
  // mislead whoever reads it back.
  if (GetStore().manager) return;
  GetStore().fileName = name ? name : "";
}

const char* CurveManager::GetCurveFileName() { return GetStore().fileName.c_str(); }

void CurveManager::ResetForTests() {
  auto& store = GetStore();
  store.manager.reset();
  store.Clear();
  store.fileName = kDefaultCurveFile;
}

void CurveManager::ReadCurveFile() {
  fs::file file;
  if (!file.open(GetStore().fileName.c_str(), fs::kModeRead)) return;
  const bool complete = ReadRecords(file, file.length(), GetStore().curves);
  file.close();
  if (complete) SortByName(GetStore().curves);
}

bool CurveManager::ReadRecords(fs::ifile& in, uint64_t length, qrv::vector<Curve*>& out) {
  curve_file::Reader reader(in, length);
  uint64_t samples = 0;
  while (!reader.AtEnd()) {
    const int index = static_cast<int>(out.size());
    uint8_t type = 0;
    reader.ReadU8(type);
    if (type != Curve::kTypeSpline) {
      CrashLogWarning("CurveManager: curve record %d has type %d; reading stops there\n", index, type);
      return true;
    }
    auto curve = std::make_unique<CurveSpline>();
    uint16_t sampleCount = 0;
    if (!curve_manager_state::ReadRecordHead(reader, *curve, sampleCount)) {
      CrashLogWarning("CurveManager: curve record %d is cut short; reading stops there\n", index);
      return true;
    }
    if (curve->GetMaxX() < curve->GetMinX() || curve->GetMaxY() < curve->GetMinY()) return false;
    // The look-up interpolates between two neighbours: fewer samples would
    // read past the table.
    if (sampleCount < 2) {
      CrashLogWarning("CurveManager: curve '%s' has %d samples; reading stops there\n", curve->GetName().c_str(),
                      sampleCount);
      return true;
    }
    if (!curve->Load(reader)) {
      CrashLogWarning("CurveManager: curve '%s' has no points or is cut short; reading stops there\n",
                      curve->GetName().c_str());
      return true;
    }
    if (!curve_manager_state::HasCurveValues(*curve)) {
      CrashLogWarning("CurveManager: curve '%.200s' holds a value no curve can mean; the file is refused\n",
                      curve->GetName().c_str());
      return false;
    }
    samples += sampleCount;
    if (samples > curve_manager_state::kMaxFileSamples) {
      CrashLogWarning("CurveManager: curve '%.200s' takes the file past %llu samples; reading stops there\n",
                      curve->GetName().c_str(), static_cast<unsigned long long>(curve_manager_state::kMaxFileSamples));
      return true;
    }
    Curve* added = curve.release();
    out.push_back(added);
    added->Sample(sampleCount);
  }
  return true;
}

void CurveManager::SortByName(qrv::vector<Curve*>& curves) {
  const auto less = [](const Curve* a, const Curve* b) {
    return curve_manager_state::CompareFolded(a->GetName(), b->GetName()) < 0;
  };
  std::vector<Curve*> sorted(curves.begin(), curves.end());
  std::stable_sort(sorted.begin(), sorted.end(), less);
  const bool twoUnderOneName =
      std::adjacent_find(sorted.begin(), sorted.end(), [&](const Curve* a, const Curve* b) { return !less(a, b); }) !=
      sorted.end();
  // Without two curves under one name every sort gives this order. With them,
  // which one a name finds is the exchange sort's choice, which the shipped
  // lists keep; a file of thousands of curves is no authored one, and its
  // duplicates keep the file's order rather than cost a quadratic sort.
  if (!twoUnderOneName || curves.size() > curve_manager_state::kMaxExchangeSorted) {
    std::copy(sorted.begin(), sorted.end(), curves.begin());
    return;
  }
  const uint32_t count = curves.size();
  for (uint32_t i = 0; i + 1 < count; ++i) {
    for (uint32_t j = i + 1; j < count; ++j) {
      if (less(curves[j], curves[i])) std::swap(curves[i], curves[j]);
    }
  }
}

Curve* CurveManager::GetCurve(const char* name) const { return GetAt(IndexOf(name)); }

int CurveManager::IndexOf(const char* name) const {
  if (!name) return -1;
  const qrv::string wanted(name);
  const auto& curves = GetStore().curves;
  for (uint32_t i = 0; i < curves.size(); ++i) {
    if (curve_manager_state::CompareFolded(curves[i]->GetName(), wanted) == 0) return static_cast<int>(i);
  }
  return -1;
}

Curve* CurveManager::GetAt(int index) const {
  const auto& curves = GetStore().curves;
  if (index < 0 || index >= static_cast<int>(curves.size())) return nullptr;
  return curves[static_cast<uint32_t>(index)];
}

int CurveManager::GetCount() const { return static_cast<int>(GetStore().curves.size()); }

void CurveManager::Add(Curve* curve) {
  if (!curve) return;
  auto& curves = GetStore().curves;
  for (Curve* listed : curves) {
    if (listed == curve) return;
  }
  curves.push_back(curve);
}

void CurveManager::RemoveAt(int index) {
  auto& curves = GetStore().curves;
  if (index < 0 || index >= static_cast<int>(curves.size())) return;
  // The entry leaves the list; whoever still holds the curve keeps it alive.
  curves.remove_at(static_cast<uint32_t>(index));
}

void CurveManager::ResampleAll() {
  for (Curve* curve : GetStore().curves) curve->Sample(curve->GetSampleCount());
}

qrv::vector<Curve*> CurveManager::GetCurves() const { return GetStore().curves; }
