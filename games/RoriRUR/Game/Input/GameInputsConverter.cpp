#include "games/RoriRUR/Game/Input/GameInputsConverter.h"

#include <iterator>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Vehicles/InputConverter.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<GameInputsConverter> GameInputsConverter::s_RTTI("GameInputsConverter", GameInputsConverter::kClassId,
                                                                 &NoRTTIFields, &GameObject::s_RTTI);

namespace {

constexpr int kPadA = 0xF00;
constexpr int kPadB = 0xF01;
constexpr int kDpadUp = 0xF0A;
constexpr int kDpadDown = 0xF0B;
constexpr int kDpadLeft = 0xF0C;
constexpr int kDpadRight = 0xF0D;
constexpr int kMenuPad = 0;
// Plain halves of the axes: no whole-axis remap.
constexpr int kAxisMode = 0;

struct AxisConverterRow {
  int axis;
  int half;
  int key;
};

// The left stick (kept out of the held query) and the triggers.
constexpr AxisConverterRow kActiveAxes[] = {
    {1, 1, kDpadUp}, {1, -1, kDpadDown}, {0, 1, kDpadRight}, {0, -1, kDpadLeft}, {2, 1, 0xF10}, {5, 1, 0xF11},
};
constexpr int kStickConverters = 4;
// After the two face buttons that may swap.
constexpr int kPlainButtons[] = {0xF02, 0xF03, 0xF07, 0xF06, kDpadLeft, kDpadRight,
                                 kDpadUp, kDpadDown, 0xF04, 0xF05, 0xF08, 0xF09};
// Both sticks' directions, named by their stick key codes.
constexpr AxisConverterRow kNamingAxes[] = {
    {1, 1, 0xF14}, {1, -1, 0xF15}, {0, 1, 0xF13}, {0, -1, 0xF12},
    {4, 1, 0xF18}, {4, -1, 0xF19}, {3, 1, 0xF17}, {3, -1, 0xF16},
};

GameInputsConverter* g_pMenuInputsConverter = nullptr;

int OppositeDpad(int code) {
  switch (code) {
    case kDpadUp:
      return kDpadDown;
    case kDpadDown:
      return kDpadUp;
    case kDpadLeft:
      return kDpadRight;
    case kDpadRight:
      return kDpadLeft;
    default:
      return -1;
  }
}

}  // namespace

GameInputsConverter::~GameInputsConverter() {
  if (g_pMenuInputsConverter == this) g_pMenuInputsConverter = nullptr;
}

GameInputsConverter* GameInputsConverter::GetMenuConverter() { return g_pMenuInputsConverter; }
void GameInputsConverter::SetMenuConverter(GameInputsConverter* converter) { g_pMenuInputsConverter = converter; }

void GameInputsConverter::OnCreate() {
  GameObject::OnCreate();
  CreateConverters();
  g_pMenuInputsConverter = this;
}

void GameInputsConverter::CreateConverters() {
  const auto axis = [this](const AxisConverterRow& row) -> InputConverter* {
    auto* converter = dynamic_cast<InputConverterJoyAxis*>(CreateObject(&InputConverterJoyAxis::s_RTTI, true, nullptr));
    if (converter) converter->Setup(kMenuPad, row.axis, row.half, kAxisMode, row.key);
    return converter;
  };
  const auto button = [this](int code, int key) -> InputConverter* {
    auto* converter =
        dynamic_cast<InputConverterJoyButton*>(CreateObject(&InputConverterJoyButton::s_RTTI, true, nullptr));
    if (converter) converter->Setup(code, key);
    return converter;
  };
  for (size_t i = 0; i < std::size(kActiveAxes); ++i) {
    InputConverter* converter = axis(kActiveAxes[i]);
    if (!converter) continue;
    if (i < kStickConverters) converter->Mark();
    m_Active.push_back(converter);
  }
  // The menus take the first face button as accept and the second as back,
  // whichever of the two the platform accepts with.
  const bool acceptFirst = !g_pTools || g_pTools->GetPadAcceptButton() == kPadA;
  for (InputConverter* converter : {button(kPadA, acceptFirst ? kPadA : kPadB), button(kPadB, acceptFirst ? kPadB : kPadA)}) {
    if (converter) m_Active.push_back(converter);
  }
  for (int code : kPlainButtons) {
    if (InputConverter* converter = button(code, code)) m_Active.push_back(converter);
  }
  for (const AxisConverterRow& row : kNamingAxes) {
    if (InputConverter* converter = axis(row)) m_Naming.push_back(converter);
  }
  for (const std::vector<InputConverter*>* set : {&m_Active, &m_Naming}) {
    for (const InputConverter* converter : *set) m_ConverterIds.push_back(converter->GetID());
  }
}

void GameInputsConverter::DeleteConverters() {
  // The level may have taken some converters with it already: they are
  // asked for by id, never through a pointer that may be gone.
  std::vector<int> ids;
  ids.swap(m_ConverterIds);
  m_Active.clear();
  m_Naming.clear();
  if (!g_pObjectManager) return;
  for (int id : ids) {
    if (IGSObject* converter = g_pObjectManager->FindObjectByID(id)) g_pObjectManager->DeleteObject(converter);
  }
}

void GameInputsConverter::OnDestroy() {
  if (m_bEnabled && g_pTools) g_pTools->SetPadKeysConverted(false);
  m_bEnabled = false;
  DeleteConverters();
  if (g_pMenuInputsConverter == this) g_pMenuInputsConverter = nullptr;
  GameObject::OnDestroy();
}

void GameInputsConverter::SetEnabled(bool on) {
  if (on == m_bEnabled) return;
  m_bEnabled = on;
  if (on) {
    RegisterJoyAxisRequest();
    RegisterJoyButtonRequest();
  } else {
    UnregisterJoyAxisRequest();
    UnregisterJoyButtonRequest();
  }
  // While the converters run, the menus hear the pad through their keys.
  if (g_pTools) g_pTools->SetPadKeysConverted(on);
  for (InputConverter* converter : m_Active) converter->SetEnabled(on);
}

void GameInputsConverter::Reset() {
  if (!m_bEnabled) return;
  SetEnabled(false);
  SetEnabled(true);
}

int GameInputsConverter::GetPadKeyForAxis(int pad, int axis, int half) const {
  for (const std::vector<InputConverter*>* set : {&m_Naming, &m_Active}) {
    for (const InputConverter* converter : *set) {
      if (converter->IsSameBinding(pad, axis, half)) return converter->GetKey();
    }
  }
  return -1;
}

bool GameInputsConverter::IsPadKeyHeld(int key) const {
  for (const InputConverter* converter : m_Active) {
    if (converter->GetKey() == key && !converter->IsMarked()) return converter->IsPressed();
  }
  return false;
}

// Pad events are heard, never taken: the game's input controller hears them too.
bool GameInputsConverter::OnInputJoyAxis(int pad, int axis, float value) {
  if (!m_bEnabled) return false;
  for (InputConverter* converter : m_Active) converter->OnJoyAxis(pad, axis, value);
  return false;
}

bool GameInputsConverter::OnInputJoyButton(int pad, int code, bool pressed) {
  if (!m_bEnabled) return false;
  // A D-pad press ends a held opposite direction before it counts itself.
  const int opposite = pressed ? OppositeDpad(code) : -1;
  if (opposite != -1) {
    for (InputConverter* converter : m_Active) converter->OnJoyButton(pad, opposite, false);
  }
  for (InputConverter* converter : m_Active) converter->OnJoyButton(pad, code, pressed);
  return false;
}
