#pragma once
// One line of developer text shown in the scene as a text effect, at a fixed
// point or above an object it follows. The debug renderer owns the labels;
// all of them share one effect file, loaded by the first and let go by the last.

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class IControlObject;

class DebugText : public GameObject {
 public:
  static constexpr int kClassId = 0x20093;
  static constexpr const char* kDefaultEffectFilePath = "Data/Fx/DebugText.fx";

  static CRTTIGameScript<DebugText> s_RTTI;

  DebugText() = default;
  ~DebugText() override = default;

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  virtual bool IsShown() const { return shown; }
  virtual void Show();
  virtual void Hide();
  virtual void ReleaseLabel();
  virtual void Update(bool force);
  virtual void EnsureShown();
  virtual void RefreshText();
  virtual void RefreshPosition();

  void OnCreate() override {}
  void OnDestroy() override { ReleaseLabel(); }

  // Kept by engine id, so a followed object that is deleted reads as none.
  void SetFollowedObject(IControlObject* object);
  IControlObject* GetFollowedObject() const;
  int GetEffect() const { return effect; }

  float showCheckPeriod = 1.0f;
  float textRefreshPeriod = 1.0f;
  float heightOffset = 0.0f;
  vec3 position;
  qrv::string text;
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

  // The shared effect file: its handle (0 when not loaded) and use count.
  static int GetSharedEffectFile();
  static int GetSharedUseCount();
  static const char* GetEffectFilePath();
  // Tests point the labels at another file (an empty path loads nothing) and
  // forget the shared state between engine resets.
  static void SetEffectFilePath(const char* path);
  static void ResetSharedState();

 private:
  int followedObjectId = 0;
  float lastShowCheck = 0.0f;
  float lastTextRefresh = 0.0f;
  bool shown = false;
  int effect = 0;
  // Whether this label holds its one share of the effect file.
  bool holdsFileShare = false;
};
