// Chests and lockers made in the booted Frontier as its level file makes
// them: the chest's lid and what it shows and hides, the locker's doors by
// element name, and what its item list puts on its shelves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Props/Doors/Container.h"
#include "games/RoriRUR/Game/Props/Doors/Locker.h"
#include "games/RoriRUR/Game/Props/Doors/RandomItemizer.h"
#include "platform/engine/level/level.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_chests_test {
namespace {

// Base point for everything the tests build. Distances are in hundredths of a metre, and each test
// adds its own z offset (600, 1200 or 2400), stepping 300 along x per case.
const vec3 kYard(15000.0f, 0.0f, 36000.0f);

// Each test calls BootFrontier first, since the Make helpers create through the running Module and
// the tests pass `user` to Use. The helpers return null when creation fails, so callers check
// before going on.
class FrontierChestsAndLockersGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void BootFrontier() {
    CopyBundledData();
    // A cabinet whose only door is numbered 03, its handle beside it.
    std::filesystem::create_directories(dir_ / "data" / "Data" / "Meshes");
    // The stream is a temporary, destroyed at the end of this statement, so the description is
    // flushed and closed before the level boots. The door's number, 03, differs from its position
    // in the list, 0, which keeps the two from being confused in the checks.
    std::ofstream(dir_ / "data" / "Data" / "Meshes" / "test_locker03.mdesc")
        << "!extents(v3, v3)\n!element(s, v3, v3, v3)\n!anim(s, f, i)\n"
           "extents([-50, 0, -22], [50, 190, 23])\n"
           "element(\"drzwi03\", [-50, 0, 20], [50, 190, 23], [-50, 0, 21])\n"
           "element(\"knob03\", [-8, 90, 23], [-4, 110, 26], [-6, 100, 24])\n"
           "element(\"place00\", [-45, 20, -18], [45, 22, 18], [0, 21, 0])\n"
           "anim(\"open\", 0.5, 0)\nanim(\"close\", 0.5, 0)\n";
    BootWithLevel("Frontier");
    Frames(90);
    user = MakeAt<PawnArmed>("ChestUser", kYard + vec3(0.0f, 0.0f, -200.0f), [](PawnArmed&) {});
  }
  // Creation has two phases: `set` fills in the fields a level file would give, then
  // CompleteCreation builds the object from them. A mesh name or flag assigned after this returns
  // would come too late for that step. T is spelled out at each call because it can't be deduced
  // from a lambda.
  template <typename T>
  T* MakeAt(const char* name, const vec3& at, const std::function<void(T&)>& set) {
    auto* object = dynamic_cast<T*>(Module()->CreateObjectUncreated(&T::s_RTTI, name));
    if (!object) return nullptr;
    set(*object);
    object->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    object->CompleteCreation(true);
    // What a level file's objects get once all of them stand.
    object->InitObject(nullptr);
    return object;
  }
  Container* MakeChest(const char* name, const vec3& at, bool openedOnStart, bool canClose) {
    return MakeAt<Container>(name, at, [&](Container& c) {
      c.m_sMeshName = "frontier_chest.msh";
      c.bOpenedOnStart = openedOnStart;
      c.bCanClose = canClose;
    });
  }
  // The height counts from the chest's origin, so it can be compared directly with the lid's top
  // at 55. The board is attached only after both it and the chest are complete, so a chest that is
  // already shut has not yet judged it.
  ModelObject* Inside(Container* chest, const char* name, float height) {
    auto* thing = MakeAt<ModelObject>(name, chest->GetWorldPosition() + vec3(0.0f, height, 0.0f),
                                      [](ModelObject& m) { m.m_sMeshName = "frontier_crate_board.msh"; });
    if (thing) chest->AttachChild(thing);
    return thing;
  }
  // Tests that look only at doors pass an empty item list with a chance of 0, which keeps the
  // shelves out of the result.
  Locker* MakeLocker(const char* name, const vec3& at, const char* mesh, const char* handles, const char* items,
                     int chance) {
    return MakeAt<Locker>(name, at, [&](Locker& l) {
      l.m_sMeshName = mesh;
      l.sHandleElementMask = handles;
      l.sDefaultItems = items;
      l.nItemsChance = chance;
    });
  }
  PawnArmed* user = nullptr;
};

// ---- the chest ----

TEST_F(FrontierChestsAndLockersGameTest, AChestOpensByUseShowsItsContentsAndHidesThemAgainShut) {
  BootFrontier();
  Container* chest = MakeChest("Chest", kYard, false, true);
  ASSERT_NE(chest, nullptr);
  // The lid's top is at 55: 52 lies within its margin, 20 well inside.
  ModelObject* deep = Inside(chest, "Deep", 20.0f);
  ModelObject* top = Inside(chest, "UnderTheLid", 52.0f);
  ASSERT_TRUE(deep && top);
  // The contents were attached after the chest had taken its first state, so closed is set again
  // to have them sorted into hidden and shown.
  chest->SetState(Container::STATE_CLOSED);
  EXPECT_FALSE(deep->IsActiveOnModule()) << "shut in";
  EXPECT_TRUE(top->IsActiveOnModule()) << "within the lid's margin";
  EXPECT_EQ(chest->GetIconUse(user), static_cast<int>(EIconUse::OPEN));
  chest->Use(user, 0);
  EXPECT_EQ(chest->GetState(), Container::STATE_OPENING);
  EXPECT_TRUE(deep->IsActiveOnModule()) << "shown as the lid lifts";
  EXPECT_EQ(chest->GetCantUseReason(user), 2) << "not while the lid moves";
  // Long enough for the lid's clip to run out, as the state moves on to opened only when it ends.
  Seconds(1.2);
  EXPECT_EQ(chest->GetState(), Container::STATE_OPENED);
  EXPECT_EQ(chest->GetIconUse(user), static_cast<int>(EIconUse::CLOSE));
  // This second use goes through because the chest was made with bCanClose set; the edge cases
  // below cover one without it.
  chest->Use(user, 0);
  EXPECT_EQ(chest->GetState(), Container::STATE_CLOSING);
  Seconds(1.2);
  EXPECT_EQ(chest->GetState(), Container::STATE_CLOSED);
  EXPECT_FALSE(deep->IsActiveOnModule());
  EXPECT_TRUE(top->IsActiveOnModule());
}

// ---- the locker ----

TEST_F(FrontierChestsAndLockersGameTest, ALockersDoorsAreUsedByTheirHandlesOrByThemselvesWithoutOne) {
  BootFrontier();
  struct Case {
    const char* mesh;
    const char* handles;
    // The expected element names in door order: the handle where the mask finds one, otherwise the
    // door itself.
    std::vector<std::string> interaction;
  };
  int index = 0;
  // Each mesh comes once with a mask that matches its handles and once with one that does not. For
  // test_locker03, "knob" finds knob03, while "handle" finds nothing and falls back to drzwi03.
  for (const Case& c : {Case{"frontier_locker.msh", "handle", {"handle00", "handle01"}},
                        Case{"frontier_locker.msh", "knob", {"drzwi00", "drzwi01"}},
                        Case{"test_locker03.msh", "knob", {"knob03"}},
                        Case{"test_locker03.msh", "handle", {"drzwi03"}}}) {
    SCOPED_TRACE(std::string(c.mesh) + " " + c.handles);
    // Cabinets of earlier cases stay standing, so each new one goes 300 further along x.
    Locker* locker = MakeLocker("Cabinet", kYard + vec3(300.0f * static_cast<float>(index++), 0.0f, 600.0f), c.mesh,
                                c.handles, "", 0);
    ASSERT_NE(locker, nullptr);
    ASSERT_EQ(locker->GetDoors().size(), c.interaction.size());
    const std::vector<int>& elements = locker->GetListedElements();
    ASSERT_EQ(elements.size(), c.interaction.size());
    for (size_t i = 0; i < elements.size(); ++i) {
      EXPECT_EQ(std::string(locker->GetElementName(elements[i])), c.interaction[i]);
      // The index is the place in the door list, not the number in the name: knob03 gives 0.
      EXPECT_EQ(locker->GetDoorIndex(elements[i]), static_cast<int>(i));
    }
    // The last door, used through its interaction element.
    const int last = static_cast<int>(elements.size()) - 1;
    // Use acts on the selected element, so the door has to be picked before the call.
    ASSERT_TRUE(locker->SelectActiveElement(elements[last]));
    locker->Use(user, 0);
    EXPECT_EQ(locker->GetDoors()[last].state, Locker::DOOR_OPENING);
    EXPECT_TRUE(locker->IsAdjustingExtents());
    Seconds(1.0);
    EXPECT_EQ(locker->GetDoors()[last].state, Locker::DOOR_OPENED);
    // Only the last door was used. With two doors the first is still shut and this is false; with
    // one door it is true.
    EXPECT_EQ(locker->IsOpened(), elements.size() == 1) << "all open only when every door is";
    Seconds(1.0);
    EXPECT_FALSE(locker->IsAdjustingExtents()) << "a second after the clip";
  }
}

// Every item the list names that no class answers to is passed over: a
// shelf it comes up for stays empty, and the known ones fill the rest.
TEST_F(FrontierChestsAndLockersGameTest, AnItemNameNoClassAnswersToPlacesNothing) {
  BootFrontier();
  struct Case {
    const char* items;
    size_t placed;
  };
  int index = 0;
  // Entries read name%weight. The unknown name outweighs Ammo 50 to 1, yet all four shelves must
  // hold Ammo, whichever of the two comes first.
  for (const Case& c : {Case{"NoSuchItem%10", 0}, Case{"NoSuchItem%50,Ammo%1", 4}, Case{"Ammo%1,NoSuchItem%50", 4}}) {
    SCOPED_TRACE(c.items);
    Locker* locker = MakeLocker("Stocked", kYard + vec3(300.0f * static_cast<float>(index++), 0.0f, 1200.0f),
                                "frontier_locker.msh", "handle", c.items, 100);
    ASSERT_NE(locker, nullptr);
    ASSERT_EQ(locker->GetPlacedItems().size(), c.placed);
    // The locker gives out object ids rather than pointers, so each one is looked up in the
    // running level.
    for (const int id : locker->GetPlacedItems()) {
      auto* item = dynamic_cast<ControlObject*>(engine::world::RunningLevel()->GetObjectByID(id));
      ASSERT_NE(item, nullptr);
      EXPECT_STREQ(item->GetClassNameA(), "Ammo");
      EXPECT_EQ(item->GetParent(), locker) << "on its shelf";
    }
  }
}

// The Part's edge cases of chests and lockers, one row each, in one game.
TEST_F(FrontierChestsAndLockersGameTest, TheEdgeCasesOfChestsAndLockers) {
  BootFrontier();
  int row = 0;
  // `row` is captured by reference and read when a check runs, so each row gets its own spot
  // although the whole table is built beforehand.
  const auto at = [&row] { return kYard + vec3(300.0f * static_cast<float>(row), 0.0f, 2400.0f); };
  const auto placed = [&](const char* items, int chance) {
    Locker* locker = MakeLocker("EdgeLocker", at(), "frontier_locker.msh", "handle", items, chance);
    // 99 stands for a locker that could not be made; it matches none of the expected counts, so a
    // failed creation can't pass as an empty locker.
    return locker ? locker->GetPlacedItems().size() : size_t{99};
  };
  struct Row {
    const char* what;
    // An ASSERT inside a check returns from that lambda alone, so the remaining rows still run.
    std::function<void()> check;
  };
  const Row rows[] = {
      {"a chest that cannot close opens once",
       [&] {
         Container* chest = MakeChest("OpensOnce", at(), false, false);
         ASSERT_NE(chest, nullptr);
         chest->Use(user, 0);
         Seconds(1.2);
         ASSERT_EQ(chest->GetState(), Container::STATE_OPENED);
         EXPECT_FALSE(chest->IsEnabled());
         chest->Use(user, 0);
         EXPECT_EQ(chest->GetState(), Container::STATE_OPENED) << "no second use";
       }},
      {"a chest placed open shows its contents at once",
       [&] {
         Container* chest = MakeChest("PlacedOpen", at(), true, true);
         ASSERT_NE(chest, nullptr);
         EXPECT_EQ(chest->GetState(), Container::STATE_OPENED) << "no clip to wait for";
         EXPECT_TRUE(chest->AreContentsVisible());
         EXPECT_TRUE(chest->IsEnabled());
       }},
      {"what lies within 5 of the top stays in sight",
       [&] {
         Container* chest = MakeChest("Margin", at(), true, true);
         ASSERT_NE(chest, nullptr);
         // The chest's top is at 55.
         ModelObject* under = Inside(chest, "Under", 49.0f);
         ModelObject* within = Inside(chest, "Within", 51.0f);
         ASSERT_TRUE(under && within);
         // With a top at 55 and a margin of 5 the limit is 50: the board at 49 is hidden and the
         // one at 51 stays in sight.
         chest->SetState(Container::STATE_CLOSED);
         EXPECT_FALSE(under->IsActiveOnModule());
         EXPECT_TRUE(within->IsActiveOnModule());
       }},
      {"door 03 and its handle 03",
       [&] {
         Locker* with = MakeLocker("Handled", at(), "test_locker03.msh", "knob", "", 0);
         Locker* without = MakeLocker("Unhandled", at() + vec3(0.0f, 0.0f, 200.0f), "test_locker03.msh", "handle", "", 0);
         ASSERT_TRUE(with && without);
         ASSERT_EQ(with->GetListedElements().size(), 1u);
         ASSERT_EQ(without->GetListedElements().size(), 1u);
         EXPECT_STREQ(with->GetElementName(with->GetListedElements()[0]), "knob03");
         EXPECT_STREQ(without->GetElementName(without->GetListedElements()[0]), "drzwi03");
       }},
      {"a chance of 0 fills no shelf, of 100 every one",
       [&] {
         EXPECT_EQ(placed("Ammo%10", 0), 0u);
         EXPECT_EQ(placed("Ammo%10,InvObjectInst%5", 100), 4u);
       }},
      {"a list ending in % fills nothing, one ending in , doubles its last item",
       [&] {
         // The unfinished last weight voids the whole list, the well-formed Ammo entry included,
         // even at a chance of 100.
         EXPECT_EQ(placed("Ammo%10,InvObjectInst%", 100), 0u);
         RandomItemizer doubled;
         // The trailing comma closes a third item with nothing new read for it, so the entries are
         // Ammo 3, InvObjectInst 1 and InvObjectInst 1 again.
         ASSERT_TRUE(Locker::ReadItemList("Ammo%3,InvObjectInst%1,", doubled));
         ASSERT_EQ(doubled.GetEntries().size(), 3u);
         EXPECT_EQ(doubled.GetEntries()[2].className, "InvObjectInst");
         EXPECT_EQ(doubled.GetEntries()[2].weight, 1) << "the weight carries over";
       }},
      {"a weight of 0 on the only entry is still picked",
       [&] {
         RandomItemizer zero;
         ASSERT_TRUE(zero.Add("Ammo", 0));
         EXPECT_EQ(zero.Pick(), "") << "nothing before it is finished";
         zero.Finish();
         EXPECT_FALSE(zero.Add("InvObjectInst", 5)) << "finished: no more entries";
         // The total weight is 0 here, so a pick by share has nothing to divide, and the sole
         // entry must still come up each time.
         for (int i = 0; i < 5; ++i) EXPECT_EQ(zero.Pick(), "Ammo");
         EXPECT_EQ(placed("Ammo%0", 100), 4u);
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.check();
    ++row;
  }
}

// Each entry comes up by its share of the total weight, the lightest too.
TEST_F(FrontierChestsAndLockersGameTest, ThePickFollowsTheWeights) {
  BootFrontier();
  RandomItemizer weighted;
  weighted.Add("Light", 1);
  weighted.Add("Heavy", 9);
  weighted.Finish();
  // Finish puts the heaviest entry first, although Light was added before Heavy.
  EXPECT_EQ(weighted.GetSorted().front().className, "Heavy");
  EXPECT_EQ(weighted.GetTotalWeight(), 10);
  int heavy = 0;
  // Heavy holds 9 of 10 parts, so about 900 of 1000 picks are expected with a standard deviation
  // near 9.5. The bounds of 850 and 950 lie more than five deviations out, so chance alone hardly
  // ever fails this.
  for (int i = 0; i < 1000; ++i) heavy += weighted.Pick() == "Heavy" ? 1 : 0;
  EXPECT_GT(heavy, 850);
  EXPECT_LT(heavy, 950) << "the light one comes up about one time in ten";
}

}  // namespace
}  // namespace frontier_chests_test
