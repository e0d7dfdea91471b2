#pragma once
// The rider's body animations on the quad: a graph of states (riding
// straight, leaning, in the air, landing, crashing ...), each with its own
// looping animations and links to other states that play as transitions.
// Read from an animation script; played through the rider model's animation
// calls on element 0. Main thread only.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DriverAnimGraph;
class IGSObject;
class IModelObject;

// One animation that leads from a state to a target state (or loops in it).
struct DriverAnimLink {
  static constexpr uint8_t kSideRight = 1;
  static constexpr uint8_t kSideLeft = 2;

  uint8_t m_Sides = 0;
  std::string m_Animation;
  float m_ExtraMorph = 0.0f;
  // Handed on to the switch after this animation.
  float m_MorphCarry = 0.0f;
  float m_Chance = 1.0f;
  // Below 0: the graph's default morph time.
  float m_MorphTime = -1.0f;
};

// The links of one state towards one target; the group towards the state
// itself holds its own looping animations.
struct DriverAnimLinkGroup {
  int m_FromState = 0;
  int m_TargetState = 0;
  std::vector<std::unique_ptr<DriverAnimLink>> m_Links;
  // (A, B): after animation A, B is no candidate.
  std::vector<std::pair<int, int>> m_AvoidPairs;
};

class DriverAnimState {
 public:
  enum EStatus : int {
    kIdle = 0,
    kCurrentStill = 1,
    kTransitionTarget = 2,
    kPlayingTransition = 4,
    kPlayingOwn = 6,
  };

  DriverAnimState(DriverAnimGraph& graph, std::string name, int id);

  // Starts one of the state's own animations; false when it has none (or
  // may not loop) or handed over to its target at once.
  bool PlayOwn(bool morph);
  // Plays a link of the group towards another state.
  void PlayTransition(DriverAnimLinkGroup& group);
  // What follows the end of an animation, or a switch without a transition.
  void Next(int target, bool morph);
  DriverAnimLink* ChooseLink(const DriverAnimLinkGroup& group) const;
  void Update(float timeStep);

  DriverAnimLinkGroup* FindGroup(int target) const;
  DriverAnimLinkGroup& GroupFor(int from, int target);

  int m_Id;
  std::string m_Name;
  int m_Status = kIdle;
  DriverAnimLinkGroup* m_CurrentGroup = nullptr;
  DriverAnimLink* m_CurrentLink = nullptr;
  bool m_Running = false;
  bool m_MayLoop = true;
  float m_AnimLength = -1.0f;
  float m_TimePlayed = 0.0f;
  int m_PlayCount = 0;
  float m_LastFrameTime = 0.0f;
  std::vector<std::unique_ptr<DriverAnimLinkGroup>> m_Groups;
  DriverAnimGraph& m_Graph;

 private:
  // The morph time of a state's own animation, and of a transition.
  float OwnMorphTime(const DriverAnimLink& link, float length, bool morph) const;
  float TransitionMorphTime(const DriverAnimLink& link, float length);
  // The animation-speed rescale and the cap every morph time gets.
  float FinishMorphTime(int animId, float morph) const;
  void StartPlaying(DriverAnimLinkGroup& group, DriverAnimLink* link);

  bool m_HandingOver = false;
};

class DriverAnimGraph {
 public:
  // The id a state gets when its name is not a rider animation name; also
  // what "no state" reads as.
  static constexpr int kUndefinedState = 71;
  static constexpr const char* kOldAnimsPath = "Data/Characters/OldDriverAnims.scr";

  struct HistoryEntry {
    const DriverAnimLink* link;
    double started;
  };

  DriverAnimGraph() = default;
  DriverAnimGraph(const DriverAnimGraph&) = delete;
  DriverAnimGraph& operator=(const DriverAnimGraph&) = delete;
  ~DriverAnimGraph() { Clear(); }

  // The caller sets the model before loading.
  void SetModel(IModelObject* model);
  IModelObject* GetModel() const { return m_Model; }
  void Load(const char* path);
  void Clear();
  // Modes: 0 wait, loop after; 1 wait, no loop; 2 reset, loop; 3 go, loop;
  // 4 reset, no loop; 5 go, no loop.
  void SetState(int id, int mode, bool force);
  DriverAnimState* FindState(int id) const;
  void UpdateAll(float timeStep);
  void Pause();
  void Resume();
  // Whether the rider may put that hand on the handlebar now.
  bool AllowsRight() const { return Allows(DriverAnimLink::kSideRight); }
  bool AllowsLeft() const { return Allows(DriverAnimLink::kSideLeft); }

  DriverAnimState* GetCurrentState() const { return m_Current; }
  DriverAnimState* GetPendingState() const { return m_Pending; }
  const std::vector<std::unique_ptr<DriverAnimState>>& GetStates() const { return m_States; }
  const std::list<HistoryEntry>& GetHistory() const { return m_History; }
  bool UsesFppAnim() const { return m_UseFppAnim; }
  bool IsPaused() const { return m_Paused; }
  void SetAnimSpeed(float speed) { m_AnimSpeed = speed; }
  float GetAnimSpeed() const { return m_AnimSpeed; }
  float GetLastMorphTime() const { return m_LastMorphTime; }
  // Graph time since the current state was entered.
  float GetTimeInState() const { return m_TimeInState; }

  // Shared by every graph; the script's "SetDefaultMoprhTime" changes it.
  static float GetDefaultMorphTime();
  static void SetDefaultMorphTime(float seconds);

 private:
  friend class DriverAnimState;

  void ReadScript(const char* path, bool readingOldAnims);
  DriverAnimState* FindOrCreateState(const std::string& name);
  void SwitchTo(int target, bool morph);
  double ModelTime() const;
  int AnimId(const std::string& name) const;
  void TrimHistory();
  bool Allows(uint8_t side) const;
  void PauseModel(bool paused) const;

  DriverAnimState* m_Current = nullptr;
  DriverAnimState* m_Pending = nullptr;
  IModelObject* m_Model = nullptr;
  const IGSObject* m_ModelObject = nullptr;
  float m_AnimSpeed = -1.0f;
  float m_MorphCarry = 0.0f;
  float m_LastMorphTime = 0.0f;
  bool m_Paused = false;
  bool m_Instant = false;
  bool m_UseFppAnim = false;
  std::vector<std::unique_ptr<DriverAnimState>> m_States;
  std::list<HistoryEntry> m_History;
  double m_LastStartTime = 0.0;
  float m_TimeInState = 0.0f;
};
