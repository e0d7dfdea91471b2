/*
 * Gives the widget tests a screen that records the messages it receives, and turns the UI trace
 * into lists of sounds. The screen's type record carries a factory, so a layout can name the class
 * and have it built. Messages are stored with the sender's name resolved on arrival, and tests
 * later filter them by type. The sound helpers share one parser, which reads the trace afresh on
 * each call.
 */
#include "tests/ui/Widgets/WidgetGameFixture.h"

#include <cstdlib>
#include <sstream>

namespace widget_test {
namespace {
CRTTIObject* CreateWidgetTestScreen() { return new WidgetTestScreen; }
// Forces the type record to be built while the program loads, before a test boots a layout naming
// the class.
[[maybe_unused]] const CRTTI* const kScreenAtLoad = WidgetTestScreen::GetNativeClass();
}  // namespace

CRTTI* WidgetTestScreen::GetNativeClass() {
  static CRTTI record("WidgetTestScreen", 0x1F120, nullptr, &UIScreen::s_RTTI, nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(WidgetTestScreen)), &CreateWidgetTestScreen);
  return &record;
}

bool WidgetTestScreen::ProcessMessage(const EUIMessage::SUIMessage* message) {
  if (!message) return false;
  const IUIElement* sender = GetElementByObjectId(message->senderId);
  received.push_back({message->type, sender ? sender->GetName() : "?", message->value});
  return false;
}

std::vector<std::string> WidgetTestScreen::Received(std::initializer_list<int> types) const {
  std::vector<std::string> out;
  for (const SReceived& message : received) {
    for (int type : types) {
      if (message.type == type) {
        out.push_back(std::to_string(type) + ":" + message.sender + ":" + std::to_string(message.value));
      }
    }
  }
  return out;
}

// The 2D sounds the test screen's widgets started: (handle, name).
std::vector<std::pair<int, std::string>> WidgetGameFixture::WidgetSounds() const {
  std::vector<std::pair<int, std::string>> sounds;
  IUIScreen* screen = Module() ? Module()->GetUIScreen(fadeId) : nullptr;
  for (const std::string& line : ui->Trace()) {
    // rfind with position 0 matches at the start of the line only, making it a prefix test.
    if (!screen || line.rfind("Sound Play2D ", 0) != 0) continue;
    std::istringstream words(line);
    std::string sound, kind, name, object;
    int handle = 0;
    words >> sound >> kind >> handle >> name >> object;
    const int id = std::atoi(object.substr(object.find('=') + 1).c_str());
    // Drops sounds whose object is not on the fade screen, such as those of the race itself.
    if (screen->GetElementByObjectId(id)) sounds.emplace_back(handle, name);
  }
  return sounds;
}

std::vector<std::string> WidgetGameFixture::SoundsPlayed() const {
  std::vector<std::string> names;
  for (const auto& [handle, name] : WidgetSounds()) names.push_back(name);
  return names;
}

std::vector<int> WidgetGameFixture::SoundHandles() const {
  std::vector<int> handles;
  for (const auto& [handle, name] : WidgetSounds()) handles.push_back(handle);
  return handles;
}

}  // namespace widget_test
