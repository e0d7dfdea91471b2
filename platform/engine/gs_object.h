#pragma once
// The engine's object model: every object the engine owns, names and finds is
// an IGSObject. Objects register with the object manager when constructed
// (which gives them their id) and leave it when destroyed.

#include <string>

#include "platform/engine/rtti.h"

#pragma GCC visibility push(default)

class ILevel;

class IGSObject : public CRTTIObject {
 public:
  // Network role of an object whose state this process decides.
  static constexpr int kRoleAuthority = 4;

  IGSObject();
  IGSObject(const IGSObject&) = delete;
  IGSObject& operator=(const IGSObject&) = delete;
  ~IGSObject() override;

  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;

  int GetID() const { return id_; }
  const char* GetName() const { return name_.c_str(); }
  void SetName(const char* name) { name_ = name ? name : ""; }
  ILevel* GetLevel() const { return level_; }
  void SetLevel(ILevel* level) { level_ = level; }
  int GetRole() const { return role_; }
  void SetRole(int role) { role_ = role; }

  // Creates an object of the class in this object's level; `activate` makes
  // it active on the module at once. Null for unknown, abstract or interface
  // classes and for classes that are not engine objects.
  IGSObject* CreateObject(CRTTI* record, bool activate, const char* name);

  void ActivateOnModule() { active_ = true; }
  void DeactivateOnModule() { active_ = false; }
  bool IsActiveOnModule() const { return active_; }

  // One mark per guarded pair the object belongs to.
  void MarkPointerGuarded(bool guarded) { guardCount_ += guarded ? 1 : -1; }
  int GetGuardCount() const { return guardCount_; }

  // Input requests: the object receives events of the kind in the input stage
  // of each frame, higher priorities first (platform/engine/devices.h).
  void RegisterKeyRequest(int priority = 0);
  void RegisterMouseButtonRequest(int priority = 0);
  void RegisterMouseAxisRequest(int priority = 0);
  void RegisterJoyButtonRequest(int priority = 0);
  void RegisterJoyAxisRequest(int priority = 0);
  void UnregisterKeyRequest();
  void UnregisterMouseButtonRequest();
  void UnregisterMouseAxisRequest();
  void UnregisterJoyButtonRequest();
  void UnregisterJoyAxisRequest();

  // Sounds of the object (platform/engine/sound_layer.h); each start answers
  // the sound's handle, 0 when nothing started.
  int PlaySound2D(const char* name, bool loop, float volume, float startOffset, float pan, int flags);
  int PlayWave2D(const char* wave, bool loop, float startOffset, float volume, float pitch, int flags);
  bool IsWavePlaying(int handle) const;
  void StopWave(int handle);
  void SetWaveVolume(int handle, float volume);
  void StopSound(int handle, float fadeSeconds);

  // Callbacks.
  // Input events asked for; answering true consumes the event.
  virtual bool OnInputKey(int key, bool pressed) { return (void)key, (void)pressed, false; }
  virtual bool OnInputMouseButton(int button, bool pressed) { return (void)button, (void)pressed, false; }
  virtual bool OnInputMouseAxis(int axis, float delta) { return (void)axis, (void)delta, false; }
  virtual bool OnInputJoyButton(int pad, int code, bool pressed) { return (void)pad, (void)code, (void)pressed, false; }
  virtual bool OnInputJoyAxis(int pad, int axis, float value) { return (void)pad, (void)axis, (void)value, false; }
  virtual bool OnInputJoyPOV(int pad, int hat, int value) { return (void)pad, (void)hat, (void)value, false; }
  virtual bool OnInputJoyState(int pad, bool connected) { return (void)pad, (void)connected, false; }
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  // A guarded object this object watches is being destroyed.
  virtual void OnGuardedObjectDestroy(IGSObject* object) { (void)object; }

 private:
  friend class CObjectManager;

  int id_ = 0;
  std::string name_;
  ILevel* level_ = nullptr;
  int role_ = kRoleAuthority;
  bool active_ = false;
  int guardCount_ = 0;
};

// The game object the engine drives; frames and start-up arrive with the
// game's own interface.
class IGame : public IGSObject {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;
};

#pragma GCC visibility pop
