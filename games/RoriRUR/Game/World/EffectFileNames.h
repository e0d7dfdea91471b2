#pragma once
// Effect definition files by effect name: "<base>_emiter.fx" and friends,
// with the low-detail "_L" form preferred where the data ships one.

#include <string>

// Empty when base or suffix is empty; a variant is tried before the plain
// name, the "_L" form before the full one.
std::string ResolveFxName(const std::string& base, const std::string& suffix, const std::string& variant);
std::string GetParticleFxName(const std::string& base);
std::string GetEmiterFxName(const std::string& base);
std::string GetSequenceFxName(const std::string& base);
std::string GetTraceFxName(const std::string& base);
