// The browser's rows: how a server record becomes a row, the two title-order
// tables that rank game modes and maps by their translated names, the six
// column orders with their tie-breaks, and the stable sort that applies them.

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "platform/engine/services/tools.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Game/NetGameModeNames.h"
#include "ui/Menus/Multiplayer/MenuMultiplayerJoin.h"
#include "ui/Widgets/Lists/UIListBoxExcludable.h"
#include "ui/Widgets/Race/KelvoServerIcon.h"
#include "ui/Widgets/Race/KelvoTextButtons.h"
#include "ui/Widgets/UIData.h"

// ---- the record -------------------------------------------------------------------------------

namespace NetworkInfo {
// The compared bytes end where the name field begins, so a server whose name, map, player count or
// ping has changed since the last report still matches.
bool SERVER_JOIN_INFO::SameServer(const SERVER_JOIN_INFO& other) const {
  return std::memcmp(bytes.data(), other.bytes.data(), kIdentitySize) == 0;
}

// The four bytes are joined lowest first, whatever the host's byte order or the field's alignment:
// 2C 01 00 00 reads as 300. The last offset accepted is 428; beyond it the result is 0, which a
// caller cannot tell from a stored 0.
int32_t SERVER_JOIN_INFO::GetInt32(size_t offset) const {
  if (offset + 4 > kSize) return 0;
  uint32_t bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
  return static_cast<int32_t>(bits);
}

// The mirror of GetInt32, lowest byte first; a value that would run past the record is dropped
// without a sign to the caller.
void SERVER_JOIN_INFO::PutInt32(size_t offset, int32_t value) {
  if (offset + 4 > kSize) return;
  const auto bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// Reading stops at the first zero byte, at the field's end or at the record's end, whichever comes
// first. A skipped '&' still uses up its place in the field, so "A&B" gives "AB" and nothing is
// read from the next field to make up for it.
std::string SERVER_JOIN_INFO::GetText(size_t offset, size_t size) const {
  std::string text;
  for (size_t i = offset; i < offset + size && i < kSize && bytes[i] != 0; ++i) {
    if (bytes[i] != '&') text.push_back(static_cast<char>(bytes[i]));
  }
  return text;
}

std::string SERVER_JOIN_INFO::Name() const { return GetText(kNameOffset, kNameSize); }
std::string SERVER_JOIN_INFO::MapName() const { return GetText(kMapNameOffset, kMapNameSize); }

// The float is copied in the host's own byte order, unlike the integers. The copy also avoids
// reading a float through a pointer into a byte array.
float SERVER_JOIN_INFO::Ping() const {
  float ping = 0.0f;
  std::memcpy(&ping, bytes.data() + kPingOffset, sizeof(ping));
  return ping;
}

void SERVER_JOIN_INFO::SetPing(float milliseconds) {
  std::memcpy(bytes.data() + kPingOffset, &milliseconds, sizeof(milliseconds));
}

// Negative codes and codes above 255 both become -1, so callers have a single "no region" value to
// handle.
int32_t SERVER_JOIN_INFO::Region() const {
  const int32_t region = GetInt32(kRegionOffset);
  return region >= 0 && region <= kMostRegion ? region : -1;
}

// The low half lies at the offset and the high half four bytes on. Each passes through uint32_t
// before it is widened; otherwise a low half with its top bit set would fill the high half with
// ones.
uint64_t SERVER_JOIN_INFO::HostUserId() const {
  return static_cast<uint32_t>(GetInt32(kHostUserIdOffset)) |
         static_cast<uint64_t>(static_cast<uint32_t>(GetInt32(kHostUserIdOffset + 4))) << 32;
}
}  // namespace NetworkInfo

namespace {

using JoinRecord = NetworkInfo::SERVER_JOIN_INFO;

// Positions by game mode and by map id, 0 being the greatest title. The starting id range has its
// minimum above its maximum, so it holds no id until a catalogue is read.
struct TitleOrders {
  std::vector<int> modes;
  std::map<int32_t, int> maps;
  int32_t minMapId = 990000;
  int32_t maxMapId = -1;
};

// One set of orders serves every instance of the menu. It is created on first use and never
// deleted, so it stays valid while other statics are torn down at exit.
TitleOrders& Orders() {
  static auto* orders = new TitleOrders;
  return *orders;
}

// Without the engine's tools the key itself is shown, widened character by character. The null
// check is needed because a std::wstring must not be built from a null pointer.
std::wstring JoinTranslated(const std::string& key) {
  if (!g_pTools) return std::wstring(key.begin(), key.end());
  const qrv::wstring text = g_pTools->TranslateText(key.c_str());
  return text.c_str() ? std::wstring(text.c_str()) : std::wstring();
}

// UTF-16 code units as unsigned numbers: wide text here holds them one a unit.
bool TitleGreater(const std::wstring& a, const std::wstring& b) {
  // The ranges are handed over with b first, so true means that a is strictly greater. Equal
  // titles give false both ways, as the sort requires.
  return std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](wchar_t x, wchar_t y) {
    return static_cast<uint32_t>(x) < static_cast<uint32_t>(y);
  });
}

// Positions of the entries when sorted from the greatest title down, equal titles in their order.
template <typename Key>
std::vector<std::pair<Key, std::wstring>> SortedByTitle(std::vector<std::pair<Key, std::wstring>> list) {
  // The keys travel with their titles, so a caller can read each entry's rank from its index:
  // "Arena", "Race", "Flag" come back as "Race", "Flag", "Arena".
  std::stable_sort(list.begin(), list.end(),
                   [](const auto& later, const auto& earlier) { return TitleGreater(later.second, earlier.second); });
  return list;
}

// The catalogue names its maps by keys already; a plain name becomes one.
std::string AsTextKey(const std::string& name) {
  // The length test keeps a lone '&' from counting as both the opening and the closing mark.
  if (name.size() >= 2 && name.front() == '&' && name.back() == '&') return name;
  return "&" + name + "&";
}

// Bytes are compared unsigned, so those above 127 sort after ASCII, and folding touches only A to
// Z. When one text is the start of the other, the shorter goes first. With folding "Bob" equals
// "bob"; without it "Zed" precedes "abc", as 'Z' is 90 and 'a' is 97.
int CompareFolded(const std::string& a, const std::string& b, bool fold) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    if (fold) {
      if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

template <typename T>
int Compare(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Position 0 is the greatest title: ascending positions run Z to A.
int ModePosition(const JoinRecord& record) {
  // The mode comes from the record and may be any number. One outside the table ranks with
  // position 0, and while the table is still empty all modes tie.
  const std::vector<int>& order = MenuMultiplayerJoin::ModeTitleOrder();
  const int32_t mode = record.GameMode();
  return mode >= 0 && mode < static_cast<int32_t>(order.size()) ? order[static_cast<size_t>(mode)] : 0;
}

// Each returns < 0 when `a` goes in front of `b`.
int NameAtoZ(const JoinRecord& a, const JoinRecord& b) { return CompareFolded(a.Name(), b.Name(), false); }
int ModeZtoA(const JoinRecord& a, const JoinRecord& b) { return Compare(ModePosition(a), ModePosition(b)); }
// The arguments are swapped so that the larger number goes in front; PlayersHighFirst does the
// same.
int SlotsHighFirst(const JoinRecord& a, const JoinRecord& b) { return Compare(b.MaxPlayers(), a.MaxPlayers()); }
int PlayersHighFirst(const JoinRecord& a, const JoinRecord& b) { return Compare(b.Players(), a.Players()); }
int PingLowFirst(const JoinRecord& a, const JoinRecord& b) { return Compare(a.Ping(), b.Ping()); }

// In the Ping column a server without a measured ping counts as the slowest.
float ColumnPing(const JoinRecord& record) { return record.Ping() < 0.0f ? 1.0e9f : record.Ping(); }

using KeyCompare = int (*)(const JoinRecord&, const JoinRecord&);

// Keys are tried in the order given, and the first that tells the records apart decides. A result
// of 0 leaves the two in the order they already had, since the sort is stable.
int FirstDifference(const JoinRecord& a, const JoinRecord& b, std::initializer_list<KeyCompare> keys) {
  for (KeyCompare key : keys) {
    if (const int result = key(a, b)) return result;
  }
  return 0;
}

int TrackKey(const JoinRecord& a, const JoinRecord& b, int direction) {
  const std::map<int32_t, int>& maps = Orders().maps;
  const auto first = maps.find(a.MapId());
  const auto second = maps.find(b.MapId());
  if (first == maps.end() || second == maps.end()) return 0;
  // Ascending positions run Z to A.
  const int zToA = Compare(first->second, second->second);
  // With "canyon" at position 2 and "harbor" at 1, zToA is 1; direction 1 turns it into -1 and
  // "canyon" goes in front, so direction 1 reads A to Z here.
  return direction == 1 ? -zToA : zToA;
}

// The direction turns only the column's main key. The tie-breaks keep their own order either way,
// so reversing a column does not exactly reverse the list.
int CompareInColumn(const JoinRecord& a, const JoinRecord& b, int column, int direction) {
  const bool up = direction == 1;
  switch (static_cast<ServerSortColumn>(column)) {
    case ServerSortColumn::Server: {
      // Case is ignored here, whereas NameAtoZ, the tie-break in other columns, tells upper from
      // lower case.
      const int name = CompareFolded(a.Name(), b.Name(), true);
      if (name != 0) return up ? name : -name;
      return FirstDifference(a, b, {ModeZtoA, SlotsHighFirst, PlayersHighFirst, PingLowFirst});
    }
    case ServerSortColumn::GameType: {
      // Direction 1 takes the positions as they are, so modes start from Z, the reverse of the
      // Track column.
      const int mode = ModeZtoA(a, b);
      if (mode != 0) return up ? mode : -mode;
      return FirstDifference(a, b, {NameAtoZ, SlotsHighFirst, PlayersHighFirst, PingLowFirst});
    }
    case ServerSortColumn::Track: {
      if (const int track = TrackKey(a, b, direction)) return track;
      return FirstDifference(a, b, {SlotsHighFirst, PlayersHighFirst, NameAtoZ, ModeZtoA, PingLowFirst});
    }
    case ServerSortColumn::Players: {
      // Slots and players form one key and turn together. Direction 1 puts the smallest first: for
      // a with 4/8 and b with 2/12, slots is 1, negated to -1, and a goes in front.
      const int slots = FirstDifference(a, b, {SlotsHighFirst, PlayersHighFirst});
      if (slots != 0) return up ? -slots : slots;
      return FirstDifference(a, b, {NameAtoZ, ModeZtoA, PingLowFirst});
    }
    case ServerSortColumn::Ping: {
      // Unmeasured servers all get the same large value, so they tie with each other and go by
      // name; direction 0 puts them at the top.
      const int ping = Compare(ColumnPing(a), ColumnPing(b));
      if (ping != 0) return up ? ping : -ping;
      return FirstDifference(a, b, {NameAtoZ, ModeZtoA, SlotsHighFirst, PlayersHighFirst});
    }
    default: return 0;
  }
}

// Indexed by column number, in step with m_apHeaderButtons, so a new column needs its key at the
// same place.
constexpr const char* kHeaderKeys[MenuMultiplayerJoin::kColumnCount] = {
    "&MenuMultiJoin_ServerName_$&", "&MenuMultiJoin_Mode&",  "&MenuMultiJoin_MapName&",
    "&MenuMultiJoin_Mutator&",      "&MenuMultiJoin_Slots&", "&MenuMultiJoin_Ping&"};

// The row widget names the mode by the names its icons know.
constexpr const char* kRowModeNames[MenuMultiplayerJoin::kNetGameModeCount] = {
    "SimpleRace", "StuntChallenge", "Detonator", "FreeRace", "Arena", "Flag", "Eliminator"};

// The maps' own titles live beside each map; the browser names maps no level has loaded yet.
void LoadCatalogueTexts() {
  // Remembers the file names for the life of the process, so each is asked for once. The language
  // suffix is part of the name, so a change of language still brings in the new files.
  static std::vector<std::string> loaded;
  for (const auto& entry : GetCatalogue()) {
    const std::string& path = entry->m_MapPath;
    const size_t dot = path.rfind('.');
    const char* language = g_pTools ? g_pTools->GetLanguageCode() : nullptr;
    // Without a language of the engine's the maps speak the game's own, English.
    const std::string suffix = language && *language ? level_files::LanguageTextsSuffix() : "_strings_en.scr";
    // The extension gives way to the suffix: "Maps/Foo.map" without a language becomes
    // "Maps/Foo_strings_en.scr".
    const std::string texts = (dot == std::string::npos ? path : path.substr(0, dot)) + suffix;
    if (std::find(loaded.begin(), loaded.end(), texts) != loaded.end()) continue;
    // Noted before the attempt, so a map without a texts file is not tried again on each build.
    loaded.push_back(texts);
    level_files::AddTextsFileIfPresent(texts);
  }
}

}  // namespace

// ---- title orders -----------------------------------------------------------------------------

const std::vector<int>& MenuMultiplayerJoin::ModeTitleOrder() { return Orders().modes; }
const std::map<int32_t, int>& MenuMultiplayerJoin::MapTitleOrder() { return Orders().maps; }
std::pair<int32_t, int32_t> MenuMultiplayerJoin::MapIdRange() { return {Orders().minMapId, Orders().maxMapId}; }

// Turns the sorted list inside out: if mode 3 has the greatest title it stands first in sorted,
// and order[3] becomes 0. The titles are translated at this moment, so a change of language needs
// another build.
void MenuMultiplayerJoin::BuildModeTitleOrder() {
  std::vector<int>& order = Orders().modes;
  order.assign(kNetGameModeCount, 0);
  std::vector<std::pair<int, std::wstring>> titles;
  for (int mode = 0; mode < kNetGameModeCount; ++mode) titles.emplace_back(mode, JoinTranslated(GetNetGameModeTextKey(mode)));
  const auto sorted = SortedByTitle(std::move(titles));
  for (size_t position = 0; position < sorted.size(); ++position) {
    order[static_cast<size_t>(sorted[position].first)] = static_cast<int>(position);
  }
}

void MenuMultiplayerJoin::BuildMapTitleOrder() {
  TitleOrders& orders = Orders();
  if (m_pMapCatalogue) m_pMapCatalogue->EnsureCatalogue();
  // Comes after EnsureCatalogue because it walks the catalogue, and before the titles are
  // translated below because they may rely on these texts.
  LoadCatalogueTexts();
  // The least and greatest ids are asked for only when there is a map; an empty catalogue puts
  // back the range that holds no id.
  const bool empty = GetCatalogue().empty();
  orders.maxMapId = empty ? -1 : GetMaxMapId();
  orders.minMapId = empty ? 990000 : GetMinMapId();
  orders.maps.clear();
  if (orders.maxMapId < 0 || !m_pMapCatalogue) return;
  std::vector<std::pair<int32_t, std::wstring>> titles;
  for (int32_t id = 0; id <= orders.maxMapId; ++id) {
    std::string name;
    m_pMapCatalogue->GetMapTitleById(name, id);
    std::wstring title = name.empty() ? std::wstring() : JoinTranslated(AsTextKey(name));
    // Lower case keeps capitals from affecting the order, as titles are compared by code unit.
    for (wchar_t& c : title) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (!title.empty()) titles.emplace_back(id, std::move(title));
  }
  // Ids without a title take no position, so positions have no gaps. The ids were gathered in
  // ascending order, so of two equal titles the lower id comes first.
  int position = 0;
  for (const auto& [id, title] : SortedByTitle(std::move(titles))) orders.maps.emplace(id, position++);
}

// ---- rows -------------------------------------------------------------------------------------

void MenuMultiplayerJoin::FillServerRow(const Record& record, KelvoServerIcon& row) const {
  std::string map;
  if (m_pMapCatalogue) m_pMapCatalogue->GetMapTitleById(map, record.MapId());
  // The server's own name for a map this catalogue does not know; '&' is
  // gone from it, so it can only ever name one key.
  if (map.empty()) map = record.MapName();
  row.SetTrackName(JoinTranslated(AsTextKey(map)).c_str());
  row.SetServerName(ScriptAnsiToWide(record.Name()).c_str());
  row.SetFlagTexture(GetRegionIconName(record.Region()).c_str());
  const int32_t mode = record.GameMode();
  // A mode outside the table gets an empty name instead of an index past its end.
  row.SetGameModeIcon(mode >= 0 && mode < kNetGameModeCount ? kRowModeNames[mode] : "");
  row.SetPing(static_cast<int>(record.Ping()));
  row.SetPlayers((std::to_wstring(record.Players()) + L"/" + std::to_wstring(record.MaxPlayers())).c_str());
  // The list gives the order of display, not of the bits: a mask of 6 has bits 1 and 2 set and
  // yields "NoCollisions", then "Event".
  static constexpr std::pair<int, const char*> kMutatorOrder[] = {
      {0, "BoostMadness"}, {2, "NoCollisions"}, {1, "Event"}, {3, "ForceFPP"}};
  std::vector<std::string> mutators;
  for (const auto& [bit, name] : kMutatorOrder) {
    if ((record.Mutators() >> bit) & 1) mutators.emplace_back(name);
  }
  row.SetMutators(mutators);
}

// ---- sorting ----------------------------------------------------------------------------------

bool MenuMultiplayerJoin::ComesBefore(const Record& later, const Record& earlier, int column, int direction) {
  return CompareInColumn(later, earlier, column, direction) < 0;
}

// A second press on the same column turns the direction; another column starts at 1 again. Coming
// from elsewhere, Ping, Ping, Server sorts with 1, 0 and 1.
void MenuMultiplayerJoin::OnSortButton(ServerSortColumn column) {
  if (column == m_SortColumn) {
    m_nSortDirection = m_nSortDirection == 1 ? 0 : 1;
  } else {
    m_SortColumn = column;
    m_nSortDirection = 1;
  }
  SortServerList(static_cast<int>(m_SortColumn), m_nSortDirection);
}

// The row widgets keep their places; what moves is the data holder each one carries, after which
// the row's texts are filled anew. The Mutators column has no order and leaves the list alone.
void MenuMultiplayerJoin::SortServerList(int column, int direction) {
  if (!m_pServerList || column < 0 || column >= kColumnCount || column == static_cast<int>(ServerSortColumn::Mutators)) {
    return;
  }
  struct Entry {
    KelvoServerIcon* row;
    IUIData* holder;
    const Record* record;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < m_pServerList->GetCount(); ++i) {
    auto* row = dynamic_cast<KelvoServerIcon*>(m_pServerList->GetItem(i));
    const Record* record = RecordOfRow(i);
    // A row without a record stays out of the exchange and keeps its place and contents.
    if (row && record) entries.push_back({row, row->GetData(), record});
  }
  // The selection stays with its server, not with its place in the list: a
  // join after a re-sort must take the server the player chose.
  const Record* selected = RecordOfRow(m_pServerList->GetSelected());
  // The copy is sorted while entries keeps the rows in list order, as the second loop needs both.
  // With pings 80, 20, 50 ascending, row 0 takes the holder of row 1, row 1 that of row 2 and row
  // 2 that of row 0.
  std::vector<Entry> sorted = entries;
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Entry& later, const Entry& earlier) {
    return ComesBefore(*later.record, *earlier.record, column, direction);
  });
  // The holders change rows without being released on the way.
  for (const Entry& entry : entries) entry.holder->SetAutoDelete(false);
  for (size_t k = 0; k < entries.size(); ++k) {
    KelvoServerIcon& row = *entries[k].row;
    row.SetData(sorted[k].holder);
    FillServerRow(*sorted[k].record, row);
  }
  // Ownership returns only after the last exchange. The sorted list holds the same holders as
  // before, so each again belongs to exactly one row.
  for (const Entry& entry : entries) entry.holder->SetAutoDelete(true);
  m_pServerList->RefreshAll();
  if (selected) {
    // The row is looked up afresh because the chosen server's holder may now sit in another row.
    const int index = FindRowOf(*selected);
    m_pServerList->SetSelected(index, true);
    m_pServerList->ScrollToItem(index, true);
  }
  UpdateButtons();
}

void MenuMultiplayerJoin::SetColumnHeaderTexts() {
  for (int column = 0; column < kColumnCount; ++column) {
    if (ButtonTextKelvo* header = m_apHeaderButtons[column]) {
      header->SetTextScaled(JoinTranslated(kHeaderKeys[column]).c_str(), 0);
    }
  }
}
