#pragma once
// The bundled Frontier booted as the program boots it, on the program's own
// game, saving through the program's save manager; read through the world
// dump's text as the program prints it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_manager.h"
#include "platform/filesystem/fs_file.h"
#include "scripting/LevelScript/Instants/PlayerInstants.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {

// The coordinates of a dump line's " pos=(x,y,z)"; false, and nothing
// written, for a line without them.
inline bool ReadPos(const std::string& line, float& x, float& y, float& z) {
  const size_t at = line.find(" pos=(");
  if (at == std::string::npos) return false;
  float rx = 0, ry = 0, rz = 0;
  if (std::sscanf(line.c_str() + at, " pos=(%f,%f,%f)", &rx, &ry, &rz) != 3) return false;
  x = rx;
  y = ry;
  z = rz;
  return true;
}

class FrontierGameFixture : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  // `settleFrames` more frames after the boot: the level's clock stands
  // through its opening (600 frames).
  void BootFrontier(int settleFrames = 0) {
    CopyBundledData();
    BootWithLevel("Frontier");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    if (settleFrames > 0) Frames(settleFrames);
  }
  // The level script's way of handing a townsman a gun: the gun placed at
  // him and added to his inventory, in his right hand; the gun once it is
  // there, else null.
  template <class Gun>
  Gun* HandGunTo(NewAI* pawn, const char* gunName, const char* actionName) {
    auto* gun = dynamic_cast<Gun*>(Module()->CreateObjectUncreated(&Gun::s_RTTI, gunName));
    auto* give = dynamic_cast<InstantAddToInventory*>(
        Module()->CreateObjectUncreated(&InstantAddToInventory::s_RTTI, actionName));
    if (!pawn || !gun || !give) return nullptr;
    gun->SetWorldPosition(pawn->GetWorldPosition() + vec3(0, 120, 0));
    gun->CompleteCreation(true);
    give->cTarget = pawn;
    give->aItemsToAdd.push_back(gun);
    give->bSilent = true;
    give->eInvHand = InstantAddToInventory::_RIGHT;
    give->CompleteCreation(true);
    give->Execute();
    Frames(2);
    return pawn->GetHandWeapon(0) == gun ? gun : nullptr;
  }
  // Saves the running game under the name; the save file's bytes.
  std::vector<uint8_t> SaveToBytes(const char* name) {
    auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
    EXPECT_EQ(SgController::GetInstance().SaveGame(Module(), name, nullptr, description, L"", nullptr),
              SgResult::kOk);
    fs::file in;
    if (!in.open(std::string("out/saves/") + name + ".sav", fs::kModeRead)) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(in.length()));
    in.read(bytes.data(), bytes.size());
    return bytes;
  }
  // A new game, as a new program would start, loading the bytes as the
  // named save; false when the save could not be written.
  bool LoadInFreshGame(const char* name, const std::vector<uint8_t>& bytes) {
    TearDown();
    SetUp();
    CopyBundledData();
    {
      fs::file out;
      if (!out.open(std::string("out/saves/") + name + ".sav", fs::kModeWrite)) return false;
      out.write(bytes.data(), bytes.size());
      if (!out.close()) return false;
    }
    levelSwitch = "-load";
    BootWithLevel(name);
    return engine::world::RunningLevel() != nullptr;
  }
  // The dump's line of each object of the classes, by object name.
  static std::map<std::string, std::string> Lines(std::initializer_list<const char*> classes) {
    const ILevel* level = engine::world::RunningLevel();
    std::vector<const CRTTI*> records;
    for (const char* name : classes) records.push_back(engine::rtti::FindClassByName(name));
    std::map<std::string, std::string> lines;
    if (!level) return lines;
    std::istringstream in(engine::world::DumpObjects(*level, records));
    for (std::string text; std::getline(in, text);) {
      const size_t open = text.find('"');
      if (open == std::string::npos) continue;
      lines[text.substr(open + 1, text.find('"', open + 1) - open - 1)] = text;
    }
    return lines;
  }
  static std::map<std::string, std::string> Lines(const char* className) { return Lines({className}); }
  template <typename T>
  static T* Find(const char* name) {
    const ILevel* level = engine::world::RunningLevel();
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  static bool Has(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }
  // The human brain of the body of that name; null without one.
  static AIControllerHuman* HumanBrainOf(const char* name) {
    auto* pawn = Find<NewAI>(name);
    return pawn ? dynamic_cast<AIControllerHuman*>(pawn->GetAIControllerObject()) : nullptr;
  }
};

}  // namespace frontier_test
