#pragma once
// Groups and models. IGroupObject marks a placed object that stands for a
// group of placed objects (its children in the hierarchy). IModelObject is
// the engine part of an object with a mesh: the mesh comes from a mesh
// description (mesh_description.h), which gives the extents, the elements
// and their boxes (each element box is a geom of its own in traces), the
// face count and whether a collision hull exists. Like IControlObject these
// are interfaces a game class joins with its IControlObject and IGSObject
// parts; the engine reaches those through a cross cast.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/model/model_line_sim.h"

#pragma GCC visibility push(default)

class CRTTI;
class IBaseCamera;
class IControlObject;
class ISGChunk;
struct SMeshDescription;
namespace engine {
struct SAnimIdTable;
}

class IGroupObject {
 public:
  static CRTTI* GetNativeClass();
  virtual ~IGroupObject() = default;
};

class IModelObject {
 public:
  // Mesh attributes a model keeps (colour slots the renderer would read).
  static constexpr int kMeshAttributeCount = 8;

  static CRTTI* GetNativeClass();
  IModelObject() = default;
  IModelObject(const IModelObject&) = delete;
  IModelObject& operator=(const IModelObject&) = delete;
  // Stops the model's animation (the animation player forgets it).
  virtual ~IModelObject();

  IControlObject* GetControlObject() const;

  void SetMeshName(const char* name);
  const char* GetMeshName() const { return meshName_.c_str(); }
  // Reads the description of the mesh name; false (the model then has no
  // mesh) when it has none or it does not load.
  bool LoadMesh();
  const SMeshDescription* GetMeshDescription() const { return mesh_; }
  // A line test against the model alone (its mesh extents, posed where the
  // model stands): the entry point and the face's outward normal, in world
  // space. False without a control object or when the segment misses.
  bool RaytraceMe(const vec3& from, const vec3& to, vec3& hit, vec3& normal) const;

  int GetElementsNumber() const;
  // Null outside the element range.
  const char* GetElementName(int element) const;
  // The element of that name, -1 when none has it (or no name is given).
  int GetElementID(const char* name) const;
  bool IsCollisionHullDefined() const;
  int GetNumMeshFaces() const;
  // The screen box (x, y, depth) of the mesh, or of one element, on the
  // camera; false without a camera, a placed part or such an element.
  bool GetScreenExtents(const IBaseCamera* camera, int element, vec3& minimum, vec3& maximum) const;

  // Attaches the child at the element (its name is remembered as the child's
  // parent element); false for an unknown element or a child that may not be
  // attached. With keepWorld the child stays where it is in the world;
  // without, its local matrix is kept and now counts from the element's pivot.
  bool AttachChildToMeshElement(IControlObject* child, int element, bool keepWorld);

  // False for an index outside [0, kMeshAttributeCount).
  bool SetMeshAttribute(int index, const vec4& value);
  vec4 GetMeshAttribute(int index) const;
  int GetMeshAttributeMaxNum() const { return kMeshAttributeCount; }

  void EnableRendering(bool enable) { rendering_ = enable; }
  bool IsRenderingEnabled() const { return rendering_; }
  void EnableHierarchySerialization(bool enable) { hierarchySerialization_ = enable; }
  bool IsHierarchySerializationEnabled() const { return hierarchySerialization_; }
  // The speed (cm/s) a water volume carries bodies at; still water for any
  // other model.
  virtual float GetWaterCurrentSpeed() const { return 0.0f; }
  // A model of this trace collision type is water: traces that meet it say so.
  static constexpr int kTraceCollWater = 5;
  void SetTraceCollType(int type) { traceCollType_ = type; }
  int GetTraceCollType() const { return traceCollType_; }
  // Vertex morph weights by morph target; the stand-in draws nothing and
  // only keeps them.
  void SetVertexMorph(int target, float weight) { vertexMorphs_[target] = weight; }
  float GetVertexMorph(int target) const;
  size_t GetVertexMorphCount() const { return vertexMorphs_.size(); }
  void ClearAllVertexMorphs() { vertexMorphs_.clear(); }
  // Puts every vertex of the mesh at its rest place moved by the offset (a
  // zero offset gives the mesh its own shape back); the stand-in keeps the
  // offset only.
  void ApplyMorphToAllVertices(const vec3& offset);
  vec3 GetAllVerticesMorph() const;

  // The world frame of a mesh element: the model's world axes placed at the
  // element's pivot; the model's own world frame for an element outside the range.
  mtx43 GetElementWorldMatrix(int element) const;
  // Many elements of one model read and posed in one pass: the model's world
  // frame is fetched once, its inverse at the first pose. Posing elements
  // moves no object (children hang on the elements' rest pivots), so the
  // frames hold until something moves the model itself or swaps its mesh;
  // answers are those of GetElementWorldMatrix and SetElementWorldMatrix.
  class ElementFrames {
   public:
    ElementFrames() = default;
    explicit ElementFrames(IModelObject* model) { Take(model); }
    void Take(IModelObject* model);
    IModelObject* Model() const { return model_; }
    mtx43 World(int element) const;
    bool Set(int element, const mtx43& world) const;

   private:
    IModelObject* model_ = nullptr;
    const IControlObject* control_ = nullptr;
    int elements_ = 0;
    mtx43 world_;
    mutable mtx43 inverse_;
    mutable int8_t inverseOk_ = -1;  // -1 until the first pose asks
  };
  // Hidden elements are left out of drawing (the stand-in only remembers
  // them); false for a name the mesh does not have.
  bool HideMeshElement(const char* name, bool hide);
  bool IsMeshElementHidden(const char* name) const;
  // Whether the segment crosses the model's box (its mesh extents in its own
  // frame); false for a model not placed in the world.
  bool RaytestMe(const vec3& from, const vec3& to) const;
  // Level movies: whether one of them moves this model, and whether its
  // movie may still move it. The level's movie player sets the first.
  bool IsObjectOnSomeMovie() const { return onMovie_; }
  void SetOnSomeMovie(bool onMovie) { onMovie_ = onMovie; }
  void MovieEnableUpdate(bool enable) { movieUpdate_ = enable; }
  bool IsMovieUpdateEnabled() const { return movieUpdate_; }

 private:
  std::string meshName_;
  const SMeshDescription* mesh_ = nullptr;
  std::vector<std::string> materials_;  // shown now, by slot of mesh_->materials
  std::string userSeqId_;
  std::shared_ptr<const engine::SAnimIdTable> animIds_;
  vec4 attributes_[kMeshAttributeCount] = {};
  bool rendering_ = true;
  bool hierarchySerialization_ = true;
  int traceCollType_ = 0;
  std::map<int, float> vertexMorphs_;
  // Clip rates set by the game, by clip id; the others play as made.
  std::map<int, float> animFreqs_;
  std::string skinName_;
  std::set<std::string> hiddenElements_;
  bool onMovie_ = false;
  bool movieUpdate_ = true;
  // The object's engine part, found once: each element's world matrix asks
  // for it. Whichever part goes first unlinks the pair (IControlObject's
  // destructor, or ours), so neither side is left pointing at a dead part.
  mutable IControlObject* control_ = nullptr;
  friend class IControlObject;

 public:
  void SetSkinName(const char* name) { skinName_ = name ? name : ""; }
  const char* GetSkinName() const { return skinName_.c_str(); }

  // Skins (model_object_parts.cpp). SetSkin puts the skin name on the mesh;
  // GetSkin answers the skin worn, "" before any was put on. A skin exists
  // when the mesh description lists it (any case); "default" always does.
  void SetSkin() { appliedSkin_ = skinName_; }
  const char* GetSkin() const { return appliedSkin_.c_str(); }
  bool SkinExists(const char* name) const;
  // The skins the mesh description lists, in its order (empty without a mesh).
  std::vector<std::string> GetSkinNames() const;
  // Colour presets of the skin worn ("default" before any): their names, and
  // putting one on, which sets mesh attributes 0, 2 and 3 to its colours.
  // Names match ignoring case; an unknown preset changes nothing (false).
  std::vector<std::string> GetColorPresetNames() const;
  bool ApplyColorPreset(const char* name);

  bool IsRenderable() const { return rendering_; }
  void ShowCoarseBox(bool show) { coarseBox_ = show; }
  // Drawn over everything else (a vehicle seen from inside); only kept headless.
  void SetAlwaysOnTop(bool onTop) { alwaysOnTop_ = onTop; }
  bool IsAlwaysOnTop() const { return alwaysOnTop_; }
  bool IsCoarseBoxShown() const { return coarseBox_; }
  // Debug displays, only kept headless: the boxes of the elements (-1 all of
  // them) and the collision hull.
  void ShowElementBoxes(bool show, int element) { elementBoxes_ = show, elementBoxShown_ = show ? element : -1; }
  bool AreElementBoxesShown() const { return elementBoxes_; }
  // The one element whose box is lit, -1 for all of them.
  int GetShownElementBox() const { return elementBoxShown_; }
  void ShowCollisionHull(bool show) { collisionHull_ = show; }
  bool IsCollisionHullShown() const { return collisionHull_; }
  // False for an index outside the elements.
  bool IsElementHidden(int element) const;
  // Per-element collisions (all on at first); false outside the elements.
  bool EnableCollisionsElement(int element, bool enable);
  bool IsCollisionsElementEnabled(int element) const;
  // The skeleton bone the element is, -1 when it is none.
  int GetBoneIDFromMeshElem(int element) const;
  // The engine's state of the model in a save (gs_object_save.cpp): mesh,
  // skins, rendering, hidden elements, pose and the animation playing with
  // how far it got. The load changes nothing when the chunk failed.
  void SaveEngineState(ISGChunk* chunk) const;
  bool LoadEngineState(ISGChunk* chunk);
  // The hidden elements into a chunk (count, names) and back; a damaged
  // count reads nothing.
  void SaveMeshElements(ISGChunk* chunk) const;
  void LoadMeshElements(ISGChunk* chunk);

  // Mesh-part cloth: pieces of the mesh simulated as cloth, each made from a
  // cloth file. Indices stay with their cloth until it is deleted. A cloth
  // made without enabling stays frozen.
  int FindMeshPartCloth(const char* path) const;
  bool MeshPartClothExists(int index) const;
  int CreateMeshPartCloth(const char* path, bool enable);
  bool DeleteMeshPartCloth(int index);
  bool DeleteMeshPartCloth(const char* path);
  bool MPC_IsFreezed(int index) const;
  void MPC_EnableRigidMeshSynchro(int index, bool enable);
  bool MPC_IsRigidMeshSynchro(int index) const;
  int GetMeshPartClothCount() const;
  // A steady force on every node of the cloth (wind, a blast wave); headless
  // it is kept for whoever asks.
  void MPC_SetAdditionalForce(int index, const vec3& force);
  vec3 MPC_GetAdditionalForce(int index) const;
  // What a model needs to be put back as it was: each element's identifier
  // and a state byte (the bits below), in element order.
  static constexpr uint8_t kElementHidden = 1, kElementCollisionsOff = 2, kElementTraceOff = 4;
  void GetMeshElementsState(std::vector<int>& ids, std::vector<uint8_t>& states) const;
  // Unknown identifiers are skipped; the lists are paired up to the shorter.
  void SetMeshElementsState(const std::vector<int>& ids, const std::vector<uint8_t>& states);
  // Per-element trace collision (all on at first); false outside the elements.
  bool EnableTraceCollisionElement(int element, bool enable);
  bool IsTraceCollisionElementEnabled(int element) const;
  // Whether the renderer works out the tree's level of detail along the
  // way; headless only kept.
  void EnableTreeWayLODCalculation(bool on) { treeWayLod_ = on; }
  bool IsTreeWayLODCalculationEnabled() const { return treeWayLod_; }
  // Pins a node of the cloth to an element of another model (null and -1
  // let it go), and scales how far the cloth may stretch. Headless no cloth
  // moves: both are recorded in the host call log.
  void MPC_FixNodePos(int index, int sub, int node, IModelObject* holder, int element);
  void MPC_SetRuntimeStretchMul(const char* path, float multiplier);
  // Material swaps, slot by slot over the mesh's `materials` list (names
  // compared without case; the request goes to the host call log too).
  // ReplaceMaterial swaps the slots that show `oldMaterial` now, so a swapped
  // slot answers to its new name after; ReplaceOriginalMaterial swaps the
  // slots the artist gave `oldMaterial`, whatever they show now, so a screen
  // can cycle its pictures by one name. Both answer whether a slot changed;
  // an empty new name changes nothing. The scope is recorded only.
  bool ReplaceMaterial(const std::string& oldMaterial, const std::string& newMaterial, const std::string& scope);
  bool ReplaceOriginalMaterial(const std::string& oldMaterial, const std::string& newMaterial,
                               const std::string& scope);
  int GetMaterialsCount() const { return static_cast<int>(materials_.size()); }
  // What slot `slot` shows now; null out of range.
  const char* GetMaterialName(int slot) const;
  // Physics line (model_object_line.cpp): the model drawn as a rope hung
  // from an element of each of its two parents (either may be none), a
  // chain of nodes a tile apart that sags under gravity by a fixed-step
  // relaxation, caught up to the level clock whenever it is read. The chain
  // is capped at kMaxPhysicsLineNodes nodes, so no length makes it unbounded.
  static constexpr int kMaxPhysicsLineNodes = 256;
  static constexpr float kDefaultPhysicsLineLength = 100.0f;
  void PhysicsLine_SetTileLength(float length);
  void PhysicsLine_SetMaterial(const char* material);
  void PhysicsLine_SetWidth(float width);
  void PhysicsLine_SetIntersectionVerticesNum(int count);
  void PhysicsLine_SetLength(float length);
  float PhysicsLine_GetLength() const;
  int PhysicsLine_GetDesiredNodesNum() const;
  // An element outside a parent's range hangs the end at the parent's origin.
  void PhysicsLine_Attach(IModelObject* parent1, int element1, IModelObject* parent2, int element2);
  IModelObject* PhysicsLine_GetParent(int end) const;
  // The zero vector outside the chain.
  vec3 PhysicsLine_GetNodePos(int node) const;
  bool PhysicsLine_SetNodePos(int node, const vec3& position);
  const char* PhysicsLine_GetMaterial() const;
  float PhysicsLine_GetWidth() const;
  int PhysicsLine_GetIntersectionVerticesNum() const;

  // A cloth that simulates on its own (no rigid body drives it), how much
  // wind moves it, and its mesh nodes hooked to an element of another model
  // or to the static environment. The cloth is named by its file; a name no
  // cloth of the model has changes nothing (false). Headless no cloth moves:
  // the hooks are kept for whoever reads them.
  struct SClothJoint {
    std::string element;
    IModelObject* parent = nullptr;  // none: the static environment
    std::string parentElement;
  };
  bool MPC_EnableStandaloneMode(const char* path, bool enable);
  bool MPC_SetWindInfluence(const char* path, float influence);
  bool MPC_AddJointToObject(const char* path, const char* element, IModelObject* parent, const char* parentElement);
  bool MPC_AddJointToStaticEnvironment(const char* path, const char* element);
  bool MPC_IsStandalone(int index) const;
  float MPC_GetWindInfluence(int index) const;
  // Empty for a cloth the model does not have.
  std::vector<SClothJoint> MPC_GetJoints(int index) const;
  // Every element back in the mesh's reference pose, and the element boxes
  // back to the description's; counted, so a test sees each reset.
  void ResetBonesToReferenceFrame();
  // Every element below the element in the mesh's hierarchy loses its pose,
  // its procedural turns and its still frame; the element itself keeps them.
  void ResetElementsDescendantsToReferenceFrame(int element);
  // The element the mesh hangs this one on; -1 for a top element or one the
  // mesh lacks.
  int GetElementParent(int element) const;
  void ResetBonesExtentsToReferenceFrame();
  int GetReferenceResetCount() const { return referenceResets_; }
  // Drawn by the engine's own representation (a physics line's tube) rather
  // than its mesh; only kept headless.
  void SetSpecialRepresentation(bool on) { specialRepresentation_ = on; }
  bool HasSpecialRepresentation() const { return specialRepresentation_; }

  // Animation (anim_player.cpp): plays an animation of the mesh description
  // from now on the level clock; its events reach OnAnimEvent in time order
  // as the clock passes them, and a clip that does not loop ends with
  // OnAnimEnd. False for an animation the mesh does not have.
  bool PlayAnim(const char* name, float speed = 1.0f);
  void StopAnim();
  // Every layer (-1) or one; the headless player blends nothing out, so a
  // stop is always immediate.
  void StopAllAnim(int layer, bool immediately) {
    (void)immediately;
    if (layer < 0 || layer == animLayer_) StopAnim();
  }
  bool IsAnimPlaying() const { return animIndex_ >= 0; }
  // The name of the animation playing, "" for none.
  const char* GetAnimName() const;
  // Seconds into the animation (-1 when none plays).
  float GetAnimTime() const;
  // The same to the bit: a clip put back from a float lands a hair off, and
  // one ending on a frame's time ends a frame apart.
  double GetAnimElapsed() const;
  // Seconds into it as of the last animation update (below 0 before the first).
  float GetAnimLastTime() const { return animLastTime_; }
  // Puts the clip playing back where a saved one was: `elapsed` seconds in
  // at `speed`, last updated at `lastTime`, so events already passed do not
  // fire again.
  void RestoreAnimPlace(double elapsed, float speed, float lastTime);
  // The clip that played to its end and holds the model in its last pose
  // while no other plays: -1 when there is none.
  int GetEndedAnim() const { return animIndex_ < 0 ? animEndedIndex_ : -1; }
  float GetEndedAnimTime() const { return animEndedTime_; }
  // Holds the model again in the end pose of a clip that ended, as a saved
  // one was; nothing while a clip plays or for a clip the mesh lacks.
  void RestoreEndedAnim(int id, float time);
  // Forgets where the animation was: start time -1, layer 0, no animation.
  void ResetAnimState();
  // Every clip stopped and forgotten and the blend time back to 0: the
  // model stands in the pose its elements were last given.
  void ResetAllAnims();

  // Ragdoll (model_object_ragdoll.cpp). The switch hands the skeleton's bone
  // elements to the object's physics binding, one body each, or takes them
  // back into one; false when there is no binding or no bone.
  bool SetRagdollOn(bool on);
  bool IsRagdollOn() const;
  // A bone's world frame as its ragdoll body holds it; the element's own
  // frame while the ragdoll is off or for an element that is no ragdoll bone.
  mtx43 GetRagdollBoneTransform(int element) const;
  // Hangs or nails the ragdoll by one bone to the static environment: a
  // ball joint at the bone, moved by the shift in the bone's own axes. The
  // skeleton's bones hold together headless, so the joint holds them all.
  // An empty name takes the joint away. Kept while the ragdoll is off and
  // made whenever it comes on; false for a bone the mesh does not have.
  bool FixRagdollBoneToStaticEnvironment(const char* bone, const vec3& localShift);
  const char* GetRagdollFixedBone() const { return ragdollFixedBone_.c_str(); }
  // Where the joint holds the ragdoll (world); zero without one.
  vec3 GetRagdollFixPoint() const;
  int GetAnimLayer() const { return animLayer_; }
  double GetAnimStartTime() const { return animStart_; }
  // The collision ellipsoid of a pick-up (radius, height, centre height);
  // the object's box stays as it is.
  void SetEllipsoidNoExtents(float radius, float height, float centre) {
    ellipsoid_[0] = radius, ellipsoid_[1] = height, ellipsoid_[2] = centre;
  }
  // The collision ellipsoid with the object's box made around it: `radius`
  // either way across, `height` through the centre height.
  void SetEllipsoid(float radius, float height, float centre);
  float GetEllipsoidRadius() const { return ellipsoid_[0]; }
  float GetEllipsoidHeight() const { return ellipsoid_[1]; }
  float GetEllipsoidCentre() const { return ellipsoid_[2]; }
  // Whether the mesh description has an animation of that name.
  bool HasAnim(const char* name) const;
  // The developers' list of the mesh's animations and the one playing, in
  // the crash log.
  void DumpAnims() const;
  // Shows one frame of an animation as a still pose (nothing plays); false
  // for an animation the mesh does not have. The pose shown, "" for none.
  bool SetFrame(const char* name, float frame);
  const char* GetPoseName() const { return pose_.c_str(); }
  float GetPoseFrame() const { return poseFrame_; }

 private:
  float ellipsoid_[3] = {};
  std::string ragdollFixedBone_;
  vec3 ragdollFixShift_;
  void ApplyRagdollFix();
  std::string pose_;
  float poseFrame_ = 0.0f;

 public:
  virtual void OnAnimEvent(const char* animation, const char* event) { (void)animation, (void)event; }
  virtual void OnAnimEnd(const char* animation) { (void)animation; }

  // Skeleton queries (model_object_bones.cpp). The world position of the
  // joint of a bone id (the pivot of the element that is that bone); the
  // zero vector when the mesh has no such bone.
  vec3 GetBoneJointPos(int bone) const;
  // The way a bone faces, across its length: the forward axis of its
  // element's world frame turned by the element's procedural turns (unit);
  // the zero vector when the mesh has no such bone.
  vec3 GetBonePerpVector(int bone) const;
  // The names of the elements that are skeleton bones, in element order.
  std::vector<std::string> GetBoneElementNames() const;
  // Where a bone of a clip stands at a frame of it (frames at the clip's
  // own rate, GetAnimFreq): a translation in the clip's own frame, between
  // the bone's keys. A looping clip past its end carries on from where the
  // previous turn ended, so a helper that carries the motion keeps moving
  // forward; any other clip holds its last key. False, `out` untouched, for
  // a negative frame, a clip the mesh lacks or a bone without keys in it.
  bool GetBoneTransformAtFrame(int id, const char* bone, float frame, mtx43& out) const;
  // A clip sampled for one element at a frame: the element's transform in
  // the clip (GetBoneTransformAtFrame of the element's name). The packed
  // form carries the clip in the high 16 bits and the element in the low 16,
  // as pose layers ask per element. False for an element without keys.
  bool GetAnimXform(int id, const char* element, float frame, mtx43& out) const;
  bool GetAnimXform(int packedId, float frame, mtx43& out) const;
  // A clip's numbered events (those whose name is a number, as the AI's
  // step and travel marks are), by frame at the clip's own rate; empty for
  // a clip the mesh lacks.
  struct SAnimEventMark {
    float frame = 0.0f;
    int type = 0;
  };
  std::vector<SAnimEventMark> GetAnimEvents(int id) const;
  // Half the scaled mesh extents along each axis (the zero vector without a mesh).
  vec3 GetEllipsoid() const;
  // The element that is the skeleton bone, -1 when no element is.
  int GetMeshElemFromBoneID(int bone) const;
  // Element boxes a model widens or narrows for itself: the description is
  // shared by every model of the mesh, so the moved sides stay with this
  // model. Sides 0 to 2 are the box's minimum x, y and z, 3 to 5 its
  // maximum. A move that is not finite, names an element the mesh lacks or
  // another side, or would turn the box inside out changes nothing (false).
  bool MoveElementBoxSide(int element, int side, float amount);
  // The element's box in mesh space as this model has it; false for an
  // element the mesh lacks.
  bool GetElementBox(int element, vec3& minimum, vec3& maximum) const;
  // Animation blocks: an element's own animation track, switched on per
  // model so that a channel can play clips on that part of the skeleton
  // alone. False, nothing changed, for an element the mesh lacks.
  bool SetAnimBlock(int element, bool enable);
  bool IsAnimBlockEnabled(int element) const { return animBlocks_.count(element) != 0; }

 private:
  friend class CAnimationPlayer;
  struct SCloth {
    std::string path;
    bool frozen = false;
    bool rigidSync = false;
    bool used = false;
    bool standalone = false;
    float wind = 1.0f;
    vec3 additionalForce;
    std::vector<SClothJoint> joints;
  };
  std::set<int> traceOff_;
  bool treeWayLod_ = false;
  int referenceResets_ = 0;
  mutable std::unique_ptr<engine::SPhysicsLineSim> line_;
  engine::SPhysicsLineSim& Line() const;
  bool specialRepresentation_ = false;
  std::string appliedSkin_;
  std::map<int, std::pair<vec3, vec3>> movedBoxes_;  // by element: minimum, maximum
  std::set<int> animBlocks_;
  bool alwaysOnTop_ = false;
  bool coarseBox_ = false;
  bool elementBoxes_ = false;
  int elementBoxShown_ = -1;
  bool collisionHull_ = false;
  std::set<int> collisionsOff_;
  std::vector<SCloth> cloths_;
  int animIndex_ = -1;
  int animLayer_ = 0;
  double animStart_ = -1.0;
  float animSpeed_ = 1.0f;
  float animLastTime_ = 0.0f;
  // What PlayAnim asked for: looping, the part of the clip (seconds; a
  // negative end plays to the clip's end) and the element it was given.
  bool animLoop_ = false;
  float animRangeFrom_ = 0.0f;
  float animRangeTo_ = -1.0f;
  // Where in the clip a loop entered part-way began (seconds, 0 from the start).
  float animEntry_ = 0.0f;
  std::string animElement_;
  float animMorphTime_ = 0.0f;
  std::string morphElement_;
  vec3 pivotPoint_;

 public:
  // Clips by id and frame (model_object_anims.cpp). An id is the clip's
  // place in the mesh description, -1 for none; frames count at
  // kAnimFramesPerSecond from 0.
  static constexpr float kAnimFramesPerSecond = 30.0f;
  int GetAnimID(const char* name) const;
  // The clip's name in the mesh description, "" for an id it does not have.
  const char* GetAnimName(int id) const;
  // -1 for an id the mesh does not have.
  float GetFirstFrame(int id) const;
  float GetLastFrame(int id) const;
  // Plays frames start to end of the clip (end -1: to its last frame), on
  // the named element ("" for the whole model), looping or not. False for
  // an unknown id.
  bool PlayAnim(int id, const char* element, bool loop, float startFrame, float endFrame);
  bool PlayAnim(const char* name, const char* element, bool loop, float startFrame);
  const char* GetAnimElement() const { return animElement_.c_str(); }
  bool IsAnimLooping() const { return animIndex_ >= 0 && animLoop_; }
  // The blend time into the next clip on an element ("" the root); OnAnimMorph
  // reports the end of each blend.
  void SetAnimMorphTime(const char* element, float seconds, bool enable, int mode);
  float GetAnimMorphTime() const { return animMorphTime_; }
  const char* GetMorphElement() const { return morphElement_.c_str(); }
  // The model turns about the element's pivot from now on; false for an
  // element the mesh does not have.
  bool SetPivotPointFromElement(int element);
  vec3 GetPivotPoint() const { return pivotPoint_; }

  // The files of the mesh's clips ("<mesh base name>_<clip>.anm"), in clip
  // order; with a filter only those whose file name contains it (any case).
  std::vector<std::string> GetAnimationFiles(const char* filter) const;

  // Packed animation ids (model_object_anim_ids.cpp). The hash of the mesh's
  // animation list ("<mesh base name>.scr" in the animation folders), 0 for
  // a mesh without one; an animation-id table made for that hash serves the
  // model once it is set by name. -1 for an id the table lacks, or without
  // a table.
  uint32_t GetAnimHash() const;
  void SetUserSeqID(const char* tableName);
  int GetAnimID(int32_t packedId) const;
  // The clip the table names for the packed id, to play on the element; -1
  // for an id the table lacks, or without a table.
  int GetAnimID(int element, int32_t packedId) const;

  // Eye control (model_object_eyes.cpp): the eyes element follows the view
  // camera or another model's element; the three numbers are the renderer's
  // and kept as given. Another start replaces the one before.
  enum class EEyesControl { kNone, kCamera, kObject, kAhead };
  void StartLookingAtCamera(const char* element, float first, float second, float third);
  // The eyes fixed straight ahead, as a dead face's are: no target, no turn.
  void StartLookingStraightAhead(const char* element, float first, float second, float third);
  void StartLookingAtObject(const char* element, const IModelObject* target, const char* targetElement, float first,
                            float second, float third);
  void DisableEyesControl();
  EEyesControl GetEyesControl() const { return eyesControl_; }
  const IModelObject* GetEyesTarget() const { return eyesTarget_; }
  // The eyes turned by hand (degrees), as a head tracker sets them.
  void SetEyesAngles(const char* element, float pitch, float yaw, float first, float second, float third);
  float GetEyesPitch() const { return eyesPitch_; }
  float GetEyesYaw() const { return eyesYaw_; }
  // Procedural turns of a mesh element on top of its animation: each adds
  // its angle (degrees) about the axis in the element's space; a turn by 0
  // takes the element's turns back. Nothing for an element the mesh lacks.
  void ElementRotate(int element, const vec3& axis, float degrees);
  // The angles added about the axis since the element's last reset.
  float GetElementRotation(int element, const vec3& axis) const;
  // A facial expression by name; the five numbers are the renderer's, kept
  // as given. The headless model only remembers the last one and how many.
  void StartMimic(const char* name, float weight, float blendIn, float hold, float blendOut, float delay) {
    lastMimic_ = name ? name : "";
    mimicParams_[0] = weight, mimicParams_[1] = blendIn, mimicParams_[2] = hold, mimicParams_[3] = blendOut,
    mimicParams_[4] = delay;
    ++mimicCount_;
  }
  const std::string& GetLastMimic() const { return lastMimic_; }
  int GetMimicCount() const { return mimicCount_; }
  // The face's running expression, the one a mood keeps on it until it is
  // stopped: the preset names the expression the next start plays.
  void SetFaceMimicPreset(const char* name) { faceMimicPreset_ = name ? name : ""; }
  const std::string& GetFaceMimicPreset() const { return faceMimicPreset_; }
  void StartFaceMimic() { faceMimicRunning_ = !faceMimicPreset_.empty(); }
  void StopFaceMimic() { faceMimicRunning_ = false; }
  bool IsFaceMimicRunning() const { return faceMimicRunning_; }

 private:
  std::string faceMimicPreset_;
  bool faceMimicRunning_ = false;
  std::string lastMimic_;
  float mimicParams_[5] = {};
  int mimicCount_ = 0;
  EEyesControl eyesControl_ = EEyesControl::kNone;
  const IModelObject* eyesTarget_ = nullptr;
  float eyesPitch_ = 0.0f;
  float eyesYaw_ = 0.0f;
  struct SElementTurn {
    int element;
    vec3 axis;
    float degrees;
  };
  std::vector<SElementTurn> elementTurns_;

 public:
  // A sound that follows a mesh element (offset from its pivot); 0, with
  // nothing started, for an element the mesh does not have.
  int AttachSoundToElement(int element, const char* name, bool loop, float volume, float range, const vec3& offset,
                           float pitch, int flags);

  // A looping clip started another turn; a blend into a clip ended.
  virtual void OnAnimCycle(const char* animation) { (void)animation; }
  virtual void OnAnimMorph(const char* animation) { (void)animation; }

  // Playback by id as character controllers drive it
  // (model_object_playback.cpp). Element 0 stands for the whole model (the
  // "" of the name forms); any other element index for that element.
  int GetAnimID(int element, const char* name) const;
  // A negative repeat count loops until replaced; any other plays the clip
  // once. `blendIn` is the renderer's; the stand-in only remembers it.
  bool PlayAnim(int id, int repeatCount, bool blendIn, float startFrame, float endFrame);
  bool GetAnimBlendIn() const { return animBlendIn_; }
  void SetAnimMorphTime(int element, float seconds, bool enable, int mode);
  // Changes the speed of the clip playing if it is `id`, keeping its place.
  void SetAnimSpeed(int id, float speed, bool keepPlace);
  // The playing clip's rate in frames per second (its GetAnimFreq plays it
  // as made), keeping its place; a rate that is not above 0 changes nothing.
  void SetAnimSpeedFast(float framesPerSecond);
  // Stops the clip playing on the element if it loops; a clip played once
  // runs to its end.
  void StopAnimLoop(int element, bool immediately);
  float GetAnimSpeed() const { return animSpeed_; }
  // Seconds; -1 for a clip the mesh does not have.
  float GetAnimLength(const char* name) const;
  float GetAnimLength(int id) const;
  // The blend time into the next clip as an element of the mesh sees it (the
  // stand-in keeps one for the whole model); 0 for an element it lacks.
  float GetAnimMorphTime(int element) const;
  // Frames per second of a clip; 0 for an unknown id.
  float GetAnimFreq(int id) const;
  // Plays the clip at that many frames per second from its next start (and
  // at once when it is the one playing); a rate not above 0 changes nothing.
  void SetAnimFreq(int id, float framesPerSecond);
  // The frame the clip has reached as of the last animation update: the
  // one playing, or the one that ended last (its final frame). -1 for any
  // other id, and for a clip started but not yet updated.
  float GetAnimFrame(int id) const;
  // Whether a clip (`id`, or any with -1) plays on the element.
  bool IsPlayingAnimOnElement(int element, int id) const;
  // Animation slots: clips that play side by side and are blended by a
  // weight (0 to 255) per element (model_object_slots.cpp). Nothing is drawn;
  // each slot keeps what it was last asked.
  struct SAnimSlot {
    int element = 0;
    int priority[3] = {0, 0, 0};
    int animation = -1;
    float startFrame = 0.0f;
    float endFrame = -1.0f;
    int plays = 0;
    // How often the clip was asked to repeat and whether it blends in.
    int repeatCount = 0;
    bool blendIn = false;
    // The frame the slot was last set to (its start frame until then).
    float frame = 0.0f;
    std::map<int, int> weights;  // by element; 255 until set
  };
  // A new slot on the element; its index, -1 for an element the mesh lacks.
  // The index of a destroyed slot is given out again.
  int CreateAnimSlot(int element, int first, int second, int third);
  // False for a slot that is not there (never made or destroyed already).
  bool DestroyAnimSlot(int slot);
  // False for a slot or a clip the model does not have.
  bool PlayAnimInSlot(int slot, int id, float startFrame, float endFrame);
  // The same with a repeat count and blending in.
  bool PlayAnimEx(int slot, int id, int repeatCount, bool blendIn, float startFrame, float endFrame);
  // False for a slot that is not there or plays no clip.
  bool SetAnimSlotFrame(int slot, float frame);
  bool SetAnimSlotWeight(int slot, int element, int weight);
  // Null for a slot never made or destroyed.
  const SAnimSlot* GetAnimSlot(int slot) const;
  int GetAnimSlotCount() const { return static_cast<int>(animSlots_.size()); }
  // 255 for a slot or element never weighted.
  int GetAnimSlotWeight(int slot, int element) const;

  // A paused clip keeps its place and fires nothing until resumed.
  void PauseAnim(int element, bool paused, bool keepPlace);
  bool IsAnimPaused() const { return animPaused_; }
  // Brings this model's animation up to the clock now, outside the frame's
  // animation stage.
  void UpdateAnimations();

  // Element poses set by the game (arm solvers and the like). A pose is
  // kept relative to the model, so it moves with it until set again.
  vec3 GetElementWorldPos(int element) const;
  // False for an element the mesh does not have.
  bool SetElementWorldMatrix(int element, const mtx43& world);

  // Distances at which the mesh gives way to its coarser levels of detail;
  // the stand-in draws nothing and only keeps them. Levels outside
  // [0, kLodLevels) are ignored and read as 0.
  static constexpr int kLodLevels = 4;
  void SetLodDistance(int level, float distance);
  float GetLodDistance(int level) const;


  // Element poses (model_object_pose.cpp): each element's frame relative to
  // the model (rows left, up, forward, position), at first the model's axes
  // at the element's pivot. Nothing is drawn: the pose is only kept. Every
  // setter answers false, changing nothing, for an element the mesh lacks.
  mtx43 GetElementLocalMatrix(int element) const;
  vec3 GetElementLocalPos(int element) const { return GetElementLocalMatrix(element).GetRow(3); }
  bool SetElementLocalMatrix(int element, const mtx43& local);
  bool SetElementLocalPos(int element, const vec3& position);
  // The world box around the element's mesh box as the model stands; false
  // for an element the mesh lacks.
  bool GetElementExtentsInWorld(int element, vec3& minimum, vec3& maximum) const;
  // Fits the model's extents (its bounding box, which its mass and screen
  // box use) around its elements as they are posed now; a mesh without
  // elements keeps its own extents and answers false. The collision boxes
  // stay the elements' own.
  bool FitExtentsToElements();
  // The fitted box, when the model has fitted its extents since its mesh loaded.
  bool GetFittedExtents(vec3& minimum, vec3& maximum) const;
  // Sets the model's extents outright (in its own space, before scaling);
  // they hold until set again, whatever the elements do.
  void SetExtents(const vec3& minimum, const vec3& maximum);
  // The draw range the level gave the model (ILevel::SetVisibiltyParams);
  // 0 while the level has given none. Headless it is only kept.
  void SetVisibilityRange(float range) { visibilityRange_ = range; }
  float GetVisibilityRange() const { return visibilityRange_; }
  // The same range as the game's tasks set it on a mesh they show.
  void SetMeshVisibilityRange(float range) { SetVisibilityRange(range); }
  // The fit as scripted scenes ask it while a model animates; the flags are
  // the renderer's. Every call is counted, so a test sees how often the
  // extents were refreshed.
  void AdjustExtentsToAllElements(bool withChildren, bool withHidden);
  int GetExtentsRefreshCount() const { return extentsRefreshes_; }
  // The element's axes from up and forward (made unit and square), placed at the position.
  bool FromUpForwardPosElementLocal(int element, const vec3& up, const vec3& forward, const vec3& position);
  // The same with the axes and the position in world space.
  bool FromUpForwardPosElementWorld(int element, const vec3& up, const vec3& forward, const vec3& position);
  // Turns the element about an axis of its own frame by degrees.
  bool RotateElement(int element, const vec3& axis, float degrees);
  // A still frame of a clip shown on one element (the flag rides along);
  // false for a clip or element the mesh lacks.
  bool SetFrame(int animation, float frame, int element, bool flag);
  // The clip and frame an element shows still; -1 and 0 when none.
  int GetElementFrameAnim(int element) const;
  float GetElementFrame(int element) const;
  // Makes the transform the element's still frame of its clip gives it
  // (GetAnimXform) the element's own pose, so it stays when the frame goes.
  // False, the pose untouched, for an element the mesh lacks, one showing no
  // frame or one without keys in its clip.
  bool CopyXformAnimToElement(int element);

 private:
  bool animBlendIn_ = false;
  bool animPaused_ = false;
  double animPausedAt_ = 0.0;
  int animEndedIndex_ = -1;
  float animEndedTime_ = 0.0f;
  // Poses by element index, looked up several times a frame per element:
  // a flat table, grown to the highest element ever posed.
  std::vector<mtx43> elementPoses_;
  std::vector<uint8_t> elementPosed_;
  const mtx43* FindElementPose(int element) const {
    const auto index = static_cast<size_t>(element);
    return index < elementPosed_.size() && elementPosed_[index] ? &elementPoses_[index] : nullptr;
  }
  mtx43& ElementPose(int element);
  bool extentsFitted_ = false;
  int extentsRefreshes_ = 0;
  float visibilityRange_ = 0.0f;
  vec3 fittedMin_;
  vec3 fittedMax_;
  float lodDistances_[kLodLevels] = {};
  struct SElementFrame {
    int animation = -1;
    float frame = 0.0f;
  };
  bool HasElement(int element) const { return element >= 0 && element < GetElementsNumber(); }
  std::map<int, SElementFrame> elementFrames_;
  std::vector<SAnimSlot> animSlots_;

 public:
  // Speech through the model (model_object_speech.cpp): a speech file's lip
  // data is loaded per model before it can be spoken; the stand-in plays no
  // sound and records what it was asked.
  struct SSpeechParams {
    std::string subtitle;
    float first = 1.0f;
    int second = 1;
    std::string speechFile;
    std::string boneName;
    float fadeStartDistance = 650.0f;
    float volume = 1.0f;
    int third = 0;
    int fourth = 0;
    int fifth = 2;
    float last = 1.0f;
  };
  void LoadSpeechData(const char* speechFile);
  void RemoveSpeechData(const char* speechFile);
  bool HasSpeechData(const char* speechFile) const;
  size_t GetSpeechDataCount() const { return speechData_.size(); }
  void PlaySpeech(const SSpeechParams& params);
  void StopSpeech();
  // Whether the model speaks (from PlaySpeech until StopSpeech), and what it was last given.
  bool IsSpeaking() const { return speaking_; }
  const SSpeechParams& GetLastSpeech() const { return lastSpeech_; }
  int GetSpeechCount() const { return speechCount_; }

 private:
  std::set<std::string> speechData_;
  SSpeechParams lastSpeech_;
  bool speaking_ = false;
  int speechCount_ = 0;
};

#pragma GCC visibility pop
