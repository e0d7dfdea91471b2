/*
 * Keeps the process-wide registry of class records and script methods, and answers questions about
 * inheritance, interfaces, fields and methods from it. Records and methods add and remove
 * themselves in their constructors and destructors, storing addresses only, so registration order
 * between modules does not matter. The name and id indexes are rebuilt at the first class lookup
 * after a record came or went. A record's fields, interfaces and hidden names appear when its
 * first query runs the fields callback. Queries look at the record itself, then climb through the
 * parent and the native record.
 */
#include "platform/engine/core/rtti.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "platform/engine/core/rtti_field.h"
#include "platform/filesystem/crash_log.h"

namespace {

// Filled during static initialisation of every module that registers
// classes; the indexes are rebuilt lazily after a record comes or goes.
struct RttiRegistry {
  std::vector<CRTTI*> records;
  std::vector<const CRTTIVoidMethod*> methods;
  // The keys view the name stored inside each record, so an entry is usable only while its record
  // lives. This is why a record's destructor marks the indexes stale.
  std::unordered_map<std::string_view, CRTTI*> byName;
  std::unordered_map<int, CRTTI*> byId;
  bool indexReady = false;

  void RebuildIndex() {
    byName.clear();
    byId.clear();
    for (CRTTI* record : records) {
      // emplace keeps the entry already present, so with a duplicate name the record registered
      // first is the one found.
      byName.emplace(record->GetClassNameA(), record);
      // Interface records share one id, so they are left out; otherwise that id would answer
      // whichever interface came first.
      if (!record->IsInterface()) byId.emplace(record->GetClassId(), record);
    }
    indexReady = true;
  }
};

// A function-local static is built by the first record or method that registers, whichever module
// loads first. It is complete before that static's own constructor ends, so it is also destroyed
// after it, and the destructors can still unregister.
RttiRegistry& Registry() {
  static RttiRegistry registry;
  return registry;
}

// Removes the first match and keeps the order of the rest, which AllClasses and the newest-first
// method search depend on. An absent item changes nothing.
template <typename T>
void EraseOne(std::vector<T>& items, T item) {
  auto it = std::find(items.begin(), items.end(), item);
  if (it != items.end()) items.erase(it);
}

class RttiClassLookup final : public IClassLookup {
 public:
  CRTTI* FindClass(const char* className) override { return engine::rtti::FindClassByName(className); }
  CRTTI* FindClass(int classId) override { return engine::rtti::FindClassById(classId); }
};

}  // namespace

// ---------------------------------------------------------------- CRTTIObject

CRTTIObject::~CRTTIObject() = default;

int CRTTIObject::GetClassId() const {
  const CRTTI* record = GetRTTI();
  return record ? record->GetClassId() : 0;
}

const char* CRTTIObject::GetClassNameA() const {
  const CRTTI* record = GetRTTI();
  return record ? record->GetClassNameA() : "";
}

bool CRTTIObject::IsExactClass(const CRTTI* record) const { return GetRTTI() == record; }

const CRTTIVoidMethod* CRTTIObject::FindMethod(const char* name) const {
  const CRTTI* record = GetRTTI();
  return record ? record->FindMethod(name) : nullptr;
}

// ---------------------------------------------------------------------- CRTTI

CRTTI::CRTTI(const char* className, int classId, FieldsCallback fields, CRTTI* parent, CRTTI* native,
             IScriptManager* scriptManager, bool isInterface, bool isAbstract, int classSize,
             Factory factory)
    : name_(className ? className : ""),
      id_(classId),
      fieldsCallback_(fields),
      parent_(parent),
      native_(native),
      scriptManager_(scriptManager),
      isInterface_(isInterface),
      isAbstract_(isAbstract),
      size_(classSize),
      factory_(factory) {
  // Only the addresses are kept: the parent may not be constructed yet.
  RttiRegistry& registry = Registry();
  registry.records.push_back(this);
  registry.indexReady = false;
}

CRTTI::~CRTTI() {
  // Inside a destructor this virtual call runs CRTTI's own version, never an override of a derived
  // record.
  Shutdown();
  RttiRegistry& registry = Registry();
  EraseOne(registry.records, this);
  registry.indexReady = false;
}

void CRTTI::Shutdown() {
  // The record owns its fields, so field pointers handed out earlier dangle after this. Interfaces
  // are only addresses of other records and are merely forgotten.
  for (CRTTIField* field : fields_) delete field;
  fields_.clear();
  interfaces_.clear();
  hidden_.clear();
  fieldsReady_ = false;
}

void CRTTI::EnsureFields() const {
  if (fieldsReady_) return;
  // Set before the callback runs: a callback that calls HideField gets back here through
  // IsFieldHidden, and would recurse without end if the flag were still false.
  fieldsReady_ = true;
  if (fieldsCallback_) fieldsCallback_();
}

// Compares record addresses, depth first: the record, its parent's whole chain, then the native
// record's. With C deriving from B and B from A, C asked for A fails on C and B and succeeds two
// calls down.
bool CRTTI::FromClass(const CRTTI* record) const {
  if (!record) return false;
  if (record == this) return true;
  if (parent_ && parent_->FromClass(record)) return true;
  return native_ && native_->FromClass(record);
}

bool CRTTI::FromClass(int classId) const {
  // Every interface record that carries the shared interface id matches that id, so a match on it
  // does not tell which interface was meant.
  if (classId == id_) return true;
  if (parent_ && parent_->FromClass(classId)) return true;
  return native_ && native_->FromClass(classId);
}

bool CRTTI::FromClass(const char* className) const {
  if (!className) return false;
  if (std::strcmp(name_.c_str(), className) == 0) return true;
  if (parent_ && parent_->FromClass(className)) return true;
  return native_ && native_->FromClass(className);
}

void CRTTI::AddInterface(CRTTI* interfaceRecord) {
  if (!interfaceRecord) return;
  // Declaring the same interface twice keeps one entry. Fields are not requested here, so the
  // method can run inside the fields callback.
  if (std::find(interfaces_.begin(), interfaces_.end(), interfaceRecord) != interfaces_.end()) return;
  interfaces_.push_back(interfaceRecord);
}

// Expects a non-null record; IsImplementingInterface checks that once before the recursion starts.
bool CRTTI::IsImplementingInterfaceDirect(const CRTTI* interfaceRecord) const {
  EnsureFields();
  for (const CRTTI* declared : interfaces_) {
    // FromClass covers an interface that extends another: if a class declares IB and IB's parent
    // is IA, asking for IA answers true. The second test covers interfaces that the declared one
    // lists itself.
    if (declared->FromClass(interfaceRecord) || declared->IsImplementingInterface(interfaceRecord)) return true;
  }
  if (parent_ && parent_->IsImplementingInterfaceDirect(interfaceRecord)) return true;
  return native_ && native_->IsImplementingInterfaceDirect(interfaceRecord);
}

bool CRTTI::IsImplementingInterface(const CRTTI* interfaceRecord) const {
  return interfaceRecord && IsImplementingInterfaceDirect(interfaceRecord);
}

bool CRTTI::IsImplementingInterface(const char* interfaceName) const {
  // An unregistered name looks up as null, which the record overload answers with false.
  return IsImplementingInterface(engine::rtti::FindClassByName(interfaceName));
}

bool CRTTI::FromClassOrInterface(const CRTTI* record) const {
  return FromClass(record) || IsImplementingInterface(record);
}

bool CRTTI::FromClassOrInterface(const char* className) const {
  return FromClass(className) || IsImplementingInterface(className);
}

bool CRTTI::FromClassOrInterface(int classId) const {
  // Inheritance is tested first because it needs no fields; only a miss makes the callback run to
  // learn the interfaces.
  if (FromClass(classId)) return true;
  // Interfaces share one id, so an id names an interface only loosely.
  EnsureFields();
  for (const CRTTI* declared : interfaces_) {
    if (declared->FromClassOrInterface(classId)) return true;
  }
  if (parent_ && parent_->FromClassOrInterface(classId)) return true;
  return native_ && native_->FromClassOrInterface(classId);
}

void CRTTI::AddField(CRTTIField* field) {
  if (field) fields_.push_back(field);
}

CRTTIField* CRTTI::FindField(const char* name) const {
  if (!name) return nullptr;
  EnsureFields();
  // The record's own fields come first, so a field redeclared in a derived class shadows the
  // inherited one.
  for (CRTTIField* field : fields_) {
    if (field->IsNamed(name)) return field;
  }
  if (parent_) {
    if (CRTTIField* inherited = parent_->FindField(name)) return inherited;
  }
  return native_ ? native_->FindField(name) : nullptr;
}

void CRTTI::HideField(const char* name) {
  // A name already hidden by a base is not stored again here, since IsFieldHidden climbs the bases
  // too.
  if (!name || IsFieldHidden(name)) return;
  hidden_.emplace_back(name);
}

void CRTTI::UnhideField(const char* name) {
  if (!name) return;
  // Only this record's own entry is removed; a name hidden by the parent or native record stays
  // hidden.
  auto it = std::find(hidden_.begin(), hidden_.end(), name);
  if (it != hidden_.end()) hidden_.erase(it);
}

bool CRTTI::IsFieldHidden(const char* name) const {
  if (!name) return false;
  EnsureFields();
  if (std::find(hidden_.begin(), hidden_.end(), name) != hidden_.end()) return true;
  if (parent_ && parent_->IsFieldHidden(name)) return true;
  return native_ && native_->IsFieldHidden(name);
}

void CRTTI::CollectFields(std::vector<CRTTIField*>& out) const {
  // The native record is followed only where there is no parent, so a derived class gets native
  // fields through its parent chain. FindField differs: it tries both.
  if (parent_) {
    parent_->CollectFields(out);
  } else if (native_) {
    native_->CollectFields(out);
  }
  EnsureFields();
  out.insert(out.end(), fields_.begin(), fields_.end());
}

std::vector<CRTTIField*> CRTTI::GetFields() const {
  std::vector<CRTTIField*> all;
  CollectFields(all);
  // Filtering happens once, at the end and against this record, so a class can hide a field that
  // its base declares while the base itself still lists it. The script name counts, not the other
  // name.
  std::erase_if(all, [this](const CRTTIField* field) { return IsFieldHidden(field->GetName()); });
  return all;
}

const CRTTIVoidMethod* CRTTI::FindMethod(const char* name) const {
  if (!name) return nullptr;
  const std::vector<const CRTTIVoidMethod*>& methods = Registry().methods;
  // The newest registration on this record wins, as a re-registration should.
  for (auto it = methods.rbegin(); it != methods.rend(); ++it) {
    // Owner is compared by address, so each record sees just its own registrations. Bases are
    // asked only after this scan fails, so a derived registration wins even over a newer one on a
    // base.
    if ((*it)->GetOwner() == this && std::strcmp((*it)->GetName(), name) == 0) return *it;
  }
  if (parent_) {
    if (const CRTTIVoidMethod* inherited = parent_->FindMethod(name)) return inherited;
  }
  return native_ ? native_->FindMethod(name) : nullptr;
}

std::vector<const CRTTIVoidMethod*> CRTTI::GetOwnMethods() const {
  std::vector<const CRTTIVoidMethod*> own;
  for (const CRTTIVoidMethod* method : Registry().methods) {
    if (method->GetOwner() == this) own.push_back(method);
  }
  return own;
}

CRTTIObject* CRTTI::CreateNativeInstance() { return factory_ ? factory_() : nullptr; }

CRTTIObject* CRTTI::CreateInstance() { return factory_ ? factory_() : nullptr; }

// ------------------------------------------------------------ CRTTIVoidMethod

CRTTIVoidMethod::CRTTIVoidMethod(CRTTI* owner, const char* name, Entry entry, EMethodPacing pacing)
    : owner_(owner), name_(name ? name : ""), entry_(entry), pacing_(pacing) {
  // The owner is stored but not read, so a method may register before its class record is
  // constructed.
  Registry().methods.push_back(this);
}

// The cast gives the item the vector's element type; without it the template would deduce two
// different types for T.
CRTTIVoidMethod::~CRTTIVoidMethod() { EraseOne(Registry().methods, static_cast<const CRTTIVoidMethod*>(this)); }

void CRTTIVoidMethod::Invoke(CRTTIObject* object) const {
  // A method without an entry does nothing. The object is passed on unchecked, so null reaches the
  // entry function as it is.
  if (entry_) entry_(object);
}

// ------------------------------------------------------------ class lookup

namespace engine::rtti {

IClassLookup& ClassLookup() {
  static RttiClassLookup lookup;
  return lookup;
}

CRTTI* FindClassByName(const char* className) {
  if (!className) return nullptr;
  RttiRegistry& registry = Registry();
  if (!registry.indexReady) registry.RebuildIndex();
  // The text converts to a string_view, so names are matched by content and case, not by address.
  auto it = registry.byName.find(className);
  return it == registry.byName.end() ? nullptr : it->second;
}

CRTTI* FindClassById(int classId) {
  RttiRegistry& registry = Registry();
  if (!registry.indexReady) registry.RebuildIndex();
  auto it = registry.byId.find(classId);
  return it == registry.byId.end() ? nullptr : it->second;
}

// Returns a copy, so records that register or unregister later do not disturb a caller's loop.
std::vector<CRTTI*> AllClasses() { return Registry().records; }

bool ValidateRegistry() {
  // Builds its own maps because the lookup indexes silently drop duplicates, which are exactly
  // what is searched for here.
  std::unordered_map<std::string_view, const CRTTI*> names;
  std::unordered_map<int, const CRTTI*> ids;
  for (const CRTTI* record : Registry().records) {
    auto [named, newName] = names.emplace(record->GetClassNameA(), record);
    if (!newName) {
      CrashExit("RTTI FATAL ERROR class name %s registered twice\n", record->GetClassNameA());
      return false;
    }
    // Interfaces have had their name checked by now; their shared id would always collide, so the
    // id check skips them.
    if (record->IsInterface()) continue;
    auto [owner, newId] = ids.emplace(record->GetClassId(), record);
    if (!newId) {
      CrashExit("RTTI FATAL ERROR class id 0x%X shared by %s and %s\n", static_cast<unsigned>(record->GetClassId()),
                owner->second->GetClassNameA(), record->GetClassNameA());
      return false;
    }
  }
  return true;
}

}  // namespace engine::rtti
