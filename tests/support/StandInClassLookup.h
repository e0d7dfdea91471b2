#pragma once
// A class lookup that serves chosen class names from a test's stand-ins and
// every other name from the engine, as the engine would once the classes of
// later areas are in. With hideUnserved, names the test did not serve stand
// for classes this build lacks.

#include <map>
#include <string>

#include "platform/engine/core/rtti.h"

class StandInClassLookup : public IClassLookup {
 public:
  CRTTI* FindClass(const char* className) override {
    const auto found = names.find(className);
    if (found != names.end()) return found->second;
    return hideUnserved ? nullptr : engine::rtti::ClassLookup().FindClass(className);
  }
  CRTTI* FindClass(int classId) override { return engine::rtti::ClassLookup().FindClass(classId); }
  std::map<std::string, CRTTI*> names;
  bool hideUnserved = false;
};
