#pragma once
// How the animations of beings (riders, horses, AI characters) are named and
// numbered. A name is put together from up to six parts (prefix, weapon,
// hand, alternate marker, mode, action or move); the same parts give the
// animation a number, so a model can be asked for the animation of an action
// by id without building its name. The state ids of the player state
// machines are the action and move parts of this scheme.
//
// One instance serves the whole process, built the first time it is asked
// and freed when the process exits.

#include <cstdint>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

class GameBeingAnimations {
 public:
  static constexpr int kElementCount = 30;
  // The alternate variant of an action.
  static constexpr int32_t kAlternateBit = 1024;

  // The pointer every user reaches the instance through.
  static GameBeingAnimations*& GetInstance();

  virtual ~GameBeingAnimations() = default;
  virtual void AppendMode(qrv::string& name, int32_t mode) const;
  virtual void AppendWeapon(qrv::string& name, int32_t weapon) const;
  virtual void AppendPrefix(qrv::string& name, int32_t prefix) const;
  virtual void AppendHand(qrv::string& name, int32_t hand) const;
  virtual void AppendAlternate(qrv::string& name, int32_t action) const;
  virtual void AppendActionOrMove(qrv::string& name, int32_t move, int32_t action) const;
  virtual void AppendAction(qrv::string& name, int32_t action) const;
  virtual void AppendMove(qrv::string& name, int32_t move) const;
  virtual void AppendShelf(qrv::string& name, int32_t move) const;
  virtual void AppendClimb(qrv::string& name, int32_t move) const;
  virtual void AppendIdle(qrv::string& name, int32_t move) const;
  // Empty for a bone without a name.
  virtual qrv::string& GetBoneName(qrv::string& name, int32_t bone) const;
  // Changes whenever a list, a maximum or a name changes, so caches made
  // under another scheme can tell.
  virtual uint32_t ComputeHash(uint32_t seed) const;

  void ComposeName(qrv::string& name, int32_t prefix, int32_t mode, int32_t move, int32_t weapon, int32_t hand,
                   int32_t action) const;
  int32_t ComposeId(int32_t prefix, int32_t mode, int32_t move, int32_t weapon, int32_t hand, int32_t action) const;

  const qrv::vector<int32_t>& GetPrefixes() const { return m_Prefixes; }
  const qrv::vector<int32_t>& GetWeapons() const { return m_Weapons; }
  const qrv::vector<int32_t>& GetHands() const { return m_Hands; }
  const qrv::vector<int32_t>& GetModes() const { return m_Modes; }
  const qrv::vector<int32_t>& GetActions() const { return m_Actions; }
  const qrv::vector<int32_t>& GetMoves() const { return m_Moves; }
  const qrv::vector<int32_t>& GetBones() const { return m_Bones; }

  int32_t m_PrefixMax = 9;
  int32_t m_WeaponMax = 0;
  int32_t m_HandMax = 2;
  int32_t m_ModeMax = 3;
  int32_t m_MoveMax = 511;
  int32_t m_ActionMax = 2047;
  int32_t m_BoneMax = 29;

 private:
  GameBeingAnimations();

  qrv::vector<int32_t> m_Prefixes;
  qrv::vector<int32_t> m_Weapons;
  qrv::vector<int32_t> m_Hands;
  qrv::vector<int32_t> m_Modes;
  qrv::vector<int32_t> m_Actions;
  qrv::vector<int32_t> m_Moves;
  qrv::vector<int32_t> m_Bones;
};
