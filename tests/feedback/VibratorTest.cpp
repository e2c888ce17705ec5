/*
 * Checks how long each vibration type runs and that a buzz reaches the device only when it has a
 * motor. A fake device put into the shared vibrator service logs the requested milliseconds into
 * the fixture's list.
 */
#include "feedback/Vibrator.h"

#include <gtest/gtest.h>

#include "engine/sdk/VibratorService.h"

namespace {

// The service takes ownership of the fake, so the log is a reference to a list that outlives it.
struct FakeMotor : engine::VibratorDevice {
  explicit FakeMotor(std::vector<int64_t>& calls, bool hasMotor) : log(calls), present(hasMotor) {}
  bool HasVibrator() const override { return present; }
  void Vibrate(int64_t ms) override { log.push_back(ms); }
  std::vector<int64_t>& log;
  bool present;
};

class VibratorTest : public ::testing::Test {
 protected:
  // The service outlives the test, and the fake must not outlive the list it refers to.
  void TearDown() override { engine::VibratorService::Get().SetDevice(nullptr); }
  std::vector<int64_t> buzzes;
};

TEST_F(VibratorTest, TypesVibrateForTheirLengths) {
  engine::VibratorService::Get().SetDevice(std::make_unique<FakeMotor>(buzzes, true));
  const struct {
    int type;
    // Values outside the enum, such as 3 and -1, give 0.
    int64_t ms;
  } cases[] = {{0, 2}, {1, 4}, {2, 10}, {3, 0}, {-1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Vibrator::Milliseconds(static_cast<Vibrator::VibrateType>(c.type)), c.ms) << c.type;
  Vibrator::PlayVibrate(Vibrator::VibrateType::Long);
  Vibrator::PlayVibrate(Vibrator::VibrateType::Short);
  Vibrator::PlayVibrate(static_cast<Vibrator::VibrateType>(7));  // 0 ms: no buzz
  EXPECT_EQ(buzzes, (std::vector<int64_t>{10, 2}));
  EXPECT_EQ(Vibrator::m_Vibrator, &engine::VibratorService::Get());
}

TEST_F(VibratorTest, NoMotorNoBuzz) {
  engine::VibratorService::Get().SetDevice(std::make_unique<FakeMotor>(buzzes, false));
  // First a device that reports no motor, then no device at all.
  Vibrator::Vibrate(50);
  engine::VibratorService::Get().SetDevice(nullptr);
  Vibrator::Vibrate(50);
  EXPECT_TRUE(buzzes.empty());
}

}  // namespace
