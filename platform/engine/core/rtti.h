#pragma once
// The engine's reflection: class records, reflected objects, script methods
// and the class lookup. Records are statics of the modules that declare them;
// they register themselves while those modules load, so a record never reads
// its parent or native record before the first lookup asks for it.

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

class CRTTI;
class CRTTIField;
class CRTTIVoidMethod;
class IScriptManager;

// Every object the reflection knows: it answers its class record.
class CRTTIObject {
 public:
  CRTTIObject() = default;
  CRTTIObject(const CRTTIObject&) = default;
  CRTTIObject& operator=(const CRTTIObject&) = default;
  virtual ~CRTTIObject();

  virtual CRTTI* GetRTTI() const = 0;
  virtual int GetClassId() const;

  const char* GetClassNameA() const;
  bool IsExactClass(const CRTTI* record) const;
  // The void script method registered under `name` on the object's class or
  // one of its bases (the most derived registration wins), or null.
  const CRTTIVoidMethod* FindMethod(const char* name) const;
  // Takes the registered values of an object of the same class (a copy made
  // from a template); with `references` its object references too. Nothing
  // for an object of another class.
  void CopyFields(const CRTTIObject* from, bool references);
};

// Id shared by every interface record.
inline constexpr int kInterfaceClassId = 0x10019;
// Ids below this belong to the engine's own classes.
inline constexpr int kFirstGameClassId = 0x20000;
// Set on every record the script manager has marked at initialisation.
inline constexpr uint32_t kRTTIFlagMarked = 0x40000000u;

class CRTTI {
 public:
  using FieldsCallback = void (*)();
  using Factory = CRTTIObject* (*)();

  CRTTI(const char* className, int classId, FieldsCallback fields, CRTTI* parent, CRTTI* native,
        IScriptManager* scriptManager, bool isInterface, bool isAbstract, int classSize,
        Factory factory = nullptr);
  CRTTI(const CRTTI&) = delete;
  CRTTI& operator=(const CRTTI&) = delete;
  virtual ~CRTTI();

  // Forgets fields, interfaces and hidden names; the next query runs the
  // fields callback again.
  virtual void Shutdown();
  virtual CRTTI* GetBaseClass() const { return parent_; }
  virtual int GetSizeofClass() const { return size_; }
  virtual bool IsExactClass(const CRTTI* record) const { return record == this; }

  // Derives from (or is) the class, following parent records and then the
  // native record of the engine interface the class implements.
  virtual bool FromClass(int classId) const;
  virtual bool FromClass(const char* className) const;
  virtual bool FromClass(const CRTTI* record) const;
  // Derives from the class or implements the interface.
  virtual bool FromClassOrInterface(int classId) const;
  virtual bool FromClassOrInterface(const char* className) const;
  virtual bool FromClassOrInterface(const CRTTI* record) const;

  virtual void AddInterface(CRTTI* interfaceRecord);
  virtual bool IsImplementingInterface(const char* interfaceName) const;
  virtual bool IsImplementingInterface(const CRTTI* interfaceRecord) const;

  // Takes ownership of the field.
  virtual void AddField(CRTTIField* field);
  // Own fields first, then inherited ones; hidden fields are still found.
  virtual CRTTIField* FindField(const char* name) const;
  virtual void HideField(const char* name);
  virtual void UnhideField(const char* name);
  virtual bool IsFieldHidden(const char* name) const;
  // The fields of the class and its bases, base class first, without hidden ones.
  std::vector<CRTTIField*> GetFields() const;

  virtual const CRTTIVoidMethod* FindMethod(const char* name) const;
  // The script methods registered on this record itself, oldest first.
  std::vector<const CRTTIVoidMethod*> GetOwnMethods() const;

  // Without a factory both answer null, as for interfaces and abstract bases.
  virtual CRTTIObject* CreateNativeInstance();
  virtual CRTTIObject* CreateInstance();

  const char* GetClassNameA() const { return name_.c_str(); }
  int GetClassId() const { return id_; }
  CRTTI* GetNativeRecord() const { return native_; }
  IScriptManager* GetScriptManager() const { return scriptManager_; }
  bool IsInterface() const { return isInterface_; }
  bool IsAbstract() const { return isAbstract_; }
  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ |= flags; }
  void ClearFlags(uint32_t flags) { flags_ &= ~flags; }
  // Runs the fields callback once; every field and interface query calls it.
  void EnsureFields() const;

 private:
  bool IsImplementingInterfaceDirect(const CRTTI* interfaceRecord) const;
  void CollectFields(std::vector<CRTTIField*>& out) const;

  std::string name_;
  int id_;
  FieldsCallback fieldsCallback_;
  CRTTI* parent_;
  CRTTI* native_;
  IScriptManager* scriptManager_;
  bool isInterface_;
  bool isAbstract_;
  int size_;
  Factory factory_;
  uint32_t flags_ = 0;
  mutable bool fieldsReady_ = false;
  std::vector<CRTTIField*> fields_;
  std::vector<CRTTI*> interfaces_;
  std::vector<std::string> hidden_;
};

// A named script method without arguments, bound to an entry function that
// forwards to one virtual operation of the object.
// How a repeating call of a method takes the periods a long frame missed:
// once each (a timer that must count them), or once in all (a check that only
// asks "does it hold now": a second look in the same frame sees the same world,
// so a level's tiny intervals cost one check a frame, not hundreds).
enum class EMethodPacing { CatchUp, OncePerFrame };

class CRTTIVoidMethod {
 public:
  using Entry = void (*)(CRTTIObject* object);

  CRTTIVoidMethod(CRTTI* owner, const char* name, Entry entry, EMethodPacing pacing = EMethodPacing::CatchUp);
  CRTTIVoidMethod(const CRTTIVoidMethod&) = delete;
  CRTTIVoidMethod& operator=(const CRTTIVoidMethod&) = delete;
  ~CRTTIVoidMethod();

  CRTTI* GetOwner() const { return owner_; }
  const char* GetName() const { return name_.c_str(); }
  Entry GetEntry() const { return entry_; }
  EMethodPacing GetPacing() const { return pacing_; }
  void Invoke(CRTTIObject* object) const;

 private:
  CRTTI* owner_;
  std::string name_;
  Entry entry_;
  EMethodPacing pacing_;
};

// The class lookup the engine hands to the script manager.
class IClassLookup {
 public:
  virtual ~IClassLookup() = default;
  virtual CRTTI* FindClass(const char* className) = 0;
  // Interfaces share one id and are not found by it.
  virtual CRTTI* FindClass(int classId) = 0;
};

namespace engine::rtti {

// The process-wide class lookup over every registered record.
IClassLookup& ClassLookup();
CRTTI* FindClassByName(const char* className);
CRTTI* FindClassById(int classId);
// Every registered record, in registration order.
std::vector<CRTTI*> AllClasses();
// Checks that no two classes share a name and no two non-interface classes
// share an id; ends the process through CrashExit otherwise. Answers true when
// the registry is sound (a test exit handler returns instead of exiting).
bool ValidateRegistry();

}  // namespace engine::rtti

#pragma GCC visibility pop
