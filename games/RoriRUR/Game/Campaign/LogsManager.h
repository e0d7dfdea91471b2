#pragma once
// The log of a story level: the messages and notes the level adds for the
// player, in order, at most 512 of them, which the logs menu screen lists.
// It lives with its level and goes into its saves.

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Campaign/TextRecords.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

// The logs menu screen, told when the log changed.
class ILogsManagerCallback {
 public:
  virtual ~ILogsManagerCallback() = default;
  virtual void OnLogAdded() = 0;
};

class LogsManager : public GameObject {
 public:
  static constexpr int kClassId = 0x22576;
  static constexpr int kSaveChunkId = 1075;
  static constexpr size_t kMaxItems = 512;
  static CRTTIGameScript<LogsManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  LogsManager();

  // The colours of the log's own lines and of notes.
  static const vec3& LogColour();
  static const vec3& NoteColour();

  void AddLog(const char* textKey);
  // Nothing when the key is the note added last.
  void AddNote(const char* noteKey, const std::wstring& text);
  void AddItem(const std::wstring& text, float scale, const vec3& colour);
  void AddColouredItem(const std::wstring& text, const vec3& colour) { AddItem(text, 1.0f, colour); }
  void AddScaledItem(const std::wstring& text, float scale) { AddItem(text, scale, vec3(1.0f, 1.0f, 1.0f)); }
  void AddTextItem(const std::wstring& text) { AddItem(text, 1.0f, vec3(1.0f, 1.0f, 1.0f)); }
  // Appends, drops the oldest past 512 and tells the logs screen.
  void Append(std::unique_ptr<SpriteTextInfo> item);

  const std::vector<std::unique_ptr<SpriteTextInfo>>& GetItems() const { return m_Items; }
  int GetLogsAdded() const { return m_LogsAdded; }
  int GetNotesAdded() const { return m_NotesAdded; }
  // The logs menu screen registered for the log (null: none shows it).
  static void SetMenuCallback(ILogsManagerCallback* callback);
  static ILogsManagerCallback* GetMenuCallback();

  void OnCreate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

 private:
  std::vector<std::unique_ptr<SpriteTextInfo>> m_Items;
  int m_LogsAdded = 0;
  int m_NotesAdded = 0;
  std::string m_LastNoteKey;
};
