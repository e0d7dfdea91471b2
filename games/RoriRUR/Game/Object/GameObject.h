#pragma once
// The base of every object of the game that lives in a level: the engine's
// live object joined with the save interface and ordering by engine id. The
// kind queries let code test an object's kind with one virtual call.

#include <cstdint>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/IComparable.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/core/gs_object.h"

class IControlObject;
struct SCollision;

// Marks the save-game controller keeps on game objects (only the low byte is used).
namespace SaveMarks {
inline constexpr uint32_t kSaveable = 0x01;
inline constexpr uint32_t kListed = 0x04;
inline constexpr uint32_t kSaved = 0x08;
inline constexpr uint32_t kRestored = 0x40;
inline constexpr uint32_t kLoaded = 0x80;
}  // namespace SaveMarks

class GameObject : public virtual IGSObject, public ISaveGame, public IComparable {
 public:
  static constexpr int kClassId = 0x20006;
  static constexpr int kSaveChunkId = 117;

  static CRTTIGameScript<GameObject> s_RTTI;
  static void RegisterFields();

  GameObject() = default;
  ~GameObject() override = default;

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  // The class name, "@0x" and the address in lower-case hexadecimal.
  virtual qrv::string GetDebugName() const;
  // The reserved queries keep their places; every class answers false.
  virtual bool IsReservedKind2() const { return false; }
  virtual bool IsReservedKind3() const { return false; }
  virtual bool IsReservedKind4() const { return false; }
  virtual bool IsNewAI() const { return false; }
  virtual bool IsReservedKind6() const { return false; }
  virtual bool IsBrimelActor() const { return false; }
  virtual bool IsPawn() const { return false; }
  virtual bool IsDeadRagdoll() const { return false; }
  virtual bool IsActor() const { return false; }
  virtual bool IsInvObject() const { return false; }
  // Whether a network spectator's camera may follow it: a player's pawn in an
  // action match offers itself, nothing else.
  virtual bool CanBeSpectated() const { return false; }
  virtual bool IsControlObject() const { return false; }
  virtual bool IsModelObject() const { return false; }
  virtual bool IsTriggerObject() const { return false; }
  virtual bool IsLightObject() const { return false; }
  // The player pawn answers true; props ask it of what hits them.
  virtual bool IsPlayer() const { return false; }

  // What the world dump (-dump-world) says of the object after its place and
  // speed, appended to `out` with blanks between words: a state's name, a
  // target, health, open or closed. Nothing by default; each family tells
  // what a designer watching a headless run needs to see of it.
  virtual void DescribeState(std::string& out) { (void)out; }

  // Script method "Delete": hands the object to the engine's object manager.
  virtual void Delete();

  // ISaveGame: chunk 117 holds the private owner and the engine's part.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override {}
  // The object as a class block: the engine's part, the save interface's,
  // then the save marks.
  void ClassWriterSave(IClassWriter* writer, bool flag) const override;
  static constexpr uint32_t kMarksBlockType = 0x20090;

  // Orders by engine id; anything that is not a game object comes first.
  int Compare(const IComparable* other) const override;

  uint32_t GetMarks() const { return marks; }
  bool HasMarks(uint32_t bits) const { return (marks & bits) != 0; }
  void SetMarks(uint32_t bits) { marks |= bits; }
  void ClearMarks(uint32_t bits) { marks &= ~bits; }

  // True while the save-game controller deletes stale objects after a load.
  static bool IsDeletingStaleObjects();

  // A trace through this object's level from `from` to `to` that does not see
  // `ignored`; true on a hit, with the hit in `record` when one is given.
  // False outside a level.
  bool RaytraceIgnoring(const IControlObject* ignored, const vec3& from, const vec3& to, SCollision* record) const;
  // When the segment from `upper` (above the water of the object's level)
  // down to `lower` (at or under it) crosses the surface, moves `lower` to
  // the crossing and fills `record` (optional) as a water hit. False, with
  // nothing changed, otherwise or when the level has no water.
  static bool ClipToWaterSurface(const IGSObject* object, vec3& lower, const vec3& upper, SCollision* record);

 private:
  uint32_t marks = 0;
};

extern const CRTTIVoidMethod g_GameObjectDeleteMethod;

// The engine's world dump asks every object through this: a game object
// answers with its DescribeState, anything else says nothing.
void DescribeGameObjectState(IGSObject& object, std::string& out);
