/*
 * Shows a trick's progress as a bar and as a looping sound whose volume follows the same value.
 * Callers use ShowComponent to open the meter, feed it through SetProgress and PlayProgressSound,
 * and close it with FinishProgress, which starts the hide animation; the group's "EndHide" frame
 * then leads to the real Hide. The loop's handle is the shared sound state, with 0 meaning that no
 * loop is held.
 */
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeatProgress.h"

#include <algorithm>
#include <cctype>

#include "foundation/TextUtils.h"
#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/services/tools.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"

CRTTIGameScript<HUDKelvoBoostFeatProgress> HUDKelvoBoostFeatProgress::s_RTTI(
    "HUDKelvoBoostFeatProgress", HUDKelvoBoostFeatProgress::kClassId, &NoRTTIFields, &HUDComponent::s_RTTI);

const std::string HUDKelvoBoostFeatProgress::kLoopSound = "sidewinder_loop.wav";
const std::string HUDKelvoBoostFeatProgress::kStartSound = "sidewinder_start.wav";
const std::string HUDKelvoBoostFeatProgress::kEndSound = "sidewinder_end.wav";

namespace {

// Checks for handle 0 and for absent tools first, so callers can pass m_LoopSound as it is.
bool StillPlays(int handle) { return handle != 0 && g_pTools && g_pTools->IsSoundPlaying(handle); }

}  // namespace

void HUDKelvoBoostFeatProgress::OnInit() {
  m_Group = BindElement<IUIGroup>("ID_GROUP");
  m_Bar = BindElement<IUIImage>("ID_PROGRESS_MASK");
  m_Icon = BindElement<IUIImage>("ID_KINECT_ICON");
  m_Text = BindElement<IUIText>("ID_TEXT");
  // The group's "EndHide" ends the meter here.
  if (m_Group) m_Group->SetAnimationSupervisor(this);
  SetProgress(0.0f);
  HUDComponent::OnInit();
}

void HUDKelvoBoostFeatProgress::ShowComponent() {
  if (!IsVisible()) {
    Show();
    SetCanUpdate(true);
  }
  m_Shown = true;
  if (m_Group) m_Group->JumpToNamedFrame(GetNFIdByName("Show"), 0.0);
  if (m_Icon) m_Icon->SetVisible(false);
  // A time of -1 means no trigger: even at time 0 the difference is 1 second, beyond the 0.5 the
  // icon stays visible.
  m_IconTime = -1.0f;
}

void HUDKelvoBoostFeatProgress::Hide() {
  HUDComponent::Hide();
  m_IconTime = -1.0f;
  m_Shown = false;
  StopProgressSound();
}

void HUDKelvoBoostFeatProgress::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // Other timelines and other frames are ignored, so the meter disappears only after its group has
  // finished fading.
  if (m_Group && timeline == m_Group && frame == GetNFIdByName("EndHide")) Hide();
}

void HUDKelvoBoostFeatProgress::FinishProgress() {
  if (m_Group && m_Shown) m_Group->JumpToNamedFrame(GetNFIdByName("Hide"), 0.0);
  // Cleared at once, so a second call during the hide animation does not restart it.
  m_Shown = false;
  StopProgressSound();
  // A completed trick starts the next from nothing; an unfinished one keeps
  // its place for when the module comes back.
  if (m_Progress > 0.95f) m_Progress = 0.0f;
}

void HUDKelvoBoostFeatProgress::SetFeatText(const std::string& key) {
  if (!m_Text) return;
  m_Text->SetTextExplicit(UpperCase(hud_hint_texts::Translate(key.c_str())).c_str());
}

void HUDKelvoBoostFeatProgress::UpdateKinectIcon(bool trigger) {
  const float now = static_cast<float>(GetTime());
  if (trigger) m_IconTime = now;
  if (m_Icon) m_Icon->SetVisible(now - m_IconTime < kIconShowTime);
}

void HUDKelvoBoostFeatProgress::SetProgress(float value) {
  // Out-of-range input is limited, so 1.4 gives a full bar and -0.2 an empty one. Only the width
  // is scaled.
  m_Progress = std::clamp(value, 0.0f, 1.0f);
  if (m_Bar) m_Bar->SetScale(vec3(m_Progress, 1.0f, 1.0f));
}

void HUDKelvoBoostFeatProgress::PlayProgressSound(int feat) {
  // A loop that ended by itself leaves a stale handle, which would otherwise keep a new loop from
  // starting.
  if (m_LoopSound != 0 && !StillPlays(m_LoopSound)) m_LoopSound = 0;
  if (m_LoopSound == 0) {
    // The feat is recorded only when a loop starts; calls made while it plays just adjust the
    // volume.
    m_Feat = feat;
    m_LoopSound = SoundPlaySound2D(this, kLoopSound.c_str(), true, 1.0f, kSoundGroup, 0);
    SoundPlaySound2D(this, kStartSound.c_str(), false, 1.0f, kSoundGroup, 0);
  }
  // The volume runs from 0.1 at no progress, so the loop is audible from the start, to 1.0 at a
  // full bar.
  if (m_LoopSound != 0) SoundSetVolume(kSoundGroup, m_LoopSound, 0.1f + 0.9f * LinearStep(0.0f, 1.0f, m_Progress));
}

void HUDKelvoBoostFeatProgress::StopProgressSound() {
  if (StillPlays(m_LoopSound)) StopSound(m_LoopSound, 0.0f);
  // Cleared even if the sound had already ended, so the next PlayProgressSound starts a fresh
  // loop.
  m_LoopSound = 0;
}

void HUDKelvoBoostFeatProgress::OnActivateOnModule() {
  HUDComponent::OnActivateOnModule();
  // Deactivation dropped the loop, so kept progress starts it again for the remembered feat, start
  // sound included.
  if (m_Progress > 0.0f) PlayProgressSound(m_Feat);
}

void HUDKelvoBoostFeatProgress::OnDeactivateOnModule() {
  StopProgressSound();
  HUDComponent::OnDeactivateOnModule();
}

void HUDKelvoBoostFeatProgress::GetResourcesUsed(std::vector<std::string>& list) const {
  HUDComponent::GetResourcesUsed(list);
  AddProgressResources(list);
}

void HUDKelvoBoostFeatProgress::AddProgressResources(std::vector<std::string>& list) {
  list.push_back(kStartSound);
  list.push_back(kEndSound);
  list.push_back(kLoopSound);
  for (int feat = 0; feat < kBoostFeatCount; ++feat) {
    const std::string name = GetBoostFeatName(feat);
    list.push_back(name + "_end.wav");
    std::string line = "commentator_" + name + ".wav";
    // Only the commentator line is lower-cased; the end sound keeps the feat name's case. The
    // unsigned char parameter matters because tolower is undefined for negative values.
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    list.push_back(line);
  }
}
