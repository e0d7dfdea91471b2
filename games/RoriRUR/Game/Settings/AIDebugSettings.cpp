/*
 * Moves the AI debug menu's choices to and from the profile store as three separate values, each
 * checked on its own when read. Without g_pTools both directions return at once and the fields
 * stay as they are.
 */
#include "games/RoriRUR/Game/Settings/AIDebugSettings.h"

#include "platform/engine/services/tools.h"

namespace {

constexpr const char* kTargetValue = "AIDebugTarget";
constexpr const char* kSwitchesValue = "AIDebugSwitches";
constexpr const char* kNameValue = "AIDebugName";

}  // namespace

void AIDebugSettings::Read() {
  if (!g_pTools) return;
  int target = 0;
  if (g_pTools->GetProfileValueInt(kTargetValue, target)) targetIndex = target;
  // A block of another length is not ours to guess at.
  if (g_pTools->GetProfileValueBinarySize(kSwitchesValue) == kSwitchCount) {
    g_pTools->GetProfileValueBinary(kSwitchesValue, switches.data(), kSwitchCount);
  }
  qrv::string name;
  // A null text pointer becomes the empty string, because assigning null to a std::string is
  // undefined.
  if (g_pTools->GetProfileValueText(kNameValue, name)) specificName = name.c_str() ? name.c_str() : "";
}

void AIDebugSettings::Write() const {
  if (!g_pTools) return;
  g_pTools->SetProfileValueInt(kTargetValue, targetIndex);
  g_pTools->SetProfileValueBinary(kSwitchesValue, switches.data(), kSwitchCount);
  g_pTools->SetProfileValueText(kNameValue, specificName.c_str());
}
