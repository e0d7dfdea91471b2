#pragma once
// Objects programmers place to try the physics by hand: a prop whose body
// the G and H keys switch off and on, a prop the numeric pad grabs and
// steers in front of the camera, and a plant whose plant physics G and H
// switch.

#include <string>

#include "games/RoriRUR/Game/Actors/ActorSinglePhysics.h"

class TestAPO : public ActorSinglePhysics {
 public:
  static constexpr int kClassId = 0x2008D;
  static CRTTIGameScript<TestAPO> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TestAPO();
  void OnCreate() override;
  bool OnInputKey(int key, bool pressed) override;
};

class CollisionTest : public ActorSinglePhysics {
 public:
  static constexpr int kClassId = 0x20048;
  // Farthest the object's centre may be from the grab point to be grabbed.
  static constexpr float kGrabReach = 200.0f;
  // The grab point stands this far in front of the view camera.
  static constexpr float kGrabDistance = 300.0f;
  static CRTTIGameScript<CollisionTest> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  bool OnInputKey(int key, bool pressed) override;
  void OnODEPreStep(float step) override;
  void OnODEPostUpdate() override;
  void DescribeState(std::string& out) override;

  virtual void ToggleGrab();
  virtual vec3 GetGrabPoint() const;
  virtual vec3 GetCentre() const;
  bool IsGrabbed() const { return grabbed; }

  // Per physics step at full speed: cm along each axis, degrees about each.
  vec3 move;
  float rotateX = 0.0f;
  float rotateY = 0.0f;
  float rotateZ = 0.0f;
  float linearSpeed = 150.0f;
  float angularSpeed = 100.0f;
  bool grabbed = false;
  bool fine = false;

 private:
  void SteerKey(int key, bool pressed);
  void SteerBody(float factor);
};

class TestODEPhysicsPlant : public Actor {
 public:
  static constexpr int kClassId = 0x2008E;
  static constexpr int kPhysicsTypePlant = 9;
  static CRTTIGameScript<TestODEPhysicsPlant> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  bool OnInputKey(int key, bool pressed) override;
  void DescribeState(std::string& out) override;
  virtual void SetPlantPhysics(bool on);

  qrv::string m_sPhysicsScript;
};
