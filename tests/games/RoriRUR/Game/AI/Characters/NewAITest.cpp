// The AI body loaded from level files: its fields' defaults, the live-AI
// count behind its update phase, starting hidden on the placeholder mesh,
// freezing, copies for spawners, the editor checks, and the spawn data that
// dresses copies.
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/AI/AIDifficulty.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Characters/NewAISpawnData.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/validator.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {

// A weapon that says how it is held: its slot type and whether it leaves
// the other hand free.
class AITestWeapon : public Weapon {
 public:
  static CRTTIGameScript<AITestWeapon> s_RTTI;
  // Registers both members by name so that a level text can set them, as in int("slotType", 3) or
  // bool("singleHanded", 0). An object that names neither keeps slot type 1 and leaves the other
  // hand free.
  static void RegisterFields() {
    RTTIFields<AITestWeapon> f(s_RTTI);
    f.Value<CRTTIFieldInt>(&AITestWeapon::slotType, "slotType", "");
    f.Value<CRTTIFieldBool>(&AITestWeapon::singleHanded, "singleHanded", "");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetInvIndex() const override { return slotType; }
  bool IsSingleHanded() const override { return singleHanded; }
  int slotType = 1;
  bool singleHanded = true;
};
CRTTIGameScript<AITestWeapon> AITestWeapon::s_RTTI("AITestWeapon", 0x2F391, &AITestWeapon::RegisterFields,
                                                   &Weapon::s_RTTI);

// A two-handed gun: its kind, not a setting of one object, gives the slot
// type, as weapon parameters do.
class AITestRifle : public AITestWeapon {
 public:
  static CRTTIGameScript<AITestRifle> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // A rifle made new from its class answers 3 with no field copied to it. A fresh AITestWeapon
  // would fall back to slot type 1, so a test of weapons made by class alone needs this kind.
  int GetInvIndex() const override { return 3; }
};
CRTTIGameScript<AITestRifle> AITestRifle::s_RTTI("AITestRifle", 0x2F393, &NoRTTIFields, &AITestWeapon::s_RTTI);

// Counts its tracking updates, the timer every body keeps while it is set up.
class AITestTracker : public NewAI {
 public:
  static CRTTIGameScript<AITestTracker> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // Only counts and does not call the base, so no real tracking runs. The number rises as long as
  // the body's timer does.
  void UpdateAllTrackings() override { ++trackings; }
  int trackings = 0;
};
CRTTIGameScript<AITestTracker> AITestTracker::s_RTTI("AITestTracker", 0x2F394, &NoRTTIFields, &NewAI::s_RTTI);

// A body kind with a hat, as the human AI has one.
class AITestHatted : public NewAI {
 public:
  static CRTTIGameScript<AITestHatted> s_RTTI;
  static void RegisterFields() {
    RTTIFields<AITestHatted> f(s_RTTI);
    // The game's spawn code cannot know this test class by type. The registered name is its way to
    // the flag, so it has to stay "bHasHat".
    f.Value<CRTTIFieldBool>(&AITestHatted::bHasHat, "bHasHat", "");
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool bHasHat = true;
};
CRTTIGameScript<AITestHatted> AITestHatted::s_RTTI("AITestHatted", 0x2F392, &AITestHatted::RegisterFields,
                                                   &NewAI::s_RTTI);

namespace {

constexpr const wchar_t* kHeader =
    L"!object(s, s)\n!bool(s, i)\n!float(s, f)\n!int(s, i)\n!text(s, s)\n!ref(s, s)\n!enum(s, s)\n"
    L"!position(v3)\n";

class NewAITest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    // The validator is one object for the whole program. It is cleared before and after each test,
    // so reports from loading other levels do not turn up in the comparisons.
    engine::GetValidator().Clear();
  }
  void TearDown() override {
    engine::GetValidator().Clear();
    SaveTest::TearDown();
    // Both counts are read after SaveTest::TearDown, when the test's level and its AIs are gone. A
    // body or record that stays behind fails the test that made it instead of disturbing a later
    // one.
    EXPECT_EQ(NewAI::GetLiveCount(), 0) << "every AI counted itself out";
    EXPECT_EQ(NewAIData::PoolUsedCount(), 0u) << "every record went back to its pool";
  }
  // Only loads: it runs no frame, so an AI that does not start hidden has not appeared yet when
  // this returns. It also overwrites the level pointer, so a test that loads twice must unload the
  // first level itself.
  bool Load(const std::wstring& objects) {
    const std::wstring text = std::wstring(kHeader) + objects;
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "ai.lvl"));
    return level != nullptr;
  }
  template <typename T = NewAI>
  T* Find(const char* name) const {
    // Null stands for three cases: no level, no object of that name, or an object of another
    // class. Callers assert on the result before using it.
    return level ? dynamic_cast<T*>(level->GetObjectByName(name)) : nullptr;
  }
  // Writes an AI with the test mesh and skin "a". bDisappearOnStart is left at its default of
  // true, so a townsman starts hidden unless the added fields say otherwise.
  static std::wstring Townsman(const wchar_t* name, const std::wstring& fields = L"") {
    return std::wstring(L"object(\"NewAI\", \"") + name +
           L"\") {\n  text(\"m_sMeshName\", \"ai_townsman.msh\")\n  text(\"m_sSkinName\", \"a\")\n" + fields + L"}\n";
  }
  // One AI's save chunk read back into another.
  static void SaveInto(NewAI& saved, NewAI& loaded) {
    std::unique_ptr<ISGChunk> root(engine::savechunks::CreateGrowingRootChunk());
    {
      FileChunk file(engine::savechunks::CreateChunk(root.get(), 1));
      saved.Save(&file);
    }
    std::vector<uint8_t> bytes(engine::savechunks::GetRootBytes(root.get()),
                               engine::savechunks::GetRootBytes(root.get()) + root->GetSize());
    std::unique_ptr<ISGChunk> in(engine::savechunks::OpenRootChunk(static_cast<int>(bytes.size()), bytes.data()));
    FileChunk file(engine::savechunks::OpenChunk(in.get()));
    loaded.Load(&file);
  }
  static std::vector<std::string> ReportMessages() {
    std::vector<std::string> messages;
    for (const CValidator::SReport& report : engine::GetValidator().GetReports()) messages.push_back(report.message);
    return messages;
  }
};

template <typename T>
T FieldValue(const NewAI& ai, const char* name) {
  // Goes through the class's field list and not the C++ member, so it reads what a level or the
  // editor reaches by that name. A missing name and a field of another value type both give null
  // here, which fails the check and returns an empty value.
  const auto* field = dynamic_cast<const CRTTIFieldTyped<T>*>(NewAI::s_RTTI.FindField(name));
  EXPECT_NE(field, nullptr) << name;
  return field ? field->GetValue(&ai) : T{};
}

TEST_F(NewAITest, AnAIWhoseLevelOmitsEveryFieldReadsTheDefaults) {
  ASSERT_TRUE(Load(L"object(\"NewAI\", \"Bare\")\n"));
  NewAI* ai = Find("Bare");
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(NewAI::s_RTTI.GetClassId(), 0x22140);
  const struct {
    const char* name;
    float value;
  } floats[] = {{"fDefaultAIHealth", 100.0f},        {"fTimeBTWDynamiteThrows", -1.0f}, {"fDetectionDelay", 5.0f},
                {"m_MaxDistFromEnemyToAttack", 4000.0f}, {"fRandomAddTimeBtwIdleSpeech", 20.0f},
                {"m_TwistBodyLODDist", 5000.0f},     {"fAIWeaponLODCoef", 0.3f},        {"fShotDeviation", 1.0f},
                {"fMinOptimalDistToEnemy", 800.0f},  {"fMaxOptimalDistToEnemy", 1300.0f}};
  for (const auto& c : floats) EXPECT_FLOAT_EQ(FieldValue<float>(*ai, c.name), c.value) << c.name;
  const struct {
    const char* name;
    bool value;
  } flags[] = {{"bCanMelee", true},          {"bHitReactionAllowed", false}, {"bDisappearOnStart", true},
               {"bCanEngageFight", true},    {"bCanSeekEnemy", false},       {"bCastShadows", true},
               {"bReusable", true},          {"bScreamEnabledWhenNeutral", false}, {"bEnableExtinguishFire", false},
               {"bCollideWithODEObjects", true}};
  for (const auto& c : flags) EXPECT_EQ(FieldValue<bool>(*ai, c.name), c.value) << c.name;
  EXPECT_EQ(FieldValue<int>(*ai, "nDefaultItemProbability"), 50);
  // The -1 here and in fTimeBTWDynamiteThrows lies outside the range of a real count or time, so
  // code that uses these fields must test for it before reckoning with them.
  EXPECT_EQ(FieldValue<int>(*ai, "nGrenades"), -1);
  EXPECT_EQ(FieldValue<int>(*ai, "cDefaultAlarmLevel"), 0);
  EXPECT_EQ(FieldValue<int>(*ai, "cSkillPresetType"), 0);
  EXPECT_EQ(FieldValue<int>(*ai, "m_HorseChaseType"), 1);
  EXPECT_STREQ(ai->m_sPhysicsScript.c_str(), "Data/Physics/WalkFly/AI.scr");
  EXPECT_STREQ(ai->GetMountedPhysicsScript(), "Data/Physics/WalkFly/AIOnHorse.scr");
  EXPECT_TRUE(ai->IsWeaponMarkerSet()) << "no weapon chosen yet";
  // The marker and an empty slot look the same through GetWeapon: both give null. Only
  // IsWeaponMarkerSet tells a weapon nobody chose from one set to nothing.
  EXPECT_EQ(ai->GetWeapon(NewAI::kPrimaryRight), nullptr) << "the marker is never an object";
  // The descriptors are the editor's, word for word.
  EXPECT_STREQ(NewAI::s_RTTI.FindField("cWaypoint")->GetDescriptor(),
               "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:AI;d:Reference to current AI Waypoint;");
  EXPECT_STREQ(NewAI::s_RTTI.FindField("m_PrimaryRightWeapon")->GetDescriptor(), "f:EDIT;c:AI;N:cAIWeapon;");
}

TEST_F(NewAITest, ALevelThatStoresTheFirstWeaponReplacesTheMarkerAndSetUpClearsIt) {
  // "Armed" names a weapon in its text, so loading that field alone must replace the marker: the
  // check below runs before a frame has passed and before the AI has been set up.
  ASSERT_TRUE(Load(L"object(\"AITestWeapon\", \"Colt\")\n" +
                   Townsman(L"Armed", L"  ref(\"m_PrimaryRightWeapon\", \"Colt\")\n") + Townsman(L"Unarmed")));
  NewAI* armed = Find("Armed");
  NewAI* unarmed = Find("Unarmed");
  ASSERT_TRUE(armed && unarmed);
  EXPECT_FALSE(armed->IsWeaponMarkerSet());
  EXPECT_EQ(armed->GetWeapon(NewAI::kPrimaryRight), level->GetObjectByName("Colt"));
  EXPECT_TRUE(unarmed->IsWeaponMarkerSet());
  unarmed->Appear(nullptr);
  EXPECT_FALSE(unarmed->IsWeaponMarkerSet()) << "set-up clears the marker";
  NewAI* edited = Make<NewAI>("Edited");
  edited->OnCreateEditor();
  EXPECT_FALSE(edited->IsWeaponMarkerSet()) << "the editor's creation never keeps it";
}

TEST_F(NewAITest, PostCreatedAIsCountOneAfterAnotherAndEachKeepsItsOwnPhase) {
  ASSERT_TRUE(Load(Townsman(L"First") + Townsman(L"Second") + Townsman(L"Third")));
  NewAI* first = Find("First");
  NewAI* second = Find("Second");
  NewAI* third = Find("Third");
  ASSERT_TRUE(first && second && third);
  // The numbers are compared with one another and not with fixed values, so the test does not
  // depend on where the count stood before this level.
  EXPECT_EQ(second->GetSequenceNumber(), first->GetSequenceNumber() + 1);
  EXPECT_EQ(third->GetSequenceNumber(), second->GetSequenceNumber() + 1);
  ASSERT_EQ(NewAI::GetLiveCount(), 3);
  std::vector<float> phases;
  for (const NewAI* ai : {first, second, third}) {
    const float phase = ai->GetUpdatePhase();
    EXPECT_GE(phase, 0.0f);
    EXPECT_LT(phase, 1.0f);
    phases.push_back(phase);
  }
  EXPECT_NE(phases[0], phases[1]);
  EXPECT_NE(phases[1], phases[2]);
  // From here on the first AI's pointer is dead. Its phase stays in the list for the comparison
  // with the second level.
  first->DeleteThis();
  EXPECT_EQ(NewAI::GetLiveCount(), 2);
  EXPECT_EQ(second->GetUpdatePhase(), phases[1]) << "one body fewer moves no other's timers";
  EXPECT_EQ(third->GetUpdatePhase(), phases[2]);
  // Load would only overwrite the pointer, so the old level is unloaded here. The AIs go with it,
  // which is why the phases were kept as plain numbers.
  engine::UnloadLevel(level);
  level = nullptr;

  // The same townsmen in a level with one more placed before them.
  ASSERT_TRUE(Load(Townsman(L"Extra") + Townsman(L"First") + Townsman(L"Second") + Townsman(L"Third")));
  ASSERT_TRUE(Find("First") && Find("Second") && Find("Third"));
  // With "Extra" placed first, each of the three is created one place later than before. Equal
  // phases show that the phase comes neither from the order of creation nor from the number of
  // live AIs.
  EXPECT_EQ(Find("First")->GetUpdatePhase(), phases[0]);
  EXPECT_EQ(Find("Second")->GetUpdatePhase(), phases[1]);
  EXPECT_EQ(Find("Third")->GetUpdatePhase(), phases[2]);
}

TEST_F(NewAITest, AnAIThatStartsHiddenWearsNoMeshUntilItAppears) {
  ASSERT_TRUE(Load(Townsman(L"Hidden") + Townsman(L"Shown", L"  bool(\"bDisappearOnStart\", 0)\n")));
  NewAI* hidden = Find("Hidden");
  NewAI* shown = Find("Shown");
  ASSERT_TRUE(hidden && shown);
  // Checked before a frame has run: the placeholder is worn from the moment of loading, not from a
  // first update that hides the AI.
  EXPECT_STREQ(hidden->GetMeshName(), "nomesh.msh");
  EXPECT_FALSE(hidden->IsRenderingEnabled());
  EXPECT_FALSE(hidden->IsAIDataActive());
  EXPECT_STREQ(hidden->GetPlacedMesh().c_str(), "ai_townsman.msh") << "the placed mesh is kept for later";
  engine::FrameLoop().RunFrames(2, nullptr);
  EXPECT_STREQ(hidden->GetMeshName(), "nomesh.msh") << "nothing shows it without an appear";
  EXPECT_STREQ(shown->GetMeshName(), "ai_townsman.msh") << "an AI that does not start hidden appears at once";
  EXPECT_TRUE(shown->IsAIDataActive());

  hidden->Appear(nullptr);
  EXPECT_STREQ(hidden->GetMeshName(), "ai_townsman.msh");
  EXPECT_STREQ(hidden->GetSkin(), "a");
  EXPECT_TRUE(hidden->IsRenderingEnabled());
  ASSERT_TRUE(hidden->IsAIDataActive());
  // The script's name is made from the placed mesh's name with its ending changed, ai_townsman.msh
  // to ai_townsman.scr. The placeholder would lead to the wrong script, so the real mesh has to be
  // back before this is worked out.
  EXPECT_STREQ(hidden->GetAIData()->MeshScriptName.c_str(), "ai_townsman.scr");
  EXPECT_GE(hidden->GetAIData()->TrackBoneElement, 0) << "the tracking bone is found on the real mesh";
  ASSERT_NE(hidden->GetAIControllerObject(), nullptr) << "set-up makes the brain its record names";
  EXPECT_STREQ(hidden->GetAIControllerObject()->GetName(), "Controller_of_Hidden");
  EXPECT_TRUE(hidden->IsActiveOnModule());
  // The head, the two clavicles (element names match without case) and the
  // left hand are all of the pose list the test mesh has.
  EXPECT_EQ(hidden->GetBodyElements().size(), 4u);

  // A reusable AI that goes keeps its record for its next appearance.
  hidden->Disappear(nullptr);
  EXPECT_FALSE(hidden->IsRenderingEnabled());
  EXPECT_FALSE(hidden->IsActiveOnModule());
  EXPECT_TRUE(hidden->GetBodyElements().empty());
  // Going away takes the body elements and the place on the module but not the record, so hidden
  // and "has no record" are two different states. A hidden AI that has appeared before still
  // answers true here.
  EXPECT_TRUE(hidden->IsAIDataActive());
  hidden->Appear(nullptr);
  EXPECT_TRUE(hidden->IsActiveOnModule());
  EXPECT_FALSE(hidden->IsFrozen()) << "going froze it, coming back thaws it";
}

TEST_F(NewAITest, FreezingTwiceNeedsOneUnfreezeAndUnfreezingAnUnfrozenAIChangesNothing) {
  ASSERT_TRUE(Load(L"object(\"AITestTracker\", \"Walker\") {\n  bool(\"bDisappearOnStart\", 0)\n}\n"));
  auto* ai = Find<AITestTracker>("Walker");
  ASSERT_NE(ai, nullptr);
  engine::FrameLoop().RunFrames(1, nullptr);
  // The body a walking AI gets from its physics script.
  ai->SetPhysicsType(IControlObject::kPhysicsTypeWalk, ai->GetPhysicsScript(), true);
  ASSERT_TRUE(ai->HasPhysicsBind() && ai->OdePhysicsBind()->IsEnabled());
  engine::FrameLoop().RunFrames(3, nullptr);
  ASSERT_GT(ai->trackings, 0) << "the tracking timer runs once the AI appeared";

  // Unfreezing has to look at whether the AI is frozen at all. If it put back a stored body state
  // without a freeze before it, it could switch off a body that was on.
  ai->Unfreeze();
  EXPECT_FALSE(ai->IsFrozen());
  EXPECT_TRUE(ai->OdePhysicsBind()->IsEnabled());
  ai->Freeze();
  // The first freeze finds the body enabled and must remember that. If the second stored the state
  // again, it would remember "disabled", and the single unfreeze below would leave the body off.
  ai->Freeze();
  EXPECT_TRUE(ai->IsFrozen());
  EXPECT_FALSE(ai->OdePhysicsBind()->IsEnabled());
  const int frozenAt = ai->trackings;
  engine::FrameLoop().RunFrames(5, nullptr);
  EXPECT_EQ(ai->trackings, frozenAt) << "a frozen AI's timers stand";
  ai->Unfreeze();
  EXPECT_FALSE(ai->IsFrozen());
  EXPECT_TRUE(ai->OdePhysicsBind()->IsEnabled()) << "the second freeze did not hide the body's first state";
  engine::FrameLoop().RunFrames(5, nullptr);
  EXPECT_GT(ai->trackings, frozenAt) << "one unfreeze starts them again";
}

TEST_F(NewAITest, ScriptsSetTheFightRulesOnlyOfAnAIThatIsSetUp) {
  ASSERT_TRUE(Load(Townsman(L"Guard")));
  NewAI* ai = Find("Guard");
  ASSERT_NE(ai, nullptr);
  // The call goes through the interface that scripts use and not through NewAI itself, so the
  // interface's own path is what gets tested.
  auto& faces = static_cast<ipar_CanEngageFight&>(*ai);
  faces.SetCanEngageFight(false, true);
  // Without a record the call changes nothing, and it gives no sign of that. A script that wants
  // the rule to hold must call after the AI has appeared, as the next lines do.
  EXPECT_TRUE(ai->bCanEngageFight) << "a hidden AI without its record keeps its setting";
  ai->Appear(nullptr);
  faces.SetCanEngageFight(false, true);
  EXPECT_FALSE(ai->bCanEngageFight);
  EXPECT_FALSE(ai->GetAIData()->AttackFlag) << "no brain runs an attack, so there is nothing to engage now";
  // Stop-and-wait: a script blocks the scenario and leaves the editor's choice.
  static_cast<ipar_CanStopAndWait&>(*ai).SetCanStopAndWait(false);
  EXPECT_FALSE(ai->bCanStopAndWait);
  EXPECT_TRUE(ai->IsStopAndWaitBlocked());
  ai->bCanStopAndWait = true;
  static_cast<ipar_CanStopAndWait&>(*ai).SetCanStopAndWait(true);
  EXPECT_TRUE(ai->bCanStopAndWait);
  EXPECT_FALSE(ai->IsStopAndWaitBlocked());
}

TEST_F(NewAITest, SettingUpRunsTheActiveModifiersAndPicksAVoiceFromTheDefaults) {
  // The arguments are a chance and a weapon kind: 45 goes into place 2 of the five. Kind 5 is one
  // past the last place, 4, so its 99 must be dropped and not written behind the table.
  AIModSpareAmmoProbability pistol(45, 2);
  AIModSpareAmmoProbability noKind(99, 5);
  AIModDuelShotDevMul duel(0.5f);
  AIModMaxGrenadesNumber grenades(3);
  AIModMinSpareAmmoClips fewest(1.5f);
  ASSERT_TRUE(Load(Townsman(L"Plain") + Townsman(L"Voiced", L"  text(\"sDefaultSoundsPaths\", \"low;;high\")\n")));
  NewAI* plain = Find("Plain");
  NewAI* voiced = Find("Voiced");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(voiced, nullptr);
  // The active list holds these only while the two are set up.
  for (AIParamsMod* modifier : std::initializer_list<AIParamsMod*>{&pistol, &noKind, &duel, &grenades, &fewest})
    RegisterAIModifier(modifier);
  EXPECT_EQ(plain->GetSpareSettings().ammoProbability[2], 0) << "a hidden AI is not set up yet";
  plain->Appear(nullptr);
  voiced->Appear(nullptr);
  // The list is global and holds plain pointers to this test's local modifiers, so it is emptied
  // as soon as both AIs are set up. The two ASSERTs stand before the registering, so leaving the
  // test early cannot keep a dead pointer in the list.
  AIParamModifiers.clear();
  for (NewAI* ai : {plain, voiced}) {
    const NewAI::SpareSettings& spare = ai->GetSpareSettings();
    EXPECT_EQ(spare.ammoProbability[2], 45);
    EXPECT_EQ(spare.ammoProbability[4], 0) << "a kind outside the five writes nothing";
    EXPECT_EQ(spare.duelShotDevMul, 0.5f);
    EXPECT_EQ(spare.maxGrenades, 3);
    EXPECT_EQ(spare.minClips, 1.5f);
    EXPECT_EQ(spare.maxClips, 0.0f) << "no modifier for it";
    for (float range : ai->GetAIData()->EventNoiseRange) EXPECT_EQ(range, -1.0f);
  }
  EXPECT_EQ(plain->GetSoundsPath(), "");
  const std::string voice = voiced->GetSoundsPath().c_str();
  // "low;;high" splits into three entries with an empty one in the middle. The choice between the
  // other two is random, so either is accepted and only the empty one would fail.
  EXPECT_TRUE(voice == "low" || voice == "high") << voice << ": an empty entry is no voice";
  ASSERT_NE(plain->GetSkillPreset(), nullptr) << "the skill preset is taken at creation";
  EXPECT_EQ(plain->GetSkillPreset(), voiced->GetSkillPreset()) << "one shared preset per skill";
}

TEST_F(NewAITest, ACopyIsNotReusableAndHoldsWeaponsOfItsOwn) {
  ASSERT_TRUE(Load(L"object(\"AITestWeapon\", \"Rifle\") {\n  int(\"slotType\", 3)\n}\n"
                   L"object(\"AITestWeapon\", \"Knife\")\n" +
                   Townsman(L"Template", L"  ref(\"m_PrimaryRightWeapon\", \"Rifle\")\n"
                                         L"  ref(\"m_SecondaryRightWeapon\", \"Knife\")\n"
                                         L"  float(\"fDetectionDelay\", 9)\n  bool(\"bIsInjuried\", 1)\n") +
                   Townsman(L"Copy")));
  NewAI* templ = Find("Template");
  NewAI* copy = Find("Copy");
  ASSERT_TRUE(templ && copy);
  copy->CopyFrom(*templ);
  EXPECT_FALSE(copy->bReusable);
  EXPECT_TRUE(templ->bReusable);
  // The 9 is the template's value; the default is 5. It shows that plain settings are copied,
  // while bReusable and the injury are handled apart.
  EXPECT_FLOAT_EQ(copy->fDetectionDelay, 9.0f);
  EXPECT_FALSE(copy->bIsInjuried) << "the copy keeps its own injury";
  Weapon* rifle = copy->GetWeapon(NewAI::kPrimaryRight);
  Weapon* knife = copy->GetWeapon(NewAI::kSecondaryRight);
  ASSERT_TRUE(rifle && knife);
  EXPECT_NE(rifle, templ->GetWeapon(NewAI::kPrimaryRight));
  EXPECT_NE(knife, templ->GetWeapon(NewAI::kSecondaryRight));
  // A new AITestWeapon has slot type 1, so the 3 shows that the copy takes over the template
  // weapon's fields and not just its class.
  EXPECT_EQ(static_cast<AITestWeapon*>(rifle)->slotType, 3) << "made from the template's weapon";
  EXPECT_EQ(rifle->GetPrivateOwner(), copy);
  EXPECT_EQ(copy->GetWeapon(NewAI::kPrimaryLeft), nullptr);

  // Copied again, the copy lets its own weapons go before it takes new
  // ones; the template's placed weapons stay in the level.
  const int firstRifle = rifle->GetID();
  copy->CopyFrom(*templ);
  EXPECT_EQ(level->GetObjectByID(firstRifle), nullptr);
  ASSERT_NE(copy->GetWeapon(NewAI::kPrimaryRight), nullptr);
  EXPECT_NE(copy->GetWeapon(NewAI::kPrimaryRight)->GetID(), firstRifle);
  EXPECT_EQ(level->GetObjectByName("Rifle"), templ->GetWeapon(NewAI::kPrimaryRight));
  EXPECT_EQ(level->GetObjectByName("Knife"), templ->GetWeapon(NewAI::kSecondaryRight));
}

TEST_F(NewAITest, TheEditorChecksReportTheirOwnTexts) {
  ASSERT_TRUE(Load(
      L"object(\"AITestWeapon\", \"Shotgun\") {\n  bool(\"singleHanded\", 0)\n}\n"
      L"object(\"AITestWeapon\", \"Pistol\")\n"
      L"object(\"NewAISpawnData\", \"Bare\") {\n  text(\"m_Skins\", \"a;b\")\n}\n"
      L"object(\"NewAISpawnData\", \"Dressed\") {\n  text(\"m_Skins\", \"a;b,Blue\")\n}\n" +
      Townsman(L"Upset", L"  enum(\"cDefaultAlarmLevel\", \"EAlarmLevels::_UPSET\")\n"
                         L"  bool(\"bBlockAlarmLevelChange\", 1)\n") +
      Townsman(L"Alarmed", L"  enum(\"cDefaultAlarmLevel\", \"EAlarmLevels::_ALARMED\")\n"
                           L"  bool(\"bBlockAlarmLevelChange\", 1)\n") +
      Townsman(L"UpsetFree", L"  enum(\"cDefaultAlarmLevel\", \"EAlarmLevels::_UPSET\")\n") +
      Townsman(L"TwoHands", L"  ref(\"m_PrimaryRightWeapon\", \"Shotgun\")\n  ref(\"m_PrimaryLeftWeapon\", \"Pistol\")\n") +
      Townsman(L"TwoPistols", L"  ref(\"m_PrimaryRightWeapon\", \"Pistol\")\n  ref(\"m_PrimaryLeftWeapon\", \"Pistol\")\n") +
      Townsman(L"BareSkins", L"  ref(\"m_NewAISpawnData\", \"Bare\")\n") +
      Townsman(L"DressedSkins", L"  ref(\"m_NewAISpawnData\", \"Dressed\")\n")));
  // Each report has a neighbour that lacks one part of its condition. "Alarmed" blocks changes at
  // another level and "UpsetFree" has the level without the block, so neither reports. The weapon
  // text names classes, not objects, which is why AITestWeapon stands there twice. In "a;b,Blue"
  // skin a is listed without a preset, and still nothing is reported.
  const struct {
    const char* ai;
    std::vector<std::string> messages;
  } cases[] = {
      {"Upset", {"AI has medium alarm level and will not change it."}},
      {"Alarmed", {}},
      {"UpsetFree", {}},
      {"TwoHands", {"Conflicting weapons: AITestWeapon and AITestWeapon"}},
      {"TwoPistols", {}},
      {"BareSkins", {"Color preset will be randomized for some skin in AISpawnData!"}},
      {"DressedSkins", {}},
  };
  for (const auto& c : cases) {
    engine::GetValidator().Clear();
    NewAI* ai = Find(c.ai);
    ASSERT_NE(ai, nullptr) << c.ai;
    ai->Validate();
    EXPECT_EQ(ReportMessages(), c.messages) << c.ai;
  }
  engine::GetValidator().Clear();
  // The loop cleared the reports before its last case, so this AI is checked once more to look at
  // the condition stored beside the message.
  Find("Upset")->Validate();
  ASSERT_EQ(engine::GetValidator().GetReports().size(), 1u);
  EXPECT_EQ(engine::GetValidator().GetReports()[0].condition,
            "cDefaultAlarmLevel == EAlarmLevels::_UPSET && bBlockAlarmLevelChange");
}

TEST_F(NewAITest, TheRecordOfASetUpAIComesBackFromTheSaveIntoAReleasedOne) {
  ASSERT_TRUE(Load(Townsman(L"Saved", L"  bool(\"bDisappearOnStart\", 0)\n") + Townsman(L"Loaded")));
  NewAI* saved = Find("Saved");
  NewAI* loaded = Find("Loaded");
  ASSERT_TRUE(saved && loaded);
  engine::FrameLoop().RunFrames(1, nullptr);
  ASSERT_TRUE(saved->IsAIDataActive());
  saved->GetAIData()->FightNodeState = 6;
  // The loading AI has no record yet, so Load must first take one from the pool and give it its
  // start values before it can read the saved ones into it.
  ASSERT_FALSE(loaded->IsAIDataActive());
  SaveInto(*saved, *loaded);
  ASSERT_TRUE(loaded->IsAIDataActive());
  EXPECT_EQ(loaded->GetAIData()->FightNodeState, 6);
  EXPECT_STREQ(loaded->GetAIData()->TrackBoneName.c_str(), "Spine") << "the record was set up before it was read";
}

TEST_F(NewAITest, ALoadedAIMovesAsItWasSavedWithNoCopyOfItsOwnMotionLeftPushed) {
  ASSERT_TRUE(Load(Townsman(L"Saved", L"  bool(\"bDisappearOnStart\", 0)\n") +
                   Townsman(L"Loaded", L"  bool(\"bDisappearOnStart\", 0)\n")));
  NewAI* saved = Find("Saved");
  NewAI* loaded = Find("Loaded");
  ASSERT_TRUE(saved && loaded);
  engine::FrameLoop().RunFrames(1, nullptr);
  saved->RequestedMotion().Z = 1;
  // The loading AI holds a pushed copy that the save knows nothing of.
  loaded->RequestedMotion().X = -1;
  // After this the loading AI has X = -1 both in its live motion and in the copy below it. Load
  // has to replace the one and throw the other away.
  loaded->RequestedMotion().Push();
  SaveInto(*saved, *loaded);
  EXPECT_EQ(loaded->RequestedMotion().GetPushDepth(), 0);
  // With nothing pushed, Pop must leave the motion as it is. Had Load kept the old copy, this call
  // would bring X = -1 back over the saved values.
  loaded->RequestedMotion().Pop();
  EXPECT_EQ(loaded->RequestedMotion().X, 0);
  EXPECT_EQ(loaded->RequestedMotion().Z, 1);
}

// ---- spawn data ----

class NewAISpawnDataTest : public NewAITest {
 protected:
  // Draws until each of `wanted` was seen once, at most 200 tries.
  template <typename Draw>
  static std::set<std::string> DrawUntil(size_t wanted, Draw&& draw) {
    std::set<std::string> seen;
    for (int seed = 1; seed <= 200 && seen.size() < wanted; ++seed) {
      RandomSetSeed(seed);
      seen.insert(draw());
    }
    return seen;
  }
  static std::string ColourOf(const NewAI& ai) {
    const vec4 colour = ai.GetMeshAttribute(0);
    // Names the colour preset from the mesh's first attribute. The test for no green keeps Gold
    // out of this line: Gold has full red too, but more than 0.7 green. Grey is the preset that
    // the spawn data leaves out, so it has a name here in order to be noticed if it is drawn.
    if (colour.x == 1 && colour.y == 0) return "Red";
    if (colour.y == 1 && colour.x == 0) return "Green";
    if (colour.z == 1 && colour.x == 0) return "Blue";
    if (colour.x == 1 && colour.y > 0.7f) return "Gold";
    if (colour.x == 0.5f) return "Grey";
    return "none";
  }
};

TEST_F(NewAISpawnDataTest, ABareSkinTakesAPresetOfTheModelAndAListedSkinOneOfItsListedPresets) {
  ASSERT_TRUE(Load(L"object(\"NewAISpawnData\", \"Dress\") {\n  text(\"m_Skins\", \"a;b,Blue,Gold\")\n}\n"));
  NewAISpawnData* dress = dynamic_cast<NewAISpawnData*>(level->GetObjectByName("Dress"));
  ASSERT_NE(dress, nullptr);
  int copies = 0;
  const std::set<std::string> seen = DrawUntil(4, [&] {
    const std::string name = "Copy" + std::to_string(++copies);
    // The AI is made in two steps because its mesh name must be set before creation is completed.
    // The counter gives each copy a name of its own.
    auto* copy = dynamic_cast<NewAI*>(level->CreateObjectUncreated(&NewAI::s_RTTI, name.c_str()));
    copy->m_sMeshName = "ai_townsman.msh";
    copy->CompleteCreation(true);
    // The presets are held in one list shared by the class. It is emptied for each draw, so
    // nothing an earlier copy left there can take part in this one.
    NewAISpawnData::ColorPresets().clear();
    dress->ApplyToAI(copy);
    // The order matters: the skin is chosen while the copy is still hidden, Appear then puts on
    // the real mesh with it, and only after that is there a mesh for the colour to go on.
    copy->Appear(nullptr);
    dress->ApplyColorPreset(copy);
    const std::string result = std::string(copy->GetSkin()) + ":" + ColourOf(*copy);
    copy->DeleteThis();
    return result;
  });
  EXPECT_EQ(seen, (std::set<std::string>{"a:Red", "a:Green", "b:Blue", "b:Gold"}))
      << "b's third preset is not in the spawn data's list; a takes the model's own";
}

TEST_F(NewAISpawnDataTest, AFirstWeaponOfSlotTypeThreeNeverGetsASecondOne) {
  ASSERT_TRUE(Load(L"object(\"AITestRifle\", \"Rifle\")\n"
                   L"object(\"AITestWeapon\", \"Pistol\")\n"
                   L"object(\"NewAISpawnData\", \"Rifles\") {\n  ref(\"m_Weapons\", \"Rifle\")\n"
                   L"  bool(\"m_CanHaveTwoWeapons\", 1)\n}\n"
                   L"object(\"NewAISpawnData\", \"Pistols\") {\n  ref(\"m_Weapons\", \"Pistol\")\n"
                   L"  bool(\"m_CanHaveTwoWeapons\", 1)\n}\n" +
                   Townsman(L"Gunman")));
  NewAI* gunman = Find("Gunman");
  ASSERT_NE(gunman, nullptr);
  for (const char* data : {"Rifles", "Pistols"}) {
    auto* spawn = dynamic_cast<NewAISpawnData*>(level->GetObjectByName(data));
    ASSERT_NE(spawn, nullptr);
    // For the rifles a second result never comes, so all 200 seeds are tried and each must give
    // one weapon. For the pistols the draw ends as soon as both outcomes were seen.
    const std::set<std::string> seen = DrawUntil(2, [&] {
      spawn->ApplyToAI(gunman);
      Weapon* first = gunman->GetWeapon(NewAI::kPrimaryRight);
      EXPECT_NE(first, nullptr);
      // The weapon belongs to the spawn data and not to the gunman who holds it, unlike the
      // weapons CopyFrom makes, whose owner is the copy.
      EXPECT_EQ(first ? first->GetPrivateOwner() : nullptr, spawn);
      EXPECT_EQ(first ? first->GetRTTI() : nullptr, spawn->m_Weapons[0]->GetRTTI()) << "of the template's class";
      return gunman->GetWeapon(NewAI::kPrimaryLeft) ? std::string("two") : std::string("one");
    });
    if (std::string(data) == "Rifles") {
      EXPECT_EQ(seen, (std::set<std::string>{"one"})) << "a two-handed first weapon";
    } else {
      EXPECT_EQ(seen, (std::set<std::string>{"one", "two"})) << "a one-handed one sometimes gets a second";
    }
    // The same gunman is used for both sets of data, so his left hand is emptied before the next
    // one starts.
    gunman->SetWeapon(NewAI::kPrimaryLeft, nullptr);
  }
}

TEST_F(NewAISpawnDataTest, TheHatRuleDrawsOneUnusedNumberAndTakesTheHatOff) {
  ASSERT_TRUE(Load(L"object(\"NewAIHumanSpawnData\", \"Hatless\") {\n  bool(\"m_CanHaveHat\", 1)\n}\n"
                   L"object(\"NewAIHumanSpawnData\", \"Plain\")\n"
                   L"object(\"AITestHatted\", \"Hatted\")\n"));
  auto* hatless = dynamic_cast<NewAISpawnData*>(level->GetObjectByName("Hatless"));
  auto* plain = dynamic_cast<NewAISpawnData*>(level->GetObjectByName("Plain"));
  auto* ai = Find<AITestHatted>("Hatted");
  ASSERT_TRUE(hatless && plain && ai);
  const uint64_t start = rnd::GetState();
  plain->ApplyToAI(ai);
  EXPECT_EQ(rnd::GetState(), start) << "without the rule nothing is drawn";
  EXPECT_TRUE(ai->bHasHat);
  hatless->ApplyToAI(ai);
  // Comparing the generator's state counts the draws: two draws would leave it a step further,
  // none would leave it at start. The number matters beyond the hat, because one draw more or
  // fewer shifts each later random choice from the same generator.
  EXPECT_EQ(rnd::GetState(), rnd::Step(start)) << "exactly one draw, whose value decides nothing";
  EXPECT_FALSE(ai->bHasHat);
}

}  // namespace
}  // namespace rorirur_test
