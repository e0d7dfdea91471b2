/*
 * Builds an effect file name by probing the file system for up to three preferred forms and
 * falling back to the plain one. The four short helpers pass no variant, so for them only
 * "<base>_L<suffix>" is probed.
 */
#include "games/RoriRUR/Game/World/EffectFileNames.h"

#include "platform/filesystem/fs.h"

std::string ResolveFxName(const std::string& base, const std::string& suffix, const std::string& variant) {
  if (base.empty() || suffix.empty()) return std::string();
  if (!variant.empty()) {
    const std::string lowVariant = base + "_" + variant + "_L" + suffix;
    if (fs::exists(lowVariant)) return lowVariant;
  }
  const std::string low = base + "_L" + suffix;
  if (fs::exists(low)) return low;
  if (!variant.empty()) {
    const std::string withVariant = base + "_" + variant + suffix;
    if (fs::exists(withVariant)) return withVariant;
  }
  // This last form is returned without a check, so a non-empty result does not prove that the file
  // exists.
  return base + suffix;
}

std::string GetParticleFxName(const std::string& base) { return ResolveFxName(base, "_particle.fx", ""); }
std::string GetEmiterFxName(const std::string& base) { return ResolveFxName(base, "_emiter.fx", ""); }
std::string GetSequenceFxName(const std::string& base) { return ResolveFxName(base, "_sequence.fx", ""); }
std::string GetTraceFxName(const std::string& base) { return ResolveFxName(base, "_trace.fx", ""); }
