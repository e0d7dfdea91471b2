#pragma once
// Effects as weapons show them: an emitter and its particle system, loaded
// in pairs by base name, or one sequence that stands for the whole effect.
// Weapons, missiles and props load and start them through these operations.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

class FXDefsManager;
class IFXManager;

// The pairs of one effect, or (sequence non-zero) the one sequence and no
// pairs. A handle of 0 is a file that did not load.
struct FxPairList {
  struct Pair {
    int emitter = 0;
    int particle = 0;
  };
  std::vector<Pair> pairs;
  int sequence = 0;

  void Clear() {
    pairs.clear();
    sequence = 0;
  }
  bool IsEmpty() const { return pairs.empty() && sequence == 0; }
  // Effects StartFxPairs would start: the sequence, or each pair.
  int Count() const { return sequence != 0 ? 1 : static_cast<int>(pairs.size()); }
};

// Where an effect starts: a point and a direction, in the world or in the
// frame of a parent object (by id) and one of its mesh elements (-1: the
// object as a whole).
struct FxPlacement {
  vec3 position;
  vec3 direction{0.0f, 0.0f, 1.0f};
  int parentId = 0;
  int element = -1;
};

using FxResourceList = qrv::vector<qrv::string>;

// Both handles 0 for an empty base or without a manager; the list takes
// both file names only when both loaded.
FxPairList::Pair LoadFxPair(const std::string& base, FXDefsManager* defs, FxResourceList* resources);
int LoadFxSequence(const std::string& base, FxResourceList* resources, FXDefsManager* defs);
int LoadFxTrace(const std::string& base, FxResourceList* resources, FXDefsManager* defs);
// The sequence of the base, else its pair when both files load.
void LoadFxSequenceOrPair(FXDefsManager* defs, FxPairList& list, const std::string& base, FxResourceList* resources);
// The sequence of the base; without one, the pair of base + each suffix
// that loads whole. The plain base is tried only for an empty suffix.
void LoadFxPairs(FxPairList& list, FXDefsManager* defs, const std::string& base,
                 const std::vector<const char*>* suffixes, FxResourceList* resources);

// The instance handle; 0, and nothing started, for a handle of 0.
int StartFxPair(IFXManager* manager, int emitter, int particle, const FxPlacement& where);
int StartFxSequence(int sequence, IFXManager* manager, const FxPlacement& where);
// Starts the list's sequence, else each whole pair. With `append` the
// instances are added to `started` (0 for a pair that could not start);
// without it `started` is first sized to the list's count and filled.
void StartFxPairs(const FxPairList& list, const FxPlacement& where, std::vector<int>* started, bool append,
                  IFXManager* manager);
// Starts the list at a world point and gives every instance the value.
void StartFxPairsScaled(IFXManager* manager, const FxPairList& list, const vec3& position, const vec3& direction,
                        float value);
