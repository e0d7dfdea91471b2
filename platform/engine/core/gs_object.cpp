/*
 * Gives engine objects their registration, class record, level and creation sequence. Creation
 * takes the instance from the object manager, then sets the creator's level, the optional
 * activation, OnCreate and finally the switch that lets activation changes be told. The two-step
 * form pauses once the level is set, so a creator can fill in fields before CompleteCreation.
 * Lookup, deletion and new ids are left to the manager.
 */
#include "platform/engine/core/gs_object.h"

#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/physics_world.h"

namespace {

// Engine classes take ids below the game ranges.
constexpr int kGSObjectClassId = 0x10006;
constexpr int kGameClassId = 0x10003;

// Registered while the engine loads, so the lookup knows them from the start.
[[maybe_unused]] const CRTTI* const kGSObjectRecordAtLoad = IGSObject::GetNativeClass();
[[maybe_unused]] const CRTTI* const kGameRecordAtLoad = IGame::GetNativeClass();

// Objects created through a level object live in that level; others in the creator's.
ILevel* LevelOfCreator(IGSObject* creator) {
  if (auto* level = dynamic_cast<ILevel*>(creator)) return level;
  return creator->GetLevel();
}

}  // namespace

IGSObject::IGSObject() { engine::ObjectManager().Register(this); }

IGSObject::~IGSObject() { engine::ObjectManager().Unregister(this); }

void IGSObject::SetLevel(ILevel* level) {
  if (level_ == level) return;
  level_ = level;
  engine::ObjectManager().NoteObjectsChanged();
}

CRTTI* IGSObject::GetNativeClass() {
  static CRTTI record("IGSObject", kGSObjectClassId, nullptr, nullptr, nullptr, nullptr, false, true,
                      static_cast<int>(sizeof(IGSObject)));
  return &record;
}

CRTTI* IGSObject::GetRTTI() const { return GetNativeClass(); }

uint64_t IGSObject::GetStableSeed() const {
  // FNV-1a over the class's name, a separator and the object's name.
  uint64_t hash = 0xCBF29CE484222325ull;
  auto mix = [&hash](const char* text) {
    // The cast keeps bytes above 0x7F from sign-extending into the upper hash bits; a null text
    // adds nothing.
    for (const char* c = text; c && *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 0x100000001B3ull;
  };
  const CRTTI* record = GetRTTI();
  mix(record ? record->GetClassNameA() : "");
  // The separator keeps AB plus C apart from A plus BC. Objects sharing both class and name still
  // get the same seed.
  hash = (hash ^ 0x1Fu) * 0x100000001B3ull;
  mix(GetName());
  return hash;
}

void IGSObject::DeleteThis() { engine::ObjectManager().DeleteObject(this); }

IGSObject* IGSObject::CreateObject(CRTTI* record, bool activate, const char* name) {
  IGSObject* created = CreateObjectUncreated(record, name);
  if (created) created->CompleteCreation(activate);
  return created;
}

IGSObject* IGSObject::CreateObjectUncreated(CRTTI* record, const char* name) {
  IGSObject* created = engine::ObjectManager().Instantiate(record, name);
  if (created) created->SetLevel(LevelOfCreator(this));
  return created;
}

void IGSObject::CompleteCreation(bool activate) {
  // Activation precedes OnCreate so that OnCreate finds IsActiveOnModule true. On a new object
  // activationTold_ is still false, so OnActivateOnModule stays silent, and the false passed below
  // means this first activation is not told later either.
  if (activate) ActivateOnModule();
  OnCreate();
  FinishActivationSetup(false);
}

void IGSObject::ActivateOnModule() {
  const bool wasActive = active_;
  active_ = true;
  // Only a real change is told, and the flag is already set when the callback runs.
  if (!wasActive && activationTold_) OnActivateOnModule();
}

void IGSObject::DeactivateOnModule() {
  const bool wasActive = active_;
  active_ = false;
  if (wasActive && activationTold_) OnDeactivateOnModule();
}

void IGSObject::FinishActivationSetup(bool tellNow) {
  activationTold_ = true;
  if (tellNow && active_) OnActivateOnModule();
}

CRTTI* IGame::GetNativeClass() {
  // Asking for the base record here builds it first, whichever of the two is requested first.
  static CRTTI record("IGame", kGameClassId, nullptr, IGSObject::GetNativeClass(), nullptr, nullptr, false, true,
                      static_cast<int>(sizeof(IGame)));
  return &record;
}

CRTTI* IGame::GetRTTI() const { return GetNativeClass(); }

IGSObject* IGSObject::GetPrivateOwner() const {
  return privateOwnerId_ ? engine::ObjectManager().FindObjectByID(privateOwnerId_) : nullptr;
}

void IGSObject::AssignNewID() { engine::ObjectManager().AssignNewID(this); }

IGSObject* IGSObject::CreateObjectWithID(CRTTI* record, int id, bool activate, const char* name) {
  IGSObject* created = engine::ObjectManager().InstantiateWithID(record, name, id);
  if (!created) return nullptr;
  // Same order as CreateObject: the level must be in place before OnCreate, which may ask for it.
  created->SetLevel(LevelOfCreator(this));
  if (activate) created->ActivateOnModule();
  created->OnCreate();
  created->FinishActivationSetup(false);
  return created;
}

IOdeManagerBind* IGSObject::OdeManagerBind() const { return &engine::PhysicsWorld(); }
