/*
 * Builds and compares the text records: a sprite text is marked changed on construction, and both
 * comparisons treat a null record as unequal.
 */
#include "games/RoriRUR/Game/Campaign/TextRecords.h"

SpriteTextInfo::SpriteTextInfo(const std::wstring& text, float scale, const vec3& colour, bool flag)
    : m_Text(text), m_Scale(scale), m_Colour(colour), m_Flag(flag) {
  SetChanged(true);
}

// Scale and colour are compared exactly, with no tolerance.
bool SpriteTextInfo::Equals(const SpriteTextInfo* other) const {
  return other && m_Text == other->m_Text && m_Colour.x == other->m_Colour.x && m_Colour.y == other->m_Colour.y &&
         m_Colour.z == other->m_Colour.z && m_Scale == other->m_Scale && m_Flag == other->m_Flag;
}

bool ObjectiveTextInfo::Equals(const ObjectiveTextInfo* other) const {
  return other && !m_Text.empty() && m_Text == other->m_Text && m_Flag == other->m_Flag;
}
