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
  // The id the network layer gives a replicated object; 0 until it has one.
  int GetNetID() const { return netId_; }
  void SetNetID(int netId) { netId_ = netId; }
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

  // Callbacks.
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  // A guarded object this object watches is being destroyed.
  virtual void OnGuardedObjectDestroy(IGSObject* object) { (void)object; }

 private:
  friend class CObjectManager;

  int id_ = 0;
  std::string name_;
  ILevel* level_ = nullptr;
  int netId_ = 0;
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
