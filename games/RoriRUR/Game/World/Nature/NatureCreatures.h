#pragma once
// What the nature asks of the creatures it sends to its trees. The birds
// and beetles come with their own classes; until a level has them the
// nature finds none by class name and its cycles send nothing.

#include "foundation/Math/MathTypes.h"

class FishPoint;
class IGSObject;

class ITreeBird {
 public:
  static constexpr const char* kClassName = "TreeBird";
  virtual ~ITreeBird() = default;
  // In flight between two trees.
  virtual bool IsActive() const = 0;
  // Off from one perch to another; the ids are the trees' persistent ids.
  virtual void Fly(const vec3& from, const vec3& to, int fromTree, int toTree) = 0;
  virtual void Arrive() = 0;
};

class ITreeBeetle {
 public:
  static constexpr const char* kClassName = "TreeBeetle";
  virtual ~ITreeBeetle() = default;
  virtual bool IsInUse() const = 0;
  // Leaves its tree; the beetle tells its owner (the nature's RemoveBeetle).
  virtual void Remove() = 0;
  // The persistent id of the static instance it crawls on.
  virtual int GetTreeId() const = 0;
  // The physics tree standing in for that instance, or none.
  virtual void SetTreeModel(IGSObject* tree) = 0;
  virtual bool Spawn(int instance) = 0;
  virtual void SetHeightBand(float low, float high) = 0;
  virtual void SetOwner(IGSObject* owner) = 0;
  virtual void SetLastUpdateTime(float time) = 0;
  virtual void SetUp(const vec3& up) = 0;
  virtual void SetForward(const vec3& forward) = 0;
  virtual void SetPosition(const vec3& position) = 0;
};

// The butterflies and jumping fish the nature starts round the player: each
// comes with its own class, looked up by name; a level without them gets
// none and the nature's cycles for them send nothing. The flocks are the
// real BoidsFlock classes (World/Flocks).
class INatureFlyingBug {
 public:
  static constexpr const char* kClassName = "FlyingBug";
  virtual ~INatureFlyingBug() = default;
  virtual bool IsActive() const = 0;
  // Mode 2 flies to a weapon, 3 sits on one.
  virtual int GetMode() const = 0;
  virtual void Spawn(const vec3& position, IGSObject* owner) = 0;
  virtual void Vanish() = 0;
  // A noise at the position, made by the source (may be null).
  virtual void HearNoise(IGSObject* source, const vec3& position) = 0;
};

class INatureJumpingFish {
 public:
  static constexpr const char* kClassName = "JumpingFish";
  virtual ~INatureJumpingFish() = default;
  virtual bool IsActive() const = 0;
  virtual void Spawn(const vec3& position, const vec3& direction, IGSObject* owner, FishPoint* path) = 0;
  virtual void Vanish() = 0;
};

// The nature's creatures are the nature's own, and each machine of a
// network game runs them for itself: there they stay out of the level's
// actor lists, which the players' machines share.
bool NatureCreaturesStayOffLevelLists();
