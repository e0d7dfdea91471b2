// Loads arbitrary bytes as a save image into a small level through the
// save-game controller: header, tables, object creation and records. Nothing
// may read out of bounds, leak or hang, whatever the bytes claim.

#include <cstddef>
#include <cstdint>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/tools.h"

namespace {

class FuzzLevel : public ILevel, public ISaveGame {
 public:
  static CRTTIGameScript<FuzzLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }
  void Save(ISaveFile*) override {}
  void Load(ISaveFile* file) override { SgChunkOf(file)->ReadInt(); }
};
CRTTIGameScript<FuzzLevel> FuzzLevel::s_RTTI("FuzzSaveLevel", 0x2F3F0, &NoRTTIFields, nullptr,
                                             ILevel::GetNativeClass());

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_pTools = &engine::Tools();
  g_pObjectManager = &engine::ObjectManager();
  g_pClassLookup = &engine::rtti::ClassLookup();
  SgController& controller = SgController::GetInstance();
  controller.SetSaveManager(&engine::SaveManager());
  auto* level = dynamic_cast<FuzzLevel*>(engine::ObjectManager().CreateObject(&FuzzLevel::s_RTTI, "Level"));
  IGSObject* crate = level->CreateObject(&GameObject::s_RTTI, true, "Crate");
  crate->SetGSOFlags(kGSOFlagLevelLoad);
  SgMemory image;
  image.Assign(data, static_cast<int>(size));
  controller.CheckSaveImage(data, static_cast<int>(size), nullptr);
  controller.LoadGame("", &image, level, false, false);
  engine::UnloadLevel(level);
  engine::ObjectManager().Reset();
  return 0;
}
