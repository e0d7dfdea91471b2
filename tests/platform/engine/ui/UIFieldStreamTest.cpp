// The UI field stream: what a widget saves comes back in the order saved,
// and a stream cut short or of another shape answers defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/ui/ui_field_stream.h"

namespace ui_test {
namespace {

// One field of every kind, with values at the edges of their types.
IUIBinaryStream SavedFields() {
  IUIBinaryStream stream;
  stream.SaveBool("m_bMouseSetsFocus", true);
  stream.SaveByte("(uchar)m_eCurrentState", 255);
  stream.SaveInt("m_nMaxChar", std::numeric_limits<int32_t>::min());
  stream.SaveFloat("m_fSpacing", -0.375f);
  stream.SaveString("m_AllowedChars", "0123456789");
  stream.SaveWString("m_sEditText", L"Z\u00e9phyr \U0001F3CD");
  stream.SaveInt("m_iLast", 7);
  return stream;
}

TEST(UIFieldStreamTest, EveryKindRoundTripsInSavedOrderUnderItsName) {
  IUIBinaryStream stream(SavedFields().GetBytes());
  EXPECT_EQ(stream.PeekName(), "m_bMouseSetsFocus");
  EXPECT_TRUE(stream.LoadBool());
  EXPECT_EQ(stream.LoadByte(), 255);
  EXPECT_EQ(stream.LoadInt(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(stream.LoadFloat(), -0.375f);
  EXPECT_EQ(stream.LoadString(), "0123456789");
  EXPECT_EQ(stream.PeekName(), "m_sEditText");
  EXPECT_EQ(stream.LoadWString(), L"Z\u00e9phyr \U0001F3CD");
  EXPECT_EQ(stream.LoadInt(), 7);
  EXPECT_TRUE(stream.IsGood());
  EXPECT_EQ(stream.LoadInt(-1), -1);  // past the end
  EXPECT_FALSE(stream.IsGood());
}

TEST(UIFieldStreamTest, AStreamCutAnywhereAnswersItsValuesUpToTheCutThenOnlyDefaults) {
  const std::vector<uint8_t> whole = SavedFields().GetBytes();
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    IUIBinaryStream stream(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut)));
    std::vector<bool> read;
    read.push_back(stream.LoadBool(false) == true && stream.IsGood());
    read.push_back(stream.LoadByte(9) == 255 && stream.IsGood());
    read.push_back(stream.LoadInt(9) == std::numeric_limits<int32_t>::min() && stream.IsGood());
    read.push_back(stream.LoadFloat(9.0f) == -0.375f && stream.IsGood());
    read.push_back(stream.LoadString("d") == "0123456789" && stream.IsGood());
    read.push_back(stream.LoadWString(L"d") == L"Z\u00e9phyr \U0001F3CD" && stream.IsGood());
    EXPECT_EQ(stream.LoadInt(-5), -5);  // the last value never fits before the end
    EXPECT_FALSE(stream.IsGood());
    // Once one value is missing, every later one is too.
    const auto firstMissing = std::find(read.begin(), read.end(), false);
    EXPECT_TRUE(std::find(firstMissing, read.end(), true) == read.end());
  }
}

TEST(UIFieldStreamTest, AValueOfAnotherKindOrADamagedLengthGivesDefaultsFromThereOn) {
  IUIBinaryStream stream(SavedFields().GetBytes());
  EXPECT_EQ(stream.LoadInt(4), 4);  // the first value is a bool
  EXPECT_EQ(stream.LoadBool(false), false);
  EXPECT_EQ(stream.LoadByte(3), 3);

  std::vector<uint8_t> damaged = SavedFields().GetBytes();
  // The text's length field says far more than the stream holds.
  const std::string name = "m_AllowedChars";
  const auto at = std::search(damaged.begin(), damaged.end(), name.begin(), name.end()) + static_cast<long>(name.size());
  std::fill(at, at + 4, 0xFF);
  IUIBinaryStream read(damaged);
  read.LoadBool();
  read.LoadByte();
  read.LoadInt();
  read.LoadFloat();
  EXPECT_EQ(read.LoadString("none"), "none");
  EXPECT_EQ(read.LoadWString(L"none"), L"none");
}

}  // namespace
}  // namespace ui_test
