/*
 * Turns an objective location's icon type and group into a marker's texture, size, colours and
 * label. OnInit finds the two child widgets, SetLocation only stores the source, and Refresh
 * pushes its current state into them. Filtering works through opacity alone, so a filtered marker
 * keeps its alpha and its place in the map.
 */
#include "ui/Widgets/Maps/UILocation.h"

#include <array>

#include "games/RoriRUR/Game/Objectives/ObjectiveLocations.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Maps/UILocationMap.h"

CRTTIGameScript<UILocation> UILocation::s_RTTI("UILocation", UILocation::kClassId, &NoRTTIFields,
                                               IUIGroup::GetNativeClass());
CRTTIGameScript<MapWaypoint> MapWaypoint::s_RTTI("MapWaypoint", MapWaypoint::kClassId, &NoRTTIFields,
                                                 &UILocation::s_RTTI);

namespace {

constexpr std::array<vec3, 4> kIconSizes = {vec3(36.0f, 36.0f, 0.0f), vec3(30.0f, 30.0f, 0.0f),
                                            vec3(21.0f, 33.0f, 0.0f), vec3(18.0f, 30.0f, 0.0f)};
constexpr std::array<vec4, 5> kColours = {
    vec4(0.94921875f, 0.078125f, 0.078125f, 1.0f), vec4(0.16796875f, 0.5f, 0.99609375f, 1.0f),
    vec4(0.0f, 1.0f, 0.0f, 1.0f), vec4(1.0f, 1.0f, 0.0f, 1.0f), vec4(1.0f, 1.0f, 1.0f, 1.0f)};
constexpr int kWhite = 4;

// Negative types count as the last one too: -1 and 40 both become 34, which is drawn 36 by 36 and
// white.
int TableIconType(int iconType) { return iconType < 0 || iconType > UILocation::kLastIconType ? UILocation::kLastIconType : iconType; }

int SizeClass(int iconType) {
  switch (TableIconType(iconType)) {
    case 11:
    case 12:
      return 3;
    case 32:
    case 33:
      return 1;
    default:
      return 0;
  }
}

int ColourClass(int iconType) {
  switch (TableIconType(iconType)) {
    case 1:
    case 9:
    case 11:
    case 28:
      return 0;
    case 3:
    case 10:
    case 12:
    case 29:
      return 1;
    case 2:
      return 2;
    case 4:
      return 3;
    default:
      return kWhite;
  }
}

}  // namespace

vec3 UILocation::IconSize(int iconType) { return kIconSizes[static_cast<size_t>(SizeClass(iconType))]; }

vec4 UILocation::IconColour(int iconType) { return kColours[static_cast<size_t>(ColourClass(iconType))]; }

vec4 UILocation::GroupColour(int group) {
  // Groups and entries are crossed: group 1 takes entry 1, blue, group 2 takes entry 0, red, and
  // other groups are white.
  return kColours[group == 1 ? 1u : group == 2 ? 0u : static_cast<size_t>(kWhite)];
}

void UILocation::OnInit() {
  m_Icon = dynamic_cast<IUIImage*>(FindElement("ICON", true));
  if (m_Icon) m_Icon->PlayAnimation();
  m_Info = dynamic_cast<IUIText*>(FindElement("INFO", true));
}

void UILocation::OnDestroy() {
  if (m_OwnerMap) m_OwnerMap->ForgetMarker(this);
  m_OwnerMap = nullptr;
}

void UILocation::SetLocation(IObjectiveLocation* location) {
  m_Location = location;
  // A null location leaves the layer at its last value.
  if (location) m_Layer = location->GetLocationLayer();
}

void UILocation::Refresh(int filterGroup) {
  if (m_Location) {
    if (m_Icon) {
      m_Icon->SetTexture(LocationIconTexture(*m_Location, GetLevel()).c_str());
      m_Icon->SetColor(IconColour(m_Location->GetLocationIconType()));
      LayoutIcon();
    }
    if (m_Info) {
      m_Info->SetTextExplicit(LocationDisplayText(*m_Location).c_str());
      m_Info->SetTextColor(GroupColour(LocationGroup(*m_Location)));
    }
  }
  ApplyOpacity();
  // A filter of 0 leaves m_InFilter as it was, unlike a direct ApplyFilterGroup(0), which sets it.
  if (filterGroup != 0) ApplyFilterGroup(filterGroup);
}

void UILocation::LayoutIcon() {
  if (!m_Icon || !m_Location) return;
  const vec3 size = IconSize(m_Location->GetLocationIconType());
  m_Icon->SetSize(size);
  // Centres the icon in the marker: type 11 is 18 by 30, so in a 40 by 40 marker it stands at (11,
  // 5).
  m_Icon->SetRelativePos((GetWidth() - size.x) * 0.5f, (GetHeight() - size.y) * 0.5f);
  m_Icon->SetSpriteMaterial("sprite.mat");
}

void UILocation::SetAlpha(float alpha) {
  // Stored even while the marker is filtered out and its opacity is 0, so it comes back at this
  // alpha.
  m_Alpha = alpha;
  ApplyOpacity();
}

void UILocation::ApplyFilterGroup(int filterGroup) {
  // A marker without a location passes only filter 0.
  m_InFilter = filterGroup == 0 || (m_Location && LocationGroup(*m_Location) == filterGroup);
  ApplyOpacity();
}

std::string UILocation::toString() const {
  return std::string("UILOC ") + GetRTTI()->GetClassNameA() + ", " +
         (m_Location ? m_Location->GetLocationDebugName() : std::string());
}
