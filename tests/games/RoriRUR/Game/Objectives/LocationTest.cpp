// Map locations in a level with an objectives manager: following an AI's
// head, the icon textures and the text a marker shows, and a client's
// object location waiting for its object.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Objectives/NetObjectives.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "platform/engine/core/scheduler.h"
#include "tests/games/RoriRUR/Game/Objectives/ObjectivesFixture.h"

namespace objectives_test {

// An AI character whose body reports its head.
class HeadedAI : public ControlObject, public IAIHeadPosition {
 public:
  // Make passes &T::s_RTTI as the type to create. Without an s_RTTI of its own this class would
  // name the one inherited from ControlObject, and the object made would not cast to HeadedAI.
  static CRTTIGameScript<HeadedAI> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsNewAI() const override { return true; }
  vec3 GetHeadPosition() const override { return head; }
  // A zero vector stands for a character that has no head position yet.
  vec3 head;
};
CRTTIGameScript<HeadedAI> HeadedAI::s_RTTI("ObjectivesHeadedAI", 0x2F9A2, &NoRTTIFields, &ControlObject::s_RTTI);

// An object a client learns of before it knows its own location.
class LateCarrier : public GameObject, public IObjectLocation {
 public:
  static CRTTIGameScript<LateCarrier> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool IsLocationActive() const override { return true; }
  int GetLocationIcon() const override { return 9; }
  std::string GetLocationName() const override { return GetName(); }
  void SetObjectLocation(ObjectLocation* location) override { own = location; }
  ObjectLocation* GetObjectLocation() const override { return own; }
  // Null means the carrier reports no location. SetObjectLocation fills it, or a test sets it
  // directly to choose the moment when the carrier starts to report one.
  ObjectLocation* own = nullptr;
};
CRTTIGameScript<LateCarrier> LateCarrier::s_RTTI("ObjectivesLateCarrier", 0x2F9A3, &NoRTTIFields,
                                                 &GameObject::s_RTTI);

namespace {

TEST_F(ObjectivesTest, ATrackedAIIsMarkedAtItsHeadAndPlainObjectsWhereTheyStand) {
  auto* ai = Created(Make<HeadedAI>("Sheriff"));
  ai->head = vec3(100.0f, 180.0f, 50.0f);
  auto* location = Make<Location>("SheriffMark");
  // The tracked object and the correction are set while creation is still open, so they are in
  // place by the time Created completes it.
  location->cTrackedObject = ai;
  location->m_TrackedPosYCorrection = 200.0f;
  Created(location);
  StartManager();
  // The tracked point lies 160 below the head: 180 - 160 = 20. The correction of 200 is added on
  // top by GetLocationPosition, giving 220, and x comes through both unchanged.
  EXPECT_FLOAT_EQ(location->GetTrackedPosition().y, 20.0f);
  EXPECT_FLOAT_EQ(location->GetLocationPosition().y, 220.0f);
  EXPECT_FLOAT_EQ(location->GetLocationPosition().x, 100.0f);
  EXPECT_EQ(location->GetTrackedObject(), ai);

  // No head yet: the AI's own place.
  ai->head = vec3();
  mtx43 moved;
  moved.SetIdentity();
  // Row 3 holds the translation, so this moves the character to x = 300. The expected height of 0
  // shows that the drop of 160 belongs to the head alone and is not taken from the object's own
  // place.
  moved.SetRow(3, vec3(300.0f, 0.0f, 0.0f));
  ai->SetWorldXform(moved);
  EXPECT_FLOAT_EQ(location->GetTrackedPosition().x, 300.0f);
  EXPECT_FLOAT_EQ(location->GetTrackedPosition().y, 0.0f);
}

TEST_F(ObjectivesTest, IconTexturesFallBackToTheBaseNameAndPastTheTableToNone) {
  struct Case {
    int icon;
    const char* base;
  };
  // 33 is the last index with a name and 34 the first past the table; -1 covers the other end.
  // EXPECT_STREQ tells a null pointer from an empty string, so an index outside the table has to
  // give "" and not null. 8 and 24 share one name, so a name does not lead back to a single icon.
  for (const Case& c : {Case{0, "hud_icons_friendly"}, Case{8, "hud_icons_horse"}, Case{24, "hud_icons_horse"},
                        Case{33, "objective_failed"}, Case{34, ""}, Case{40, ""}, Case{-1, ""}}) {
    EXPECT_STREQ(LocationIconBaseName(c.icon), c.base) << c.icon;
  }
  auto* mark = Make<Location>("Mark");
  mark->sTipID = qrv::string("tip");
  mark->eColor = static_cast<ELocationIcon>(32);
  Created(mark);
  StartManager();
  // State 3 gives the suffix Accomplished, yet the texture stays the plain base name for icon 32,
  // whether a level or null is passed to LocationIconTexture.
  mark->SetState(3);
  EXPECT_EQ(mark->GetIconTypeTexture(), "objective_done");
  EXPECT_EQ(mark->GetIconTextureSuffix(), "Accomplished");
  EXPECT_EQ(LocationIconTexture(*mark, level), "objective_done");
  EXPECT_EQ(LocationIconTexture(*mark, nullptr), "objective_done");
  EXPECT_EQ(std::string(mark->GetDebugName().c_str()), "LOC id:1000000, tip, icon: objective_done, state: Accomplished");
}

TEST_F(ObjectivesTest, ANumberedObjectivesTipIsLedByItsNumber) {
  Location* named = MakeLocation("Named");
  Location* bare = MakeLocation("Bare");
  Location* plain = MakeLocation("Plain");
  auto* goal = Make<NetObjective>("Goal");
  goal->cLocation = named;
  // One objective can number several locations: Named hangs on it through cLocation and Bare
  // through m_Locations. Plain is in neither and stays without a number.
  goal->m_Locations.push_back(bare);
  goal->m_Team = ETeam::RED;
  Created(goal);
  named->sTipID = qrv::string("Take the flag");
  plain->sTipID = qrv::string("Camp");
  // StartManager would make a plain ObjectivesManager, so the network one is made by hand with the
  // same two steps: store it in the level, then set the owner.
  level->manager = dynamic_cast<ObjectivesManager*>(level->CreateObject(&NetObjectivesManager::s_RTTI, true, nullptr));
  level->manager->SetOwner(level);
  EXPECT_EQ(named->GetDisplayText(), "1. Take the flag");
  // The number is the zero-based index plus one. Bare has no tip, so the number stands alone,
  // without the dot and space that lead a tip.
  EXPECT_EQ(bare->GetDisplayText(), "1");
  EXPECT_EQ(plain->GetDisplayText(), "Camp") << "no network objective, no number";
  // The flag is read whenever the text is asked for, so turning it off after the start takes
  // effect at once.
  named->bShowObjectiveId = false;
  EXPECT_EQ(named->GetDisplayText(), "Take the flag");
  // RED comes out as 2. A location without a network objective answers -1, so callers must not use
  // the result as a team unchecked.
  EXPECT_EQ(named->GetNetObjectiveTeam(), 2);
  EXPECT_EQ(plain->GetNetObjectiveTeam(), -1);
}

TEST_F(ObjectivesTest, AClientsObjectLocationWaitsForItsObjectAndStopsWhenTheObjectGoes) {
  g_pGame = nullptr;
  auto* carrier = Created(Make<LateCarrier>("Carrier"));
  ObjectivesManager* manager = StartManager();
  auto* location = dynamic_cast<ObjectLocation*>(level->CreateObject(&ObjectLocation::s_RTTI, true, nullptr));
  ASSERT_NE(location, nullptr);
  // Setting the replicated field and then calling OnReplicateResolve plays the arrival of the
  // data. The carrier's own pointer is still null, so no link is made and one retry is scheduled
  // under the location.
  location->repl_Object = carrier;
  location->OnReplicateResolve();
  EXPECT_EQ(location->GetAttached(), nullptr) << "the carrier reports no location yet";
  EXPECT_EQ(engine::Scheduler().GetCalls(location).size(), 1u);

  // Reported: the next try links them.
  carrier->own = location;
  // AdvanceTime moves the clock and RunDue makes the calls that are due by then, so the retry has
  // to come within 0.1 seconds.
  engine::Tools().AdvanceTime(0.1f);
  engine::Scheduler().RunDue(engine::Tools().GetTime());
  EXPECT_EQ(location->GetAttached(), carrier);
  EXPECT_EQ(manager->GetObjectLocations().size(), 1u);

  // A second location waits on an object that is then deleted: it gives up.
  auto* other = Created(Make<LateCarrier>("Other"));
  auto* waiting = dynamic_cast<ObjectLocation*>(level->CreateObject(&ObjectLocation::s_RTTI, true, nullptr));
  waiting->repl_Object = other;
  waiting->OnReplicateResolve();
  // Other has not reported a location, so the retry could not link it even if it lived. With the
  // object gone the pointer reads null, and no call stays scheduled, so the waiting ends instead
  // of repeating for good.
  other->DeleteThis();
  engine::Tools().AdvanceTime(0.1f);
  engine::Scheduler().RunDue(engine::Tools().GetTime());
  EXPECT_EQ(waiting->repl_Object, nullptr);
  EXPECT_EQ(engine::Scheduler().GetCalls(waiting).size(), 0u);
}

}  // namespace
}  // namespace objectives_test
