#pragma once
// The start-up screens' film window: the engine's movie image that shows a
// still picture of the film's name until the film's first frame is there,
// and tells its owner when the film has ended.

#include "foundation/qrv_string.h"
#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/ui/ui_movie_window.h"

class IntroMovieWindow : public IUIMovieWindow {
 public:
  static constexpr int kClassId = 0x22018;
  static CRTTIGameScript<IntroMovieWindow> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The callback runs once the film has run its length (never for a loop).
  // False when the film does not start; the frame handler stays off then.
  virtual bool PlayMovie(const char* path, const CRTTIVoidFunctor& callback, bool loop, bool paused, bool flag);
  void StopAVI() override;
  virtual void OnMovieFinished();
  void ShowStill();
  void DropStill();

  void OnFrame() override;
  void OnDestroy() override;
  std::string GetDebugStateText() const override;

  const qrv::string& GetStillName() const { return stillName; }
  int GetStillTexture() const { return stillTexture; }
  const CRTTIVoidFunctor& GetFinishedCallback() const { return finishedCallback; }

 private:
  CRTTIVoidFunctor finishedCallback;
  int stillTexture = 0;
  qrv::string stillName;
  bool frameHandlerOn = false;
};
