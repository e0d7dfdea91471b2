#pragma once
// Cut-scenes: a placed Movie says how one of the level's engine movies plays
// and which lists run before and after it; the movie actions play it, wait
// for its end or stop it.

#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "scripting/LevelScript/Action.h"

class Actor;
class CRTTIVoidMethod;

class Movie : public GameObject {
 public:
  static constexpr int kClassId = 0x20018;
  static constexpr int kSaveChunkId = 149;
  // The shadow-map settings a level starts with.
  static constexpr float kDefaultShadowRadius = 250.0f;
  static constexpr float kDefaultShadowRadiusMul = 4.0f;

  static CRTTIGameScript<Movie> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Movie();

  // Plays the movie; `callback` runs on `callbackObject` once it ends, at
  // once when `callDirectly`, else at the end of that frame. Answers the handle.
  virtual int Play(GameObject* callbackObject, const CRTTIVoidMethod* callback, bool callDirectly);
  virtual void Stop();
  virtual qrv::string GetMovieName() const;
  virtual void InvokePostActions();
  virtual bool HidesPlayer() const { return bUseLevelTrack && !bNoHidePlayer; }

  void OnCreate() override;
  void OnDestroy() override {}
  void OnStartMovie() override;
  void OnEndMovie() override;

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  int GetHandle() const { return m_Handle; }
  bool IsPlaying() const { return m_Playing; }
  GameObject* GetCallbackObject() const { return m_CallbackObject.Get(); }
  const CRTTIVoidMethod* GetCallbackMethod() const { return m_CallbackMethod; }

  bool bFreezeGame = false;
  bool bNoFreezePlayer = false;
  qrv::vector<Actor*> m_FreezedActors;
  bool bNoSubtitles = false;
  bool bNoBlackBelts = false;
  bool bBreakable = true;
  bool bUpdateToEndOnBreak = false;
  bool bUseLevelTrack = false;
  bool bIsIntroMovie = false;
  bool bNoHidePlayer = false;
  bool bSetPlayerPositionFromCamera = false;
  bool m_Loop = false;
  float fWorldFadeIn = 0.0f;
  float fWorldFadeOut = 0.0f;
  float fMovieFadeIn = 0.0f;
  float fMovieFadeOut = 0.0f;
  ActionList aPreActions;
  ActionList aPostActions;
  int nMovie = -1;
  bool bForceShadowMapParams = false;
  float fForceShadowMapRadius = 50.0f;
  float fForceShadowMapRadiusMul = 9.0f;
  qrv::string sComment;
  float fStartTime = 0.0f;
  float fEndTime = -1.0f;
  float fSpeed = 1.0f;
  bool bDoNotRecordInReplays = false;

 private:
  void ClearCallback();

  LiveObjectRef<GameObject> m_CallbackObject;
  const CRTTIVoidMethod* m_CallbackMethod = nullptr;
  bool m_CallDirectly = false;
  std::string m_CallbackMethodName;
  int m_Handle = 0;
  bool m_Playing = false;
  float m_SavedShadowRadius = kDefaultShadowRadius;
  float m_SavedShadowRadiusMul = kDefaultShadowRadiusMul;
};

// Plays its movie and goes on at once.
class act_Movie : public Action {
 public:
  static constexpr int kClassId = 0x20026;
  static CRTTIGameScript<act_Movie> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool IsConditionMet() override;
  void InvokeAction() override;

  Movie* cMovie = nullptr;
};

// Plays its movie and holds the chain until the movie has ended.
class act_MovieWait : public act_Movie {
 public:
  static constexpr int kClassId = 0x20025;
  static constexpr const char* kMoveMarker = "_marker_origin_movie_move";
  static CRTTIGameScript<act_MovieWait> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Invoke() override { InvokeIfConditionMet(); }
  void InvokeIfConditionMet() override;
  void InvokeAction() override;

 private:
  bool m_FirstRun = true;
};

class act_StopMovie : public Action {
 public:
  static constexpr int kClassId = 0x2001D;
  static CRTTIGameScript<act_StopMovie> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokeAction() override;

  Movie* cMovie = nullptr;
};
