#pragma once
// The server browser's filters: which found servers the list shows, and,
// for a filter of one value, what the search itself asks the servers for.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/net/net_discovery.h"

class KelvoNetServerFilter {
 public:
  enum EType { kRegion = 1, kGameMode = 2, kMap = 3, kTrackNum = 4 };
  virtual ~KelvoNetServerFilter() = default;
  virtual bool Matches(const net::discovery::Record& server) const = 0;
  virtual int GetType() const = 0;
  virtual void ApplyToSearch(net::discovery::Filter& filter) const = 0;
  virtual void Clear() = 0;
  virtual void AddValue(int value) = 0;
  virtual void GetValues(std::vector<int>& out) const = 0;
};

// Region names come in two kinds from the browser's text entry; no server
// carries a region, so every server passes.
class KelvoRegionNetServerFilter : public KelvoNetServerFilter {
 public:
  bool Matches(const net::discovery::Record& server) const override;
  int GetType() const override { return kRegion; }
  void ApplyToSearch(net::discovery::Filter&) const override {}
  void Clear() override;
  void AddValue(int) override {}
  void GetValues(std::vector<int>&) const override {}
  void AddName(const std::string& name) { m_Names.push_back(name); }
  void AddSecondName(const std::string& name) { m_SecondNames.push_back(name); }
  const std::vector<std::string>& GetNames() const { return m_Names; }
  const std::vector<std::string>& GetSecondNames() const { return m_SecondNames; }

 private:
  std::vector<std::string> m_Names;
  std::vector<std::string> m_SecondNames;
};

// A list of values, one of which the server's field must hold (any server
// when empty); one value alone also narrows the search at that entry.
class KelvoListNetServerFilter : public KelvoNetServerFilter {
 public:
  void Clear() override { m_Values.clear(); }
  void AddValue(int value) override { m_Values.push_back(value); }
  void GetValues(std::vector<int>& out) const override { out = m_Values; }

 protected:
  bool Holds(int value) const;
  void WriteEntry(net::discovery::Filter& filter, size_t entry) const;
  std::vector<int> m_Values;
};

class KelvoGameModeNetServerFilter : public KelvoListNetServerFilter {
 public:
  bool Matches(const net::discovery::Record& server) const override;
  int GetType() const override { return kGameMode; }
  void ApplyToSearch(net::discovery::Filter& filter) const override;
};

// How a map filter should match is open: it keeps its values (without
// repeats) but lets no server through, as the browser always had it.
class KelvoMapNetServerFilter : public KelvoListNetServerFilter {
 public:
  bool Matches(const net::discovery::Record& server) const override;
  int GetType() const override { return kMap; }
  void ApplyToSearch(net::discovery::Filter&) const override {}
  void AddValue(int value) override;
};

class KelvoTrackNumNetServerFilter : public KelvoListNetServerFilter {
 public:
  bool Matches(const net::discovery::Record& server) const override;
  int GetType() const override { return kTrackNum; }
  void ApplyToSearch(net::discovery::Filter& filter) const override;
};

class KelvoNetServerFilterManager {
 public:
  virtual ~KelvoNetServerFilterManager() = default;
  virtual void Clear() { m_Filters.clear(); }
  virtual void Add(std::unique_ptr<KelvoNetServerFilter> filter);
  // The last filter takes the removed one's place.
  virtual void Remove(const KelvoNetServerFilter* filter);
  virtual bool IsValid() const { return true; }
  virtual KelvoNetServerFilter* FindByType(int type) const;
  virtual void RemoveByType(int type);
  virtual void ApplyToSearch(net::discovery::Filter& filter) const;
  size_t GetCount() const { return m_Filters.size(); }
  KelvoNetServerFilter* GetAt(size_t index) const { return index < m_Filters.size() ? m_Filters[index].get() : nullptr; }

 private:
  std::vector<std::unique_ptr<KelvoNetServerFilter>> m_Filters;
};
