/*
 * Checks the arithmetic of a racer's growth: materials raise a stock and a count toward the next
 * level, and paying for a smashed wall or losing a fight takes them back. A small recording
 * subclass exposes the protected growth steps, and the fixture supplies a four-row level table
 * plus a scaler aimed at a child model. The growth code finds the table through its global
 * instance, so a test changes the rules by replacing the rows or destroying the table. The last
 * two tests need no level table: they cover the scaler and the step and stock lookups of the scale
 * asset directly.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "settings/StepDataTable.h"
#include "tops/SpinningTopGrowth.h"
#include "tops/SpinningTopMaterialStepScaleData.h"
#include "tops/SpinningTopScaler.h"

namespace SpinningTop {
namespace {

using engine::Vec3;

// The growth state as a racer uses it, with its hooks recorded.
class Grower : public SpinningTopGrowth {
 public:
  explicit Grower(SpinningTopScaler* scaler) : scaler_(scaler) {}
  int Step() const { return m_CurrentStep; }
  const std::optional<StepDataTable::Data>& NextRow() const { return m_NextStepData; }
  void Start() { GrowthStart(scaler_); }
  bool Gain(int v) { return GrowthGain(v, scaler_); }
  // The callback adds up the costs it is handed, so rePopped can be compared with the returned
  // cost; for a cost of 0 the sum stays 0 whether or not the callback ran.
  int Spend(int d) {
    return GrowthSpend(d, scaler_, [&](int cost) { rePopped += cost; });
  }
  // Level and stock fall back in two separate calls. Reading the stock between them shows what is
  // still available while the materials are scattered, so the order here must stay.
  void FallBack() {
    GrowthFallBackLevel(scaler_);
    stockDuringScatter = TotalMaterialNum();
    GrowthFallBackStock();
  }
  // Puts the state at a chosen level without gaining up to it. It leaves the scaler alone, so the
  // model keeps its earlier size until a later level-up or spend sets it. The next row is looked
  // up from the table, which keeps m_NextStepData and NextStep consistent with the forced level.
  void Force(int step, int toward, int stock) {
    m_CurrentStep = step;
    SetCurrentThisStepMaterialNum(toward);
    SetTotalMaterialNum(stock);
    const StepDataTable::Data* next = nullptr;
    if (StepDataTable::Instance()->TryGetNextDataFromLevel(step, next)) {
      m_NextStepData = *next;
      NextStep = next->Level;
    } else {
      m_NextStepData.reset();
      NextStep = step;  // as if it had grown up to here
    }
  }

  // The -1 marks that FallBack has not run yet, since a real stock of 0 would otherwise look the
  // same.
  int levelUps = 0, labelRefreshes = 0, rePopped = 0, stockDuringScatter = -1;
  float scaleSeenAtLevelUp = 0;
  int stepSeenAtLevelUp = 0;

 protected:
  // Copies the scale and level at the moment of the hook, because the order of scaling, effect and
  // level change can't be told from the final state.
  void OnGrowthLevelUp() override {
    ++levelUps;
    scaleSeenAtLevelUp = scaler_->SizeMagnification();
    stepSeenAtLevelUp = m_CurrentStep;
  }
  void RefreshLevelLabel() override { ++labelRefreshes; }

 private:
  SpinningTopScaler* scaler_;
};

class GrowthTest : public ::testing::Test {
 protected:
  GrowthTest() {
    engine::log::SetConsoleEnabled(false);
    auto* tables = world.CreateObject("Tables");
    table = tables->AddComponent<StepDataTable>();
    // Rows are level, materials needed to reach it, and scale. The stock that corresponds to a
    // level is the running sum of the counts: 1, 4, 9 and 16 for levels 1 to 4.
    table->SetTable({{{1, 1, 1.0f}, {2, 3, 1.2f}, {3, 5, 1.5f}, {4, 7, 1.8f}}});
    engine::SceneObject* top = world.CreateObject("Top");
    model = world.CreateObject("Model", &top->GetTransform());
    scaler = top->AddComponent<SpinningTopScaler>();
    scaler->m_Target = &model->GetTransform();
  }

  // Compares the scale twice, as the scaler records it and as the model carries it, so a value
  // that is recorded but not applied fails.
  void ExpectState(const Grower& g, int step, int toward, int stock, int next, float scale) {
    EXPECT_EQ(g.Step(), step);
    EXPECT_EQ(g.CurrentThisStepMaterialNum(), toward);
    EXPECT_EQ(g.TotalMaterialNum(), stock);
    EXPECT_EQ(g.NextStep, next);
    EXPECT_FLOAT_EQ(scaler->SizeMagnification(), scale);
    EXPECT_FLOAT_EQ(model->GetTransform().LocalScale().x, scale);
  }

  engine::World world;
  StepDataTable* table = nullptr;
  engine::SceneObject* model = nullptr;
  SpinningTopScaler* scaler = nullptr;
};

TEST_F(GrowthTest, StartsAtTheFirstLevelWithItsStock) {
  Grower g(scaler);
  g.Start();
  ExpectState(g, 1, 0, 1, 2, 1.0f);
  ASSERT_TRUE(g.HasNextStep());
  EXPECT_EQ(g.NextRow()->Level, 2);
}

TEST_F(GrowthTest, LevelsUpWhenTheNextRowsCountIsReached) {
  Grower g(scaler);
  g.Start();
  EXPECT_FALSE(g.Gain(1));
  EXPECT_FALSE(g.Gain(1));
  ExpectState(g, 1, 2, 3, 2, 1.0f);
  // The third material makes the count 3, which meets level 2's 3: the count restarts at 0 while
  // the stock goes from 1 to 4.
  EXPECT_TRUE(g.Gain(1));
  ExpectState(g, 2, 0, 4, 3, 1.2f);
  EXPECT_EQ(g.levelUps, 1);
  // The effect runs once the model has grown, before the level changes.
  EXPECT_FLOAT_EQ(g.scaleSeenAtLevelUp, 1.2f);
  EXPECT_EQ(g.stepSeenAtLevelUp, 1);
  EXPECT_EQ(g.labelRefreshes, 3);  // every material, level-up or not
}

TEST_F(GrowthTest, SurplusOfALevelUpIsNotCarriedOver) {
  Grower g(scaler);
  g.Start();
  g.Force(2, 0, 4);
  EXPECT_FALSE(g.Gain(4));  // 4 >= 5 is false
  // The scale is still 1.0 at level 2 because Force does not resize the model.
  ExpectState(g, 2, 4, 8, 3, 1.0f);
  // The count reaches 8 against the 5 needed. The 3 left over vanish from the count but stay in
  // the stock, which becomes 12.
  EXPECT_TRUE(g.Gain(4));
  ExpectState(g, 3, 0, 12, 4, 1.5f);
}

TEST_F(GrowthTest, HighestLevelHasNoNextRowAndKeepsNextStep) {
  Grower g(scaler);
  g.Start();
  g.Force(3, 0, 9);
  EXPECT_TRUE(g.Gain(7));
  ExpectState(g, 4, 0, 16, 4, 1.8f);
  EXPECT_FALSE(g.HasNextStep());
  // Nothing left to reach: more materials only add to the stock.
  EXPECT_FALSE(g.Gain(50));
  EXPECT_EQ(g.Step(), 4);
  EXPECT_EQ(g.TotalMaterialNum(), 66);
}

// One payment: the forced state, the level of the wall smashed, the expected cost and the state
// afterwards.
struct SpendCase {
  const char* name;
  int step, toward, stock;  // before
  int wall;
  int cost;
  int step2, toward2, stock2, next2;  // after
  bool grows;                         // a next row exists afterwards
};

// The cost is the sum of the counts up to the wall's level, and the level is then worked out again
// from what remains. In the first case 9 - 4 leaves 5; taking off 1 and 3 gives level 2 with 1
// toward the next.
TEST_F(GrowthTest, SpendingPaysTheCumulativeStockAndRecomputesTheLevel) {
  const SpendCase cases[] = {
      {"level 3 breaks level 2", 3, 0, 9, 2, 4, 2, 1, 5, 3, true},
      {"drops several levels", 4, 0, 16, 3, 9, 2, 3, 7, 3, true},
      {"wall below level 1 is free", 2, 1, 5, 0, 0, 2, 1, 5, 3, true},
      {"levels above the table add nothing", 4, 0, 30, INT_MAX, 16, 3, 5, 14, 4, true},
      {"stays at the top", 4, 0, 40, 2, 4, 4, 20, 36, 4, false},
      // Below level 1's stock the lookup fails: level and toward-next stay.
      {"stock below the first level", 2, 2, 3, 2, 4, 2, 2, -1, 3, true},
  };
  for (const SpendCase& c : cases) {
    // A fresh object per case keeps the recorded counters from adding up across cases.
    Grower g(scaler);
    g.Force(c.step, c.toward, c.stock);
    EXPECT_EQ(g.Spend(c.wall), c.cost) << c.name;
    EXPECT_EQ(g.rePopped, c.cost) << c.name;
    EXPECT_EQ(g.Step(), c.step2) << c.name;
    EXPECT_EQ(g.CurrentThisStepMaterialNum(), c.toward2) << c.name;
    EXPECT_EQ(g.TotalMaterialNum(), c.stock2) << c.name;
    EXPECT_EQ(g.NextStep, c.next2) << c.name;
    EXPECT_EQ(g.HasNextStep(), c.grows) << c.name;
    EXPECT_EQ(g.labelRefreshes, 1) << c.name;
  }
}

TEST_F(GrowthTest, SpendingAHugeCostSaturatesTheStock) {
  table->SetTable({{{1, INT_MAX, 1.0f}, {2, 3, 1.2f}}});
  Grower g(scaler);
  // -2 minus INT_MAX lies one below INT_MIN, so a plain int subtraction would overflow.
  g.Force(2, 0, -2);
  EXPECT_EQ(g.Spend(1), INT_MAX);
  EXPECT_EQ(g.TotalMaterialNum(), INT_MIN);
}

TEST_F(GrowthTest, SpendingSnapsTheModelToTheRecomputedLevel) {
  Grower g(scaler);
  g.Start();
  // The model is still at 1.0 here, so the 1.2 checked below can only come from the spend: 9 - 4
  // leaves 5, which is level 2.
  g.Force(3, 0, 9);
  g.Spend(2);
  EXPECT_FLOAT_EQ(scaler->SizeMagnification(), 1.2f);
  EXPECT_FLOAT_EQ(model->GetTransform().LocalScale().y, 1.2f);
}

TEST_F(GrowthTest, FallingBackReturnsToTheFirstLevelAndItsStock) {
  Grower g(scaler);
  g.Start();
  g.Force(4, 0, 16);
  g.FallBack();
  ExpectState(g, 1, 0, 1, 2, 1.0f);
  EXPECT_TRUE(g.HasNextStep());
  // The lost stock is still there while the fight scatters it.
  EXPECT_EQ(g.stockDuringScatter, 16);
  EXPECT_EQ(g.labelRefreshes, 1);
}

// No table, or a loaded table without rows (whose level range is empty): the top keeps the level
// it was created with instead of taking the empty range's bound as a level, so it cannot smash
// every obstacle or show a huge level.
TEST_F(GrowthTest, WithoutATableTheStateStaysAsItIs) {
  // The destroying case has to come last, because the other one still calls the table component.
  for (const bool loadedButEmpty : {true, false}) {
    SCOPED_TRACE(loadedButEmpty ? "table without rows" : "no table");
    if (loadedButEmpty) {
      table->SetTable({});
    } else {
      world.Destroy(&table->Owner());
      world.RunFrame(0.02f);
    }
    Grower g(scaler);
    g.Start();
    // With no rows to start from, the level stays 0 and the stock begins empty; gains still count,
    // but spending costs nothing and falling back leaves the 3 materials in place.
    EXPECT_EQ(g.Step(), 0);
    EXPECT_FALSE(g.HasNextStep());
    EXPECT_FALSE(g.Gain(3));
    EXPECT_EQ(g.TotalMaterialNum(), 3);
    EXPECT_EQ(g.Spend(2), 0);
    g.FallBack();
    EXPECT_EQ(g.Step(), 0);
    EXPECT_EQ(g.TotalMaterialNum(), 3);
  }
}

TEST(SpinningTopScalerTest, ScalesTheChosenAxesOfTheCapturedScale) {
  engine::World world;
  engine::SceneObject* obj = world.CreateObject("Top");
  auto* scaler = obj->AddComponent<SpinningTopScaler>();
  scaler->m_Target = &obj->GetTransform();
  // The zero on z leaves that axis at its captured 2, while x and y become 2 * 1.5 = 3.
  // Compounding the two calls would give 4.5.
  scaler->m_ScaleDirection = Vec3(1, 1, 0);
  obj->GetTransform().SetLocalScale(Vec3(2));
  scaler->Init();
  EXPECT_EQ(scaler->m_DefaultScale, Vec3(2));
  scaler->SetScale(1.5f);
  scaler->SetScale(1.5f);  // relative to the captured scale, never cumulative
  EXPECT_EQ(obj->GetTransform().LocalScale(), Vec3(3, 3, 2));
  EXPECT_EQ(scaler->CurrentScale(), Vec3(3, 3, 2));
  EXPECT_FLOAT_EQ(scaler->SizeMagnification(), 1.5f);

  // Without a target it still records what it would apply.
  auto* loose = obj->AddComponent<SpinningTopScaler>();
  loose->SetScale(2);
  EXPECT_FLOAT_EQ(loose->SizeMagnification(), 2);
}

TEST(SpinningTopMaterialStepScaleDataTest, LookupsByStepAndByStock) {
  SpinningTopMaterialStepScaleData asset;
  asset.m_DataList = {{2, 1.0f}, {3, 1.2f}, {4, 1.4f}};
  EXPECT_EQ(asset.MaxStep(), 2);

  const SpinningTopMaterialStepScaleData::Data* data = nullptr;
  int step = -1, rest = -1;
  // A stock of 6 pays 2 for entry 0 and 3 for entry 1, leaving 1, which is too little for entry
  // 2's 4.
  EXPECT_TRUE(asset.TryGetData(6, data, step, rest));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(rest, 1);
  EXPECT_FLOAT_EQ(data->SizeMagnification(), 1.2f);
  // A stock below the first entry's count still returns true, but with null data and a rest of 0,
  // so a caller must check the pointer as well as the result.
  EXPECT_TRUE(asset.TryGetData(1, data, step, rest));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(step, 0);
  EXPECT_EQ(rest, 0);

  struct StepCase {
    int current;
    bool next, prev;
    int nextStep, prevStep;
  };
  // A failed lookup hands back the step it was given and sets the data to null. The INT_MAX and
  // INT_MIN rows cover steps whose neighbour does not fit in an int.
  const StepCase cases[] = {
      {0, true, false, 1, 0},
      {2, false, true, 2, 1},
      {-1, false, false, -1, -1},
      {3, false, true, 3, 2},  // one past the end still has a previous entry
      {INT_MAX, false, false, INT_MAX, INT_MAX},
      {INT_MIN, false, false, INT_MIN, INT_MIN},
  };
  for (const StepCase& c : cases) {
    int out = 0;
    EXPECT_EQ(asset.TryGetNextData(c.current, data, out), c.next) << c.current;
    EXPECT_EQ(out, c.nextStep) << c.current;
    EXPECT_EQ(data != nullptr, c.next);
    EXPECT_EQ(asset.TryGetPrevData(c.current, data, out), c.prev) << c.current;
    EXPECT_EQ(out, c.prevStep) << c.current;
    EXPECT_EQ(data != nullptr, c.prev);
  }
  // This overload takes a step, not a stock: 2 is the last index and 3 is already outside.
  EXPECT_TRUE(asset.TryGetData(2, data));
  EXPECT_FALSE(asset.TryGetData(3, data));
  EXPECT_EQ(data, nullptr);
}

}  // namespace
}  // namespace SpinningTop
