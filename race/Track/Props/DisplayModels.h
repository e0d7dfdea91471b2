#pragma once
// Decoration models of the race tracks: cheering spectators near the
// camera, models carrying a 3D text label, the race's plain model class and
// the parachute model.

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/FXEmitter.h"
#include "race/RaceCar/ResourceUser.h"
#include "foundation/Random.h"

class RaceCarDriver;

class AudienceModel : public ModelObject {
 public:
  static constexpr int kClassId = 0x28138;
  static constexpr float kDistanceCheckInterval = 2.0f;
  // What an action animation longer than the interval gets on top of its length.
  static constexpr float kActionIntervalMargin = 3.5f;

  static CRTTIGameScript<AudienceModel> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void PlayAnimIdle();
  virtual void PlayAnimAction();
  virtual void PreparePlayAnimAction();
  // Near the camera; far away the crowd stands still.
  virtual bool CheckDistance();
  void CheckDistanceMethod() { CheckDistance(); }

  void OnCreate() override;
  bool IsFar() const { return m_Far; }

  qrv::string m_Idleanim;
  qrv::string m_Actionanim;
  float m_ActionInterval = 5.0f;
  float m_Distance = 1000.0f;

 private:
  bool m_Far = false;
  RandomStream m_Cheers{rnd::GetState()};
};

class LabelledModelObject : public ModelObject, public IResourceUser {
 public:
  static constexpr int kClassId = 0x28171;
  static constexpr int kSaveChunkId = 1335;
  static constexpr const char* kTextElement = "textdummy";

  static CRTTIGameScript<LabelledModelObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual vec3 GetTextAnchor() const;
  virtual void CreateText();
  virtual void DestroyText();
  virtual void SetTextDirection(const vec3& up);
  virtual void SetText(const char* text);
  virtual void SetTextColor(float r, float g, float b, float a);
  // Script method "ReloadText".
  void ReloadText();

  void OnCreate() override;
  void OnCreateEditor() override;
  // Its text-style definition.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void OnDestroy() override { DestroyText(); }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  int GetTextEffect() const { return m_TextEffect; }
  vec3 GetStoredAnchor() const { return m_TextAnchor; }

  qrv::string m_FXName = "TestWriter.fx";
  qrv::string m_DefaultText = "Resistance is futile";
  vec3 m_Direction{0.0f, 0.0f, 0.0f};
  vec3 m_OffsetDirection{-1.0f, 0.0f, 0.0f};
  float m_PerLetterOffset = 0.0f;
  vec4 m_DefaultColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool m_Test = false;

 private:
  int m_TextEffect = 0;
  int m_TextDefinition = 0;
  vec3 m_TextAnchor;
};

// An effect that shows only while the view camera is near; stopped by a
// script it stays off.
class FXEmitterKelvo : public FXEmitter {
 public:
  static constexpr int kClassId = 0x28183;
  static constexpr float kCheckInterval = 1.0f;
  static CRTTIGameScript<FXEmitterKelvo> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnActivateOnModule() override;
  // Script method "Check".
  void Check();

  float m_Distance = 20000.0f;
};

// The race's own model class: meshes code creates or looks up by name.
class ModelObjectKelvo : public ModelObject {
 public:
  static constexpr int kClassId = 0x28161;
  static CRTTIGameScript<ModelObjectKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// A parachute model that keeps its rider and flight across a save. No track
// opens one yet: it lists its mesh and sounds for the precache and brings
// back what a save holds.
class Parachute : public ModelObject, public IResourceUser {
 public:
  static constexpr int kClassId = 0x28160;
  static constexpr int kSaveChunkId = 1268;
  static CRTTIGameScript<Parachute> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  RaceCarDriver* m_Driver = nullptr;
  int m_State = 0;
  float m_Value = 0.0f;
  int m_OpenAnim = -1;
  int m_FlyAnim = -1;
  int m_Sound = 0;
};
