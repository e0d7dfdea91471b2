/*
 * Keeps a level's log as a list of text items with colour and scale, and carries it through the
 * level's saves. Logs, notes and plain items all pass through AddItem to Append, which trims the
 * list and notifies the menu screen. The two colours and the menu callback are globals shared by
 * all managers, while items, counters and the last note key belong to one manager. Load reads
 * values back by position, so its order must match the one in Save.
 */
#include "games/RoriRUR/Game/Campaign/LogsManager.h"

#include <cstdio>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"

CRTTIGameScript<LogsManager> LogsManager::s_RTTI("LogsManager", LogsManager::kClassId, &NoRTTIFields,
                                                 &GameObject::s_RTTI);

namespace {

// Both colours stay white until a LogsManager is constructed, because the constructor sets the
// real values.
vec3 g_LogsLogColour(1.0f, 1.0f, 1.0f);
vec3 g_LogsNoteColour(1.0f, 1.0f, 1.0f);
ILogsManagerCallback* g_LogsMenuCallback = nullptr;

// A wide text in a chunk: its count of units, then each unit.
void LogsWriteWide(ISGChunk* out, const std::wstring& text) {
  out->WriteInt(static_cast<int32_t>(text.size()));
  for (const wchar_t unit : text) out->WriteInt(static_cast<int32_t>(unit));
}

std::wstring LogsReadWide(ISGChunk* in) {
  const int count = in->ReadCount(ESGValue::Int);
  std::wstring text;
  text.reserve(static_cast<size_t>(count));
  // The loop ends at the first failed read, so the text can come back short; Load checks Failed()
  // before it keeps anything.
  for (int i = 0; i < count && !in->Failed(); ++i) text.push_back(static_cast<wchar_t>(in->ReadInt()));
  return text;
}

}  // namespace

LogsManager::LogsManager() {
  g_LogsLogColour = vec3(219.0f / 255.0f, 203.0f / 255.0f, 169.0f / 255.0f);
  g_LogsNoteColour = vec3(242.0f / 255.0f, 181.0f / 255.0f, 82.0f / 255.0f);
}

const vec3& LogsManager::LogColour() { return g_LogsLogColour; }
const vec3& LogsManager::NoteColour() { return g_LogsNoteColour; }

void LogsManager::SetMenuCallback(ILogsManagerCallback* callback) { g_LogsMenuCallback = callback; }
ILogsManagerCallback* LogsManager::GetMenuCallback() { return g_LogsMenuCallback; }

void LogsManager::OnCreate() {
  SetMarks(SaveMarks::kSaveable);
  GameObject::OnCreate();
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->SetLogsManager(this);
}

void LogsManager::OnDestroy() {
  m_Items.clear();
  GameObject::OnDestroy();
}

void LogsManager::AddLog(const char* textKey) {
  AddItem(TranslateKeyWide(textKey ? textKey : ""), 1.0f, g_LogsLogColour);
  ++m_LogsAdded;
}

void LogsManager::AddNote(const char* noteKey, const std::wstring& text) {
  const std::string key = noteKey ? noteKey : "";
  // Just the last key is compared: A, A adds one note, but A, B, A adds three. A null key counts
  // as an empty one, which equals the initial m_LastNoteKey.
  if (key == m_LastNoteKey) return;
  AddItem(text, 1.0f, g_LogsNoteColour);
  ++m_NotesAdded;
  m_LastNoteKey = key;
}

void LogsManager::AddItem(const std::wstring& text, float scale, const vec3& colour) {
  Append(std::make_unique<SpriteTextInfo>(text, scale, colour, false));
}

void LogsManager::Append(std::unique_ptr<SpriteTextInfo> item) {
  if (!item) return;
  m_Items.push_back(std::move(item));
  // Drops the whole surplus from the front, not just one item, because Load does not trim: 600
  // loaded items plus this one make 601, so the oldest 89 go. The added counters are not lowered,
  // so they can exceed the list's size.
  if (m_Items.size() > kMaxItems) m_Items.erase(m_Items.begin(), m_Items.begin() + (m_Items.size() - kMaxItems));
  if (g_LogsMenuCallback) g_LogsMenuCallback->OnLogAdded();
}

void LogsManager::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  out->WriteInt(static_cast<int32_t>(m_Items.size()));
  for (const auto& item : m_Items) {
    LogsWriteWide(out, item->m_Text);
    out->WriteFloat(item->m_Colour.x);
    out->WriteFloat(item->m_Colour.y);
    out->WriteFloat(item->m_Colour.z);
    out->WriteFloat(item->m_Scale);
  }
  out->WriteInt(m_LogsAdded);
  out->WriteInt(m_NotesAdded);
  out->WriteString(m_LastNoteKey.c_str());
}

void LogsManager::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  // Items are gathered in a local list and swapped in after the final Failed() check, so a damaged
  // chunk leaves the current log, counters and note key as they were.
  std::vector<std::unique_ptr<SpriteTextInfo>> items;
  // Every item holds at least its unit count and four floats.
  const int count = in->ReadCount(ESGValue::Float);
  for (int i = 0; i < count && !in->Failed(); ++i) {
    std::wstring text = LogsReadWide(in);
    vec3 colour;
    colour.x = in->ReadFloat();
    colour.y = in->ReadFloat();
    colour.z = in->ReadFloat();
    const float scale = in->ReadFloat();
    items.push_back(std::make_unique<SpriteTextInfo>(text, scale, colour, false));
  }
  const int logs = in->ReadInt();
  const int notes = in->ReadInt();
  std::string lastNote = in->ReadString();
  if (in->Failed()) return;
  m_Items = std::move(items);
  m_LogsAdded = logs;
  m_NotesAdded = notes;
  m_LastNoteKey = std::move(lastNote);
}

void LogsManager::DescribeState(std::string& out) {
  char line[64];
  // The longest line fits: 19 characters of labels, 20 digits for a 64-bit size and 11 characters
  // for each int make 61, plus the terminator.
  std::snprintf(line, sizeof line, "items=%zu logs=%d notes=%d", m_Items.size(), m_LogsAdded, m_NotesAdded);
  out += line;
}
