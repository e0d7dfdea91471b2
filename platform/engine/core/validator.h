#pragma once
// The editor's validator: objects report what is wrong with how they were
// placed or built. Headless, every report is kept in order for tests and dumps.

#include <string>
#include <vector>

#pragma GCC visibility push(default)

class IGSObject;

class CValidator {
 public:
  struct SReport {
    int severity;
    int objectId;  // 0 without an object
    std::string condition;
    std::string message;
  };

  void Report(int severity, const IGSObject* object, const char* condition, const char* message);
  const std::vector<SReport>& GetReports() const { return reports_; }
  void Clear() { reports_.clear(); }

 private:
  std::vector<SReport> reports_;
};

namespace engine {
CValidator& GetValidator();
}

#pragma GCC visibility pop
