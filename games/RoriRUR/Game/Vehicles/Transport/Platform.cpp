#include "games/RoriRUR/Game/Vehicles/Transport/Platform.h"

#include <cmath>
#include <cstdio>

CRTTIGameScript<Platform> Platform::s_RTTI("Platform", Platform::kClassId, &Platform::RegisterFields,
                                           &ModelObject::s_RTTI);

void Platform::OnCreate() {
  // The model part marks it saveable when a movie holds it.
  ModelObject::OnCreate();
  m_vScale = GetLocalScale();
  ChangePhysicsType(0);
  SetFlag(kCreateControlFlags);
  m_fStartY = GetWorldPosition().y;
  ActivateOnModule();
}

void Platform::OnActivateOnModule() {
  ModelObject::OnActivateOnModule();
  RegisterFrameHandler(kFrameHandlerMask);
}

// The top of each trip is where a half period starts; the bottom five
// seconds later.
void Platform::OnFrame() {
  const float t = static_cast<float>(GetTime());
  if (t > m_fSwingStart + kPeriod) m_fSwingStart = t;
  const float h = std::fabs((m_fSwingStart + kHalfPeriod - t) * m_fSwingSpeed);
  m_vPosition = GetWorldPosition();
  m_vPosition.y = m_fStartY + h;
  m_vUp = vec3(0.0f, 1.0f, 0.0f);
  m_vForward = vec3(0.0f, 0.0f, 1.0f);
  FromUpForwardPos(m_vUp, m_vForward, m_vPosition);
  SetLocalScale(m_vScale);
}

void Platform::DescribeState(std::string& out) {
  char text[96];
  std::snprintf(text, sizeof text, "height=%.1f base=%.1f", static_cast<double>(GetWorldPosition().y - m_fStartY),
                static_cast<double>(m_fStartY));
  out += text;
}
