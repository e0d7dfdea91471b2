#pragma once
// Where a human AI's muzzle stands in each fight pose: per weapon kind (0-4),
// pose (the 35 fight poses from the first aim pose) and side (0-1) the
// muzzle's offset in the AI's own space, per kind and pose a second body
// point whose line must be free as well, one value per aim pose, and per
// kind the reload clip that follows a fire clip which empties the gun. The
// level module keeps one, read from "FirePoses.scr" when first asked for.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "foundation/Math/MathTypes.h"

class FirePoseTable {
 public:
  static constexpr int kKinds = 5;
  static constexpr int kPoses = 35;
  static constexpr int kSides = 2;
  static constexpr int kAimPoses = 9;
  static constexpr const char* kFileName = "FirePoses.scr";
  // The lean-fire clips, each with a muzzle point and an aim point of its own.
  static constexpr int kFirstLeanFire = 173, kLeanFires = 6;

  // Keywords: Muzzle(kind, pose, side, offset), SecondPoint(kind, pose,
  // point), AimPoseValue(n, value), LeanFire(slot, muzzle, aim),
  // ReloadAnim(kind, fire slot, reload slot); entries outside the table are
  // skipped.
  void Load(const char* fileName);
  void Clear();

  const vec3* GetMuzzleOffset(int kind, int pose, int side) const;
  const vec3* GetSecondPoint(int kind, int pose) const;
  // -1 for n outside the nine aim poses.
  int GetAimPoseValue(int n) const;
  void SetMuzzleOffset(int kind, int pose, int side, const vec3& offset);
  void SetSecondPoint(int kind, int pose, const vec3& point);
  void SetAimPoseValue(int n, int value);
  // Zero for a lean-fire clip (or any other slot) the file gives no point.
  vec3 GetLeanMuzzleOffset(int slot) const;
  vec3 GetLeanAimOffset(int slot) const;
  void SetLeanFireOffsets(int slot, const vec3& muzzle, const vec3& aim);
  // The reload clip's slot for a fire clip of that kind; -1 for none.
  int GetReloadAnim(int kind, int fireSlot) const;
  void SetReloadAnim(int kind, int fireSlot, int reloadSlot);

 private:
  std::array<std::optional<vec3>, kKinds * kPoses * kSides> m_Muzzles;
  std::array<std::optional<vec3>, kKinds * kPoses> m_SecondPoints;
  std::array<vec3, kLeanFires> m_LeanMuzzles{};
  std::array<vec3, kLeanFires> m_LeanAims{};
  std::map<std::pair<int, int>, int> m_ReloadAnims;
  std::array<int, kAimPoses> m_AimPoseValues{-1, -1, -1, -1, -1, -1, -1, -1, -1};
};
