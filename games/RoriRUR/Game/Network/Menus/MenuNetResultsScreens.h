#pragma once
// The match modes' results, hold and summary screens: the results table and
// the level summary under the options each mode's screen needs (the team
// lists or one list, the menu cursor, the hold while a player waits to play
// again), the capture-the-flag hold's respawn line and the wanted games'
// red row.

#include <string>

#include "games/RoriRUR/Game/Network/Menus/MenuNetLevelSummary.h"

// The team lists: each side's players under its header.
class MenuNetRoundResults : public MenuBattleResults {
 public:
  static constexpr int kClassId = 0x2205F;
  static CRTTIGameScript<MenuNetRoundResults> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit MenuNetRoundResults(bool cursor = false, bool hold = false) : MenuBattleResults(true, cursor, hold) {}
  void FillTeamLists() override { FillSides(); }
};

class MenuNetRoundHold : public MenuNetRoundResults {
 public:
  static constexpr int kClassId = 0x2205E;
  static CRTTIGameScript<MenuNetRoundHold> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuNetRoundHold() : MenuNetRoundResults(true, true) {}
  std::wstring GetAdditionalInfoText() const override { return std::wstring(); }
};

class MenuNetCTFResults : public MenuBattleResults {
 public:
  static constexpr int kClassId = 0x2204B;
  static CRTTIGameScript<MenuNetCTFResults> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit MenuNetCTFResults(bool cursor = false, bool hold = false) : MenuBattleResults(true, cursor, hold) {}
  void FillTeamLists() override { FillSides(); }
};

class MenuNetCTFHold : public MenuNetCTFResults {
 public:
  static constexpr int kClassId = 0x2204A;
  static CRTTIGameScript<MenuNetCTFHold> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuNetCTFHold() : MenuNetCTFResults(true, true) {}
  // "Respawn in 3 s" while the local player waits; empty otherwise.
  std::wstring GetAdditionalInfoText() const override;
  static std::wstring RespawnLine(float secondsLeft);
};

// One list of every player.
class MenuBattleIndividualResults : public MenuBattleResults {
 public:
  static constexpr int kClassId = 0x22020;
  static CRTTIGameScript<MenuBattleIndividualResults> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit MenuBattleIndividualResults(bool cursor = false, bool hold = false)
      : MenuBattleResults(false, cursor, hold) {}
};

class MenuNetDMResults : public MenuBattleIndividualResults {
 public:
  static constexpr int kClassId = 0x2204D;
  static CRTTIGameScript<MenuNetDMResults> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit MenuNetDMResults(bool cursor = false, bool hold = false) : MenuBattleIndividualResults(cursor, hold) {}
};

class MenuNetDMHold : public MenuNetDMResults {
 public:
  static constexpr int kClassId = 0x2204C;
  static CRTTIGameScript<MenuNetDMHold> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuNetDMHold() : MenuNetDMResults(true, true) {}
};

// The wanted player's row is red, any other the colour it would have.
vec4 WantedRowColour(const INetPlayer* player, const vec4& otherwise);

class MenuNetWanted : public MenuBattleIndividualResults {
 public:
  static constexpr int kClassId = 0x22066;
  static CRTTIGameScript<MenuNetWanted> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  explicit MenuNetWanted(bool cursor = false, bool hold = false) : MenuBattleIndividualResults(cursor, hold) {}
  vec4 GetTextColour(bool highlighted, bool selected, const INetPlayer* player) const override;
};

class MenuNetWantedHold : public MenuNetWanted {
 public:
  static constexpr int kClassId = 0x22067;
  static CRTTIGameScript<MenuNetWantedHold> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuNetWantedHold() : MenuNetWanted(true, true) {}
};

// The wanted summaries colour the wanted player's row.
class MenuNetWantedSummary : public MenuNetLevelSummary {
 public:
  static constexpr int kClassId = 0x22068;
  static CRTTIGameScript<MenuNetWantedSummary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuNetWantedSummary() : MenuNetLevelSummary(false) {}
  vec4 GetTextColour(bool highlighted, bool selected, const INetPlayer* player) const override;
};

class MenuNetTeamWantedSummary : public MenuNetLevelSummary {
 public:
  static constexpr int kClassId = 0x22064;
  static CRTTIGameScript<MenuNetTeamWantedSummary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuNetTeamWantedSummary() : MenuNetLevelSummary(true) {}
  vec4 GetTextColour(bool highlighted, bool selected, const INetPlayer* player) const override;
};

class MenuNetFamousEventsSummary : public MenuNetLevelSummary {
 public:
  static constexpr int kClassId = 0x2204F;
  static CRTTIGameScript<MenuNetFamousEventsSummary> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  MenuNetFamousEventsSummary() : MenuNetLevelSummary(true) {}
};
