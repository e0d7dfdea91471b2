#pragma once
// A weapon-parameter level with its own data folder: the test writes the
// weapon and trace scripts, the database reads them through the file system
// and makes its components on the level.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Weapons/Params/WeaponsParams.h"
#include "games/RoriRUR/Game/Weapons/Params/WpnAmmo.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/Expressions/Reader.h"
#include "tests/games/RoriRUR/Game/Weapons/WeaponTestFixture.h"
#include "tests/support/TestDataDir.h"

namespace rorirur_test {

// Tells what happened to it and when: each read value, its creation and set-up.
class RecordingParam : public WpnParam {
 public:
  static CRTTIGameScript<RecordingParam> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ReadParams(const parser::function_iterator& it) override {
    if (!it.is_named("Value")) return;
    value = it.param(0).get_int();
    events.push_back("read " + std::to_string(value));
  }
  void OnCreated() override { events.push_back("created"); }
  void OnSetup() override {
    if (!torn) events.push_back("setup " + std::to_string(value));
  }
  void OnDestroy() override {
    torn = true;
    WpnParam::OnDestroy();
  }
  // Names itself, so a resource list shows which components it visited.
  void GetResourcesUsed(qrv::vector<qrv::string>& out) const override { out.push_back(qrv::string(GetName())); }
  int value = 0;
  bool torn = false;
  std::vector<std::string> events;
};

class NamedAmmo : public WpnAmmo {
 public:
  static CRTTIGameScript<NamedAmmo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void GetResourcesUsed(qrv::vector<qrv::string>& out) const override { out.push_back(qrv::string(GetName())); }
};

// Not a weapon component: the database must neither keep nor leave one.
class NotAComponent : public GameObject {
 public:
  static CRTTIGameScript<NotAComponent> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// A module with the level's effect definitions, so set-up loads effects.
class EffectModule : public IWpnParamModule {
 public:
  explicit EffectModule(WpnTestLevel* level) : level_(level) {}
  FXDefsManager* GetFXDefsManager() override { return &fx; }
  WpnParam* GetParamOfClass(CRTTI* record) override { return level_->GetParamOfClass(record); }
  WpnParam* FindParam(const char* name) override { return level_->FindParam(name); }
  FXDefsManager fx;

 private:
  WpnTestLevel* level_;
};

class WeaponsParamsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    dir_ = test_support::MountTestDataDir("zx_weapons", "data", 2);
    module = dynamic_cast<WpnTestLevel*>(engine::ObjectManager().CreateObject(&WpnTestLevel::s_RTTI, "Level"));
    level = module;
    fs::crashlog::set_sink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    fs::crashlog::set_sink({});
    table.reset();
    SaveTest::TearDown();
    test_support::UnmountTestDataDir(dir_);
  }

  void WriteDataFile(const std::string& path, const std::string& text) {
    const std::filesystem::path full = dir_ / "data" / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }
  // A fresh database over the scripts (an empty text writes no file).
  WeaponsParams& Load(const std::string& weapons, const std::string& traces = "sub main() { }") {
    if (!weapons.empty()) WriteDataFile(WeaponsParams::kWeaponScript, weapons);
    if (!traces.empty()) WriteDataFile(WeaponsParams::kTraceScript, traces);
    table = std::make_unique<WeaponsParams>(module, module);
    loadedTraces = table->LoadTraces();
    loadedWeapons = table->LoadWeaponsParams();
    return *table;
  }
  template <class T>
  T* Component(const char* name) const {
    return dynamic_cast<T*>(table->FindParam(name));
  }

  WpnTestLevel* module = nullptr;
  std::unique_ptr<WeaponsParams> table;
  bool loadedTraces = false;
  bool loadedWeapons = false;
  std::string log_;
  std::filesystem::path dir_;
};

}  // namespace rorirur_test
