// The developer's free camera in a booted race: the laser pointer a level
// asks for, the object info around the eye or under the crosshair, and the
// picks, boxes, hulls, trace decal and focus along the view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/LaserPointer.h"
#include "platform/engine/media/debug_draw.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/ui/ui_element.h"
#include "race/Cameras/FreeCamera.h"
#include "tests/race/Cameras/CameraGameFixture.h"

namespace camera_test {
namespace {

// DirectInput codes the camera answers.
constexpr int kKeyQ = 16, kKeyE = 18, kKeyT = 20, kKeyG = 34, kKeyH = 35, kKeyB = 48, kKeyN = 49;
// The scan code behind the Windows key that narrows the info display.
constexpr int kNoConvertScanCode = 0x7B;

// Fixture for the free camera tests. BootFree has to succeed before Crate is called, because Crate
// creates its objects in the module that BootFree stores.
class FreeCameraGameTest : public CameraGameFixture {
 protected:
  void SetUp() override {
    CameraGameFixture::SetUp();
    // The laser pointer class belongs to the world objects; a plain control
    // object stands in for it here.
    names.names["LaserPointer"] = &ControlObject::s_RTTI;
  }
  void TearDown() override {
    // Done for every test, pressed or not, so a key left down, even by a failed assertion, can't
    // narrow the info display in the next one. It comes before the base class takes the race down.
    engine::Devices().InjectKey(kNoConvertScanCode, false);
    CameraGameFixture::TearDown();
  }
  // The race booted and the game's free camera at (0, 300, 0) looking along +z.
  FreeCamera* BootFree() {
    // Gives null when the race, the game or its free camera is missing, so callers assert on the
    // result before using it or the module.
    module = BootRace();
    if (!module || !g_pGame) return nullptr;
    auto* game = dynamic_cast<Game*>(g_pGame);
    auto* free = game ? dynamic_cast<FreeCamera*>(game->GetFreeCamera()) : nullptr;
    // As the game's free-camera switch finds it: in the running level.
    if (free) game->AttachFreeCamera(module, 0);
    // The forward vector passed in is the reverse of the view: (0, 0, -1) makes the camera look
    // along +z. The later turns in these tests follow the same rule.
    if (free) free->FromForwardUpPos(vec3(0, 0, -1), vec3(0, 1, 0), vec3(0, 300, 0));
    return free;
  }
  // Makes a named cube of 100 cm a side centred on the given point. The face towards an eye at the
  // origin's side is thus 50 cm nearer: a crate at z = 1000 is met at 950.
  ModelObject* Crate(const char* name, const vec3& at) {
    auto* crate = dynamic_cast<ModelObject*>(module->CreateObject(&ModelObject::s_RTTI, true, name));
    if (!crate) return nullptr;
    crate->SetBoxExtents(vec3(-50, -50, -50), vec3(50, 50, 50));
    crate->SetWorldPosition(at);
    return crate;
  }
  // Looks the label up through the camera's pairs of object and label ids. A hidden label is still
  // returned; null means that none was made for this object or that it no longer exists.
  static IUIText* LabelOf(const FreeCamera& free, const IGSObject* object) {
    for (const auto& [objectId, labelId] : free.m_DebugTextIds) {
      if (objectId == object->GetID()) return dynamic_cast<IUIText*>(engine::ObjectManager().FindObjectByID(labelId));
    }
    return nullptr;
  }

  BrimelModule* module = nullptr;
};

TEST_F(FreeCameraGameTest, TheLaserHangsBelowTheEyeAimsAtWhatTheViewMeetsAndComesAndGoesWithItsOwner) {
  FreeCamera* free = BootFree();
  ASSERT_NE(free, nullptr);
  ModelObject* crate = Crate("Crate", vec3(0, 300, 3000));
  ASSERT_NE(crate, nullptr);
  EXPECT_FALSE(free->HasLaser());
  free->CreateLaser();
  EXPECT_FALSE(free->HasLaser()) << "no owner asked for one";

  free->SetLaserOwner(module);
  ASSERT_TRUE(free->HasLaser());
  auto* laser = dynamic_cast<IControlObject*>(free->m_LaserPointer);
  ASSERT_NE(laser, nullptr);
  EXPECT_EQ(free->m_LaserPointer->GetLevel(), module);
  // Kept as an id because the pointer object is deleted further down, and the lookup by id can
  // then show that it is gone.
  const int laserId = free->m_LaserPointer->GetID();

  // Drops earlier debug lines, so the marker found below was drawn by the next frame.
  engine::DebugDraw().Clear();
  Frames(1);
  const vec3 at = laser->GetWorldPosition();
  EXPECT_NEAR(at.x, 0.0f, 0.2f + 1e-4f) << "only the sideways bob moves it across";
  // The eye is at y = 300, so the pointer hangs 5 cm below it and, by the next check, 10 cm ahead.
  EXPECT_NEAR(at.y, 295.0f, 1e-3f);
  EXPECT_NEAR(at.z, 10.0f, 1e-3f) << "ahead of the eye along the view";
  const vec3 aimDirection = laser->GetForwardVector();
  EXPECT_GT(aimDirection.z, 0.999f) << "it points at the crate the view meets";
  const auto& lines = engine::DebugDraw().GetLines();
  // The crate's near face is at 3000 - 50 = 2950. The normal points back at the eye, so a marker 1
  // cm long runs from 2950 to 2949.
  const bool markerOnCrate = std::any_of(lines.begin(), lines.end(), [](const CDebugDraw::SLine& line) {
    return std::fabs(line.from.z - 2950.0f) < 1e-2f && std::fabs(line.to.z - 2949.0f) < 1e-2f;
  });
  EXPECT_TRUE(markerOnCrate) << "the hit normal is drawn out of the crate's face";
  EXPECT_EQ(free->GetLevel(), module);

  free->OnInputKey(kKeyH, true);
  free->OnInputKey(kKeyH, false);
  EXPECT_FALSE(free->HasLaser());
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(laserId), nullptr) << "the released pointer is deleted";
  free->OnInputKey(kKeyH, true);
  free->OnInputKey(kKeyH, false);
  EXPECT_TRUE(free->HasLaser()) << "the owner stays while H toggles the pointer";

  free->SetLaserOwner(nullptr);
  EXPECT_FALSE(free->HasLaser());
  EXPECT_EQ(free->m_LaserPointer, nullptr);

  // A build without the pointer class: the name finds nothing.
  names.names["LaserPointer"] = nullptr;
  free->SetLaserOwner(module);
  EXPECT_FALSE(free->HasLaser()) << "without the pointer class there is no laser";
  // Runs a frame with an owner set but no pointer, a state the camera's update has to cope with.
  Frames(1);
}

// With the world objects' pointer class the laser is a real beam: 1 wide,
// as long as the camera reaches, red.
TEST_F(FreeCameraGameTest, WithThePointerClassTheLaserIsARedBeamOfTheCamerasRange) {
  // Replaces the plain control object that SetUp registered. It has to happen before an owner is
  // set, since that is when the pointer is created by name.
  names.names["LaserPointer"] = &LaserPointer::s_RTTI;
  FreeCamera* free = BootFree();
  ASSERT_NE(free, nullptr);
  free->SetLaserOwner(module);
  auto* laser = dynamic_cast<LaserPointer*>(free->m_LaserPointer);
  ASSERT_NE(laser, nullptr);
  EXPECT_EQ(laser->GetLevel(), module);
  EXPECT_TRUE(laser->IsActiveOnModule());
  EXPECT_EQ(laser->GetWidth(), 1.0f);
  EXPECT_EQ(laser->GetLength(), free->m_LaserRange);
  EXPECT_EQ(laser->GetPreset(), 0);
  free->SetLaserOwner(nullptr);
  EXPECT_EQ(free->m_LaserPointer, nullptr);
}

TEST_F(FreeCameraGameTest, ObjectInfoLabelsEverythingNearTheEyeOrOnlyWhatIsUnderTheCrosshair) {
  FreeCamera* free = BootFree();
  ASSERT_NE(free, nullptr);
  // From the eye the crates are 1000, 800 and 5000 cm away, against a radius of 1500. The second
  // is straight to the side, which separates the test by distance from one by visibility.
  ModelObject* ahead = Crate("Ahead", vec3(0, 300, 1000));
  ModelObject* beside = Crate("Beside", vec3(800, 300, 0));
  ModelObject* far = Crate("Far", vec3(0, 300, 5000));
  ASSERT_TRUE(ahead && beside && far);
  auto* window = dynamic_cast<IUIText*>(engine::ObjectManager().CreateObject(IUIText::GetNativeClass(), "objectNameWindow"));
  ASSERT_NE(window, nullptr);
  window->Show();

  // The info texts live in a UI level of their own, shown while the camera is active.
  free->OnActivate();
  // Asking with null still finds the level made on activation. The later call with the module has
  // to give the same one, so activating again doesn't build a second.
  ILevel* info = FreeCamera::GetInfoLevel(nullptr);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetLevel(), module);
  EXPECT_TRUE(info->IsUIManagerShown());
  free->OnDeactivate();
  EXPECT_FALSE(info->IsUIManagerShown());
  free->OnActivate();
  EXPECT_EQ(FreeCamera::GetInfoLevel(module), info) << "made once";
  EXPECT_TRUE(info->IsUIManagerShown());

  // The info shows while the key is held: the press sets the flag and makes the labels, and the
  // release clears the flag and hides them without deleting them.
  free->OnInputKey(kKeyN, true);
  EXPECT_EQ(free->m_InfoFlags, 2);
  ASSERT_NE(LabelOf(*free, ahead), nullptr);
  EXPECT_NE(LabelOf(*free, beside), nullptr) << "within the radius, if out of sight";
  EXPECT_EQ(LabelOf(*free, far), nullptr) << "beyond the 1500 cm radius";
  IUIText* label = LabelOf(*free, ahead);
  EXPECT_TRUE(label->IsShown());
  EXPECT_NE(std::string(label->GetText()).find("Ahead(ModelObject"), std::string::npos) << label->GetText();
  Frames(1);
  EXPECT_EQ(LabelOf(*free, ahead), label) << "each object's label is made once";
  EXPECT_TRUE(label->IsShown());

  free->OnInputKey(kKeyN, false);
  EXPECT_EQ(free->m_InfoFlags, 0);
  EXPECT_FALSE(label->IsShown());
  EXPECT_FALSE(window->IsShown()) << "every info window hides, whatever the case of its name";

  // This key is read from the device state and not through OnInputKey, so it is injected there,
  // and before B goes down so that the first display is already narrowed.
  engine::Devices().InjectKey(kNoConvertScanCode, true);
  free->OnInputKey(kKeyB, true);
  EXPECT_TRUE(label->IsShown()) << "the object under the crosshair";
  EXPECT_NE(std::string(label->GetText()).find("[0.0 300.0 1000.0]"), std::string::npos) << label->GetText();
  // This label exists from the wide display above, so it can be tested for being hidden rather
  // than missing.
  EXPECT_FALSE(LabelOf(*free, beside)->IsShown()) << "only the crosshair's object while the key is down";

  // Turned away, the refresh shows the info again for the new view: nothing.
  free->FromForwardUpPos(vec3(0, 0, 1), vec3(0, 1, 0), vec3(0, 300, 0));
  // B is still held, so the frame's refresh works out the crosshair's object again without a new
  // key press.
  Frames(1);
  EXPECT_FALSE(label->IsShown());
  free->FromForwardUpPos(vec3(0, 0, -1), vec3(0, 1, 0), vec3(0, 300, 0));
  Frames(1);
  EXPECT_TRUE(label->IsShown()) << "and back on it";
  free->OnInputKey(kKeyB, false);
  EXPECT_FALSE(label->IsShown());
}

TEST_F(FreeCameraGameTest, CrosshairPicksBoxesHullsTheTraceDecalAndTheFocusFollowTheView) {
  FreeCamera* free = BootFree();
  ASSERT_NE(free, nullptr);
  ModelObject* crate = Crate("Crate", vec3(0, 300, 1000));
  ASSERT_NE(crate, nullptr);

  EXPECT_FALSE(free->PickAtCrosshair(true)) << "picking needs a level that asked for the laser";
  free->SetLaserOwner(module);
  ASSERT_TRUE(free->PickAtCrosshair(true));
  EXPECT_EQ(free->m_FollowModel, crate);
  EXPECT_EQ(free->m_Selected, crate);
  EXPECT_TRUE(crate->IsCoarseBoxShown());
  // The offset runs from the model to the eye, here (0, 0, -1000).
  EXPECT_EQ(free->m_FollowOffset, vec3(0, 300, 0) - vec3(0, 300, 1000));
  // Clears what the pick left selected and shown, so the key checks below start from a clean
  // state.
  free->ClearSelection();

  // E shows the boxes while it is held, unlike G further down, which changes the state on each
  // press and ignores the release.
  free->OnInputKey(kKeyE, true);
  EXPECT_TRUE(crate->AreElementBoxesShown());
  EXPECT_EQ(crate->GetShownElementBox(), -1) << "every element without a Shift key";
  free->OnInputKey(kKeyE, false);
  EXPECT_FALSE(crate->AreElementBoxesShown());

  free->OnInputKey(kKeyG, true);
  EXPECT_TRUE(crate->IsCollisionHullShown());
  free->OnInputKey(kKeyG, false);
  EXPECT_TRUE(crate->IsCollisionHullShown()) << "G toggles";

  free->OnInputKey(kKeyT, true);
  // The decal is placed during the frame's update and not by the key itself, so a frame has to run
  // before it is looked up. The same goes for its removal after the release.
  Frames(1);
  // The id is copied because the camera resets its own to -1 on removal, and the old one is still
  // needed to show that the decal has gone.
  const int decal = free->m_TraceDecal;
  const IFXManager::SDecal* placed = engine::FXManager().FindDecal(decal);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->texture, FreeCamera::kTraceDecalTexture);
  EXPECT_EQ(placed->width, 8.0f);
  EXPECT_EQ(placed->height, 4.0f);
  EXPECT_NEAR(placed->position.z, 950.0f, 1e-2f);
  Frames(1);
  EXPECT_EQ(free->m_TraceDecal, decal) << "made once, then moved";
  free->OnInputKey(kKeyT, false);
  Frames(1);
  EXPECT_EQ(engine::FXManager().FindDecal(decal), nullptr);
  EXPECT_EQ(free->m_TraceDecal, -1);

  free->OnInputKey(kKeyQ, true);
  free->OnInputKey(kKeyQ, false);
  Frames(1);
  // The focus is the distance to the surface the view meets: the crate's face at 950, with the eye
  // at z = 0.
  EXPECT_NEAR(free->m_DofDistance, 950.0f, 1e-2f);
  free->FromForwardUpPos(vec3(0, 0, 1), vec3(0, 1, 0), vec3(0, 300, 0));
  Frames(1);
  EXPECT_NEAR(free->m_DofDistance, 950.0f, 1e-2f) << "nothing in view keeps the focus";

  // A static box of the level in front wins the pick and the hull display.
  free->FromForwardUpPos(vec3(0, 0, -1), vec3(0, 1, 0), vec3(0, 300, 0));
  // The wall spans z from 400 to 450, in front of the crate's face at 950. The view line at x = 0,
  // y = 300 passes through it, so it hides the crate from the crosshair.
  SSimpleObject wall;
  wall.id = 7;
  wall.boxMin = vec3(-500, 0, 400);
  wall.boxMax = vec3(500, 600, 450);
  ASSERT_TRUE(module->AddSimpleObject(wall));
  // The wall is met first but is no model to follow, so the pick fails instead of reaching through
  // to the crate behind.
  EXPECT_FALSE(free->PickAtCrosshair(false));
  // The crate's hull is still on from the first G press, so this press turns it off and the next
  // one acts on what the crosshair meets now.
  free->OnInputKey(kKeyG, true);
  EXPECT_FALSE(crate->IsCollisionHullShown()) << "the second press clears the hulls";
  free->OnInputKey(kKeyG, true);
  EXPECT_TRUE(module->IsSimpleObjectHighlighted(7));
  EXPECT_FALSE(crate->IsCollisionHullShown());
}

// A picked model can go with any frame; the camera lets go of it, keeps the
// rest of its selection and never touches the one that went (the sanitizer
// run catches a touch).
TEST_F(FreeCameraGameTest, AModelThatGoesWhilePickedIsLetGoAndTheRestOfTheSelectionStays) {
  FreeCamera* free = BootFree();
  ASSERT_NE(free, nullptr);
  ModelObject* near = Crate("Near", vec3(0, 300, 1000));
  ModelObject* far = Crate("Far", vec3(0, 300, 2000));
  ASSERT_NE(near, nullptr);
  ASSERT_NE(far, nullptr);
  // Selects by class id, so the race's own models may be listed beside the two crates. The checks
  // therefore use a minimum size and compare counts rather than fixed numbers.
  free->SelectInFrustum({ModelObject::s_RTTI.GetClassId()});
  ASSERT_GE(free->m_Selection.size(), 2u);
  // The order of the list isn't assumed. Stepping stops at the near crate or at the last entry, so
  // the loop ends even if the crate isn't listed.
  while (free->m_Selected != near && free->m_SelectionIndex + 1 < static_cast<int>(free->m_Selection.size())) {
    free->SelectNext();
  }
  ASSERT_EQ(free->m_Selected, near);
  ASSERT_EQ(free->m_Highlighted, near);
  const size_t listed = free->m_Selection.size();
  Frames(1);

  // The model is deleted through the level and the test tells the camera nothing, so the camera
  // has to find out by itself. The near pointer is dangling from here on and isn't used again.
  module->DeleteObject(near);
  Frames(90);  // past the highlight's second
  EXPECT_EQ(free->m_Selected, nullptr);
  EXPECT_EQ(free->m_FollowModel, nullptr);
  EXPECT_EQ(free->m_Highlighted, nullptr);
  // Exactly one entry has gone, and the next check finds the far crate still listed, so the
  // selection wasn't simply emptied.
  EXPECT_EQ(free->m_Selection.size(), listed - 1);
  EXPECT_NE(std::find(free->m_Selection.begin(), free->m_Selection.end(), far), free->m_Selection.end());
  free->SelectNext();
  EXPECT_NE(free->m_Selected, nullptr) << "the selection goes on with what is left";
}

}  // namespace
}  // namespace camera_test
