#pragma once
// A character the upgrade shop levels up: its id, its two cost entries, how
// often it was bought and its value (-1 until set).

#include <cstdint>
#include <vector>

class UpgradeCharacterCashInfo {
 public:
  UpgradeCharacterCashInfo(int32_t first, int32_t second) : m_First(first), m_Second(second) {}
  int32_t GetFirst() const { return m_First; }
  int32_t GetSecond() const { return m_Second; }

 private:
  int32_t m_First;
  int32_t m_Second;
};

class UpgradeCharacterInfo {
 public:
  UpgradeCharacterInfo(int32_t id, const UpgradeCharacterCashInfo& first, const UpgradeCharacterCashInfo& second)
      : m_Id(id), m_Costs{first, second} {}

  int32_t m_Id;
  std::vector<UpgradeCharacterCashInfo> m_Costs;
  int32_t m_Count = 0;
  float m_Value = -1.0f;
};
