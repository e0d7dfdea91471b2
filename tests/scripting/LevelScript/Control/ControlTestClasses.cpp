/*
 * Registers the AI and group doubles with the engine's type system, so that level text can place
 * them by name and conditions can reach their interfaces. It also turns one object into bytes and
 * loads such bytes into another.
 */
#include "ControlTestClasses.h"

#include <memory>

#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/save/save_chunks.h"

namespace control_test {

CRTTIGameScript<AIDouble> AIDouble::s_RTTI("AIDouble", 0x2F9D1, &AIDouble::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<AIGroupDouble> AIGroupDouble::s_RTTI("AIGroupDouble", 0x2F9D2, &AIGroupDouble::RegisterFields,
                                                     &GameObject::s_RTTI);

void AIDouble::RegisterFields() {
  RTTIFields<AIDouble> fields(s_RTTI);
  for (CRTTI* face : {&INewAI::s_RTTI, &IFreezable::s_RTTI, &IObjCount::s_RTTI, &IDestroyTarget::s_RTTI}) {
    fields.Interface(*face);
  }
}

std::vector<uint8_t> SaveRecord(GameObject& object) {
  std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
  FileChunk file(root.release());
  object.Save(&file);
  // The bytes belong to the chunk that file holds, so they are copied out before file goes out of
  // scope.
  const uint8_t* bytes = engine::savechunks::GetRootBytes(file.GetChunk());
  return std::vector<uint8_t>(bytes, bytes + file.GetChunk()->GetSize());
}

void LoadRecord(GameObject& object, const std::vector<uint8_t>& record) {
  FileChunk file(engine::savechunks::OpenRootChunk(static_cast<int>(record.size()), record.data()));
  object.Load(&file);
  object.PostLoad();
}

void AIGroupDouble::RegisterFields() { RTTIFields<AIGroupDouble>(s_RTTI).Interface(IAIGroup::s_RTTI); }

}  // namespace control_test
