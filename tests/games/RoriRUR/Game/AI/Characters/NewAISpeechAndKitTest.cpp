// An AI character's voice and kit: which sound events its switches, its
// side and its death let through, the death cry that nothing cuts short,
// the default items its list gives with their chances, the placed rounds a
// harder game halves, filling a gun from the spare pool, and what the save
// keeps of its weapons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <cwchar>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/AI/Characters/AIScreamTable.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Placed/TeamScreamManager.h"
#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "tests/support/TestDataDir.h"

namespace rorirur_test {

// A gun with one magazine the test fills and reads.
class KitTestGun : public Weapon {
 public:
  static CRTTIGameScript<KitTestGun> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetAmmoSlotCount() const override { return 1; }
  int GetAmmo(int index) const override { return index == 0 ? rounds : 0; }
  int GetMaxAmmo(int index) const override { return index == 0 ? 6 : 0; }
  // The amount is stored without a clamp to the six rounds of GetMaxAmmo. A refill that ignored
  // the limit would therefore show up in rounds instead of being hidden by the gun.
  void SetAmmo(int index, int amount) override {
    if (index == 0) rounds = amount;
  }
  int rounds = 0;
};
CRTTIGameScript<KitTestGun> KitTestGun::s_RTTI("KitTestGun", 0x2FE72, &NoRTTIFields, &Weapon::s_RTTI);

namespace {

// Declares the functions the level text may call and the kinds of their arguments. Load puts it
// before each text, so a new field function used in a test has to be declared here as well.
constexpr const wchar_t* kKitHeader =
    L"!object(s, s)\n!bool(s, i)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!ref(s, s)\n!enum(s, s)\n"
    L"!position(v3)\n";

// The tests name these events by number: 1 is pain_enemy, 2 is death, 3 is enemy_spotted and 24 is
// critical_hit. pain_enemy has three recordings so that their rotation can be seen, and death is
// the only event with a pause of its own. The voice "man" must match sDefaultSoundsPaths in Man().
constexpr const char* kKitScreams =
    "!CommonSounds()\n!pain_enemy(f, f, f)\n!death(f, f, f)\n!enemy_spotted(f, f, f)\n!critical_hit(f, f, f)\n"
    "!sound(s, s)\n"
    "CommonSounds() {\n"
    "  pain_enemy(0.0, 0.0, 0.0) { sound(\"man\", \"snd/hit_a\") sound(\"man\", \"snd/hit_b\") "
    "sound(\"man\", \"snd/hit_c\") }\n"
    "  death(0.0, 30.0, 30.0) { sound(\"man\", \"snd/die\") }\n"
    "  enemy_spotted(0.0, 0.0, 0.0) { sound(\"man\", \"snd/see\") }\n"
    "  critical_hit(0.0, 0.0, 0.0) { sound(\"man\", \"snd/crit\") }\n"
    "}\n";

// The game's settings, for the difficulty the AI reads.
class KitTestSettings : public Settings {
 public:
  InputSettings* CreateInputSettings(const InputSettings*) override { return nullptr; }
  InputSettings* CreateDefaultInputSettings() override { return nullptr; }
};

class NewAISpeechAndKitTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    ClearScriptCache();
    dir_ = test_support::MountTestDataDir("zx_aikit", "data", 2);
    // The script has to be on disk before BuildScreamTable reads it, and the cache is cleared
    // before that so no text kept from another test is used in its place.
    std::ofstream(dir_ / "data" / "kit_screams.scr", std::ios::binary) << kKitScreams;
    BuildScreamTable("kit", "kit_screams.scr");
    // Only the script is written to the test folder, no recordings, so each sound is told to last
    // two seconds. The wait checked in the three-recordings test rests on that length.
    for (const char* file : {"snd/hit_a.wav", "snd/hit_b.wav", "snd/hit_c.wav", "snd/die.wav", "snd/see.wav",
                             "snd/crit.wav", "snd/line.wav"})
      engine::Sound().SetSoundLength(file, 2.0);
    settings_ = std::make_unique<KitTestSettings>();
    g_pSettings = settings_.get();
  }
  void TearDown() override {
    // The global is cleared while settings_ still exists: the fixture frees the object only after
    // TearDown, and the pointer must not outlast it.
    g_pSettings = nullptr;
    DestroyScreamTable();
    ClearScriptCache();
    SaveTest::TearDown();
    test_support::UnmountTestDataDir(dir_);
  }
  // Loads a level around one AI called "Man" and returns him, or null if the text fails to load or
  // holds no such AI. Some tests call it once per case, so the level before is unloaded first and
  // pointers from an earlier call are dead afterwards.
  NewAI* Load(const std::wstring& objects) {
    const std::wstring text = std::wstring(kKitHeader) + objects;
    if (level) engine::UnloadLevel(level);
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "ai.lvl"));
    if (!level) return nullptr;
    screams_ = Make<TeamScreamManager>("Screams");
    // An AI that does not start hidden is set up within this frame, so what its set-up reads, such
    // as the difficulty, must be in place before Load is called.
    engine::FrameLoop().RunFrames(1, nullptr);
    return dynamic_cast<NewAI*>(level->GetObjectByName("Man"));
  }
  static std::wstring Man(const std::wstring& fields = L"") {
    return L"object(\"NewAI\", \"Man\") {\n  text(\"m_sMeshName\", \"ai_townsman.msh\")\n  text(\"m_sSkinName\", "
           L"\"a\")\n  bool(\"bDisappearOnStart\", 0)\n  text(\"sDefaultSoundsPaths\", \"man\")\n"
           L"  enum(\"cConflictSide\", \"EConflictSide::_COUNTER_PLAYER\")\n" +
           fields + L"}\n";
  }
  static int Boxes(const NewAI& ai) {
    int boxes = 0;
    // An empty slot counts as nothing, since a dynamic_cast of null gives null. Boxes are counted,
    // not rounds: two boxes poured into one count once.
    for (const PawnInventory::SSlot& slot : ai.GetSlots()) boxes += dynamic_cast<const Ammo*>(slot.item) ? 1 : 0;
    return boxes;
  }
  std::filesystem::path dir_;
  TeamScreamManager* screams_ = nullptr;
  std::unique_ptr<KitTestSettings> settings_;
};

TEST_F(NewAISpeechAndKitTest, SilencedOrNeutralAIsStillSayTheirHurtTheirDeathACriticalHitAndAGivenFile) {
  struct Case {
    const wchar_t* fields;
    bool free;
  };
  const Case cases[] = {
      {L"", true},
      {L"  bool(\"bScreamEnabled\", 0)\n", false},
      {L"  enum(\"cConflictSide\", \"EConflictSide::_NEUTRAL\")\n", false},
      {L"  enum(\"cConflictSide\", \"EConflictSide::_NEUTRAL\")\n  bool(\"bScreamEnabledWhenNeutral\", 1)\n", true},
  };
  for (const Case& c : cases) {
    NewAI* ai = Load(Man(c.fields));
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(ai->GetAIControllerObject()) << "speaking needs a brain";
    // The shout is forced, yet a switched-off or neutral AI still returns 0: forcing does not get
    // past these switches.
    EXPECT_EQ(ai->PlayScreamEvent(3, true) > 0.0f, c.free) << "enemy_spotted";
    for (int event : {1, 24}) {
      EXPECT_GT(ai->PlayScreamEvent(event, true), 0.0f) << event;
      EXPECT_EQ(ai->GetLastScreamEvent(), event);
    }
    EXPECT_GT(ai->PlaySpeechFile("snd/line.wav"), 0.0f);
    EXPECT_EQ(ai->GetLastSpeech().speechFile, "snd/line.wav");
    EXPECT_EQ(ai->GetLastSpeech().boneName, "Bip01 head");
    EXPECT_EQ(ai->GetLastSpeech().fadeStartDistance, 800.0f);
    // Death has to be the last sound of a case. Once the cry plays, even a forced event returns 0,
    // so the checks above would fail after it.
    EXPECT_GT(ai->PlayScreamEvent(2, false), 0.0f) << "death";
  }
}

TEST_F(NewAISpeechAndKitTest, ADeadAISaysOnlyItsDeathWhichIgnoresDelaysAndIsNeverCutShort) {
  NewAI* ai = Load(Man());
  ASSERT_NE(ai, nullptr);
  EXPECT_GT(ai->PlayScreamEvent(2, false), 0.0f);
  // Its own 30-second pause and the speech still playing hold no death cry back.
  EXPECT_GT(ai->PlayScreamEvent(2, false), 0.0f);
  // A forced shout of the living does not cut the cry short.
  EXPECT_EQ(ai->PlayScreamEvent(1, true), 0.0f);
  EXPECT_EQ(ai->GetLastSpeech().speechFile, "snd/die.wav");
  ai->Die();
  ASSERT_TRUE(ai->IsDead());
  // These frames give the two-second cry time to end, so that the silence checked next is owed to
  // the AI's death and not to a cry still playing.
  engine::FrameLoop().RunFrames(300, nullptr);
  EXPECT_EQ(ai->PlayScreamEvent(1, true), 0.0f) << "the dead are silent";
  EXPECT_EQ(ai->PlaySpeechFile("snd/line.wav"), 0.0f);
  EXPECT_GT(ai->PlayScreamEvent(2, true), 0.0f);
  EXPECT_EQ(ai->GetLastScreamEvent(), 2);
}

TEST_F(NewAISpeechAndKitTest, AVoiceOfThreeRecordingsSaysEachOnceBeforeAnyAgainAndWaitsOutItsSpeech) {
  NewAI* ai = Load(Man());
  ASSERT_NE(ai, nullptr);
  std::set<std::string> said;
  for (int i = 0; i < 3; ++i) {
    // Forced, so that each call speaks over the one before without a wait. A recording drawn twice
    // in the three calls would leave the set with two names.
    ASSERT_GT(ai->PlayScreamEvent(1, true), 0.0f);
    said.insert(ai->GetLastSpeech().speechFile);
  }
  EXPECT_EQ(said, (std::set<std::string>{"snd/hit_a.wav", "snd/hit_b.wav", "snd/hit_c.wav"}));
  // Unforced, the next must wait for the two seconds of the one playing.
  EXPECT_EQ(ai->PlayScreamEvent(1, false), 0.0f);
  // The speech lasts 2.0 seconds, so the event is free again about two seconds from now; 1.9
  // leaves a little room for rounding.
  EXPECT_GE(ai->GetScreamReadyTime(1), static_cast<float>(ai->GetTime()) + 1.9f);
  EXPECT_EQ(ai->GetScreamReadyTime(kAIScreamFileEvent), -1.0f) << "the file event has no group";
}

TEST_F(NewAISpeechAndKitTest, DefaultItemsComeByGroupWithTheChanceWrittenBeforeOrAfterTheirPercentSign) {
  struct Case {
    const wchar_t* items;
    int probability;
    int boxes;
  };
  // Chances of only 0 and 100 keep the outcome free of luck. In "Ammo+Ammo 100%,Ammo" with a
  // default of 0, the first group brings its own 100 and gives two boxes, while the second falls
  // back to 0 and gives none. In "Ammo,WeaponDynamiteStick+Ammo" the dynamite group is the last
  // one, so it is given and its box makes two.
  const Case cases[] = {
      {L"Ammo", 100, 1},
      {L"Ammo", 0, 0},
      {L"Ammo+Ammo 100%,Ammo", 0, 2},
      {L"Ammo %100,Ammo", 0, 1},
      {L"Ammo,Ammo %0", 100, 1},
      // A trailing percent sign ends the list before its group is given.
      {L"Ammo %", 100, 0},
      // Kept as written: a group led by dynamite is never given before the last.
      {L"WeaponDynamiteStick+Ammo,Ammo", 100, 1},
      {L"Ammo,WeaponDynamiteStick+Ammo", 100, 2},
  };
  for (const Case& c : cases) {
    NewAI* ai = Load(Man(std::wstring(L"  text(\"sDefaultItems\", \"") + c.items + L"\")\n  int(\"nDefaultItemProbability\", " +
                         std::to_wstring(c.probability) + L")\n"));
    ASSERT_NE(ai, nullptr);
    EXPECT_EQ(Boxes(*ai), c.boxes) << std::string(c.items, c.items + std::wcslen(c.items)) << " " << c.probability;
  }
  NewAI* neutral = Load(Man(L"  text(\"sDefaultItems\", \"Ammo\")\n  int(\"nDefaultItemProbability\", 100)\n"
                            L"  enum(\"cConflictSide\", \"EConflictSide::_NEUTRAL\")\n"));
  ASSERT_NE(neutral, nullptr);
  EXPECT_EQ(Boxes(*neutral), 0) << "a neutral AI gets no default items";
}

TEST_F(NewAISpeechAndKitTest, AKitHandedOutAsTheAIAppearsFillsTheSlotsWhateverMarkTheyHadBefore) {
  // Man() has already written bDisappearOnStart as 0. The fields added here come later in the same
  // object and win, so this AI stays hidden after Load's frame.
  NewAI* ai = Load(Man(L"  bool(\"bDisappearOnStart\", 1)\n  text(\"sDefaultItems\", \"Ammo\")\n"
                       L"  int(\"nDefaultItemProbability\", 100)\n"));
  ASSERT_NE(ai, nullptr);
  ASSERT_FALSE(ai->IsAIDataActive());
  // A mark that keeps the general slots closed: left on, the box would find no room.
  ai->SetSlotMode(1);
  ai->Appear(nullptr);
  engine::FrameLoop().RunFrames(1, nullptr);
  ASSERT_TRUE(ai->IsAIDataActive());
  EXPECT_EQ(ai->GetSlotMode(), -1);
  EXPECT_EQ(Boxes(*ai), 1);
}

TEST_F(NewAISpeechAndKitTest, AHardGameQuartersThePlacedRoundsAndBoxesOfAKindArePouredTogether) {
  // Must be set before Load, whose frame already sets the AI up and reduces the rounds of its
  // boxes.
  settings_->m_Difficulty = 2;
  NewAI* ai = Load(Man(L"  ref(\"aItems\", \"Box\")\n  ref(\"aItems\", \"Spare\")\n") +
                   L"object(\"Ammo\", \"Box\") {\n  int(\"m_Count\", 30)\n}\n"
                   L"object(\"Ammo\", \"Spare\") {\n  int(\"m_Count\", 30)\n}\n");
  ASSERT_NE(ai, nullptr);
  auto* box = dynamic_cast<Ammo*>(level->GetObjectByName("Box"));
  ASSERT_NE(box, nullptr);
  // Each box is cut on its own and rounded down: a quarter of 30 is 7.5, which leaves 7, and two
  // of them make 14. Pouring first and cutting the 60 afterwards would give 15.
  EXPECT_EQ(box->GetAmount(), 14) << "7 of each 30, the second poured into the first";
  EXPECT_EQ(level->GetObjectByName("Spare"), nullptr);
  EXPECT_EQ(Boxes(*ai), 1);
  ASSERT_EQ(ai->aItems.size(), 1u);
}

TEST_F(NewAISpeechAndKitTest, TheSparePoolFillsTheGunInHandUpToItsLimit) {
  NewAI* ai = Load(Man());
  ASSERT_NE(ai, nullptr);
  EXPECT_FALSE(ai->RefillWeapon(0, -1)) << "nothing in hand";
  auto* gun = dynamic_cast<KitTestGun*>(level->CreateObject(&KitTestGun::s_RTTI, true, "Gun"));
  ASSERT_NE(gun, nullptr);
  ASSERT_TRUE(gun->TakeIntoDefault(ai));
  ai->PutWeaponInHand(gun, 0);
  ASSERT_EQ(ai->GetHandWeapon(0), gun);
  // The pool of 10 goes down by exactly what enters the gun: 2 rounds with the limit of 2, then 4
  // more up to the magazine's 6 with the limit of -1, which leaves 4. A limit of 0 still returns
  // true, so the result does not tell whether a round was added.
  ai->SetSpareAmmoPool(10);
  EXPECT_TRUE(ai->RefillWeapon(0, 0));
  EXPECT_EQ(gun->rounds, 0) << "limit 0 adds nothing";
  EXPECT_TRUE(ai->RefillWeapon(0, 2));
  EXPECT_EQ(gun->rounds, 2);
  EXPECT_TRUE(ai->RefillWeapon(0, -1));
  EXPECT_EQ(gun->rounds, 6);
  EXPECT_EQ(ai->GetSpareAmmo(), 4);
  ai->UseRounds(0, 5);
  EXPECT_EQ(gun->rounds, 1);
}

TEST_F(NewAISpeechAndKitTest, TheSaveKeepsTheWeaponMarkerAndASaveOfAnAbsentAIReleasesTheRecordOnLoad) {
  // "Away" leaves out bDisappearOnStart, whose default is true, so it stays hidden and has no
  // record. "Man" sets it to 0 and has one.
  NewAI* ai = Load(Man() + L"object(\"NewAI\", \"Away\") {\n  text(\"m_sMeshName\", \"ai_townsman.msh\")\n}\n");
  ASSERT_NE(ai, nullptr);
  auto* away = dynamic_cast<NewAI*>(level->GetObjectByName("Away"));
  ASSERT_NE(away, nullptr);
  ASSERT_TRUE(ai->IsAIDataActive());
  ASSERT_FALSE(away->IsAIDataActive());
  ai->SetPrimarySetActive(false);
  // Saves one AI into a child chunk and loads it into another AI, or into the same one. The inner
  // braces end the writing FileChunk before the root's size and bytes are taken.
  auto roundTrip = [](NewAI& from, NewAI& into) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    {
      FileChunk file(engine::savechunks::CreateChunk(root.get(), 1));
      from.Save(&file);
    }
    std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root.get()),
                               engine::savechunks::GetRootBytes(root.get()) + root->GetSize());
    std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
    FileChunk file(engine::savechunks::OpenChunk(in.get()));
    into.Load(&file);
  };
  // The marker was cleared at set-up; a fresh marker on the saved AI comes back as one.
  ai->m_PrimaryRightWeaponUnset = true;
  ai->bScreamEnabled = false;
  roundTrip(*ai, *ai);
  EXPECT_TRUE(ai->IsWeaponMarkerSet());
  EXPECT_FALSE(ai->IsPrimarySetActive());
  EXPECT_FALSE(ai->bScreamEnabled);
  // The absent one's save holds no record: loaded into the set-up AI, its record goes.
  roundTrip(*away, *ai);
  EXPECT_FALSE(ai->IsAIDataActive());
}

}  // namespace
}  // namespace rorirur_test

namespace rorirur_test {

// A brain whose enemy the test names.
class KitTestBrain : public AIController {
 public:
  static CRTTIGameScript<KitTestBrain> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Answers with whatever the test stored, so CountHit meets a known enemy without any fight going
  // on. The pointer is not owned, and null means there is no enemy.
  IGSObject* GetActiveEnemy() const override { return enemy; }
  IGSObject* enemy = nullptr;
};
CRTTIGameScript<KitTestBrain> KitTestBrain::s_RTTI("KitTestBrain", 0x2FE73, &NoRTTIFields, &AIController::s_RTTI);

namespace {

TEST_F(NewAISpeechAndKitTest, EachCountedShotReportsAtMostOneHitOnTheBrainsEnemy) {
  NewAI* ai = Load(Man() + L"object(\"NewAI\", \"Target\") {\n  text(\"m_sMeshName\", \"ai_townsman.msh\")\n}\n");
  ASSERT_NE(ai, nullptr);
  IGSObject* target = level->GetObjectByName("Target");
  auto* brain = dynamic_cast<KitTestBrain*>(level->CreateObject(&KitTestBrain::s_RTTI, true, "Brain"));
  ASSERT_TRUE(target && brain);
  ai->AdoptAIController(brain);
  brain->enemy = target;
  ai->SetHitStatistics(true);
  ai->CountShot(false);
  EXPECT_FALSE(ai->CountHit(target)) << "a shot not fired counts nothing";
  ai->CountShot(true);
  // A refused hit does not use up the shot: after this one the same shot can still report the hit
  // on the target. Only a reported hit closes it, until CountShot(true) opens the next.
  EXPECT_FALSE(ai->CountHit(ai)) << "only the enemy's hits are reported";
  EXPECT_TRUE(ai->CountHit(target));
  EXPECT_FALSE(ai->CountHit(target)) << "two hits of one shot make one report";
  EXPECT_EQ(ai->GetShotsCounted(), 1);
  EXPECT_EQ(ai->GetHitsReported(), 1);
  ai->SetHitStatistics(false);
  EXPECT_EQ(ai->GetShotsCounted(), 0) << "the switch starts the counts anew";
}

TEST_F(NewAISpeechAndKitTest, SwitchingAllDisplaysOffLeavesTheCollisionAvoidanceAndTheLogSwitchOn) {
  NewAI* ai = Load(Man());
  ASSERT_NE(ai, nullptr);
  // Each display is switched on first, so the one still on after DisableAllDebugDisplays was
  // spared by that call and was not merely on by default.
  for (int display = 0; display < NewAIData::kDebugDisplays; ++display) ai->SetDebugDisplay(display, true);
  ai->DisableAllDebugDisplays();
  for (int display = 0; display < NewAIData::kDebugDisplays; ++display)
    EXPECT_EQ(ai->IsDebugDisplayOn(display), display == NewAI::kDbgCollAvoid) << display;
  ai->EnableDebugInfo();
  EXPECT_TRUE(ai->m_DbgLog && ai->m_DbgInfo && ai->m_DbgPlayingAnim && ai->IsNickVisible());
  ai->DisableDebugInfo();
  EXPECT_FALSE(ai->m_DbgLog || ai->m_DbgInfo || ai->m_DbgPlayingAnim || ai->IsNickVisible());
  EXPECT_TRUE(NewAI::IsAIDebugLogOn()) << "the game's log switch stays on";
}

}  // namespace
}  // namespace rorirur_test
