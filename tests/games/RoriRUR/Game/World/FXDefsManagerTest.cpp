// The level's effect-definition cache and its hit traces, on a data folder
// of the test's own.
#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/World/EffectFileNames.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "tests/support/TestDataDir.h"

namespace fx_defs_test {
namespace {

// Runs the manager against files written by each test into a data folder of its own. Handles, the
// engine's effect log and cached scripts outlive a single manager, so set-up and tear-down reset
// them around every test.
class FXDefsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ResetEngine();
    g_pTools = &engine::Tools();
    // Scripts are cached apart from the manager, so without this a script read by an earlier test
    // could answer for the same path here.
    ClearScriptCache();
    dir_ = test_support::MountTestDataDir("zx_fxdefs", "data", 2);
    // The live handle count is static and shared by all managers. Tests compare against this
    // starting value, so handles held from elsewhere do not disturb them.
    base_ = FXDefsManager::GetLiveHandleCount();
  }
  void TearDown() override {
    // The cache is cleared and the folder unmounted before the engine is reset, and g_pTools is
    // cleared last.
    ClearScriptCache();
    test_support::UnmountTestDataDir(dir_);
    engine::ResetEngine();
    g_pTools = nullptr;
  }
  // Writes below the data part of the mounted folder and creates missing directories. The default
  // text is enough for tests that only need the file to exist.
  void Write(const std::string& path, const std::string& text = "// effect\n") {
    const std::filesystem::path full = dir_ / "data" / path;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
  }
  // Engine loads of the path so far, in any letter case.
  static int LoadsOf(const std::string& path) {
    int loads = 0;
    // The log also holds entries that are not loads, so these are filtered out by call.load. The
    // whole log since the engine's reset is counted, not just the latest calls.
    for (const CTools::EffectCall& call : engine::Tools().GetEffectLog()) {
      loads += call.load && strcasecmp(call.path.c_str(), path.c_str()) == 0 ? 1 : 0;
    }
    return loads;
  }
  std::filesystem::path dir_;
  int base_ = 0;
};

TEST_F(FXDefsManagerTest, AFileIsLoadedOnceWhateverItsLetterCaseAndKeepsItsHandle) {
  Write("Data/Fx/dust_particle.fx");
  FXDefsManager manager;
  const int first = manager.LoadParticleDef("Data/Fx/dust_particle.fx");
  ASSERT_NE(first, 0);
  EXPECT_EQ(manager.LoadParticleDef("Data/Fx/dust_particle.fx"), first);
  // A second spelling of the same path must give the same handle, and the load count and live
  // count below must both stay at one.
  EXPECT_EQ(manager.LoadParticleDef("DATA/FX/DUST_PARTICLE.FX"), first);
  EXPECT_EQ(LoadsOf("Data/Fx/dust_particle.fx"), 1);
  EXPECT_EQ(FXDefsManager::GetLiveHandleCount(), base_ + 1);
  // FindDef takes the key as it is and does not lower it, unlike the Load calls, so a caller has
  // to pass the path in lower case.
  ASSERT_NE(manager.FindDef("data/fx/dust_particle.fx"), nullptr);
  EXPECT_EQ(manager.FindDef("Data/Fx/dust_particle.fx"), nullptr) << "the table is keyed in lower case";
  manager.OnDestroy();
}

TEST_F(FXDefsManagerTest, AMissingFileGivesZeroAndIsNotLookedForAgain) {
  FXDefsManager manager;
  // This first request records the failure as an entry with handle 0, which is what keeps the
  // second request from looking at the disk.
  EXPECT_EQ(manager.LoadEmitterDef("Data/Fx/late_emiter.fx"), 0);
  // The file turns up afterwards: the manager does not ask again this level.
  Write("Data/Fx/late_emiter.fx");
  EXPECT_EQ(manager.LoadEmitterDef("Data/Fx/late_emiter.fx"), 0);
  EXPECT_EQ(LoadsOf("Data/Fx/late_emiter.fx"), 0) << "the engine never hears of a missing file";
  const FXDefEntry* entry = manager.FindDef("data/fx/late_emiter.fx");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->handle, 0);
  EXPECT_EQ(manager.LoadEmitterDef(""), 0);
  // The count is 1 for the missing file, since a failed lookup is remembered like a loaded one,
  // while the empty name returns before anything is stored.
  EXPECT_EQ(manager.GetDefinitionCount(), 1) << "an empty name records nothing";
  manager.OnDestroy();
}

TEST_F(FXDefsManagerTest, ANameAskedUnderAnotherKindGivesZeroAndLeavesTheFirstAlone) {
  Write("Data/Fx/blast.fx");
  FXDefsManager manager;
  const int effect = manager.LoadEffectDef("Data/Fx/blast.fx");
  ASSERT_NE(effect, 0);
  // The path is already stored as an effect, so asking for it as a sequence or a trace gives 0 and
  // does not load the file again. The original handle must still be returned afterwards.
  EXPECT_EQ(manager.LoadSequenceDef("Data/Fx/blast.fx"), 0);
  EXPECT_EQ(manager.LoadTraceDef("data/fx/BLAST.fx"), 0);
  EXPECT_EQ(manager.LoadEffectDef("Data/Fx/blast.fx"), effect);
  // Counts loads across all four requests, so a second load under another kind would show here
  // even if its handle were thrown away.
  EXPECT_EQ(LoadsOf("Data/Fx/blast.fx"), 1);
  manager.OnDestroy();
}

TEST_F(FXDefsManagerTest, TheLevelsEndReleasesEveryHandleOfEveryKind) {
  for (const char* file : {"Data/Fx/a_emiter.fx", "Data/Fx/a_particle.fx", "Data/Fx/a_sequence.fx"}) Write(file);
  FXDefsManager manager;
  const int emitter = manager.LoadEmitterDef("Data/Fx/a_emiter.fx");
  const int particle = manager.LoadParticleDef("Data/Fx/a_particle.fx");
  const int sequence = manager.LoadSequenceDef("Data/Fx/a_sequence.fx");
  ASSERT_TRUE(emitter != 0 && particle != 0 && sequence != 0);
  // Sequences are held by the effect manager and the other kinds by the tools, so release has to
  // be checked in both places.
  EXPECT_NE(engine::FXManager().FindTemplate(sequence), nullptr) << "sequences are the effect manager's templates";
  EXPECT_EQ(FXDefsManager::GetLiveHandleCount(), base_ + 3);
  manager.OnDestroy();
  // The handle numbers are kept from before OnDestroy, because the manager no longer has entries
  // to look them up by.
  EXPECT_EQ(engine::Tools().GetEffectUseCount(emitter), 0);
  EXPECT_EQ(engine::Tools().GetEffectUseCount(particle), 0);
  EXPECT_EQ(engine::FXManager().FindTemplate(sequence), nullptr);
  EXPECT_EQ(FXDefsManager::GetLiveHandleCount(), base_);
  // The table is emptied as well as the handles released, so a later lookup cannot return a handle
  // that is no longer live.
  EXPECT_EQ(manager.GetDefinitionCount(), 0);
  EXPECT_EQ(manager.FindDef("data/fx/a_emiter.fx"), nullptr);
}

TEST_F(FXDefsManagerTest, TheDebugTextCountsTheLiveHandlesOfEveryManager) {
  Write("Data/Fx/one_particle.fx");
  Write("Data/Fx/two_particle.fx");
  // Two managers with one handle apiece: the text asked of the first must count both, so it
  // reports base_ + 2.
  FXDefsManager first, second;
  first.LoadParticleDef("Data/Fx/one_particle.fx");
  second.LoadParticleDef("Data/Fx/two_particle.fx");
  std::string text;
  first.GetDebugText(text);
  EXPECT_EQ(text, "Currently is " + std::to_string(base_ + 2) + " loaded FXes");
  // Destroying the second manager lowers the number the first one reports to base_ + 1, though the
  // first still holds its own handle.
  second.OnDestroy();
  first.GetDebugText(text);
  EXPECT_EQ(text, "Currently is " + std::to_string(base_ + 1) + " loaded FXes");
  first.OnDestroy();
}

TEST_F(FXDefsManagerTest, HitTracesComeFromTheScriptsOfTheHitFolderByMaterial) {
  Write("Data/FX/Weapon/Hit/WeaponBloodTrace.scr",
        "!SRF_Wood(s)\n!srf_metal(s)\n!SRF_Glass(s)\n"
        "SRF_Wood(\"Data/FX/Weapon/Hit/hit_wood\")\nsrf_metal(\"Data/FX/Weapon/Hit/hit_metal\")\n"
        "SRF_Glass(\"Data/FX/Weapon/Hit/hit_glass\")\n");
  // The script gives the name without its ending; the file on disk adds _trace.fx to it. Glass is
  // named in the script but gets no file, so its handle must be 0.
  Write("Data/FX/Weapon/Hit/hit_wood_trace.fx");
  Write("Data/FX/Weapon/Hit/hit_metal_trace.fx");
  // Lies at the top of the data folder and not in the hit folder, and is not named by the script
  // above.
  Write("BulletHitFleshTrace.fx");
  FXDefsManager manager;
  manager.LoadDefaultTraces();
  EXPECT_NE(manager.GetBloodTrace(11), 0) << "wood";
  EXPECT_NE(manager.GetBloodTrace(16), 0) << "metal, its keyword in any case";
  // Guards against one handle being given to every material, which the two checks above would let
  // through.
  EXPECT_NE(manager.GetBloodTrace(11), manager.GetBloodTrace(16));
  EXPECT_EQ(manager.GetBloodTrace(14), 0) << "glass names a trace file that is not there";
  EXPECT_EQ(manager.GetBloodTrace(6), 0) << "the script names nothing for the ground";
  // Valid materials run from 0 to 19, so 20 and -1 are the nearest values outside and must give 0
  // without reading past the table.
  for (int outside : {20, -1}) EXPECT_EQ(manager.GetBloodTrace(outside), 0) << outside;
  for (int material = -1; material <= 20; ++material) {
    EXPECT_EQ(manager.GetWaterTrace(material), 0) << "no WaterTrace.scr: " << material;
    EXPECT_EQ(manager.GetOilTrace(material), 0) << material;
  }
  EXPECT_NE(manager.GetFleshTrace(), 0);
  // Clears the handles that GetBloodTrace reads, so wood, which had one, now gives 0 before the
  // manager itself is destroyed.
  manager.ClearTraceHandles();
  EXPECT_EQ(manager.GetBloodTrace(11), 0);
  manager.OnDestroy();
}

TEST_F(FXDefsManagerTest, ATraceScriptFillsFourListsByKeywordAndIsReadOnce) {
  Write("Data/FX/Weapon/Hit/Set.scr",
        "!SRF_Metal_W(s)\n!SRF_LEAF_NEEDLE(s)\n!SRF_leaf_green_w(s)\n!SRF_Destroyable(s)\n!SRF_Wood(s)\n!Other(s)\n"
        "SRF_Metal_W(\"wet_metal\")\nSRF_LEAF_NEEDLE(\"needle\")\nSRF_leaf_green_w(\"wet_leaf\")\n"
        "SRF_Destroyable(\"debris\")\nSRF_Wood(\"first\")\nSRF_Wood(\"second\")\nOther(\"ignored\")\n");
  FXDefsManager manager;
  FXTraceSet* set = manager.GetTraceSet("Data/FX/Weapon/Hit/Set.scr");
  ASSERT_NE(set, nullptr);
  // The lists have their full size whichever keywords appear: 20 entries for materials and 3 for
  // leaves, each in a plain and a wet form. Slots without a keyword stay empty strings.
  ASSERT_EQ(set->materialTraces.size(), 20u);
  ASSERT_EQ(set->materialWTraces.size(), 20u);
  ASSERT_EQ(set->leafTraces.size(), 3u);
  ASSERT_EQ(set->leafWTraces.size(), 3u);
  // The _W ending selects the wet list and the rest of the keyword picks the slot, so SRF_Metal_W
  // fills wet slot 16 and leaves the plain slot 16 empty.
  EXPECT_EQ(std::string(set->materialWTraces[16].c_str()), "wet_metal");
  EXPECT_EQ(std::string(set->materialTraces[16].c_str()), "");
  EXPECT_EQ(std::string(set->leafTraces[2].c_str()), "needle");
  // The ending and the leaf name are accepted in lower case too. Green is leaf slot 0 and needle
  // is slot 2.
  EXPECT_EQ(std::string(set->leafWTraces[0].c_str()), "wet_leaf");
  EXPECT_EQ(std::string(set->materialTraces[19].c_str()), "debris");
  EXPECT_EQ(std::string(set->materialTraces[11].c_str()), "second") << "a later keyword replaces an earlier one";
  // Compares pointers, so this shows that the second spelling found the cached set and did not
  // build an equal one.
  EXPECT_EQ(manager.GetTraceSet("DATA/fx/weapon/hit/set.SCR"), set) << "cached under the lower-cased path";
  EXPECT_EQ(manager.GetTraceSetCount(), 1);

  qrv::vector<qrv::string> materials, wet, leaves, wetLeaves;
  // The four outputs start empty, so a size of 0 afterwards shows that they were not resized to 20
  // as a found set would make them.
  manager.GetTraceSetLists("", materials, wet, leaves, wetLeaves);
  EXPECT_EQ(materials.size(), 0u) << "an empty name leaves the outputs alone";
  manager.GetTraceSetLists("Data/FX/Weapon/Hit/Set.scr", materials, wet, leaves, wetLeaves);
  EXPECT_EQ(std::string(wet[16].c_str()), "wet_metal");
  EXPECT_EQ(std::string(leaves[2].c_str()), "needle");

  FXTraceSet* missing = manager.GetTraceSet("Data/FX/Weapon/Hit/Nothing.scr");
  // Callers get a set whose lists have no entries at all, not 20 empty strings, so the size has to
  // be checked before indexing. Only an empty name gives null.
  ASSERT_NE(missing, nullptr) << "a missing script still gives a set";
  EXPECT_EQ(missing->materialTraces.size(), 0u);
  EXPECT_EQ(missing->leafWTraces.size(), 0u);
  EXPECT_EQ(manager.GetTraceSet(""), nullptr);
  manager.OnDestroy();
}

TEST_F(FXDefsManagerTest, ASurfaceTheMaterialTableLacksIsSkippedWithOneLine) {
  const struct {
    const char* keyword;
    const char* why;
  } cases[] = {{"SRF_Lava", "a material name the table does not have"},
               {"SRF_25", "an index past the table's twenty"},
               {"SRF_Wood_X", "a form other than the plain and the wet one"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ClearScriptCache();
    const std::string path = std::string("Data/FX/Weapon/Hit/") + c.keyword + ".scr";
    // The bad keyword comes before the good one, so the mud entry also shows that reading goes on
    // after the skipped line.
    Write(path, std::string("!") + c.keyword + "(s)\n!SRF_Mud(s)\n" + c.keyword + "(\"bad\")\nSRF_Mud(\"mud\")\n");
    FXDefsManager manager;
    // Capturing has to start before GetTraceSet, as the line is written while the script is read.
    fs::crashlog::Capture log;
    const FXTraceSet* set = manager.GetTraceSet(path);
    ASSERT_NE(set, nullptr);
    const std::vector<std::string> lines = log.lines();
    // Counts lines that contain the keyword, so one line naming it twice still counts once, and
    // unrelated log lines are ignored.
    const auto mentions = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(c.keyword) != std::string::npos;
    });
    EXPECT_EQ(mentions, 1) << log.text();
    EXPECT_EQ(std::string(set->materialTraces[7].c_str()), "mud") << "the good entries still count";
    // The skipped value must not land in any slot, which rules out an unknown surface falling back
    // to a default material.
    for (const qrv::string& trace : set->materialTraces) EXPECT_NE(std::string(trace.c_str()), "bad");
    manager.OnDestroy();
  }
}

// The "_L" form of an effect file is preferred where the data has one; the
// plain name is the answer otherwise, even when that file is missing.
TEST_F(FXDefsManagerTest, EffectFileNamesPreferTheLowDetailFormThatExists) {
  // The files are laid out so each case has one right answer. Smoke has a low-detail emitter but
  // only a plain particle file; fog has low-detail traces with and without red; mist has only the
  // plain red sequence.
  Write("Data/Fx/smoke_L_emiter.fx");
  Write("Data/Fx/smoke_particle.fx");
  Write("Data/Fx/fog_red_L_trace.fx");
  Write("Data/Fx/fog_L_trace.fx");
  Write("Data/Fx/mist_red_sequence.fx");
  // The names are resolved while this array is being built, so the files above must be written
  // before it.
  const struct {
    std::string got, want;
  } cases[] = {
      {GetEmiterFxName("Data/Fx/smoke"), "Data/Fx/smoke_L_emiter.fx"},
      {GetParticleFxName("Data/Fx/smoke"), "Data/Fx/smoke_particle.fx"},
      {GetSequenceFxName("Data/Fx/smoke"), "Data/Fx/smoke_sequence.fx"},
      {GetTraceFxName("Data/Fx/none"), "Data/Fx/none_trace.fx"},
      {GetEmiterFxName(""), ""},
      {ResolveFxName("Data/Fx/fog", "_trace.fx", "red"), "Data/Fx/fog_red_L_trace.fx"},
      {ResolveFxName("Data/Fx/fog", "_trace.fx", "blue"), "Data/Fx/fog_L_trace.fx"},
      {ResolveFxName("Data/Fx/mist", "_sequence.fx", "red"), "Data/Fx/mist_red_sequence.fx"},
      {ResolveFxName("Data/Fx/mist", "", "red"), ""},
  };
  // With red, fog finds fog_red_L_trace.fx. With blue there is no such file, so the colour is
  // dropped and fog_L_trace.fx is the answer. An empty base name or an empty ending gives an empty
  // result.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

}  // namespace
}  // namespace fx_defs_test
