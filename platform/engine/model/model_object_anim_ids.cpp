// A model's packed animation ids: the mesh's animation list gives the hash a
// table must be made for, and the table set by name answers the lookups.

#include <string>

#include "platform/engine/model/anim_id_table.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/services/tools.h"

uint32_t IModelObject::GetAnimHash() const {
  return engine::Tools().GetAnimHashOfScript(engine::AnimListScriptName(meshName_).c_str());
}

void IModelObject::SetUserSeqID(const char* tableName) {
  userSeqId_ = tableName ? tableName : "";
  animIds_ = engine::AnimIdTables().Find(userSeqId_.c_str());
}

int IModelObject::GetAnimID(int32_t packedId) const { return animIds_ ? animIds_->Find(packedId) : -1; }

int IModelObject::GetAnimID(int element, int32_t packedId) const {
  (void)element;  // every clip of the mesh can play on any element
  // The table already holds the clip: the game kept only the list value's
  // high half when it wrote the file.
  const int value = GetAnimID(packedId);
  return value < 0 ? -1 : value;
}
