/*
 * Reads each feat's look from a script into a map, and ShowBoostFeat later puts that emblem, title
 * and points on the layout parts bound in OnInit. Combos take a separate path: AddComboPoints
 * raises a running total until OnComboLanded or OnComboCrashed plays a verdict through EndCombo,
 * which sets the total back to zero. OnInit must run before a feat can show, since it fills both
 * the feat list and the element pointers. Listening to the feat manager follows module activation,
 * and OnPostUpdate tries again during a race if that did not succeed.
 */
#include "race/HUD/Widgets/Boost/HUDKelvoBoostFeat.h"

#include <algorithm>
#include <string>

#include "foundation/TextUtils.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"

CRTTIGameScript<HUDKelvoBoostFeat> HUDKelvoBoostFeat::s_RTTI("HUDKelvoBoostFeat", HUDKelvoBoostFeat::kClassId,
                                                             &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {

// These are text keys handed to SetText; the feat titles are translated first and go through
// SetTextExplicit instead.
constexpr const char* kComboHeader = "&Hud_BoostFeatCombo_Header&";
constexpr const char* kComboHeaderLanded = "&Hud_BoostFeatCombo_HeaderLanded&";
constexpr const char* kComboHeaderCrashed = "&Hud_BoostFeatCombo_HeaderCrashed&";
const char* const kFeatFiles[] = {"BoostFeatFlame.mat", "BoostFeatMaskTurbo.mat", "BoostFeatMaskImgTurbo.mat",
                                  "boostfit_flame_a.dds", "endrace.dds"};

// Tolerates a missing group, so EndCombo can call it without a check of its own.
void JumpChildren(IUIElement* group, int frame) {
  if (!group) return;
  for (IUIElement* child : group->GetChildren()) {
    if (child) child->JumpToNamedFrame(frame, 0.0);
  }
}

void SetVisibleIf(IUIElement* element, bool visible) {
  if (element) element->SetVisible(visible);
}

}  // namespace

void HUDKelvoBoostFeat::LoadDescriptions() {
  ScriptRef script = LoadScript(kScriptPath);
  // The loop walks a copy of the reference, so script still names the head of the list when it is
  // released below.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Feat")) continue;
    const int feat = GetBoostFeatByName(keyword.GetString(0).c_str());
    // One entry per Feat block: a feat described twice is listed twice here but has a single
    // description in the map.
    m_FeatList.push_back(feat);
    // Declared inside the loop so that nothing carries over from the previous feat: a block
    // without BurningTime gets 0, and one without TextDown an empty string.
    BoostFeatDescription description;
    for (ScriptRef entry = keyword.Child(); entry; entry = entry.Next()) {
      if (entry.IsKeyword("Emblem")) {
        description.emblem = entry.GetString(0).c_str();
      } else if (entry.IsKeyword("TextUp")) {
        description.textUp = entry.GetString(0).c_str();
      } else if (entry.IsKeyword("TextDown")) {
        description.textDown = entry.GetString(0).c_str();
      } else if (entry.IsKeyword("BurningTime")) {
        description.burningTime = entry.GetInt(0);
      }
    }
    // A feat named again takes the later block whole.
    m_Descriptions[feat] = description;
  }
  script.Release();
}

void HUDKelvoBoostFeat::OnInit() {
  // LoadDescriptions only appends, so without this a second OnInit would double the list.
  m_FeatList.clear();
  LoadDescriptions();
  m_FeatGroup = BindElement<IUIGroup>("G_Boostfeat");
  m_ComboGroup = BindElement<IUIGroup>("G_Combo");
  m_Emblem = BindElement<IUIImage>("I_Boostfeat_Emblem");
  m_Upper = BindElement<IUIText>("T_Boostfeat_Upper");
  m_Lower = BindElement<IUIText>("T_Boostfeat_Lower");
  m_Points = BindElement<IUIText>("T_Boostfeat_Exp");
  m_Repeated = BindElement<IUIText>("T_Boostfeat_Repeated");
  m_Background = BindElement<IUIImage>("I_Boostfeat_Bg");
  m_BackgroundRepeated = BindElement<IUIImage>("I_Boostfeat_BgRepeated");
  m_Glow = BindElement<IUIImage>("I_Boostfeat_Bg_Glow");
  m_ComboPoints = BindElement<IUIText>("T_BoostfeatCombo_Exp");
  m_ComboHeader = BindElement<IUIText>("T_BoostfeatCombo_Header");
  if (m_ComboHeader) m_ComboHeader->SetTextPosFlags(kHeaderTextFlags);
  // The combo panel hears when its total's text has played its verdict.
  if (m_ComboPoints) m_ComboPoints->SetAnimationSupervisor(this);
  // Applies the race state at once, so that the title lines, emblem and background do not wait for
  // the first post-update to be hidden or shown.
  OnPostUpdate();
  HUDComponent::OnInit();
}

const BoostFeatDescription* HUDKelvoBoostFeat::FindDescription(int feat) const {
  const auto found = m_Descriptions.find(feat);
  return found == m_Descriptions.end() ? nullptr : &found->second;
}

void HUDKelvoBoostFeat::RegisterListener() {
  GameModeKelvo* mode = CurrentRaceMode();
  // The mode or its manager may not exist yet. The flag then stays false, which is what makes
  // OnPostUpdate try again.
  if (!mode || !mode->GetBoostFeatManager()) return;
  mode->GetBoostFeatManager()->RegisterListener(this);
  m_ListenerRegistered = true;
}

void HUDKelvoBoostFeat::UnregisterListener() {
  GameModeKelvo* mode = CurrentRaceMode();
  // The flag lets both deactivation and destruction call this: once the first has unregistered,
  // the second returns here.
  if (!m_ListenerRegistered || !mode || !mode->GetBoostFeatManager()) return;
  mode->GetBoostFeatManager()->UnregisterListener(this);
  m_ListenerRegistered = false;
}

void HUDKelvoBoostFeat::OnActivateOnModule() {
  HUDComponent::OnActivateOnModule();
  RegisterListener();
}

void HUDKelvoBoostFeat::OnDeactivateOnModule() {
  UnregisterFrameHandler();
  UnregisterListener();
  HUDComponent::OnDeactivateOnModule();
}

void HUDKelvoBoostFeat::OnDestroy() {
  UnregisterListener();
  HUDComponent::OnDestroy();
}

void HUDKelvoBoostFeat::OnPostUpdate() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  const bool running = mode->IsRaceRunning();
  // A layout without one of these parts still races.
  for (IUIElement* element : {static_cast<IUIElement*>(m_Upper), static_cast<IUIElement*>(m_Lower),
                              static_cast<IUIElement*>(m_Emblem), static_cast<IUIElement*>(m_Background)}) {
    SetVisibleIf(element, running);
  }
  // The flag keeps this from registering again on every frame of a running race.
  if (running && !m_ListenerRegistered) RegisterListener();
}

void HUDKelvoBoostFeat::Show() {
  // Showing and enabling updates happen only on the change from hidden, while the "Show" animation
  // restarts on each call.
  if (!IsVisible()) {
    IUIGroup::Show();
    SetCanUpdate(true);
  }
  JumpToNamedFrame(GetNFIdByName("Show"), 0.0);
}

void HUDKelvoBoostFeat::Hide() {
  if (!m_Emblem) return;
  if (IsVisible()) {
    IUIGroup::Hide();
    SetCanUpdate(false);
  }
  JumpToNamedFrame(GetNFIdByName("Hide"), 0.0);
}

void HUDKelvoBoostFeat::ShowBoostFeat(const std::string& name, int points, bool repeated) {
  const int feat = GetBoostFeatByName(name);
  // A name the script did not describe is logged and leaves the pop-up as it was, because nothing
  // has been written to it yet.
  if (std::find(m_FeatList.begin(), m_FeatList.end(), feat) == m_FeatList.end()) {
    CrashLog("[HUDKelvoBoostFeat::GetBoostFeat] No such boostfeat : %d\n", feat);
    return;
  }
  const BoostFeatDescription* found = FindDescription(feat);
  if (!found) return;
  const BoostFeatDescription& description = *found;
  if (m_Emblem) m_Emblem->SetTexture(description.emblem.c_str());
  const std::wstring upper = UpperCase(hud_hint_texts::Translate(description.textUp.c_str()));
  const std::wstring lower = UpperCase(hud_hint_texts::Translate(description.textDown.c_str()));
  if (m_Upper) m_Upper->SetTextExplicit(upper.c_str());
  // A feat whose two lines read the same after translation and upper-casing shows its title once,
  // with the lower line blank.
  if (m_Lower) m_Lower->SetTextExplicit(lower != upper ? lower.c_str() : L"");
  if (m_Points) m_Points->SetTextExplicit(std::to_wstring(points).c_str());
  // The glow takes the background's current texture as its mask, so it follows the shape of
  // whatever background the layout uses.
  if (m_Background && m_Glow) m_Glow->SetMaskTexture(m_Background->GetTextureName());
  // Stored before the group check, so GetBurningTime is right even for a layout without the feat
  // group.
  m_BurningTime = description.burningTime;
  if (!m_FeatGroup) return;
  const int show = GetNFIdByName("Show");
  for (IUIElement* child : m_FeatGroup->GetChildren()) {
    if (!child) continue;
    // Children are matched by pointer. If a layout lacks the repeated parts, those members are
    // null and match nothing, since null children were skipped above.
    const bool repeatedPart = child == m_Repeated || child == m_BackgroundRepeated;
    // A first-time feat leaves the repeated parts untouched; they are neither animated nor shown
    // here.
    if (repeatedPart && !repeated) continue;
    child->JumpToNamedFrame(show, 0.0);
    child->Show();
  }
}

void HUDKelvoBoostFeat::AddComboPoints(int points) {
  // Gains of 100 and then 250 show "100" and then "350"; the panel displays the sum, not the
  // latest gain.
  m_ComboTotal += points;
  // Puts the running header back, since an earlier combo may have left "landed" or "crashed"
  // there.
  if (m_ComboHeader) m_ComboHeader->SetText(kComboHeader);
  if (m_ComboGroup) {
    // A panel already on screen only plays its gain animation. A hidden one has to be shown first,
    // together with its children, and starts from "Show".
    if (m_ComboGroup->IsVisible()) {
      JumpChildren(m_ComboGroup, GetNFIdByName("PointsGained"));
    } else {
      m_ComboGroup->Show();
      const int show = GetNFIdByName("Show");
      for (IUIElement* child : m_ComboGroup->GetChildren()) {
        if (!child) continue;
        child->JumpToNamedFrame(show, 0.0);
        child->Show();
      }
    }
  }
  if (m_ComboPoints) m_ComboPoints->SetTextExplicit(std::to_wstring(m_ComboTotal).c_str());
}

void HUDKelvoBoostFeat::EndCombo(const char* frame, const char* header, const char* sound) {
  // A layout without the combo panel still hears the verdict.
  JumpChildren(m_ComboGroup, GetNFIdByName(frame));
  if (m_ComboHeader) m_ComboHeader->SetText(header);
  SoundPlaySound2D(this, sound, false, 1.0f, kSoundGroup, 0);
  // Only the number is cleared. The total's text keeps the final sum on screen while the verdict
  // plays.
  m_ComboTotal = 0;
}

void HUDKelvoBoostFeat::OnComboLanded() { EndCombo("ComboSuccess", kComboHeaderLanded, kLandedSound); }

void HUDKelvoBoostFeat::OnComboCrashed() {
  // With no points collected there is no combo to lose, so a crash then changes no header and
  // plays no sound.
  if (m_ComboTotal <= 0) return;
  EndCombo("ComboFail", kComboHeaderCrashed, kCrashedSound);
}

void HUDKelvoBoostFeat::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  if (!m_ComboGroup || frame != m_ComboGroup->GetNFIdByName("ComboSuccess")) return;
  // Waits for the total's own text to report the frame, so the panel stays up until then. Once it
  // is hidden, the next AddComboPoints takes the opening path again.
  if (timeline && timeline == m_ComboPoints) m_ComboGroup->Hide();
}

void HUDKelvoBoostFeat::GetResourcesUsed(std::vector<std::string>& list) const {
  HUDComponent::GetResourcesUsed(list);
  // The context level is preferred, with the widget's own level as fallback. If both are null, no
  // textures are registered but the file list is still filled.
  ILevel* level = GetContextLevel() ? GetContextLevel() : GetLevel();
  // The script is read afresh rather than taken from m_Descriptions, so this works on a widget
  // whose OnInit has not run.
  ScriptRef script = LoadScript(kScriptPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Feat")) continue;
    for (ScriptRef entry = keyword.Child(); entry; entry = entry.Next()) {
      std::string texture;
      if (entry.IsKeyword("EmblemTop") || entry.IsKeyword("Fire")) {
        texture = entry.GetString(0).c_str();
      } else if (entry.IsKeyword("Emblem") || entry.IsKeyword("Text") || entry.IsKeyword("TextBlank")) {
        texture = entry.GetString(4).c_str();
      }
      if (level) level->AddUIResourceTextureId(texture.c_str());
    }
  }
  script.Release();
  if (level) {
    level->AddUIResourceTextureId("BoostFeat_TireTracks");
    level->AddUIResourceTextureId("BoostFeat_Splash");
  }
  for (const char* file : kFeatFiles) list.push_back(file);
}
