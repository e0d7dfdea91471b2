#include "platform/engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <ode/ode.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/engine/WorldTestClasses.h"
#include "tests/platform/engine/physics/GridMesh.h"
#include "tests/platform/engine/physics/PhysicsWorldFixture.h"
#include "platform/engine/media/debug_draw.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/physics/physics_ode_mapping.h"
#include "platform/engine/core/process_binding.h"

namespace engine_test {
namespace {

TEST(PhysicsOdeMappingTest, ContactModesAreReadInTheGameLayout) {
  struct Case {
    int game;
    int ode;
  } cases[] = {
      {408, dContactSoftERP | dContactSoftCFM | dContactSlip1 | dContactSlip2},
      {0x001, dContactMu2},
      {0x002, dContactFDir1},
      {0x004, dContactBounce},
      {0x020, dContactMotion1},
      {0x040, dContactMotion2},
      {0x080, dContactSlip1},
      {0x100, dContactSlip2},
      {0x3000, dContactApprox1_1 | dContactApprox1_2},
      {0x400, 0},  // no such flag in the game's layout
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::physics::ContactModeFromGame(c.game), c.ode) << c.game;
  EXPECT_EQ(engine::physics::ContactModeFromGame(408), 0x318);
  // The table entry's values reach the contact as they stand.
  SContactParams params;
  params.mode = 408, params.friction = 3.0f, params.friction2 = 4.0f, params.softness = 0.35f, params.slip = 1e-5f;
  const engine::physics::SOdeContactSurface s = engine::physics::ContactSurfaceFromGame(params);
  EXPECT_EQ(s.mode, 0x318);
  EXPECT_EQ(s.mu, 3.0f);
  EXPECT_EQ(s.mu2, 4.0f);
  EXPECT_EQ(s.softErp, 0.35f);
  EXPECT_EQ(s.slip1, 1e-5f);
  EXPECT_EQ(s.slip2, 1e-5f);
}

TEST(PhysicsOdeMappingTest, JointParametersAreTranslatedByName) {
  struct Case {
    int game;
    int ode;
    const char* name;
  } cases[] = {
      {0, dParamLoStop, "LoStop"},
      {2, dParamVel, "Vel"},
      {3, dParamFMax, "FMax"},
      {9, dParamSuspensionERP, "SuspensionERP"},
      {10, dParamSuspensionCFM, "SuspensionCFM"},
      {11, dParamERP, "ERP"},
      {0x103, dParamFMax2, "FMax"},
      {512, dParamLoStop3, "LoStop"},
      {513, dParamHiStop3, "HiStop"},
      {515, dParamFMax3, "FMax"},
      {12, -1, nullptr},
      {0x300, -1, nullptr},
      {-1, -1, nullptr},
      {0x10000, -1, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::physics::JointParamFromGame(c.game), c.ode) << c.game;
    const char* name = engine::physics::GameJointParamName(c.game);
    EXPECT_EQ(name ? std::string(name) : "", c.name ? std::string(c.name) : "") << c.game;
  }
  EXPECT_EQ(engine::physics::JointParamFromGame(9), 11);
  EXPECT_EQ(engine::physics::JointParamFromGame(515), 517);
}

// A placed box that writes its physics hooks into a shared log.
class HookBox : public TestPlaced {
 public:
  HookBox(std::vector<std::string>& log, const char* name) : log_(log), name_(name) {}
  void OnODEPreStep(float step) override { log_.push_back(name_ + " pre " + std::to_string(step)); }
  void OnODECollision(const vec3&, const vec3& normal, float speed, IControlObject* other, int, int geom,
                      int material, int flags) override {
    if (speed > 1.0f) {
      log_.push_back(name_ + " hit " + (other ? "object" : "level") + " up " + std::to_string(normal.y > 0.9f) +
                     " geom " + std::to_string(geom) + " material " + std::to_string(material) + " flags " +
                     std::to_string(flags));
    }
  }
  void OnODEPostUpdate() override { log_.push_back(name_ + " post"); }
  bool RequestRagdoll() override { return ++ragdollRequests, false; }
  int ragdollRequests = 0;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

class PhysicsWorldTest : public PhysicsWorldFixture {};

TEST_F(PhysicsWorldTest, HooksRunInObjectOrderAroundEachStepAndContactsReachBothSides) {
  std::vector<std::string> log;
  HookBox low(log, "low"), high(log, "high");
  // Off the terrain: the fixed box is all there is to land on.
  Live(low, vec3(30, 1.0f, 30));
  low.OdePhysicsBind()->Enable(false);
  low.SetSurfaceMaterial(11);
  Live(high, vec3(30, 3.1f, 30)).SetBodyVelocity(0, vec3(0, -30, 0));
  Frames(1);  // 1/60 s: no step yet
  EXPECT_TRUE(log.empty());
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"high pre 0.020000", "high post"})) << "the fixed box has no live physics";
  bool landed = false;
  for (int i = 0; i < 30 && !landed; ++i) {
    log.clear();
    Frames(1);
    landed = log.size() > 2;
  }
  ASSERT_TRUE(landed);
  EXPECT_EQ(log.front(), "high pre 0.020000");
  EXPECT_EQ(log.back(), "high post");
  // Each contact point reaches the lower object first, then the other, each
  // with the normal towards itself and the other's surface.
  ASSERT_EQ(log.size() % 2, 0u);
  for (size_t i = 1; i + 1 < log.size(); i += 2) {
    EXPECT_EQ(log[i], "low hit object up 0 geom 0 material 0 flags 0");
    EXPECT_EQ(log[i + 1], "high hit object up 1 geom 0 material 11 flags 1");
  }
  // A soft meeting asks nobody to fall limp.
  EXPECT_EQ(low.ragdollRequests, 0);
  EXPECT_EQ(high.ragdollRequests, 0);
}

// A level that stands still (its timer stopped) steps no body, and keeps
// what was left of the step it stood in: it steps again on the frame it
// would have, as if it had never stopped.
TEST_F(PhysicsWorldTest, ALevelThatStandsStillKeepsTheRestOfItsStep) {
  std::vector<std::string> log;
  HookBox box(log, "box");
  Live(box, vec3(30, 3.0f, 30));
  Frames(1);  // 1/60 s of the 1/50 s step
  ASSERT_TRUE(log.empty());
  level->TimerStop();
  Frames(5);
  EXPECT_TRUE(log.empty()) << "no step while the level stands";
  level->TimerStart();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"box pre 0.020000", "box post"})) << "the second frame of the step";
}

TEST_F(PhysicsWorldTest, UpdatePriorityOrdersTheHooksAndAGeomsOwnFlagsDecideItsContacts) {
  std::vector<std::string> log;
  HookBox early(log, "early"), late(log, "late");
  Live(late, vec3(10, 50, 10));
  CPhysicsBind& first = Live(early, vec3(20, 50, 20));
  // Made later, but first in line: the lower priority runs first.
  first.SetUpdatePriority(-1);
  Frames(2);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "early pre 0.020000");
  EXPECT_EQ(log[1], "late pre 0.020000");
  EXPECT_EQ(first.GetUpdatePriority(), -1);
  EXPECT_EQ(first.GetSleepThresholds(), vec3());
  first.SetSleepThresholds(1e10f, 1e10f, 0.0f);
  EXPECT_EQ(first.GetSleepThresholds(), vec3(1e10f, 1e10f, 0.0f));

  // A box falling on a fixed one, its only geom in category bits the fixed
  // box's mask leaves out: it passes through without a contact.
  HookBox low(log, "low"), high(log, "high");
  Live(low, vec3(30, 1.0f, 30)).Enable(false);
  CPhysicsBind& falling = Live(high, vec3(30, 3.1f, 30));
  falling.SetBodyVelocity(0, vec3(0, -30, 0));
  EXPECT_EQ(falling.GetGeomCollideFlags(-1), falling.GetCollisionCategory());
  low.OdePhysicsBind()->SetCollisionMask(~0x4u);
  ASSERT_TRUE(falling.SetGeomCollideFlags(-1, 0x4u));
  EXPECT_FALSE(falling.SetGeomCollideFlags(IOdePhysicsBind::kNoGeom, 0x4u));
  bool hit = false;
  for (int i = 0; i < 30; ++i) {
    log.clear();
    Frames(1);
    for (const std::string& line : log) hit = hit || line.find("hit object") != std::string::npos;
  }
  EXPECT_FALSE(hit);
  EXPECT_LT(falling.GetBodyPosition(0).y, 0.0f) << "it fell through";
}

// The objects whose hooks ran before the first step's post hooks, in order.
std::string FirstStepOrder(std::vector<std::string>& log) {
  log.clear();
  engine::FrameLoop().RunFrames(3, nullptr);
  std::string order;
  for (const std::string& line : log) {
    if (line.find(" post") != std::string::npos) break;
    if (line.find(" pre ") != std::string::npos) order += (order.empty() ? "" : " ") + line.substr(0, line.find(' '));
  }
  return order;
}

TEST_F(PhysicsWorldTest, WhatStepsFollowsBindingsThatChangeBetweenSteps) {
  std::vector<std::string> log;
  HookBox a(log, "a"), b(log, "b"), c(log, "c");
  engine::PhysicsWorld().SetGravity(0.0f);
  Live(a, vec3(10, 50, 10));
  Live(b, vec3(20, 50, 20));
  Place(c, vec3(30, 50, 30), 1.0f);
  ASSERT_EQ(FirstStepOrder(log), "a b");
  // The object list stays as it is through every change below.
  const struct {
    const char* change;
    std::function<void()> apply;
    const char* order;
  } cases[] = {
      {"a later priority first", [&] { b.OdePhysicsBind()->SetUpdatePriority(-1); }, "b a"},
      {"switched off", [&] { a.OdePhysicsBind()->Enable(false); }, "b"},
      {"switched on", [&] { a.OdePhysicsBind()->Enable(true); }, "b a"},
      {"a binding made later", [&] { c.OdePhysicsBind()->CreateBody(); }, "b a c"},
      {"a new binding without bodies", [&] { a.SetOdePhysicsBind(std::make_unique<CPhysicsBind>(&a)); }, "b c"},
      {"its bodies made", [&] { a.OdePhysicsBind()->CreateBody(); }, "b a c"},
      {"the priority back", [&] { b.OdePhysicsBind()->SetUpdatePriority(0); }, "a b c"},
  };
  for (const auto& c : cases) {
    c.apply();
    EXPECT_EQ(FirstStepOrder(log), c.order) << c.change;
  }
}

// 1 fixed, 2 live, 4 inert: the class a step gave the object's first geom.
unsigned long ClassBitsOf(const IControlObject& object) {
  const SControlGeoms& geoms = object.GetCollisionGeoms();
  return geoms.slots.empty() ? 0 : dGeomGetCategoryBits(geoms.slots.front()->geom);
}

TEST_F(PhysicsWorldTest, AGeomsClassFollowsItsFlagItsParentAndItsBindingFromStepToStep) {
  TestPlaced live, box;
  engine::PhysicsWorld().SetGravity(0.0f);
  CPhysicsBind& bind = Live(live, vec3(10, 50, 10));
  Place(box, vec3(40, 50, 40));
  Frames(3);
  ASSERT_EQ(ClassBitsOf(live), 2u);
  ASSERT_EQ(ClassBitsOf(box), 1u);
  const struct {
    const char* change;
    std::function<void()> apply;
    unsigned long live, box;
  } cases[] = {
      {"the flag cleared", [&] { box.ClearFlag(kControlFlagCollision); }, 2, 4},
      {"the flag back", [&] { box.SetFlag(kControlFlagCollision); }, 2, 1},
      {"hung on a live object", [&] { live.AttachChildAt(&box, nullptr, true); }, 2, 4},
      {"let go", [&] { box.DetachFromParent(); }, 2, 1},
      {"the binding switched off", [&] { bind.Enable(false); }, 1, 1},
      {"and on", [&] { bind.Enable(true); }, 2, 1},
  };
  for (const auto& c : cases) {
    c.apply();
    Frames(3);
    EXPECT_EQ(ClassBitsOf(live), c.live) << c.change;
    EXPECT_EQ(ClassBitsOf(box), c.box) << c.change;
  }
}

TEST_F(PhysicsWorldTest, AHardMeetingAsksBothLiveSidesForARagdollOnce) {
  std::vector<std::string> log;
  HookBox a(log, "a"), b(log, "b");
  engine::PhysicsWorld().SetGravity(0.0f);
  Live(a, vec3(0, 60, 30), 20.0f).SetBodyVelocity(0, vec3(300, 0, 0));
  Live(b, vec3(45, 60, 30), 20.0f).SetBodyVelocity(0, vec3(-300, 0, 0));
  Frames(12);
  EXPECT_EQ(a.ragdollRequests, 1);
  EXPECT_EQ(b.ragdollRequests, 1);
}

TEST_F(PhysicsWorldTest, TheGameMovingAnObjectCarriesItsBodyAlong) {
  TestPlaced box;
  CPhysicsBind& bind = Live(box, vec3(30, 50, 30));
  engine::PhysicsWorld().SetGravity(0.0f);
  bind.SetBodyVelocity(0, vec3(100, 0, 0));
  Frames(6);  // 0.1 s
  EXPECT_NEAR(box.GetWorldPosition().x, 40.0f, 1e-3f) << "the object follows its body";
  box.SetWorldPosition(vec3(-30, 50, 30));
  Frames(6);
  EXPECT_NEAR(box.GetWorldPosition().x, -20.0f, 1e-3f) << "the body went where the game put the object";
  EXPECT_NEAR(bind.GetBodyVelocity(0).x, 100.0f, 1e-3f);
  // A binding switched off holds its body still.
  bind.Enable(false);
  Frames(6);
  EXPECT_NEAR(box.GetWorldPosition().x, -20.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, MassShiftsTheCentreScalesTheInertiaAndForcesActAtPoints) {
  TestPlaced shifted, plain, heavy;
  engine::PhysicsWorld().SetGravity(0.0f);
  CPhysicsBind& s = Live(shifted, vec3(30, 50, 30));
  ASSERT_TRUE(s.SetMass(2.0f, vec3(1, 1, 1), vec3(0, 5, 0)));
  EXPECT_EQ(s.GetBodyPosition(0), vec3(30, 55, 30)) << "the body sits at the centre of mass";
  EXPECT_EQ(shifted.GetWorldPosition(), vec3(30, 50, 30)) << "the object stays where it was";
  EXPECT_FLOAT_EQ(s.GetBodyMass(0), 2.0f);
  EXPECT_FALSE(s.SetMass(2.0f, vec3(0, 1, 1), vec3()));
  EXPECT_FALSE(s.SetMass(-1.0f, vec3(1, 1, 1), vec3()));
  // Half a turn about the shifted centre carries the origin 10 cm up.
  s.SetBodyAngularVelocity(0, vec3(0, 0, 3.14159265f));
  Frames(60);
  EXPECT_NEAR(shifted.GetWorldPosition().y, 60.0f, 0.05f);
  EXPECT_NEAR(shifted.GetUpVector().y, -1.0f, 1e-3f);

  CPhysicsBind& p = Live(plain, vec3(-30, 50, 30));
  CPhysicsBind& h = Live(heavy, vec3(-30, 50, -30));
  h.SetMass(1.0f, vec3(4, 4, 4), vec3());
  p.AddBodyTorque(0, vec3(0, 100, 0));
  h.AddBodyTorque(0, vec3(0, 100, 0));
  // A push off the centre turns the body as well as moving it.
  p.AddBodyForceAtPoint(0, vec3(0, 50, 0), vec3(-29, 50, 30));
  Frames(2);  // one step
  EXPECT_NEAR(p.GetBodyAngularVelocity(0).y / h.GetBodyAngularVelocity(0).y, 4.0f, 1e-3f);
  EXPECT_GT(p.GetBodyAngularVelocity(0).z, 0.0f);
  EXPECT_NEAR(p.GetBodyVelocity(0).y, 50.0f * 0.02f, 1e-4f);
  const vec3 spin = p.GetBodyAngularVelocity(0);
  const vec3 speed = p.GetBodyVelocity(0);
  Frames(2);
  EXPECT_NEAR((p.GetBodyAngularVelocity(0) - spin).Length(), 0.0f, 1e-5f) << "forces last one step";
  EXPECT_NEAR((p.GetBodyVelocity(0) - speed).Length(), 0.0f, 1e-5f);
  EXPECT_NEAR((p.GetBodyPointVelocity(0, p.GetBodyPosition(0)) - p.GetBodyVelocity(0)).Length(), 0.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, SpeedLimitsAngularCapAndDampingHoldEveryBody) {
  TestPlaced fast, limited, held;
  engine::PhysicsWorld().SetGravity(0.0f);
  CPhysicsBind& f = Live(fast, vec3(-30, 50, 0));
  CPhysicsBind& l = Live(limited, vec3(0, 50, 0));
  CPhysicsBind& h = Live(held, vec3(30, 50, 0));
  f.SetBodyVelocity(0, vec3(0, 0, 90000));
  f.SetBodyAngularVelocity(0, vec3(0, 500, 0));
  l.SetSpeedLimit(100.0f);
  l.SetBodyVelocity(0, vec3(0, 0, 300));
  h.SetBodyVelocity(0, vec3(0, 0, 300));
  ASSERT_TRUE(h.SetBodyParam(0, 0, 1e10f));
  Frames(2);
  EXPECT_NEAR(f.GetBodyVelocity(0).Length(), CPhysicsWorld::kDefaultSpeedLimit, 1.0f);
  EXPECT_NEAR(f.GetBodyAngularVelocity(0).Length(), CPhysicsWorld::kMaxAngularSpeed, 1e-3f);
  EXPECT_NEAR(l.GetBodyVelocity(0).Length(), 100.0f, 1e-3f);
  EXPECT_NEAR(h.GetBodyVelocity(0).Length(), 0.0f, 1e-3f);
  // The game's physics clock counts whole steps.
  IOdeManagerBind* manager = level->OdeManagerBind();
  EXPECT_DOUBLE_EQ(manager->GetPhysicsTime(), 0.02);
  EXPECT_FLOAT_EQ(manager->GetStepTime(), 0.02f);
  manager->DrawDebugLine(vec3(), vec3(0, 1, 0), 0xff00ff00u, 2.0f);
  ASSERT_EQ(engine::DebugDraw().GetLines().size(), 1u);
  EXPECT_EQ(engine::DebugDraw().GetLines()[0].color, vec4(0, 1, 0, 1));
}

TEST_F(PhysicsWorldTest, AWorldOffTheFramesSaysSoUntilABodyPutsItBack) {
  IOdeManagerBind* manager = level->OdeManagerBind();
  EXPECT_TRUE(manager->IsStepping()) << "a level begins with the world on the frames";
  engine::FrameLoop().Reset();
  EXPECT_FALSE(manager->IsStepping());
  const double before = manager->GetPhysicsTime();
  Frames(3);
  EXPECT_DOUBLE_EQ(manager->GetPhysicsTime(), before) << "off the frames, no steps";
  TestPlaced box;
  Live(box, vec3(0, 50, 0));
  EXPECT_TRUE(manager->IsStepping());
  Frames(3);
  EXPECT_GT(manager->GetPhysicsTime(), before);
}

TEST_F(PhysicsWorldTest, TerrainGivesHeightNormalAndSurfaceAndTheKeywordsAreChecked) {
  struct Case {
    float x, z, height;
    vec3 normal;
  } cases[] = {
      // world.lvl: rows "0 0 0", "0 4 0", "2 8 2" on a 20 x 20 grid from -10.
      {-7.5f, -7.5f, 0.0f, vec3(0, 1, 0)},
      {2.5f, -5.0f, 2.0f, vec3(0.0f, 0.9284767f, -0.3713907f)},
      {-5.0f, 2.5f, 2.5f, vec3(-0.3651484f, 0.9128709f, -0.1825742f)},
      {-2.5f, 5.0f, 4.5f, vec3(-0.4866643f, 0.8111071f, -0.3244428f)},  // upper triangle
  };
  for (const Case& c : cases) {
    float height = 0.0f;
    vec3 normal;
    ASSERT_TRUE(level->TerrainHeightNormal(c.x, c.z, height, normal)) << c.x << "," << c.z;
    EXPECT_NEAR(height, c.height, 1e-4f) << c.x << "," << c.z;
    EXPECT_NEAR(Dot(normal, c.normal), 1.0f, 1e-5f) << c.x << "," << c.z;
    EXPECT_FLOAT_EQ(height, level->TerrainHeight(c.x, c.z));
  }
  float height = 1.0f;
  vec3 normal;
  EXPECT_FALSE(level->TerrainHeightNormal(50, 0, height, normal));
  EXPECT_EQ(normal, vec3(0, 1, 0));
  EXPECT_EQ(level->TerrainSurface(0, 0), kDefaultTerrainSurface) << "no grid";

  const std::wstring head = L"!terrain(v3, f, f, i, i)\n!row(s)\n!surface(i, i)\n!gravity(f)\n";
  const std::wstring terrain = L"terrain([0, 0, 0], 10.0, 10.0, 2, 2) { row(\"0 0\") row(\"0 0\") }\n";
  const std::wstring good = head + terrain + L"surface(2, 1) { row(\"3 17\") }\ngravity(981.0)\n";
  ILevel* other = engine::LoadLevelFromText("RecorderLevel", good.c_str(), good.size(), "good.lvl");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->TerrainSurface(2, 5), 3);
  EXPECT_EQ(other->TerrainSurface(7, 5), 17);
  EXPECT_EQ(other->TerrainSurface(70, 5), kDefaultTerrainSurface);
  EXPECT_FLOAT_EQ(engine::PhysicsWorld().GetGravity(), 981.0f) << "the level's own gravity";
  SCollision hit;
  vec3 to(7, -5, 5);
  ASSERT_TRUE(other->Raytrace(10, &hit, vec3(7, 5, 5), to, 3, nullptr, 0, 0));
  EXPECT_EQ(hit.material, 17) << "a trace names the surface where a grid is given";
  engine::UnloadLevel(other);

  const std::wstring bad[] = {
      L"surface(1, 1) { row(\"6\") }",  // no terrain before it
      terrain + L"surface(2, 1) { row(\"6\") }",
      terrain + L"surface(1, 2) { row(\"6\") }",
      terrain + L"surface(1, 1) { row(\"-6\") }",
      terrain + L"surface(0, 1) { }",
      terrain + L"gravity(\"down\")",
  };
  for (const std::wstring& body : bad) {
    const std::wstring text = head + body;
    EXPECT_EQ(engine::LoadLevelFromText("RecorderLevel", text.c_str(), text.size(), "bad.lvl"), nullptr)
        << std::string(body.begin(), body.end());
  }
}

TEST_F(PhysicsWorldTest, ABodyFallsThroughWhatItsContactTableSwitchesOffFixedBoxAndTerrainAlike) {
  struct Case {
    const char* name;
    vec3 start;
    int surface;  // the surface the body's table switches off
    bool through;
  } cases[] = {
      {"on a box, its surface off", vec3(30, 3, 30), 4, true},
      {"on a box, another surface off", vec3(30, 3, 30), 6, false},
      {"on the terrain, its surface off", vec3(0, 3, 0), kDefaultTerrainSurface, true},
      {"on the terrain, another surface off", vec3(0, 3, 0), 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ResetEngine();
    SetUp();
    std::vector<std::string> log;
    HookBox floor(log, "floor"), falling(log, "falling");
    Live(floor, vec3(30, -19.0f, 30), 20.0f).Enable(false);
    floor.SetSurfaceMaterial(4);
    CPhysicsBind& bind = Live(falling, c.start);
    SContactParams off;
    off.enabled = false;
    ASSERT_TRUE(bind.SetContactParams(c.surface, 0, off));
    Frames(40);
    const bool hit = std::any_of(log.begin(), log.end(), [](const std::string& line) {
      return line.find("falling hit") != std::string::npos;
    });
    EXPECT_EQ(hit, !c.through);
    if (c.through) {
      EXPECT_LT(bind.GetBodyPosition(0).y, -5.0f);
    } else {
      EXPECT_GT(bind.GetBodyPosition(0).y, 0.5f);
    }
  }
}

TEST_F(PhysicsWorldTest, ABodysOwnSurfaceFrictionRulesWhereTheContactTableIsSilent) {
  struct Case {
    const char* name;
    float own;          // the slider's own friction on the floor's surface; < 0: not set
    bool tableEntry;    // the slider's contact table speaks for that surface
    bool slides;
  } cases[] = {
      {"default friction", -1.0f, false, false},
      {"own friction 0", 0.0f, false, true},
      {"own friction 3", 3.0f, false, false},
      {"the table speaks", 0.0f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::ResetEngine();
    SetUp();
    TestPlaced floor, slider;
    Live(floor, vec3(30, -19.0f, 30), 20.0f);
    floor.SetSurfaceMaterial(4);
    floor.OdePhysicsBind()->Enable(false);
    CPhysicsBind& bind = Live(slider, vec3(30, 1.0f, 30));
    Frames(10);  // settled on the floor
    if (c.own >= 0.0f) {
      EXPECT_TRUE(bind.SetSurfaceFriction(4, 0, c.own));
    }
    EXPECT_FLOAT_EQ(bind.GetSurfaceFriction(4, 0), c.own >= 0.0f ? c.own : 1.0f);
    EXPECT_FLOAT_EQ(bind.GetSurfaceFriction(3, 0), 1.0f) << "other surfaces keep the default";
    if (c.tableEntry) {
      SContactParams params;
      params.mode = 0x3000, params.friction = 1.0f, params.friction2 = 1.0f, params.softness = 0.2f;
      ASSERT_TRUE(bind.SetContactParams(4, 0, params));
    }
    bind.SetBodyVelocity(0, vec3(200, 0, 0));
    Frames(9);
    const float vx = bind.GetBodyVelocity(0).x;
    if (c.slides) {
      EXPECT_GT(vx, 180.0f);
    } else {
      EXPECT_LT(vx, 20.0f);
    }
  }
  TestPlaced lone;
  CPhysicsBind& bind = Live(lone, vec3(-30, 50, -30));
  EXPECT_FALSE(bind.SetSurfaceFriction(4, 3, 1.0f)) << "no such body";
  EXPECT_FALSE(bind.SetSurfaceFriction(4, 0, -1.0f));
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// The world keeps its object lists between steps: objects that join, leave
// or change level after a step must be seen by the next one.
TEST_F(PhysicsWorldTest, ObjectsJoiningLeavingOrChangingLevelAreSeenAtTheNextStep) {
  std::vector<std::string> log;
  auto first = std::make_unique<HookBox>(log, "first");
  Live(*first, vec3(-30, 50, -30));
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first pre 0.020000", "first post"}));

  auto second = std::make_unique<HookBox>(log, "second");
  Live(*second, vec3(30, 3.1f, 30)).SetBodyVelocity(0, vec3(0, -30, 0));
  HookBox floor(log, "floor");
  Live(floor, vec3(30, 1.0f, 30));
  floor.OdePhysicsBind()->Enable(false);
  log.clear();
  Frames(2);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "first pre 0.020000");
  EXPECT_EQ(log[1], "second pre 0.020000");
  EXPECT_NE(std::find(log.begin(), log.end(), "floor hit object up 0 geom 0 material 0 flags 0"), log.end())
      << "the fixed box joined the level after a step";
  EXPECT_EQ(log[log.size() - 2], "first post");
  EXPECT_EQ(log.back(), "second post");

  first.reset();
  log.clear();
  Frames(2);
  ASSERT_FALSE(log.empty());
  for (const std::string& line : log) EXPECT_EQ(line.rfind("first", 0), std::string::npos) << line;
  EXPECT_EQ(log.front(), "second pre 0.020000");
  EXPECT_EQ(log.back(), "second post");

  // The floor leaves the level: nothing holds the box up any more.
  floor.SetLevel(nullptr);
  for (int i = 0; i < 10; ++i) {
    log.clear();
    Frames(1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find(" hit ") != std::string::npos; }), 0)
        << "frame " << i;
  }
  EXPECT_LT(second->GetWorldPosition().y, 2.0f);
}


// Which geoms of the level's space the broad phase hands on: the owners' ids
// of every pair, smaller first.
std::vector<std::pair<int, int>> BroadPhasePairs(ILevel& level) {
  std::vector<std::pair<int, int>> pairs;
  const auto near = [](void* data, dGeomID a, dGeomID b) {
    const auto idOf = [](dGeomID g) {
      const auto* tag = static_cast<const SGeomTag*>(dGeomGetData(g));
      const IGSObject* object = tag && tag->object ? tag->object->GetGSObject() : nullptr;
      return object ? object->GetID() : 0;
    };
    const int x = idOf(a), y = idOf(b);
    static_cast<std::vector<std::pair<int, int>>*>(data)->emplace_back(std::min(x, y), std::max(x, y));
  };
  CCollisionWorld& world = level.GetCollisionWorld();
  dSpaceCollide(world.GetLiveSpace(), &pairs, near);
  world.CollideLiveWithFixed(&pairs, near);
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

TEST_F(PhysicsWorldTest, OnlyPairsThatCanMakeAContactLeaveTheBroadPhaseAndTracesStillSeeEverything) {
  // Off the terrain, all overlapping: two boxes without live physics, a
  // live one, and a box carried by the live one without a body of its own.
  // Big enough that two steps of falling and pushing keep them overlapping.
  TestPlaced fixedA, fixedB, live, carried;
  Place(fixedA, vec3(30, 50, 30), 5.0f);
  Place(fixedB, vec3(31, 50, 30), 5.0f);
  Live(live, vec3(30, 51, 30), 5.0f);
  Place(carried, vec3(30, 50, 37), 2.5f);
  live.AttachChild(&carried);
  Frames(2);
  const int a = fixedA.GetID(), b = fixedB.GetID(), l = live.GetID();
  const auto pair = [](int x, int y) { return std::pair{std::min(x, y), std::max(x, y)}; };
  std::vector<std::pair<int, int>> expected{pair(a, l), pair(b, l)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(BroadPhasePairs(*level), expected) << "fixed with fixed, and a carried box, pair with nothing";
  // Only the live box is swept against its own kind; the others wait in the fixed space.
  const auto objectsIn = [](dxSpace* space) {
    std::vector<int> ids;
    for (int i = 0; i < dSpaceGetNumGeoms(space); ++i) {
      const auto* tag = static_cast<const SGeomTag*>(dGeomGetData(dSpaceGetGeom(space, i)));
      const IGSObject* object = tag && tag->object ? tag->object->GetGSObject() : nullptr;
      if (object) ids.push_back(object->GetID());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
  };
  CCollisionWorld& world = level->GetCollisionWorld();
  EXPECT_EQ(objectsIn(world.GetLiveSpace()), std::vector<int>{l});
  std::vector<int> others{a, b, carried.GetID()};
  std::sort(others.begin(), others.end());
  EXPECT_EQ(objectsIn(world.GetFixedSpace()), others);

  // A body that goes makes its box fixed at the next step; one that comes, live.
  live.OdePhysicsBind()->Enable(false);
  fixedB.OdePhysicsBind()->CreateBody();
  Frames(2);
  expected = {pair(a, b), pair(b, l)};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(BroadPhasePairs(*level), expected);
  EXPECT_EQ(objectsIn(world.GetLiveSpace()), std::vector<int>{b}) << "the new body's box moved over, the old one's back";

  // Traces meet every one of them, carried and fixed alike, at once after a
  // move or a flag change, with no step in between.
  SCollision hit;
  vec3 to(30, 50, 20);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(30, 50, 60), to, kTraceControlObjects | kTraceStatic, nullptr, 0, 0));
  EXPECT_EQ(hit.object, &carried);
  carried.ClearFlag(kControlFlagCollision);
  to = vec3(30, 50, 20);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(30, 50, 60), to, kTraceControlObjects | kTraceStatic, nullptr, 0, 0));
  EXPECT_NE(hit.object, &carried) << "its flag clear, the trace passes it";
  fixedA.SetWorldPosition(vec3(30, 80, 45));
  to = vec3(30, 70, 45);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(30, 90, 45), to, kTraceControlObjects | kTraceStatic, nullptr, 0, 0));
  EXPECT_EQ(hit.object, &fixedA) << "moved since the last trace";
  EXPECT_NEAR(hit.position.y, 85.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, AFlippedCollisionFlagReclassesItsObjectAndBringsChangesNobodyToldOf) {
  // A fixed box under a live one, and a far box that will turn into water.
  TestPlaced fixedA, live, pond;
  Place(fixedA, vec3(30, 50, 30), 5.0f);
  Live(live, vec3(30, 51, 30), 5.0f);
  Place(pond, vec3(60, 50, 60), 5.0f);
  Frames(2);
  CCollisionWorld& world = level->GetCollisionWorld();
  const int a = fixedA.GetID(), l = live.GetID();
  const std::vector<std::pair<int, int>> touching{{std::min(a, l), std::max(a, l)}};
  ASSERT_EQ(BroadPhasePairs(*level), touching);
  // The categories the space gives the object's geoms, one per geom.
  const auto categoriesOf = [&](const IControlObject& object) {
    std::vector<unsigned long> bits;
    for (dxSpace* space : {world.GetLiveSpace(), world.GetFixedSpace()}) {
      for (int i = 0; i < dSpaceGetNumGeoms(space); ++i) {
        dGeomID geom = dSpaceGetGeom(space, i);
        const auto* tag = static_cast<const SGeomTag*>(dGeomGetData(geom));
        if (tag && tag->object == &object) bits.push_back(dGeomGetCategoryBits(geom));
      }
    }
    return bits;
  };
  const std::vector<unsigned long> liveBits = categoriesOf(live), fixedBits = categoriesOf(fixedA);
  ASSERT_FALSE(liveBits.empty());
  ASSERT_NE(liveBits, fixedBits);

  // Its own flag off and on again: the step after each takes it out and back.
  for (int round = 0; round < 2; ++round) {
    fixedA.ClearFlag(kControlFlagCollision);
    Frames(1);
    EXPECT_TRUE(BroadPhasePairs(*level).empty()) << round;
    fixedA.SetFlag(kControlFlagCollision);
    Frames(1);
    EXPECT_EQ(BroadPhasePairs(*level), touching) << round;
  }

  // The live box stops following its bodies and the far box becomes water:
  // neither says so, and a step alone leaves their classes as they were...
  live.OdePhysicsBind()->SetObjectFollowsBodies(false);
  pond.SetFlag(kControlFlagWaterVolume);
  const std::vector<unsigned long> pondBits = categoriesOf(pond);
  Frames(1);
  EXPECT_EQ(categoriesOf(live), liveBits);
  EXPECT_EQ(categoriesOf(pond), pondBits);
  // ...but the next change anyone makes brings them, though only another
  // object's flag flipped.
  fixedA.ClearFlag(kControlFlagCollision);
  fixedA.SetFlag(kControlFlagCollision);
  Frames(1);
  EXPECT_EQ(categoriesOf(live), std::vector<unsigned long>(liveBits.size(), fixedBits.front()))
      << "no longer following its bodies, the box is fixed";
  EXPECT_NE(categoriesOf(pond), pondBits) << "water is never a wall";
  EXPECT_TRUE(BroadPhasePairs(*level).empty()) << "fixed meets fixed never";
}

TEST_F(PhysicsWorldTest, HungOnALiveBodyAnObjectAndWhatHangsOnItRideAlongUntilTakenOff) {
  // A box with a pack hung on it, neither with a body; a live box apart.
  TestPlaced live, rider, pack;
  Live(live, vec3(30, 51, 30), 5.0f);
  Place(rider, vec3(60, 50, 60), 2.0f);
  Place(pack, vec3(60, 50, 64), 1.0f);
  ASSERT_TRUE(rider.AttachChild(&pack));
  Frames(2);
  CCollisionWorld& world = level->GetCollisionWorld();
  const auto categoriesOf = [&](const IControlObject& object) {
    std::vector<unsigned long> bits;
    for (int i = 0; i < dSpaceGetNumGeoms(world.GetFixedSpace()); ++i) {
      dGeomID geom = dSpaceGetGeom(world.GetFixedSpace(), i);
      const auto* tag = static_cast<const SGeomTag*>(dGeomGetData(geom));
      if (tag && tag->object == &object) bits.push_back(dGeomGetCategoryBits(geom));
    }
    return bits;
  };
  const std::vector<unsigned long> standing = categoriesOf(rider);
  ASSERT_FALSE(standing.empty());
  ASSERT_EQ(categoriesOf(pack), standing) << "nothing carries either: both fixed";

  // Hung on the live box, the rider and the pack two levels down ride along:
  // the live box's bodies meet the world for them.
  ASSERT_TRUE(live.AttachChild(&rider));
  Frames(1);
  const std::vector<unsigned long> riding = categoriesOf(rider);
  EXPECT_NE(riding, standing);
  EXPECT_EQ(categoriesOf(pack), riding) << "what hangs on a rider rides too";
  rider.DetachFromParent();
  Frames(1);
  EXPECT_EQ(categoriesOf(rider), standing);
  EXPECT_EQ(categoriesOf(pack), standing);
}

// Stepped out and back in with no trace or step between, as the quads'
// ground traces step the racers, an object meets the world again at the
// next step; while its flag is clear it pairs with nothing.
TEST_F(PhysicsWorldTest, AnObjectSteppedOutAndBackPairsAgainAtTheNextStep) {
  TestPlaced fixed, live;
  Place(fixed, vec3(30, 50, 30), 5.0f);
  Live(live, vec3(30, 51, 30), 5.0f);
  Frames(2);
  const std::vector<std::pair<int, int>> both{{std::min(fixed.GetID(), live.GetID()), std::max(fixed.GetID(), live.GetID())}};
  ASSERT_EQ(BroadPhasePairs(*level), both);
  fixed.ClearFlag(kControlFlagCollision);
  Frames(1);
  EXPECT_TRUE(BroadPhasePairs(*level).empty()) << "its flag clear, the box meets nothing";
  for (int round = 0; round < 3; ++round) {
    fixed.SetFlag(kControlFlagCollision);
    fixed.ClearFlag(kControlFlagCollision);
    fixed.SetFlag(kControlFlagCollision);
    Frames(1);
    EXPECT_EQ(BroadPhasePairs(*level), both) << round;
    fixed.ClearFlag(kControlFlagCollision);
    Frames(1);
    EXPECT_TRUE(BroadPhasePairs(*level).empty()) << round;
  }
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

using SweptPairs = std::vector<std::pair<dxGeom*, dxGeom*>>;
void NoteSweptPair(void* data, dxGeom* a, dxGeom* b) {
  static_cast<SweptPairs*>(data)->emplace_back(std::min(a, b), std::max(a, b));
}

// Boxes standing still in numbers (a model of many elements, a row of simple
// objects) meet the live ones through their trees, not the step's sweep:
// step after step the pairs are those ODE's pairing of the two spaces
// gives, and bodies dropped on them come to rest on them.
TEST_F(PhysicsWorldTest, BodiesLandOnManyBoxesMetThroughTheirTreesAsOdeWouldPairThem) {
  // Boxes 20 cm wide and high, 10 apart; bodies 30 wide, on which ever spot
  // they fall, rest on one box or more.
  const std::filesystem::path meshes = WriteGridMesh(12, 30.0f, 20.0f);
  TestModel grid;
  grid.SetLevel(level);
  grid.SetMeshName("grid.msh");
  ASSERT_TRUE(grid.LoadMesh());
  grid.SetLocalPosition(vec3(300, 100, 300));
  CCollisionWorld& world = level->GetCollisionWorld();
  for (int id = 1; id <= 20; ++id) {
    const float x = 480.0f + 10.0f * static_cast<float>(id);
    ASSERT_TRUE(world.AddSimpleObject(SSimpleObject{1000 + id, 0, vec3(x, 100, 280), vec3(x + 10, 120, 320)}));
  }
  TestPlaced a, b, c, d;
  Live(a, vec3(250, 140, 260), 15.0f);
  Live(b, vec3(335, 150, 310), 15.0f);
  Live(c, vec3(302, 160, 357), 15.0f);
  Live(d, vec3(603, 140, 300), 15.0f);
  size_t seen = 0;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    world.SyncControlObjects(*level);
    world.ClassifyControlObjects();
    SweptPairs swept, ode;
    world.CollideLiveWithFixed(&swept, &NoteSweptPair);
    dSpaceCollide2(reinterpret_cast<dGeomID>(world.GetLiveSpace()), reinterpret_cast<dGeomID>(world.GetFixedSpace()),
                   &ode, &NoteSweptPair);
    std::erase_if(ode, [](const auto& pair) { return !dGeomIsEnabled(pair.first) || !dGeomIsEnabled(pair.second); });
    std::sort(swept.begin(), swept.end());
    std::sort(ode.begin(), ode.end());
    ASSERT_EQ(swept, ode) << "frame " << frame;
    seen += swept.size();
  }
  EXPECT_GT(seen, 90u) << "the bodies rest on the boxes";
  EXPECT_EQ(world.GetFixedSpaceWalks(), 0u) << "the world's lists named every fixed geom";
  // Tops at 120, half a body above: none fell through a gap or a box.
  for (const TestPlaced* box : {&a, &b, &c, &d}) EXPECT_NEAR(box->GetWorldPosition().y, 135.0f, 1.0f);
  std::filesystem::remove_all(meshes);
}

}  // namespace
}  // namespace engine_test
