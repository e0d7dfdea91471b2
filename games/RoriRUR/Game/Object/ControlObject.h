#pragma once
// Placed objects of the game: the engine's placed-object part joined with the
// game object. EditorRenderableObject adds what the level editor draws for
// objects that have no mesh of their own (markers, spawners, lights...).

#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/level/control_object.h"

class IBaseCamera;
class IUIText;

// Level scripts make objects appear and disappear through this interface; a
// reference object, when given, is the place to appear at.
class iact_Appear {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~iact_Appear() = default;
  virtual void Appear(IGSObject* reference) = 0;
  virtual void Disappear(IGSObject* reference) = 0;
};

class ControlObject : public IControlObject, public GameObject, public iact_Appear {
 public:
  static constexpr int kClassId = 0x20007;
  static constexpr int kSaveChunkId = 119;

  static CRTTIGameScript<ControlObject> s_RTTI;
  static void RegisterFields();

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void ChangePhysicsType(int type);
  // A screen label private to this object, showing its display name.
  virtual IUIText* CreateDebugText();
  // Places the label over the object as the camera sees it; with the
  // position, the world position follows the name, else the class and mesh.
  virtual void UpdateDebugText(IUIText* label, bool show, bool withPosition, const IBaseCamera* camera);
  // The engine name, or "NONAME " for an object without one.
  virtual qrv::string GetDisplayName() const;
  // "<name:id>" of the parent, empty without one.
  virtual qrv::string GetParentInfoText() const;
  virtual vec3 GetReferencePosition(bool zero) const;
  // Carrying belongs to the physics actors; a plain placed object refuses.
  virtual bool CanBeCarriedBy(IGSObject* carrier) const { return (void)carrier, false; }
  virtual bool AttachToCarrier(IGSObject* carrier) { return (void)carrier, false; }
  virtual void DetachFromCarrier() {}
  virtual bool IsReservedCarryQuery() const { return false; }
  virtual bool IsLethal() const { return false; }
  virtual bool IsCarryable() const { return false; }
  // Single-body physics props answer true (a blast asks without a cast).
  virtual bool IsActorSinglePhysics() const { return false; }
  // Whether the object hears the noises made near it; a plain placed object does not.
  virtual bool IsNoiseReceiver() const { return false; }

  bool IsControlObject() const override { return true; }

  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;

  // Chunk 119: GameObject's chunk, the parent, the parent's element, the
  // local matrix and the engine flags.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

 private:
  void PlaceAtReference(IGSObject* reference);
};

// Changes how two placed objects meet (the engine's interaction map of the
// other object gains the first). Outside network games both then take part
// in saves, so the change survives a load.
void ModifyInteraction(IControlObject* object, IControlObject* other, int flag);

class EditorRenderableObject : public ControlObject {
 public:
  static constexpr int kClassId = 0x2000f;

  static CRTTIGameScript<EditorRenderableObject> s_RTTI;
  static void RegisterFields();

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual bool LoadRenderResources() { return false; }
  virtual bool ReleaseRenderResources() { return false; }
  // The editor changed the object's attributes: a model parent shows the
  // editor colour in its first mesh attribute.
  virtual void OnUpdateEditorAttributes();

  qrv::string editorMeshName;
  int cRenderType = 0;
  vec3 editorMeshColor{1.0f, 1.0f, 1.0f};
};
