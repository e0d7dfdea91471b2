// Invisible barriers: what each class hands the engine at creation, which
// of them are side barriers, the ragdoll flag after creation and editor
// changes, the editor's skin for flat barriers vehicles hit head-on, and
// the generator points' registration.
#include "games/RoriRUR/Game/World/Barriers/Barriers.h"

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Object/EditorLinks.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Builds barriers from level text where field values matter at creation, since Make would create
// the object before a test could set them.
class BarriersTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    MakeLevel();
  }
  // A barrier from level text, so its fields are set before it is created.
  BarrierWithMaterial* Load(const std::wstring& object) {
    // Replaces the current level, so a barrier from an earlier call goes with it and must not be
    // used after the next call. The result is null if the level does not load or if its object "B"
    // is not a BarrierWithMaterial.
    engine::UnloadLevel(level);
    // The level text declares each keyword with its argument types before using it. These three
    // declarations cover object, bool and enum; a test that needs another keyword has to add it
    // here.
    const std::wstring text = L"!object(s, s)\n!bool(s, i)\n!enum(s, s)\n" + object;
    level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "b.lvl"));
    return level ? dynamic_cast<BarrierWithMaterial*>(level->GetObjectByName("B")) : nullptr;
  }
};

TEST_F(BarriersTest, RegistersTheFourClassesAndTheMaterialNamesAsTheEditorShowsThem) {
  // Looks the classes up by number and compares addresses, so both a changed id and a second
  // record for the same class would fail.
  EXPECT_EQ(engine::rtti::FindClassById(0x2815D), &BarrierWithMaterial::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x2815B), &BarrierCorner::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x2815C), &BarrierFlat::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x28185), &BarrierGenPoint::s_RTTI);
  EXPECT_EQ(BarrierFlat::s_RTTI.GetBaseClass(), &BarrierCorner::s_RTTI);
  EXPECT_EQ(BarrierGenPoint::s_RTTI.GetBaseClass(), &EditorRenderableObject::s_RTTI);

  const std::vector<RTTIEnumValue>& names = MaterialTypeEnumValues();
  ASSERT_EQ(names.size(), 19u);
  // The table's position equals the enum value, so names[12] is also the entry for value 12.
  // Inserting a name in the middle would break this.
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i].value, static_cast<int>(i));
  EXPECT_STREQ(names[12].name, "EMaterialType::PLASTIC");
  // The descriptor is its own text, separate from the name, and is compared exactly as spelled.
  // DescribeState prints the descriptor, so the dump of a plastic barrier uses this spelling too.
  EXPECT_STREQ(names[12].descriptor, "Platic");
  EXPECT_STREQ(names[7].descriptor, "MUD");
  EXPECT_STREQ(names[18].name, "EMaterialType::NORIDE");

  // The side flag is the flat barrier's field only; the corner keeps it to itself.
  EXPECT_EQ(BarrierCorner::s_RTTI.FindField("m_SideBarrier"), nullptr);
  EXPECT_NE(BarrierFlat::s_RTTI.FindField("m_SideBarrier"), nullptr);
  // The field m_Barrier is registered but hidden, whereas m_Next stays visible and carries the
  // editor link checked next.
  EXPECT_TRUE(BarrierGenPoint::s_RTTI.IsFieldHidden("m_Barrier"));
  EXPECT_FALSE(BarrierGenPoint::s_RTTI.IsFieldHidden("m_Next"));
  const std::vector<SEditorLink>& links = GetEditorLinks(BarrierGenPoint::s_RTTI);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].field, "m_Next");
  EXPECT_EQ(links[0].kind, 3);
  EXPECT_EQ(links[0].colour, vec3(0.6f, 0.6f, 1.0f));
  EXPECT_EQ(links[0].style, 2);
  auto* point = Make<BarrierGenPoint>("P");
  auto* next = Make<BarrierGenPoint>("Q");
  EXPECT_FLOAT_EQ(point->m_Height, 600.0f);
  EXPECT_EQ(point->editorMeshName, "waypoint.msh");
  point->m_Next = next;
  std::string state;
  point->DescribeState(state);
  EXPECT_EQ(state, "next=Q height=600");
  // DescribeState appends to the string, or at least is not relied on to empty it, so the text is
  // cleared between the two points.
  state.clear();
  next->DescribeState(state);
  EXPECT_EQ(state, "next=none height=600");
}

TEST_F(BarriersTest, EveryCornerIsASideBarrierWhileAFlatOneKeepsItsField) {
  // Covers the base class, the corner, and the flat barrier with the field left at its default and
  // set to 1. The corner has no field to set and is a side barrier regardless.
  const struct Case {
    const wchar_t* object;
    bool side;
  } cases[] = {
      {L"object(\"BarrierWithMaterial\", \"B\")", false},
      {L"object(\"BarrierCorner\", \"B\")", true},
      {L"object(\"BarrierFlat\", \"B\")", false},
      {L"object(\"BarrierFlat\", \"B\") { bool(\"m_SideBarrier\", 1) }", true},
  };
  for (const Case& c : cases) {
    // Narrows the wide text character by character for the trace, which works because the case
    // texts are plain ASCII.
    SCOPED_TRACE(std::string(c.object, c.object + std::wcslen(c.object)));
    BarrierWithMaterial* barrier = Load(c.object);
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->IsSideBarrier(), c.side);
    std::string state;
    barrier->DescribeState(state);
    EXPECT_EQ(state, std::string("material=Unknown side=") + (c.side ? "yes" : "no"));
    // Never drawn, in the collisions as a fixed wall of the level.
    EXPECT_FALSE(barrier->IsRenderingEnabled());
    // Tests the collision flag and the creation flags together in one mask.
    EXPECT_TRUE(barrier->IsFlagSet(kControlFlagCollision | BarrierWithMaterial::kCreateSetFlags));
    // The other side of the check above: none of the bits in this mask may be left set after
    // creation.
    EXPECT_EQ(barrier->GetFlags() & 0x400BB000u, 0u);
    EXPECT_EQ(barrier->GetCollType(), 1);
    EXPECT_EQ(barrier->GetTraceCollType(), 7);
    EXPECT_EQ(barrier->GetPhysicsType(), 0);
    IOdePhysicsBind* bind = barrier->OdePhysicsBind();
    EXPECT_EQ(bind->GetBodyCount(), 0);
    // Masked before comparing, so extra state bits, such as the side flag tested below, do not
    // upset the check.
    EXPECT_EQ(bind->GetState() & BarrierWithMaterial::kPhysicsSetting, BarrierWithMaterial::kPhysicsSetting);
    EXPECT_EQ(bind->GetCollisionCategory(), kWorldCollisionCategory);
    // An exact class test and not an is-a test, so a class derived from BarrierFlat would count as
    // not flat here.
    const bool flat = barrier->IsExactClass(&BarrierFlat::s_RTTI);
    EXPECT_EQ(barrier->IsFlagSet(BarrierFlat::kFlatControlFlag), flat);
    // Needs both conditions. The corner is a side barrier but not flat, so the bit stays clear;
    // the flat barrier with m_SideBarrier at 1 is the one case of the four that has it.
    EXPECT_EQ((bind->GetState() & BarrierFlat::kSidePhysicsFlag) != 0, flat && c.side);
  }
}

TEST_F(BarriersTest, TheMaterialComesFromTheLevelAndTheDumpNamesIt) {
  BarrierWithMaterial* barrier =
      Load(L"object(\"BarrierFlat\", \"B\") { enum(\"m_MaterialID\", \"EMaterialType::PLASTIC\") bool(\"m_SideBarrier\", 1) }");
  ASSERT_NE(barrier, nullptr);
  EXPECT_EQ(barrier->m_MaterialID, EMaterialType::PLASTIC);
  std::string state;
  barrier->DescribeState(state);
  EXPECT_EQ(state, "material=Platic side=yes");
}

TEST_F(BarriersTest, TheRagdollFlagFollowsTheFieldAfterCreationAndEveryEditorChange) {
  // Runs four combinations, two field values for each of two classes, and loads a new level for
  // each.
  for (const bool keepOut : {true, false}) {
    for (const wchar_t* type : {L"BarrierCorner", L"BarrierFlat"}) {
      SCOPED_TRACE(std::to_string(keepOut) + std::string(type, type + std::wcslen(type)));
      auto* barrier = dynamic_cast<BarrierCorner*>(Load(std::wstring(L"object(\"") + type +
                                                        L"\", \"B\") { bool(\"m_DoNotCollideWithRagdolls\", " +
                                                        (keepOut ? L"1" : L"0") + L") }"));
      ASSERT_NE(barrier, nullptr);
      // The expected value is the masked flag word itself: the flag's bit when the field is 1,
      // zero when it is 0.
      const uint32_t expected = keepOut ? BarrierCorner::kRagdollCollFlag : 0u;
      EXPECT_EQ(barrier->GetCollFlags() & BarrierCorner::kRagdollCollFlag, expected) << "after creation";
      // The editor's change puts the field's word back, whatever was set meanwhile.
      barrier->SetCollFlags(BarrierCorner::kRagdollCollFlag);
      // Leaves the flag at the opposite of what the field asks for: cleared when keepOut is true,
      // set when it is false. The update must then change the flag in both cases, so an update
      // that did nothing would fail.
      if (keepOut) barrier->ClearCollFlags(BarrierCorner::kRagdollCollFlag);
      barrier->OnUpdateEditorAttributes();
      EXPECT_EQ(barrier->GetCollFlags() & BarrierCorner::kRagdollCollFlag, expected) << "after an editor change";
    }
  }
}

TEST_F(BarriersTest, OnlyANonSideFlatBarrierShowsTheEditorsRedSkinOnceItsAttributesChange) {
  const struct Case {
    const wchar_t* object;
    const char* skin;
  } cases[] = {
      {L"object(\"BarrierFlat\", \"B\")", "red_CWCULL"},
      {L"object(\"BarrierFlat\", \"B\") { bool(\"m_SideBarrier\", 1) }", ""},
      {L"object(\"BarrierCorner\", \"B\")", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skin);
    BarrierWithMaterial* barrier = Load(c.object);
    ASSERT_NE(barrier, nullptr);
    // Checked before the update so that a skin already given at creation would not pass as the
    // result of the editor's change.
    EXPECT_STREQ(barrier->GetSkin(), "") << "nothing before the editor's change";
    barrier->OnUpdateEditorAttributes();
    EXPECT_STREQ(barrier->GetSkin(), c.skin);
    // The skin does not switch drawing on; the barrier stays unrendered after the change.
    EXPECT_FALSE(barrier->IsRenderingEnabled());
  }
}

}  // namespace
}  // namespace rorirur_test
