// Best times and race counts: what a race changes, and which files are records at all.
#include <gtest/gtest.h>

#include <string>

#include "records/StageRecords.h"

namespace {

// The steps share one set of records, so their order matters: each row expects what all the rows
// before it left. A win with an impossible time still counts as a race, taking the count to 6 and
// then 7, but leaves the best at 40.25.
TEST(StageRecordsTest, OnlyAFasterWinBecomesTheBest) {
  StageRecords records;
  struct Step {
    bool won;
    double seconds;
    bool newBest;
    double best;  // 0: none yet
    int races;
  } steps[] = {
      {false, 30.0, false, 0, 1},                                   // a loss counts, sets nothing
      {true, 42.5, true, 42.5, 2},                                  // the first win is the best
      {true, 44.0, false, 42.5, 3},                                 // slower
      {true, 42.5, false, 42.5, 4},                                 // as fast is not better
      {true, 40.25, true, 40.25, 5}, {true, 0.0, false, 40.25, 6},  // not a time a race can take
      {true, 1e9, false, 40.25, 7},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(records.AddRace(3, s.won, s.seconds), s.newBest) << s.seconds;
    const StageRecord* record = records.Find(3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->races, s.races);
    // A stage with races but no win has a record without a time, rather than a time of zero.
    if (s.best > 0) {
      EXPECT_EQ(record->bestSeconds, s.best) << s.seconds;
    } else {
      EXPECT_FALSE(record->bestSeconds);
    }
  }
  // Looking up a stage does not create it, and a stage outside 1 to kMaxStage is refused without
  // leaving a record.
  EXPECT_EQ(records.Find(4), nullptr);
  EXPECT_FALSE(records.AddRace(0, true, 10));
  EXPECT_FALSE(records.AddRace(StageRecords::kMaxStage + 1, true, 10));
  EXPECT_EQ(records.Find(0), nullptr);
}

TEST(StageRecordsTest, TheFileReadsBackAsWritten) {
  StageRecords records;
  // 41.2344 is written as 41.234. Stage 11 comes after 2, by number and not as text, and has no
  // best_time because it was never won.
  records.AddRace(2, true, 41.2344);
  records.AddRace(2, false, 50);
  records.AddRace(11, false, 50);
  const std::string text = records.ToJson();
  EXPECT_EQ(text, R"({"stages":{"2":{"best_time":41.234,"races":2},"11":{"races":1}}})");
  settings::JsonFaults faults;
  const auto back = StageRecords::FromJson(text, faults);
  ASSERT_TRUE(back) << faults.Summary();
  EXPECT_EQ(back->ToJson(), text);
  // An empty object is valid and means no records, whereas the empty text in the next test is a
  // fault.
  EXPECT_TRUE(StageRecords::FromJson("{}", faults)->Empty());
}

TEST(StageRecordsTest, ABrokenFileIsNotRecords) {
  // Stage keys must be plain numbers in range: "01" is refused although it would read as 1. The
  // last text lacks one closing brace.
  for (const char* text : {
           "",
           "[1,2]",
           R"({"stages":[]})",
           R"({"stages":{"1":{"races":-1}}})",
           R"({"stages":{"1":{"races":"many"}}})",
           R"({"stages":{"1":{"best_time":-3}}})",
           R"({"stages":{"1":{"best_time":"fast"}}})",
           R"({"stages":{"1":{"best_time":1e300}}})",
           R"({"stages":{"0":{"races":1}}})",
           R"({"stages":{"01":{"races":1}}})",
           R"({"stages":{"10000":{"races":1}}})",
           R"({"stages":{"x":{"races":1}}})",
           R"({"stages":{"1":7}})",
           R"({"stages":{"1":{"races":1}})",
       }) {
    // Fresh for each text, so a fault found here cannot be left over from the one before.
    settings::JsonFaults faults;
    EXPECT_FALSE(StageRecords::FromJson(text, faults)) << text;
    EXPECT_FALSE(faults.Empty()) << text;
  }
}

}  // namespace
