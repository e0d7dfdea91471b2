#pragma once
// One per level: hands a character's friends orders to cover it when it
// asks for covering fire, and takes them back when it no longer needs them.
// The first AI brain of a level makes it.

#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

class NewAI;

class TacticalAdvisor : public GameObject {
 public:
  static constexpr int kClassId = 139851;
  // What a character tells the advisor.
  static constexpr int kAskForCover = 8;
  static constexpr int kCoverNoLongerNeeded = 9;
  static constexpr float kFriendsRadius = 800.0f;
  static CRTTIGameScript<TacticalAdvisor> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnDestroy() override;
  void PostLoad() override;

  virtual void Notify(NewAI* character, int event);
  // The AI characters within the radius of the position, the character
  // itself and its conflict enemies left out, in the order found. The zero
  // position with radius -1 leaves the last list as it was.
  virtual void FindFriends(float radius, const vec3& position, NewAI* character);

  static TacticalAdvisor* GetCurrent() { return s_Current; }
  static const std::vector<NewAI*>& GetFriends() { return s_Friends; }

 private:
  static TacticalAdvisor* s_Current;
  static std::vector<NewAI*> s_Friends;
};
