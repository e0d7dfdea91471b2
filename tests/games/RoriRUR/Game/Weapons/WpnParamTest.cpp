/*
 * Checks how weapon-parameter components are named, how they collect resource names, and how a
 * reference to one survives a save chunk. The fixture replaces the level with a WpnTestLevel, so
 * the same object creates the components and resolves the references read back. References are
 * written one after another into a single chunk and must be read in that order.
 */
#include "games/RoriRUR/Game/Weapons/WpnParam.h"

#include <gtest/gtest.h>

#include <vector>

#include "WeaponTestFixture.h"
#include "platform/engine/save/save_chunks.h"

namespace rorirur_test {
namespace {

class WpnParamTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // Both pointers lead to one object: level is the inherited fixture's view of it, module the
    // view with the parameter maps.
    module = dynamic_cast<WpnTestLevel*>(engine::ObjectManager().CreateObject(&WpnTestLevel::s_RTTI, "Level"));
    level = module;
  }
  WpnTestLevel* module = nullptr;
};

TEST_F(WpnParamTest, ComponentsKeepTheirNameOrTakeTheirClassName) {
  auto* named = dynamic_cast<WpnParam*>(level->CreateObject(&WpnTestLogic::s_RTTI, true, "RifleFire"));
  auto* unnamed = dynamic_cast<WpnParam*>(level->CreateObject(&WpnTestLogic::s_RTTI, true, ""));
  ASSERT_TRUE(named && unnamed);
  EXPECT_STREQ(named->GetName(), "RifleFire");
  EXPECT_STREQ(unnamed->GetName(), "WpnTestLogic");
  // Only the editor collects resource names.
  qrv::vector<qrv::string> resources;
  named->GetResourcesUsed(resources);
  // The list does not exist yet, so the call above had nowhere to collect from and must leave
  // resources empty. The size of 1 checked further down covers that call too.
  EXPECT_EQ(named->GetResourceNames(), nullptr);
  named->OnCreateEditor();
  ASSERT_NE(named->GetResourceNames(), nullptr);
  named->GetResourceNames()->push_back("rifle.wav");
  named->GetResourcesUsed(resources);
  ASSERT_EQ(resources.size(), 1u);
  EXPECT_STREQ(resources[0].c_str(), "rifle.wav");
  named->OnDestroy();
  EXPECT_EQ(named->GetResourceNames(), nullptr);
}

TEST_F(WpnParamTest, ReferencesGoByNameForDatabaseComponentsAndByClassForDefaults) {
  auto* fire = dynamic_cast<WpnParam*>(level->CreateObject(&WpnTestLogic::s_RTTI, true, "RifleFire"));
  // Any non-null database marks a component of the database.
  fire->Init(module, reinterpret_cast<WeaponsParams*>(module));
  module->named["RifleFire"] = fire;
  WpnParam* fallback = module->GetParamOfClass(&WpnTestVisual::s_RTTI);
  // Has a database but is never entered in module->named, so its name is written and then finds
  // nothing on reading.
  auto* gone = dynamic_cast<WpnParam*>(level->CreateObject(&WpnTestLogic::s_RTTI, true, "Gone"));
  gone->Init(module, reinterpret_cast<WeaponsParams*>(module));

  std::vector<uint8_t> buffer(1024);
  ISGChunk* out = engine::Tools().SGCreateRootChunk(buffer.data(), static_cast<int>(buffer.size()));
  const WpnParam* written[] = {nullptr, fire, fallback, gone};
  for (const WpnParam* component : written) WpnParam::WriteReference(out, component);
  // The size has to be taken before the chunk is deleted, because reopening the buffer needs it.
  const int size = out->GetSize();
  delete out;

  ISGChunk* in = engine::Tools().SGOpenRootChunk(size, buffer.data());
  EXPECT_EQ(WpnParam::ReadReference(in, module), nullptr);
  EXPECT_EQ(WpnParam::ReadReference(in, module), fire);
  // The same pointer returns because the module caches its default for the class; no second
  // WpnTestVisual is created.
  EXPECT_EQ(WpnParam::ReadReference(in, module), fallback);
  EXPECT_EQ(WpnParam::ReadReference(in, module), nullptr);  // a name the database does not hold
  delete in;

  // A null component is the single bool false.
  std::vector<uint8_t> small(64);
  ISGChunk* one = engine::Tools().SGCreateRootChunk(small.data(), static_cast<int>(small.size()));
  // A fresh root chunk already has a size, so this baseline is subtracted to leave just the bytes
  // of the reference.
  const int empty = one->GetSize();
  WpnParam::WriteReference(one, nullptr);
  const int withNull = one->GetSize();
  // Reuses the same buffer, which is harmless to the comparison because withNull was already read
  // and only sizes are compared.
  ISGChunk* two = engine::Tools().SGCreateRootChunk(small.data(), static_cast<int>(small.size()));
  two->WriteBool(false);
  EXPECT_EQ(withNull - empty, two->GetSize() - empty);
  delete one;
  delete two;
}

}  // namespace
}  // namespace rorirur_test
