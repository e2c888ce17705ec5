// The progress record: recording wins (with saturating counters) and its one-line JSON form.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "flow/SaveData.h"

namespace {

// Checks the progress record in three ways: what recording a win does to its fields, the exact
// text it writes, and what reading that text back accepts or refuses. Written text is compared as
// whole strings, so key order and spacing count too. Reading hands back a record or nothing, and a
// refusal leaves its reason in the JsonFaults passed along. Each test builds its own record, so
// their order does not matter.
constexpr const char* kFresh =
    R"({"stage_id":0,"stage_clear_count":0,"stage_data":[],"once":false,"isFirstClear":false})";

TEST(SaveDataTest, FreshRecordText) {
  EXPECT_EQ(SaveData{}.ToJson(), kFresh);
}

TEST(SaveDataTest, WinsAreCountedPerStageInOrderOfFirstWin) {
  SaveData s;
  s.WriteStageClear(2, 3, 0);
  s.WriteStageClear(3, 3, 50);  // the last stage
  // A second win on stage 2 raises its own entry to 2 and the total to 3, and the entry stays
  // ahead of stage 3.
  s.WriteStageClear(2, 3, 0);
  s.stage_id = 1;
  EXPECT_EQ(s.ToJson(), R"({"stage_id":1,"stage_clear_count":3,"stage_data":[)"
                        R"({"stageId":2,"clear_count":2,"high_score":0},)"
                        R"({"stageId":3,"clear_count":1,"high_score":50}],)"
                        R"("once":false,"isFirstClear":true})");
  EXPECT_EQ(s.GetClearCount(2), 2);
  EXPECT_EQ(s.GetHighScore(3), 50);
  // A stage with no entry reads as zero.
  EXPECT_EQ(s.GetClearCount(1), 0);
  EXPECT_EQ(s.GetHighScore(1), 0);
}

TEST(SaveDataTest, CountersSaturateAndALowerScoreKeepsTheBest) {
  SaveData s;
  s.stage_clear_count = INT_MAX;
  // Both counters start at the top of int, where one more increment would be signed overflow; the
  // score of 10 must not replace 80.
  s.stage_data.push_back({1, INT_MAX, 80});
  s.WriteStageClear(1, 5, 10);
  EXPECT_EQ(s.stage_clear_count, INT_MAX);
  EXPECT_EQ(s.stage_data[0], (SaveData::StageData{1, INT_MAX, 80}));
  EXPECT_FALSE(s.isFirstClear);
}

TEST(SaveDataTest, TextRoundTrips) {
  SaveData s;
  // Values unlike the defaults, so a field lost on the way out or back makes the records differ.
  s.stage_id = -4;
  s.once = true;
  s.WriteStageClear(7, 7, 2);
  settings::JsonFaults faults;
  const auto back = SaveData::FromJson(s.ToJson(), faults);
  ASSERT_TRUE(back) << faults.Summary();
  EXPECT_EQ(*back, s);
}

TEST(SaveDataTest, ReadingKeepsDefaultsForMissingKeysAndIgnoresOthers) {
  settings::JsonFaults faults;
  const auto s = SaveData::FromJson(
      R"({"stage_clear_count":4,"extra":{"a":[1]},"stage_data":[{"stageId":2,"clear":9}],)"
      R"("once":null,"Stage_id":8})",
      faults);
  ASSERT_TRUE(s) << faults.Summary();
  EXPECT_EQ(s->stage_id, 0);  // keys match exactly
  EXPECT_EQ(s->stage_clear_count, 4);
  EXPECT_EQ(s->stage_data, (std::vector<SaveData::StageData>{{2, 0, 0}}));
  EXPECT_FALSE(s->once);
}

TEST(SaveDataTest, TextThatIsNotARecordIsRejectedWithItsPlace) {
  struct Case {
    const char* text;
    const char* where;
  };
  // 4294967296 is 2^32: cut down to 32 bits it would pass as 0, so it has to be refused by range.
  // Places count array entries from 0, and "/" is the whole text.
  const Case cases[] = {
      {R"({"stage_id":"3"})", "/stage_id"},
      {R"({"stage_id":1.5})", "/stage_id"},
      {R"({"stage_id":4294967296})", "/stage_id"},
      {R"({"once":1})", "/once"},
      {R"({"stage_data":{}})", "/stage_data"},
      {R"({"stage_data":[{"high_score":true}]})", "/stage_data/0/high_score"},
      {R"([1,2])", "/"},
      {R"({"stage_id":1)", ""},  // truncated: a syntax error has no place, only its line
  };
  for (const auto& c : cases) {
    settings::JsonFaults faults;
    EXPECT_FALSE(SaveData::FromJson(c.text, faults)) << c.text;
    ASSERT_FALSE(faults.Empty()) << c.text;
    EXPECT_EQ(faults.Kept().front().where, c.where) << c.text;
  }
}

}  // namespace
