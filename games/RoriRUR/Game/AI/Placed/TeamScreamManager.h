#pragma once
// One clock per scream type for every AI of the level: once an AI has
// shouted a warning, a call for cover or the like, no other AI shouts the
// same before that type's interval is over, so a crowd that sees one thing
// does not cry out all at once. A few types share a clock. The single-player
// module creates the one manager when its level starts.

#include <string>

#include "games/RoriRUR/Game/Object/GameObject.h"

class TeamScreamManager : public GameObject {
 public:
  static constexpr int kClassId = 0x22276;
  static constexpr int kSaveChunkId = 1217;
  static constexpr int kTypeCount = 25;
  static constexpr float kNeverScreamed = -100.0f;
  static CRTTIGameScript<TeamScreamManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  TeamScreamManager();
  ~TeamScreamManager() override;

  // The group whose clock the type shares (0 to 2), or -1.
  virtual int GetGroup(int type) const;
  virtual void SetScreamTime(int type, float time);
  virtual bool CanScream(int type, float now) const;

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  // The clock a type reads and writes: its group's first type, else its own.
  static int ClockOf(int type);
  static float IntervalOf(int type);
  float GetClock(int type) const { return m_Times[ClockOf(type)]; }

 private:
  float m_Times[kTypeCount];
};

// The level's manager; null between levels (the manager clears it when it goes).
extern TeamScreamManager* g_pTeamScreamManager;
