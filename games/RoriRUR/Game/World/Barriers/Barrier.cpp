/*
 * Sets up a fixed collision wall whose default is to meet everything or nothing, then lists the
 * objects treated the other way. Creation, editor creation and attribute edits share one setup
 * routine, which ends up rebuilding the exception list. Switching the wall on or off changes
 * control flags and module activation together with the stored state. A load restores the stored
 * state first, and the step after loading applies it.
 */
#include "games/RoriRUR/Game/World/Barriers/Barrier.h"

#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<Barrier> Barrier::s_RTTI("Barrier", Barrier::kClassId, &Barrier::RegisterFields, &ModelObject::s_RTTI);

void Barrier::RegisterFields() {
  RTTIFields<Barrier> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Pointers<qrv::vector<ModelObject*>, ModelObject>(
      &Barrier::aBlockedObjects, ModelObject::s_RTTI, "aBlockedObjects",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:BARRIER;d:Objects, that are blocked by active barrier;");
  fields.Pointers<qrv::vector<ModelObject*>, ModelObject>(
      &Barrier::aPassedObjects, ModelObject::s_RTTI, "aPassedObjects",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:BARRIER;d:Objects, that aren't blocked barrier;");
  // Pointers to members let one loop register every boolean with the same compression settings; a
  // new flag needs just a row in the table.
  struct SFlag {
    bool Barrier::*field;
    const char* name;
    const char* descriptor;
  };
  static const SFlag kFlags[] = {
      {&Barrier::bBlockAllByDefault, "bBlockAllByDefault",
       "f:EDIT;c:BARRIER;d:When true, all objects not specified in aPassedObejcts are blocked;"},
      {&Barrier::bEnabledOnStart, "bEnabledOnStart", "f:EDIT;c:BARRIER;d:When true, barrier is active on start;"},
      {&Barrier::bBlockTrace, "bBlockTrace",
       "f:EDIT;c:BARRIER;d:When true barrier has _BLOCK_TRACE flag set (INFO: blocks bullets as well if material "
       "hasn't flag SRF_FLAG_SHOOT_THROUGH set);"},
      {&Barrier::bRamp, "bRamp", "f:EDIT;c:BARRIER;d:Barrier will be treated as a ramp (like Ramp class);"},
      {&Barrier::bCollideWithAllHorses, "bCollideWithAllHorses",
       "f:EDIT;c:BARRIER;d:Collide with all horses (horses from blocked and passed lists will be ignored);"},
      {&Barrier::m_DoNotCollideWithRagdolls, "m_DoNotCollideWithRagdolls",
       "f:EDIT;c:BARRIER;e:CHECKBOX|ADVANCED;d:If true, ragdolls never collide with this barrier;"},
  };
  for (const SFlag& flag : kFlags) {
    fields.Value<CRTTIFieldBool>(flag.field, flag.name, flag.descriptor).Compress<bool>(4, false, true, 2, "bool");
  }
}

void Barrier::OnCreate() {
  // The model's creation loads the mesh and drops the physics.
  ModelObject::OnCreate();
  SetFlag(0x40);
  EnableRendering(false);
  SetupCollision();
  // The switch has to come after SetupCollision, which sets 0x1 as part of kSetupSetFlags. Disable
  // clears 0x1 and 0x20, so running it earlier would let the setup turn 0x1 back on for a barrier
  // that starts disabled.
  if (bEnabledOnStart) {
    Enable();
  } else {
    Disable();
  }
}

void Barrier::OnCreateEditor() {
  EnableHierarchySerialization(false);
  SetupCollision();
  // Cleared last because the setup turns on 0x1, and 0x8 when bBlockTrace is set; both bits are
  // part of 0x29.
  ClearFlag(kEditorClearedFlags);
}

void Barrier::OnUpdateEditorAttributes() { SetupCollision(); }

// Runs again on each attribute edit in the editor, so the optional collision flags are cleared as
// well as set; otherwise an option switched off would keep its old flag.
void Barrier::SetupCollision() {
  SetFlag(kSetupSetFlags);
  ClearFlag(kSetupClearedFlags);
  // kSetupClearedFlags contains 0x8 as well, so this must follow the clear. The clear is also what
  // drops the flag when bBlockTrace has been turned off.
  if (bBlockTrace) SetFlag(kBlockTraceFlag);
  if (bRamp) {
    SetCollFlags(kRampCollFlag);
  } else {
    ClearCollFlags(kRampCollFlag);
  }
  SetCollType(1);
  SetTraceCollType(7);
  // A fixed wall in the collision space, never a body, that sorts its
  // contacts by its lists.
  IOdePhysicsBind* bind = OdePhysicsBind();
  // The new bit is combined with the current state so that settings already on the binding
  // survive.
  bind->SetState(bind->GetState() | kPhysicsSetting);
  bind->SetCollisionCategory(kWorldCollisionCategory);
  bind->SetCollisionMask(kAllCollisionMask);
  SetFiltersContacts(true);
  ApplyBlockLists();
  if (m_DoNotCollideWithRagdolls) {
    SetCollFlags(kRagdollCollFlag);
  } else {
    ClearCollFlags(kRagdollCollFlag);
  }
  if (bCollideWithAllHorses) {
    SetCollFlags(kAllHorsesCollFlag);
  } else {
    ClearCollFlags(kAllHorsesCollFlag);
  }
}

// The default mode picks which list is read; the other is ignored. With bBlockAllByDefault on and
// one object in aPassedObjects, everything is met except that object. With it off, the barrier
// meets nothing except what aBlockedObjects names. An empty list leaves the default without
// exceptions.
void Barrier::ApplyBlockLists() {
  if (bBlockAllByDefault) {
    ClearCollFlags(kCollFlagMeetsNothing);
  } else {
    SetCollFlags(kCollFlagMeetsNothing);
  }
  // Old exceptions go first, so an object taken off a list, or listed for the other mode, does not
  // keep its special treatment when the lists are applied again.
  ResetInInteractionMap();
  for (ModelObject* object : bBlockAllByDefault ? aPassedObjects : aBlockedObjects) AddException(object);
}

void Barrier::AddException(IControlObject* object) {
  // An empty slot in a list is skipped.
  if (!object) return;
  NativeModifyInteraction(object, 1);
}

// The control flags, the module activation and m_Enabled change together here and in Disable;
// setting m_Enabled alone would leave the wall's behaviour out of step with what IsEnabled
// reports.
void Barrier::Enable() {
  SetFlag(kEnabledFlags);
  ActivateOnModule();
  m_Enabled = true;
}

void Barrier::Disable() {
  ClearFlag(kEnabledFlags);
  DeactivateOnModule();
  m_Enabled = false;
}

void Barrier::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ModelObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_Enabled);
}

void Barrier::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  const bool enabled = chunk.GetChunk()->ReadBool();
  // The value is accepted only after the read is known to have worked, so a chunk that ends early
  // leaves the current state in place.
  if (!chunk.GetChunk()->Failed()) m_Enabled = enabled;
}

void Barrier::PostLoad() {
  ModelObject::PostLoad();
  if (m_Enabled) {
    Enable();
  } else {
    Disable();
  }
}

void Barrier::DescribeState(std::string& out) {
  char text[96];
  if (bBlockAllByDefault) {
    std::snprintf(text, sizeof text, "%s blocks=all except=%zu", m_Enabled ? "on" : "off", static_cast<size_t>(aPassedObjects.size()));
  } else {
    std::snprintf(text, sizeof text, "%s blocks=%zu", m_Enabled ? "on" : "off", static_cast<size_t>(aBlockedObjects.size()));
  }
  out += text;
}
