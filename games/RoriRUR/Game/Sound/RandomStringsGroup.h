#pragma once
// A group of names handed out at random, each once before any comes again:
// the sound groups pick their next sound this way.

#include <string>
#include <vector>

class RandomStringsGroup {
 public:
  virtual ~RandomStringsGroup() = default;
  virtual void Add(const std::string& text) { m_All.push_back(text); }
  // Empty when the group holds nothing.
  virtual std::string Pick();
  virtual void Clear();
  virtual void AppendWithSuffix(std::vector<std::string>& out, const std::string& suffix) const;
  virtual void AppendCopies(std::vector<std::string>& out) const;

  const std::vector<std::string>& GetAll() const { return m_All; }

 private:
  std::vector<std::string> m_All;
  std::vector<std::string> m_Pool;
};
