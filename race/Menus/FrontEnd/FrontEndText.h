#pragma once
// The text key of a name the front-end screens show in their selectors: a
// name is wrapped in ampersands, a name that is a whole key already (our
// races' show names, "&Race_Oval&") is taken as it is.

#include <string>

inline std::string FrontEndTextKey(const std::string& name) {
  if (!name.empty() && name.front() == '&') return name;
  return "&" + name + "&";
}
