#pragma once
// A weapon class as the network menus (class choice, unlock and upgrade
// screens) show it: its display text with a count, its HUD icon and the
// values drawn as statistic bars.

#include <string>

// What the menus read of a weapon class's parameters.
struct NetWeaponStats {
  std::string iconName;
  bool showsStatistics = false;
  int statistics[3] = {0, 0, 0};
  // The first and second fire attacks; a missing attack counts as 10.
  bool hasAttack[2] = {false, false};
  float attackValue[2] = {0.0f, 0.0f};
};

// The weapon parameter database ("WeaponsParams"), found by class name: the
// network level's own, else one made and loaded for the menus.
class INetWeaponParamsDatabase {
 public:
  static constexpr const char* kClassName = "WeaponsParams";
  virtual ~INetWeaponParamsDatabase() = default;
  virtual void LoadDefinitions() = 0;
  // False when the class or its parameters are unknown.
  virtual bool FindNetWeaponStats(const std::string& weaponClass, NetWeaponStats& out) = 0;
};

namespace NetWeapon {

// "&Name_" + the class + "&"; a class ending in "Net" is named without it.
std::string DisplayNameKey(const std::string& weaponClass);

class NetWeaponInfo {
 public:
  NetWeaponInfo() = default;
  NetWeaponInfo(std::string name, int count) : m_Name(std::move(name)), m_Count(count) {}
  virtual ~NetWeaponInfo() = default;

  virtual bool Matches(const std::string& name) const { return !m_Name.empty() && m_Name == name; }
  virtual bool MatchesInfo(const NetWeaponInfo* other) const { return other && Matches(other->m_Name); }
  virtual int AddCount(int n) { return m_Count += n, n; }
  virtual void Clear() { m_Name.clear(), m_Count = 0; }
  virtual int GetCount() const { return m_Count; }
  // Empty unless the class is a weapon ("Weapon...") held at least once.
  virtual void GetDisplayText(std::wstring& out) const;
  virtual void GetHudIcon(std::string& out) const;
  virtual bool ShowsStatistics() const;
  virtual int GetFirstStatistic() const { return Statistic(0); }
  virtual int GetSecondStatistic() const { return Statistic(1); }
  virtual int GetThirdStatistic() const { return Statistic(2); }
  // 100 - 10 x the weaker fire attack, within 0-100.
  virtual int GetAttackRating() const;

  const std::string& GetName() const { return m_Name; }

 private:
  bool FindStats(NetWeaponStats& out) const;
  int Statistic(int which) const;

  std::string m_Name;
  int m_Count = 0;
};

}  // namespace NetWeapon

// The network level's weapons table, else the one made and loaded for the
// menus on first request; null when the class is not in the game.
INetWeaponParamsDatabase* NetWeaponParamsDatabase();
// Drops the database made for the menus (tests, shut-down).
void ResetNetWeaponParamsDatabase();
