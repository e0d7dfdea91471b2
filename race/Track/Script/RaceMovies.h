#pragma once
// The race's cut-scenes: a movie that may leave out its post actions while a
// replay plays back, and an unseen object whose numbered chains a movie's
// timeline runs.

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Movie.h"

class MovieKelvo : public Movie {
 public:
  static constexpr int kClassId = 0x2810e;
  static CRTTIGameScript<MovieKelvo> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void InvokePostActions() override;

  bool m_RunPostActionOnReplay = false;
};

class MovieActionExecutor : public ModelObject {
 public:
  static constexpr int kClassId = 0x22579;
  static constexpr int kChainCount = 10;
  // Flags of a model that is never seen nor touched.
  static constexpr uint32_t kHiddenClearedFlags = 0x20B9029;

  static CRTTIGameScript<MovieActionExecutor> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Execute() { RunActionChain(aChain); }
  virtual void Execute1() { RunActionChain(aChain1); }
  virtual void Execute2() { RunActionChain(aChain2); }
  virtual void Execute3() { RunActionChain(aChain3); }
  virtual void Execute4() { RunActionChain(aChain4); }
  virtual void Execute5() { RunActionChain(aChain5); }
  virtual void Execute6() { RunActionChain(aChain6); }
  virtual void Execute7() { RunActionChain(aChain7); }
  virtual void Execute8() { RunActionChain(aChain8); }
  virtual void Execute9() { RunActionChain(aChain9); }

  void OnCreate() override;
  void OnCreateEditor() override;

  ActionList aChain;
  ActionList aChain1;
  ActionList aChain2;
  ActionList aChain3;
  ActionList aChain4;
  ActionList aChain5;
  ActionList aChain6;
  ActionList aChain7;
  ActionList aChain8;
  ActionList aChain9;
};
