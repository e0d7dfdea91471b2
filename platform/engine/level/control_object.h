#pragma once
// Placed objects. IControlObject is the engine part of every object that has
// a place in a level: a local transform under an optional parent, the
// engine's object flags, a box for collision and traces, and the damage
// callback. It is an interface that a game class joins with its IGSObject
// part (as a sibling base), so the engine reaches the object's id, name and
// level through that part. The stand-in keeps the engine's state in the
// interface part itself; there is no separate native object to bind.
//
// Transforms follow foundation/Math/MathTypes.h: row vectors, rows 0-2 are the
// left (X), up (Y) and forward (Z) axes, row 3 the position. The world
// matrix is the local matrix followed by the parent's world matrix. The
// local matrix stays rigid; the local scale is a separate factor that sizes
// the object's own box and mesh and is not handed on to children.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

class CRTTI;
class CCollisionWorld;
class IModelObject;
struct SMeshDescription;
class IOdePhysicsBind;
class CPhysicsBind;
class IGSObject;
class ILevel;
class ISGChunk;
struct SControlGeoms;

// Engine object flag: the object takes part in traces and collisions. Set
// when the object is made; an ignore list clears it for one query.
inline constexpr uint32_t kControlFlagCollision = 0x1;
// Collision flag: the object meets nothing but what its interaction map
// excepts (an object that filters its contacts only).
inline constexpr uint32_t kCollFlagMeetsNothing = 0x200000;
// The object's box of mesh extents holds water: while it is active on its
// module, a body inside floats and is carried along the object's forward
// axis at its IModelObject::GetWaterCurrentSpeed.
inline constexpr uint32_t kControlFlagWaterVolume = 0x08000000;

class IControlObject {
 public:
  static CRTTI* GetNativeClass();

  IControlObject();
  IControlObject(const IControlObject&) = delete;
  IControlObject& operator=(const IControlObject&) = delete;
  // Leaves the parent and lets the children go (they keep their world place).
  virtual ~IControlObject();

  // The object's engine part; null while the object is being built or torn down.
  IGSObject* GetGSObject() const;

  // Flags. SetFlags replaces the whole word; SetFlag and ClearFlag change bits.
  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags);
  void SetFlag(uint32_t bits) { SetFlags(flags_ | bits); }
  void ClearFlag(uint32_t bits) { SetFlags(flags_ & ~bits); }
  // True when every given bit is set.
  bool IsFlagSet(uint32_t bits) const { return (flags_ & bits) == bits; }
  // Traces pass over an object stepped out of them, and nothing else changes:
  // unlike a cleared collision flag its geoms stay in the sweep and placed,
  // so stepping a whole field out and back in for each quad's ground traces
  // costs no re-sync.
  void StepOutOfTraces(bool out);
  // Objects stepped out or back in so far, process-wide: what a trace
  // region took (collision_world.h) stands while it stays the same.
  static uint64_t GetTraceSteps();
  bool IsOutOfTraces() const { return outOfTraces_; }

  // Collision flags: bits the game keeps about how the object collides; the
  // stand-in's contacts do not read them.
  uint32_t GetCollFlags() const { return collFlags_; }
  void SetCollFlags(uint32_t bits) { collFlags_ |= bits; }
  void ClearCollFlags(uint32_t bits) { collFlags_ &= ~bits; }
  // The collision type the game gives the object; the stand-in only keeps it.
  void SetCollType(int type) { collType_ = type; }
  int GetCollType() const { return collType_; }

  // Transforms.
  const mtx43& GetLocalMatrix() const { return local_; }
  void SetLocalMatrix(const mtx43& local);
  mtx43 GetWorldMatrix() const;
  // The world matrix's inverse, kept with it; false (and the inverse as
  // mtx43::GetInverse leaves it) when the world matrix has none.
  bool GetWorldInverse(mtx43& inverse) const;
  // Keeps the parent: the local matrix becomes world x inverse(parent frame).
  void SetWorldMatrix(const mtx43& world);
  // Places the object and takes its rigid bodies along at once, keeping
  // their motion (SetWorldMatrix leaves them to the next physics step).
  void SetWorldXform(const mtx43& world);
  mtx43 GetWorldXform() const { return GetWorldMatrix(); }
  // The game turned or moved the object's matrix itself (an editor's
  // change of a placed object): its bodies and collision follow it now.
  void MatrixChangedFromGame() { SetWorldXform(GetWorldMatrix()); }
  vec3 GetLocalPosition() const { return local_.GetRow(3); }
  void SetLocalPosition(const vec3& position);
  vec3 GetWorldPosition() const { return GetWorldMatrix().GetRow(3); }
  void SetWorldPosition(const vec3& position);
  // The level's render counter of the last frame the object was drawn in;
  // kNeverVisible when never. The stand-in draws nothing: an object counts as drawn in a
  // frame while its place lies in the sight of one of its level's active
  // views. Worked out when asked, so objects nobody asks about cost nothing.
  static constexpr uint64_t kNeverVisible = ~uint64_t{0};
  uint64_t GetLastVisibleFrame() const;
  // Squared, so range checks compare against a squared radius without a root.
  float GetDistance2To(const IControlObject* other) const {
    const vec3 d = other->GetWorldPosition() - GetWorldPosition();
    return d.x * d.x + d.y * d.y + d.z * d.z;
  }
  float GetDistanceTo(const IControlObject* other) const { return std::sqrt(GetDistance2To(other)); }
  // Moves by `move`, stopping where the path first meets the level's objects
  // or geometry (this object aside); true when something stopped it.
  bool MoveByEllipsoidPure(const vec3& move);
  // Unit axes in world space.
  vec3 GetLeftVector() const;
  vec3 GetUpVector() const;
  vec3 GetForwardVector() const;
  // World transform from the up and forward directions and the position.
  void FromUpForwardPos(const vec3& up, const vec3& forward, const vec3& position);
  // Turns the object to face along the direction, keeping its up and position.
  void SetWorldDir(const vec3& forward) { FromUpForwardPos(GetUpVector(), forward, GetWorldPosition()); }
  // Turns the object by degrees about an axis of its own frame, in place.
  void RotateLocal(const vec3& axis, float degrees);
  vec3 GetLocalScale() const { return scale_; }
  void SetLocalScale(const vec3& scale);
  vec3 PointLocalToWorld(const vec3& point) const;
  vec3 PointWorldToLocal(const vec3& point) const;
  // A direction (no translation) from the object's frame into the world.
  vec3 VectorLocalToWorld(const vec3& vector) const { return PointLocalToWorld(vector) - GetWorldPosition(); }
  // A direction from the world into the object's frame.
  vec3 VectorWorldToLocal(const vec3& vector) const {
    return PointWorldToLocal(GetWorldPosition() + vector) - PointWorldToLocal(GetWorldPosition());
  }
  // The engine's state of the placed part in a save (gs_object_save.cpp):
  // scale, physics type and script, surface and the rigid-body binding. The
  // load changes nothing when the chunk failed.
  void SaveEngineState(ISGChunk* chunk) const;
  bool LoadEngineState(ISGChunk* chunk);
  // The local matrix as four vec3 rows into the chunk, and back.
  void SaveLocalMatrix(ISGChunk* chunk) const;
  void LoadLocalMatrix(ISGChunk* chunk);

  // Hierarchy. Attaching and detaching keep the child's world transform.
  IControlObject* GetParent() const { return parent_; }
  // Whether something above it has physics of its own: what hangs on a
  // quad rides with it, what stands in a level's group stands.
  bool IsCarriedByBody() const;
  const std::vector<IControlObject*>& GetChildren() const { return children_; }
  // Refuses null, itself and its own ancestors (no cycles); a child of another
  // parent is detached from it first.
  bool AttachChild(IControlObject* child);
  void DetachFromParent();
  // Lets go of one of its own children; with keepPosition the child stays
  // where it stands in the world, else it keeps its local frame as its new
  // world frame. False for an object that is not its child.
  bool DetachChild(IControlObject* child, bool keepPosition);
  // The parent's mesh element the object hangs on, "" for the parent as a whole.
  const char* GetParentMeshElementName() const { return parentElement_.c_str(); }

  // Extents in the object's own space (scaled): a model's mesh, else the box.
  void SetBoxExtents(const vec3& minimum, const vec3& maximum);
  void GetMeshExtentsLocal(vec3& minimum, vec3& maximum) const;
  // The axis-aligned box around the eight transformed corners.
  void GetMeshExtentsInWorld(vec3& minimum, vec3& maximum) const;

  // Type 6 builds the vehicle its script describes (physics_vehicle.h) and
  // then calls OnPhysicsCreated; any other type drops a vehicle. Type 3
  // gives the object one walking body (IOdePhysicsBind's walk physics; the
  // script is kept for the walker's own use); any other type drops it.
  static constexpr int kPhysicsTypeWalk = 3;
  static constexpr int kPhysicsTypeVehicle = 6;
  // Type 7 makes the object a boat from the script's hull description
  // (IOdePhysicsBind's boat physics); any other type drops the boat.
  static constexpr int kPhysicsTypeBoat = 7;
  // Type 9 roots the object's body as a plant (IOdePhysicsBind::CreatePlant);
  // any other type uproots it.
  static constexpr int kPhysicsTypePlant = 9;
  void SetPhysicsType(int type, const char* physicsScript, bool now);
  // Ends every sound attached to the object.
  void DetachAllSounds();
  int GetPhysicsType() const { return physicsType_; }
  const char* GetPhysicsScript() const { return physicsScript_.c_str(); }

  // Engine damage: hands it to OnTakeDamage.
  void TakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point, const vec3& direction,
                  int element);
  // The same, and a hit that moves what it strikes: body 0 (when the object
  // has one) takes an impulse of amount x ratio along the direction at the
  // point. A ratio not above 0 or no direction moves nothing.
  void TakeDamage(float amount, float physicsEffectRatio, IGSObject* attacker, const vec3& point,
                  const vec3& direction, int element, int damageType);
  virtual void OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                            const vec3& direction, int element) {
    (void)amount, (void)damageType, (void)attacker, (void)point, (void)direction, (void)element;
  }

  // Engine side: the geometry of this object in a level's collision world.
  // Called by the world before a query; rebuilds only what changed.
  // For a trace, an object whose collision flag is clear is left as it is.
  void SyncCollision(CCollisionWorld* world, bool forTrace = false);
  void ClassifyCollision();
  SControlGeoms& GetCollisionGeoms() const { return *geoms_; }
  // The world is going: drop the geoms (they are rebuilt if asked again).
  void ForgetCollision();

  // Attaches at a mesh element of this object (a model's; "" or null for the
  // object as a whole); the local matrix then counts from the element's pivot.
  bool AttachChildAt(IControlObject* child, const char* elementName, bool keepWorld);
  // The shape of the object changed: its geometry is rebuilt at the next query.
  void MarkShapeChanged();

  // Interaction map: how this object treats its contact with each named
  // object (the flag is the physics layer's; 1 lets them pass through each
  // other). Entries are one-way: the map belongs to the object asked.
  void NativeModifyInteraction(IControlObject* other, int flag);
  // A level's force generator reaches the object's body: by default the
  // force acts on body 0 in the coming physics step; an object that keeps a
  // push of its own holds it for the seconds given.
  virtual void TakeGeneratedForce(const vec3& force, float seconds);
  // The flag this object holds for the other, -1 without an entry.
  int GetInteraction(const IControlObject* other) const;
  size_t GetInteractionCount() const { return interactions_.size(); }
  // An object that filters its contacts has the physics read its map: an
  // entry of flag 1 turns over whether the two meet (they meet everything
  // by default, nothing with kCollFlagMeetsNothing). Other objects' maps
  // are the game's own bookkeeping.
  void SetFiltersContacts(bool filters) { filtersContacts_ = filters; }
  bool FiltersContacts() const { return filtersContacts_; }
  // Whether this object lets the other's bodies meet it.
  bool MeetsInContact(const IControlObject* other) const;
  const std::map<IControlObject*, int>& GetInteractionMap() const { return interactions_; }
  // Drops this object's own entries.
  void ResetInInteractionMap();
  // Leaves the map altogether: its own entries and every entry naming it.
  void UnregisterInInteractionMap();

  // The object's rigid-body binding (ode_physics_bind.h), the engine's own
  // (physics_bind.h) made on first use.
  IOdePhysicsBind* OdePhysicsBind();
  bool HasPhysicsBind() const { return physics_ != nullptr; }
  // Hands the object another binding (a test's recording one); null drops it.
  void SetOdePhysicsBind(std::unique_ptr<IOdePhysicsBind> bind);
  // The binding when it is the engine's own, else null. Kept as the binding
  // is set: every step asks it of every object, and a cast per ask showed.
  CPhysicsBind* GetEngineBind() const { return engineBind_; }

  // Physics-step hooks (physics_world.h), for objects whose binding has live
  // bodies: before each step, for each contact point the object takes part
  // in, and after each step. A collision gives the contact point, the normal
  // pointing towards this object, the closing speed along it (cm/s), the
  // other object (null for level geometry), a reserved 0, this object's geom
  // index, the other side's surface material and the contact flags.
  virtual void OnODEPreStep(float step) { (void)step; }
  virtual void OnODECollision(const vec3& position, const vec3& normal, float speed, IControlObject* other,
                              int first, int second, int material, int third) {
    (void)position, (void)normal, (void)speed, (void)other, (void)first, (void)second, (void)material, (void)third;
  }
  virtual void OnODEPostUpdate() {}
  // A body joint of the object's physics went because the body it held on
  // to went (its handle, as the joint's maker returned it).
  virtual void OnODEObjectDestroy(int joint) { (void)joint; }
  // The object whose distance from the views sets the level of detail of
  // this object's physics (a rider answers with its mount).
  virtual IControlObject* GetPLODSourceObject() { return this; }
  // The engine built the bodies of a vehicle (physics type 6).
  virtual void OnPhysicsCreated() {}
  // The engine asks an object met by a hard contact to fall limp; an object
  // that can answers true.
  virtual bool RequestRagdoll() { return false; }
  // Line of sight from `from` to `to` (a point on `target`) over the level's
  // static geometry and, when the mask asks for kinds beyond the first, its
  // control objects; this object is looked through, and a ray that first
  // meets what it carries passes. It reaches when nothing
  // stands in the way, when what stands there is the target or one of its
  // parts, or when the hit lies within `slack` of the point (the ground a
  // point on it lies on).
  bool RaytestToTarget(const IControlObject* target, const vec3& from, const vec3& to, uint32_t mask,
                       float slack = 50.0f) const;
  // Whether the game moved the object since the physics world last looked
  // (the world then brings the bodies along); clears the mark.
  bool TakeMovedByGame();
  // The physics binding puts the mark back after it made its bodies again
  // where they stood (a made body marks its object moved).
  void SetMovedByGame(bool moved) { movedByGame_ = moved; }
  // The physics type that runs now: the set type while the binding is
  // enabled, 0 (none) while it is off.
  int GetWorkingPhysicsType() const;
  // A noise the AI may hear (control_object_services.cpp: recorded in the
  // noise log); without a position it comes from the object. In the frame it
  // is made it reaches the hearers of its level within its radius (the
  // loudness when the radius is 0), in object-id order, the maker aside.
  void MakeNoise(float loudness, int type, float radius, const vec3* position, IGSObject* source);
  // A hearer is told of the noises that reach it; the maker comes as the source.
  virtual void OnHearNoise(IGSObject* source, const vec3& position, float loudness, int type) {
    (void)source, (void)position, (void)loudness, (void)type;
  }
  // Only objects that listen are told: a noise costs one look per hearer,
  // never one per object of the level.
  void SetHearsNoises(bool hears);
  bool HearsNoises() const { return hearsNoises_; }
  // A sound that follows the object (the sound layer's attached start); its handle.
  int AttachSound(const char* name, bool flat, float volume, float range, const vec3& offset, float pitch,
                  int flags);
  // A sound that follows the object at an offset, looping or not (the sound
  // groups start theirs this way); its handle.
  int AttachSoundLooping(const char* name, bool loop, float volume, float range, const vec3& offset, float pitch,
                         int flags);
  // A wave file (no sound definition) that follows the object; its handle.
  int AttachWave(const char* wave, bool loop, float volume, float range, const vec3& offset, float pitch);
  void DetachWave(int handle) { DetachSound(handle); }
  // A sound placed where the object is now (plus the offset); it stays there.
  int PlaySound3DAt(const char* name, bool loop, float volume, float range, const vec3& offset, float pitch);
  // Releases every effect instance attached to the object (fx_manager.h).
  void DeleteAttachedFXes();
  // Stops a sound AttachSound started (nothing for an unknown handle).
  void DetachSound(int handle);
  // Starts a sound of the object again; false when the engine no longer
  // knows the handle (a stopped sound is forgotten), true while it plays.
  bool StartSound(int handle);
  bool SoundIsPlaying(int handle) const;
  // The file's length in seconds.
  float GetSoundDuration(const char* name) const;
  // Whether the engine's own replication may carry the object's place to
  // other machines. The stand-in's replication carries registered fields
  // only, so this records the object's choice for whoever asks.
  void EnablePositionNativeReplication(bool enable) { positionNativeReplication_ = enable; }
  bool IsPositionNativeReplicationEnabled() const { return positionNativeReplication_; }
  // How a replicated place is smoothed on the machines that receive it
  // (distances in cm, times in seconds). The stand-in's replication
  // carries registered fields only, so the values are kept for whoever asks.
  struct SReplPosTuning {
    float maxInterpDist = 300.0f;
    float tVelMax = 700.0f;
    float tMinXZ = 0.02f;
    float tMaxXZ = 5.0f;
    float tNoVel = 0.02f;
    float velMax = 2950.0f;
    float tMinY = 0.02f;
    float tMaxY = 0.5f;
  };
  void SetReplPosMaxInterpDist(float value) { replPos_.maxInterpDist = value; }
  void SetReplPosTVelMax(float value) { replPos_.tVelMax = value; }
  void SetReplPosTMinXZ(float value) { replPos_.tMinXZ = value; }
  void SetReplPosTMaxXZ(float value) { replPos_.tMaxXZ = value; }
  void SetReplPosTNoVel(float value) { replPos_.tNoVel = value; }
  void SetReplPosVelMax(float value) { replPos_.velMax = value; }
  void SetReplPosTMinY(float value) { replPos_.tMinY = value; }
  void SetReplPosTMaxY(float value) { replPos_.tMaxY = value; }
  const SReplPosTuning& GetReplPosTuning() const { return replPos_; }
  // The surface material traces report for this object (-1: none given).
  int GetSurfaceMaterial() const { return surfaceMaterial_; }
  void SetSurfaceMaterial(int material) { surfaceMaterial_ = material; }
  // How readily the engine skips the object's updates when it matters little
  // to the view; headless nothing is skipped, the values are kept (-1 unset).
  void SetUnImportanceFactor(float factor) { unImportanceFactor_ = factor; }
  void SetUnImportanceThreshold(float threshold) { unImportanceThreshold_ = threshold; }
  float GetUnImportanceFactor() const { return unImportanceFactor_; }
  float GetUnImportanceThreshold() const { return unImportanceThreshold_; }

 private:
  void DeliverNoise(IGSObject* maker, ILevel* level, const vec3& position, float loudness, int type, float range);
  bool hearsNoises_ = false;
  mutable uint64_t lastVisibleFrame_ = kNeverVisible;
  // Puts the geoms where the object is: moved when only its place changed,
  // made anew for a new shape or a new world.
  void PlaceCollision(CCollisionWorld* world);
  // The object's boxes (its mesh elements', else its extents') at its place;
  // false, with none kept, when the place is refused.
  bool MakeCollisionBoxes(CCollisionWorld& world);
  // Drops the geoms without asking for a new sync (ForgetCollision does).
  void DropCollisionGeoms();
  void NoteOwnClassChange();
  void NoteClassChangeBelow();
  void SetGeomsInSweep(bool enabled);
  std::unique_ptr<IOdePhysicsBind> physics_;
  CPhysicsBind* engineBind_ = nullptr;
  bool movedByGame_ = true;
  // The mark a save carried, until the save's matrix is read: -1 for none.
  int8_t loadedMovedByGame_ = -1;
  static constexpr int kMovedByGameChunk = 2;
  bool positionNativeReplication_ = true;
  SReplPosTuning replPos_;
  float unImportanceFactor_ = -1.0f;
  float unImportanceThreshold_ = -1.0f;
  void SetParent(IControlObject* parent, const char* elementName, bool keepWorld);
  // The parent's world frame the local matrix counts from.
  mtx43 GetParentFrame() const;
  // The mesh of the parent's model part, once GetParentFrame has found it.
  const SMeshDescription* ParentMesh() const;
  bool IsAncestorOf(const IControlObject* object) const;
  void GetUnscaledExtents(vec3& minimum, vec3& maximum) const;
  void MarkMoved();

  mtx43 local_;
  vec3 scale_{1.0f, 1.0f, 1.0f};
  uint32_t flags_ = kControlFlagCollision;
  bool outOfTraces_ = false;
  uint32_t collFlags_ = 0xffffffffu;
  int collType_ = 0;
  IControlObject* parent_ = nullptr;
  std::string parentElement_;
  // Every world matrix of a child asks for its parent's frame, several times a
  // frame per part: the parent's model and the element's index are kept until
  // the parent or its mesh changes.
  mutable const IModelObject* parentModel_ = nullptr;
  mutable const SMeshDescription* parentMesh_ = nullptr;
  mutable int parentElementId_ = -1;
  mutable bool parentModelKnown_ = false;
  // Parts, riders and wheels ask for their world matrix many times a frame
  // while nothing above them moves: it is kept until this object or one
  // above it moves (MarkMoved reaches every child), or the parent's mesh
  // changes under it.
  mutable mtx43 world_;
  mutable const SMeshDescription* worldParentMesh_ = nullptr;
  mutable bool worldKnown_ = false;
  mutable mtx43 worldInverse_;
  mutable bool worldInverseOk_ = false;
  mutable bool worldInverseKnown_ = false;
  // The model part of this object once it has asked for us (model_object.h).
  IModelObject* model_ = nullptr;
  friend class IModelObject;
  // Where the level's spatial index filed the object (placed_index.h).
  struct SPlacedFiling {
    IGSObject* object = nullptr;
    const ILevel* level = nullptr;
    int id = 0;
    int32_t cx = 0, cz = 0;
    int32_t slot = -1, filedSlot = -1, movedSlot = -1;
    uint32_t readStamp = 0;
    bool filed = false;
    bool loose = false;
  };
  SPlacedFiling placedFiling_;
  friend class CPlacedIndex;
  std::vector<IControlObject*> children_;
  vec3 boxMin_;
  vec3 boxMax_;
  int physicsType_ = 0;
  std::string physicsScript_;
  std::unique_ptr<SControlGeoms> geoms_;
  std::map<IControlObject*, int> interactions_;
  bool filtersContacts_ = false;
  // Objects whose maps name this one, so that leaving reaches them.
  std::set<IControlObject*> namedBy_;
  int surfaceMaterial_ = -1;
};

#pragma GCC visibility pop
