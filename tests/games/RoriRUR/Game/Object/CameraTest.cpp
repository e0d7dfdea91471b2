/*
 * Exercises the engine-backed Camera class and SimpleCamera, which adds pitch, yaw, screen
 * flashes, fades and an attached object. The fixture activates one camera with an overlay image,
 * and the tests then set its members, call it and advance the frame loop in quarter-second steps.
 * Flashes and fades share that one overlay, so its texture, alpha and visibility are checked along
 * with the camera's own values. The later tests cover what survives a save, the layout of the
 * saved chunk, and which objects are deleted with the camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"
#include "games/RoriRUR/Game/Object/Camera.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/ui/ui_element.h"

namespace rorirur_test {
namespace {

class CameraTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // Timed checks count on this step: a decay or fade is applied in frames of a quarter second,
    // so Run(1.0) is four of them.
    engine::FrameLoop().SetStep(0.25);
    MakeLevel();
    camera = Make<SimpleCamera>("Cam");
    overlay = dynamic_cast<IUIImage*>(engine::ObjectManager().CreateObject(IUIImage::GetNativeClass(), "Overlay"));
    for (int i = 0; i < SimpleCamera::kOverlayTextureCount; ++i) camera->overlayTextures[i] = "tex" + std::to_string(i);
    camera->overlay = overlay;
    // Flash is ignored while the camera is inactive, so the fixture activates it once the overlay
    // and its textures are in place.
    camera->OnActivate();
  }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, nullptr); }

  SimpleCamera* camera = nullptr;
  IUIImage* overlay = nullptr;
};

TEST_F(CameraTest, RegistersBothCamerasAndCreatesThemFromALevelFile) {
  ASSERT_EQ(engine::rtti::FindClassById(0x2000b), &Camera::s_RTTI);
  EXPECT_EQ(Camera::s_RTTI.GetBaseClass(), &GameObject::s_RTTI);
  EXPECT_EQ(Camera::s_RTTI.GetNativeRecord(), IBaseCamera::GetNativeClass());
  ASSERT_EQ(engine::rtti::FindClassById(0x20083), &SimpleCamera::s_RTTI);
  EXPECT_EQ(SimpleCamera::s_RTTI.GetBaseClass(), &Camera::s_RTTI);
  EXPECT_EQ(SimpleCamera::s_RTTI.GetNativeRecord(), nullptr);

  // The fixture's level is dropped before another is loaded, so the camera made in SetUp must not
  // be used from here on.
  engine::UnloadLevel(level);
  // The text first declares the object call with two string arguments, then uses it with a class
  // name and an object name.
  const std::wstring text = L"!object(s, s)\nobject(\"Camera\", \"Plain\") object(\"SimpleCamera\", \"Chase\")\n";
  level = static_cast<TestLevel*>(engine::LoadLevelFromText("TestSaveLevel", text.c_str(), text.size(), "c.lvl"));
  ASSERT_NE(level, nullptr);
  EXPECT_NE(dynamic_cast<Camera*>(level->GetObjectByName("Plain")), nullptr);
  auto* chase = dynamic_cast<SimpleCamera*>(level->GetObjectByName("Chase"));
  ASSERT_NE(chase, nullptr);
  EXPECT_EQ(chase->GetFOV(), 60.0f);
  EXPECT_EQ(chase->pitch, 0.3f);
  // Loading a camera from a level does not activate it.
  EXPECT_FALSE(chase->active);
}

TEST_F(CameraTest, PitchStaysInsideItsLimitsAndTurnsTheVectorsAboutX) {
  camera->pitch = 1.25f;
  camera->pitchRate = -0.1f;
  camera->Pitch(1.0f);  // 1.35 would pass the maximum of 1.3
  EXPECT_EQ(camera->pitch, 1.25f);
  // Refusing the step keeps the pitch but still turns the vectors by it, so forward ends at 1.25
  // radians above the horizon.
  EXPECT_NEAR(camera->forwardVector.y, std::sin(1.25f), 1e-5f);
  EXPECT_NEAR(camera->forwardVector.z, std::cos(1.25f), 1e-5f);

  camera->pitch = 0.0f;
  // Pitch turns the vector it finds; without this reset the earlier 1.25 radians would still be in
  // it.
  camera->forwardVector = vec3(0, 0, 1);
  camera->pitchRate = 0.5f;
  camera->Pitch(1.0f);
  EXPECT_EQ(camera->pitch, 0.0f);  // -0.5 is the minimum itself, not inside the limits
  camera->pitchRate = 0.4f;
  // The step is subtracted: 0 - 0.4 * 0.5 = -0.2, which is inside the limits and so accepted.
  camera->Pitch(0.5f);
  EXPECT_NEAR(camera->pitch, -0.2f, 1e-6f);

  camera->yawRate = 2.0f;
  camera->forwardVector = vec3(0, 0, 1);
  // Yaw adds its step, unlike Pitch: 0 + 2.0 * 0.25 = 0.5 radians, turning +z towards +x.
  camera->Yaw(0.25f);
  EXPECT_NEAR(camera->yaw, 0.5f, 1e-6f);
  EXPECT_NEAR(camera->forwardVector.x, std::sin(0.5f), 1e-5f);
  EXPECT_NEAR(camera->forwardVector.z, std::cos(0.5f), 1e-5f);
}

TEST_F(CameraTest, LookAlongSetsTheCameraAndAnglesEvenStraightDown) {
  camera->LookAlong(vec3(1, 2, 3), vec3(1, 0, 0));
  EXPECT_EQ(camera->GetPosition(), vec3(1, 2, 3));
  // forwardVector is the opposite of the direction looked along, and the engine camera's forward
  // vector, checked below, agrees with it.
  EXPECT_NEAR(camera->forwardVector.x, -1.0f, 1e-6f);
  EXPECT_NEAR(camera->yaw, -static_cast<float>(M_PI) / 2, 1e-5f);
  EXPECT_NEAR(camera->upVector.y, 1.0f, 1e-6f);
  EXPECT_NEAR(camera->GetForwardVector().x, -1.0f, 1e-5f);

  camera->LookAlong(vec3(), vec3(0, -1, 0));  // parallel to world up
  EXPECT_NEAR(camera->forwardVector.y, 1.0f, 1e-6f);
  EXPECT_NEAR(camera->upVector.Length(), 1.0f, 1e-5f);
  // No up vector can be derived from world up here, so another must be chosen that is still of
  // unit length and at right angles to forward.
  EXPECT_NEAR(Dot(camera->upVector, camera->forwardVector), 0.0f, 1e-6f);

  auto* follower = Make<ControlObject>("Follower");
  camera->attachedObject = follower;
  camera->LookAlong(vec3(4, 5, 6), vec3(0, 0, 1));
  // The attached object takes over the camera's position in this call.
  camera->UpdateAttachedObject();
  EXPECT_EQ(follower->GetLocalPosition(), vec3(4, 5, 6));
}

TEST_F(CameraTest, FlashesAddUpToTheMaximumAndDecay) {
  // The arguments are the texture index, the decay time, the strength to add and the maximum. 0.6
  // over two seconds is 0.3 per second, so half a second leaves 0.45.
  camera->Flash(1, 2.0f, 0.6f, 1.0f);
  EXPECT_STREQ(overlay->GetTexture(), "tex1");
  EXPECT_TRUE(overlay->IsShown());
  Run(0.5);  // decays 0.3 per second
  EXPECT_NEAR(camera->flashLevel, 0.45f, 1e-5f);
  EXPECT_NEAR(overlay->GetAlpha(), 0.45f, 1e-5f);
  // 0.45 + 0.7 = 1.15 is capped at 1.0. The decay must then cover that whole 1.0 in one second, as
  // 0.7 per second would leave 0.3.
  camera->Flash(3, 1.0f, 0.7f, 1.0f);
  EXPECT_EQ(camera->flashLevel, 1.0f);
  Run(1.0);
  EXPECT_EQ(camera->flashLevel, 0.0f);
  EXPECT_FALSE(overlay->IsShown());

  // An index without a texture keeps the picture of the last flash, and a decay time of zero ends
  // the flash on the next frame instead of dividing by zero.
  camera->Flash(7, 0.0f, 0.5f, 1.0f);  // no such texture, no decay time
  EXPECT_STREQ(overlay->GetTexture(), "tex3");
  Run(0.25);
  EXPECT_EQ(camera->flashLevel, 0.0f);
  EXPECT_FALSE(overlay->IsShown());

  camera->active = false;
  camera->Flash(0, 1.0f, 0.5f, 1.0f);
  EXPECT_EQ(camera->flashLevel, 0.0f);
}

TEST_F(CameraTest, AFadeFromOpaqueTakesTwoSecondsAndThenHides) {
  // The fade starts at opacity 1 and loses a half each second. The last argument asks for the
  // overlay to be hidden once the target is reached.
  camera->StartFade(2.0f, true, true);
  EXPECT_STREQ(overlay->GetTexture(), "tex2");
  EXPECT_EQ(overlay->GetAlpha(), 1.0f);
  EXPECT_TRUE(overlay->IsShown());
  Run(1.0);
  EXPECT_NEAR(camera->fadeOpacity, 0.5f, 1e-5f);
  EXPECT_NEAR(overlay->GetAlpha(), 0.5f, 1e-5f);
  EXPECT_TRUE(overlay->IsShown());
  Run(1.0);
  EXPECT_EQ(camera->fadeOpacity, 0.0f);
  EXPECT_FALSE(overlay->IsShown());

  camera->StartFade(0.6f, false, false);
  // One second outlasts the 0.6 second fade. Each frame adds 0.25 / 0.6, about 0.417, so the third
  // would reach 1.25 without the clamp.
  Run(1.0);
  EXPECT_EQ(camera->fadeOpacity, 1.0f);  // clamped at the target
  EXPECT_EQ(overlay->GetAlpha(), 1.0f);
  EXPECT_TRUE(overlay->IsShown());
  // Ending a fade that was not asked to hide leaves the screen covered.
  camera->EndFade();
  EXPECT_EQ(overlay->GetAlpha(), 1.0f);
}

TEST_F(CameraTest, SaveRoundTripRestoresTheViewAndEndsFlashesAndFades) {
  camera->FromForwardUpPos(vec3(1, 0, 0), vec3(0, 1, 0), vec3(9, 8, 7));
  // Both effects last ten seconds and no frame runs, so the zeros after the load can only come
  // from the load itself.
  camera->Flash(0, 10.0f, 0.5f, 1.0f);
  camera->StartFade(10.0f, true, true);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(level, "", &image, nullptr, L"", nullptr), SgResult::kOk);
  camera->FromForwardUpPos(vec3(0, 0, 1), vec3(0, 1, 0), vec3());
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, level, false, false), SgResult::kOk);
  EXPECT_EQ(camera->GetPosition(), vec3(9, 8, 7));
  EXPECT_NEAR(camera->GetForwardVector().x, 1.0f, 1e-5f);
  EXPECT_EQ(camera->flashLevel, 0.0f);
  EXPECT_EQ(camera->fadeOpacity, 0.0f);
  EXPECT_EQ(camera->fadeTarget, 0.0f);

  // The camera is saved again into a bare chunk, without the controller, so that the order of its
  // values can be read by hand.
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  camera->Save(&file);
  ISGChunk* written = file.GetChunk();
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  // Chunk 123 encloses GameObject's chunk 117. The nested one is opened and closed in its own
  // scope before the values that follow it are read.
  FileChunk outer(SgOpenChunk(&read));
  ASSERT_EQ(outer.GetID(), 123);
  { FileChunk inner(SgOpenChunk(&outer)); EXPECT_EQ(inner.GetID(), 117); }
  // Values carry no names, so the two vectors stored ahead of the position have to be read past in
  // order.
  outer.GetChunk()->ReadVec3();
  outer.GetChunk()->ReadVec3();
  EXPECT_EQ(outer.GetChunk()->ReadVec3(), vec3(9, 8, 7));
}

TEST_F(CameraTest, DestroyingTheCameraDeletesItsOverlayAndAttachedObject) {
  auto* follower = dynamic_cast<ControlObject*>(engine::ObjectManager().CreateObject(&ControlObject::s_RTTI, "F"));
  camera->attachedObject = follower;
  // The ids are taken before the deletion because the pointers are not valid after it.
  const int overlayId = overlay->GetID();
  const int followerId = follower->GetID();
  engine::ObjectManager().DeleteObject(camera);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(overlayId), nullptr);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(followerId), nullptr);

  // An attached object the level deleted first is not deleted again.
  auto* second = Make<SimpleCamera>("Second");
  auto* gone = Make<ControlObject>("Gone");
  second->attachedObject = gone;
  engine::ObjectManager().DeleteObject(gone);
  // The reference is cleared when its object is deleted, which is why both the update and the
  // camera's own deletion below can go ahead without touching freed memory.
  EXPECT_EQ(second->attachedObject.Get(), nullptr);
  second->UpdateAttachedObject();
  engine::ObjectManager().DeleteObject(second);
  EXPECT_EQ(engine::ObjectManager().GetOwnedCount(), 1);  // the level alone
}

}  // namespace
}  // namespace rorirur_test
