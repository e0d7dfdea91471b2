/*
 * Animates sets of layout elements in and out together and swaps the icon of an interaction type.
 * OnInit gathers the numbered elements and takes over their animation events; SetPresented then
 * starts or turns round the animations, and OnNamedFrame settles the state bits when an end frame
 * is reached. The element lists and their state vectors run in parallel, so an index means the
 * same element in both. A count shared by all elements decides when the whole group hides, and
 * hiding it tells the owner.
 */
#include "race/HUD/Net/HUDTextPresenter.h"

#include <array>
#include <string>

#include "games/RoriRUR/Game/World/PhysicsMovie.h"

CRTTIGameScript<HUDTextPresenter> HUDTextPresenter::s_RTTI("HUDTextPresenter", HUDTextPresenter::kClassId,
                                                           &NoRTTIFields, IUIGroup::GetNativeClass());
CRTTIGameScript<IconUse> IconUse::s_RTTI("IconUse", IconUse::kClassId, &NoRTTIFields, IUIGroup::GetNativeClass());
CRTTIGameScript<HUDNet> HUDNet::s_RTTI("HUDNet", HUDNet::kClassId, &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {
// The numbered elements of one kind, from 0 up to the first missing number.
template <class T>
void Collect(IUIElement* root, const char* prefix, std::vector<T*>& out) {
  for (int n = 0;; ++n) {
    // An element of another type ends the scan just as a missing one does: TEXT_0, TEXT_1 and
    // TEXT_3 yield two entries.
    auto* element = dynamic_cast<T*>(root->FindElement((prefix + std::to_string(n)).c_str(), true));
    if (!element) return;
    out.push_back(element);
  }
}

// The returned pointer leads into the state vector and holds only until OnInit assigns that vector
// again.
template <class T>
uint8_t* StateOf(const IUIElementTimeLine* element, const std::vector<T*>& list, std::vector<uint8_t>& states) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == element) return &states[i];
  }
  return nullptr;
}

int FrameId(const IUIElementTimeLine* element, const char* name) { return element->GetNFIdByName(name); }
}  // namespace

void HUDTextPresenter::OnInit() {
  m_Texts.clear();
  m_Images.clear();
  m_Others.clear();
  Collect(this, "TEXT_", m_Texts);
  Collect(this, "IMAGE_", m_Images);
  Collect(this, "MASK_", m_Others);
  Collect(this, "GROUP_", m_Others);
  // The states are sized from the finished lists, and SetPresented below indexes them, so this
  // order has to stay.
  m_TextStates.assign(m_Texts.size(), kPresent);
  m_ImageStates.assign(m_Images.size(), kPresent);
  m_OtherStates.assign(m_Others.size(), kPresent);
  for (IUIText* text : m_Texts) text->SetAnimationSupervisor(this);
  for (IUIImage* image : m_Images) image->SetAnimationSupervisor(this);
  for (IUIElement* other : m_Others) other->SetAnimationSupervisor(this);
  SetPresented(false, true);
  IUIGroup::OnInit();
}

void HUDTextPresenter::OnHide() {
  IUIGroup::OnHide();
  if (m_Owner) m_Owner->OnPresenterHidden(this);
}

void HUDTextPresenter::SetPresented(bool show, bool immediate) {
  const auto apply = [&](IUIElement* element, uint8_t& state) {
    if (show) {
      ShowElement(element, state, immediate);
    } else {
      HideElement(element, state, immediate);
    }
  };
  for (size_t i = 0; i < m_Images.size(); ++i) apply(m_Images[i], m_ImageStates[i]);
  for (size_t i = 0; i < m_Texts.size(); ++i) apply(m_Texts[i], m_TextStates[i]);
  for (size_t i = 0; i < m_Others.size(); ++i) apply(m_Others[i], m_OtherStates[i]);
}

uint8_t* HUDTextPresenter::FindState(const IUIElementTimeLine* element) {
  if (uint8_t* state = StateOf(element, m_Images, m_ImageStates)) return state;
  if (uint8_t* state = StateOf(element, m_Texts, m_TextStates)) return state;
  return StateOf(element, m_Others, m_OtherStates);
}

uint8_t HUDTextPresenter::GetElementState(const IUIElement* element) const {
  uint8_t* state = const_cast<HUDTextPresenter*>(this)->FindState(element);
  return state ? *state : 0;
}

// The floor at zero absorbs hides of elements that were never counted as shown, such as those
// OnInit makes; each of these still hides the group.
void HUDTextPresenter::CountHidden() {
  --m_ShownCount;
  if (m_ShownCount > 0) return;
  m_ShownCount = 0;
  Hide();
}

// Progress made in one direction becomes the part skipped in the other. With Show 30% done and a
// Hide span of 0.5 seconds, the element enters Hide 0.35 seconds in and plays the remaining 0.15.
// If the start time or the span comes back negative, the position stays as it was, though
// kAnimating is already set.
void HUDTextPresenter::Reverse(IUIElement* element, uint8_t& state, const char* fromStart, const char* fromEnd,
                               const char* toStart, const char* toEnd) {
  double progress = element->GetAnimationProgress(FrameId(element, fromStart), FrameId(element, fromEnd));
  if (progress < 0.0) progress = 0.0;
  state |= kAnimating;
  const int start = FrameId(element, toStart);
  const double startTime = element->GetNamedFrameTime(start);
  const double span = element->GetTimeBetweenNamedFrames(start, FrameId(element, toEnd));
  if (startTime < 0.0 || span < 0.0) return;
  element->JumpToTime(startTime + (1.0 - progress) * span);
  element->PlayAnimation();
}

void HUDTextPresenter::ShowElement(IUIElement* element, uint8_t& state, bool immediate) {
  if (!element || !(state & kPresent)) return;
  element->Show();
  if (immediate) {
    element->JumpToNamedFrame(FrameId(element, "EndShow"), 0.0);
    state = static_cast<uint8_t>((state & ~kAnimating) | kFullyShown);
    return;
  }
  SetAnimationSpeed(1.0);
  // An idle element starts from the first frame unless it is fully shown, one that is hiding is
  // turned round, and one already on its way in is left alone.
  if (!(state & kAnimating)) {
    if (state & kFullyShown) return;
    element->JumpToNamedFrame(FrameId(element, "Show"), 0.0);
  } else if (state & kHiding) {
    Reverse(element, state, "Hide", "EndHide", "Show", "EndShow");
  } else {
    return;
  }
  // kHiding is not cleared when a hide ends, so it means something only together with kAnimating;
  // showing removes it here.
  state = static_cast<uint8_t>((state & ~(kHiding | kFullyShown)) | kAnimating);
  ++m_ShownCount;
  if (m_ShownCount > 0) Show();
}

void HUDTextPresenter::HideElement(IUIElement* element, uint8_t& state, bool immediate) {
  if (!element) return;
  if (immediate) {
    element->JumpToNamedFrame(FrameId(element, "EndHide"), 0.0);
    element->StopAnimation();
    state = static_cast<uint8_t>(state & ~(kAnimating | kFullyShown));
    CountHidden();
    element->Hide();
    return;
  }
  SetAnimationSpeed(1.0);
  // A hide already running is left alone, a running show is turned round, and a settled element
  // starts its Hide animation. An element in none of these states is hidden directly and counted
  // at once, because no EndHide will arrive for it.
  if (state & kAnimating) {
    if (state & kHiding) return;
    Reverse(element, state, "Show", "EndShow", "Hide", "EndHide");
  } else if (state & kFullyShown) {
    element->JumpToNamedFrame(FrameId(element, "Hide"), 0.0);
  } else {
    element->Hide();
    state = static_cast<uint8_t>(state & ~(kAnimating | kFullyShown));
    CountHidden();
    return;
  }
  // The count is not touched here; it drops when OnNamedFrame sees EndHide, which keeps the group
  // up until the animation is over.
  state = static_cast<uint8_t>((state & ~kFullyShown) | kAnimating | kHiding);
}

void HUDTextPresenter::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  uint8_t* state = FindState(timeline);
  // Events from timelines that are not in the lists are ignored.
  if (!state) return;
  if (frame == GetNFIdByName("EndShow")) {
    *state = static_cast<uint8_t>((*state & ~kAnimating) | kFullyShown);
  } else if (frame == GetNFIdByName("EndHide")) {
    *state = static_cast<uint8_t>(*state & ~(kAnimating | kFullyShown));
    CountHidden();
  }
}

// ---- the use icon ----

const char* IconUse::GetUseTypeTexture(int useType) {
  // Built once, so the answer stays valid for callers that keep it.
  static const std::array<qrv::string, kUseTypeCount> textures = [] {
    std::array<qrv::string, kUseTypeCount> names;
    for (int i = 0; i < kUseTypeCount; ++i) GetUseIconName(i, names[static_cast<size_t>(i)]);
    return names;
  }();
  // Types outside 0 to 35 give an empty name instead of indexing past the table.
  return useType >= 0 && useType < kUseTypeCount ? textures[static_cast<size_t>(useType)].c_str() : "";
}

void IconUse::OnInit() {
  m_Icon = dynamic_cast<IUIImage*>(FindElement("IconImage", true));
  IUIGroup::OnInit();
}

void IconUse::SetUseType(int useType) {
  if (!m_Icon || useType == m_UseType) return;
  m_Icon->SetTexture(GetUseTypeTexture(useType));
  m_UseType = useType;
  // While the icon is up a new type only swaps the texture; the Show animation plays just on the
  // change from hidden to shown.
  if (m_Shown) return;
  m_Shown = true;
  // The frames are the group's by name, played on the image.
  if (m_Icon->JumpToNamedFrame(GetNFIdByName("Show"), 0.0) < 0.0) Show();
}

void IconUse::Hide() {
  // The type is forgotten before the early return, so SetUseType does not take the same type after
  // a hide for a repeat.
  m_UseType = -1;
  if (!m_Shown) return;
  m_Shown = false;
  if (!m_Icon || m_Icon->JumpToNamedFrame(GetNFIdByName("Hide"), 0.0) < 0.0) IUIGroup::Hide();
}
