// What the player feels and hears of its own top: level-ups, smashes and lost fights vibrate
// (short, medium, long) unless vibration is switched off, a level-up sounds, and the rival's
// pick-ups are quieter than the player's. The rival's own growth does not buzz the phone.
#include <gtest/gtest.h>

#include <vector>

#include "course/CourseFeedback.h"
#include "course/StageBridge.h"
#include "course/StageCommonMaterial.h"
#include "course/StageSection.h"
#include "course/Wall.h"
#include "engine/audio/AudioService.h"
#include "engine/sdk/VibratorService.h"
#include "feedback/Vibrator.h"
#include "support/RaceFixture.h"

namespace {
using BridgePasser = GameDefine::BridgePasser;
using PlayerState = SpinningTop::SpinningTopPlayer::ActionState;

// Stands in for the phone's motor. It reports a vibrator as present and appends each requested
// duration to a vector it holds only by reference, so that vector must outlive the device.
class RecordingMotor : public engine::VibratorDevice {
 public:
  explicit RecordingMotor(std::vector<int64_t>& out) : out_(out) {}
  bool HasVibrator() const override { return true; }
  void Vibrate(int64_t milliseconds) override { out_.push_back(milliseconds); }

 private:
  std::vector<int64_t>& out_;
};

class TopFeedbackTest : public race_test::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    // The service is reached through a global accessor, while the recorder writes into this
    // fixture, so TearDown has to take the device out again before the fixture goes.
    engine::VibratorService::Get().SetDevice(std::make_unique<RecordingMotor>(buzzes));
    Vibrator::SetEnabled(true);
    ASSERT_TRUE(Scene().CreateStage(1));
    player = Scene().player;
    com = Scene().com;
    player->GetTransform().SetPosition({0, 0, 8});
    com->GetTransform().SetPosition({0, 0, 12});
    player->SetActive(true);
    Frames(2);
    // The cast is unchecked: it relies on the scene running with the null backend, which keeps a
    // list of what was played.
    audio = static_cast<engine::NullAudioBackend*>(
        &Scene().world.GetService<engine::AudioService>()->Backend());
    // Drops whatever building the stage and the first two frames played, so counts and list
    // positions start with the test's own actions.
    audio->ClearPlayed();
  }
  void TearDown() override {
    engine::VibratorService::Get().SetDevice(nullptr);
    Vibrator::SetEnabled(true);
    RaceFixture::TearDown();
  }
  // Takes the first wall on a player bridge of the front section; null if there is none, which the
  // caller has to check.
  Wall* PlayersFirstWall() {
    for (StageBridge* bridge : Scene().stage->StageSectionList().front()->BridgeList())
      if (bridge->BridgeData().BridgePasser() == BridgePasser::Player)
        for (IBridgeObject* object : bridge->ObjectList())
          if (auto* wall = dynamic_cast<Wall*>(object)) return wall;
    return nullptr;
  }
  int Played(std::string_view clip) const {
    int n = 0;
    for (const auto& p : audio->PlayedSounds()) n += p.clip == clip ? 1 : 0;
    return n;
  }

  std::vector<int64_t> buzzes;
  engine::NullAudioBackend* audio = nullptr;
  SpinningTop::SpinningTopPlayer* player = nullptr;
  SpinningTop::SpinningTopCom* com = nullptr;
};

TEST_F(TopFeedbackTest, LevelUpSmashAndLostFightVibrateShortMediumLong) {
  Feed(*com, 3);
  EXPECT_TRUE(buzzes.empty()) << "the rival's level-up";
  EXPECT_EQ(Played("Sounds/LevelUp"), 0);

  // Three materials lift the player from level 1 to 2, which adds exactly one 2 ms buzz and one
  // sound.
  Feed(*player, 3);
  ASSERT_EQ(player->CurrentStep(), 2);
  EXPECT_EQ(buzzes, std::vector<int64_t>{2});
  EXPECT_EQ(Played("Sounds/LevelUp"), 1);

  Wall* wall = PlayersFirstWall();
  ASSERT_NE(wall, nullptr);
  // Calling the handler directly spares the test from driving the top to the wall.
  player->OnStageWallBreakAcquisition(*wall);
  EXPECT_EQ(buzzes, (std::vector<int64_t>{2, 4}));

  // The rival is stronger now: drag into it and lose.
  Feed(*com, 8);
  Scene().finger->PressAt({270, 300});
  Frames(1);
  Scene().finger->MoveTo({270, 500});
  // Stops on the first blow-off frame. The 200-frame limit turns a fight that never comes into a
  // failed assertion below instead of an endless loop.
  for (int i = 0; i < 200 && player->CurrentActionState() != PlayerState::SpinningTopBlowOff; ++i)
    Frames(1);
  ASSERT_EQ(player->CurrentActionState(), PlayerState::SpinningTopBlowOff);
  ASSERT_EQ(player->CurrentStep(), 1);
  EXPECT_EQ(buzzes.back(), 10);
}

// The same three materials buzz when vibration is on. Checking the level first proves that the
// level-up did happen, so the empty list comes from the switch.
TEST_F(TopFeedbackTest, VibrationSwitchedOffStaysStill) {
  Vibrator::SetEnabled(false);
  Feed(*player, 3);
  ASSERT_EQ(player->CurrentStep(), 2);
  EXPECT_TRUE(buzzes.empty());
}

TEST_F(TopFeedbackTest, TheRivalsPickUpsAreQuieter) {
  CourseFeedback::MaterialTaken({0, 0, 8}, BridgePasser::Player);
  CourseFeedback::MaterialTaken({0, 0, 12}, BridgePasser::Com1);
  // The player's sound was requested first, so entry 0 is the player's and entry 1 the rival's.
  // With a player volume of 1.0, the rival's must be below 0.75.
  ASSERT_EQ(audio->PlayedSounds().size(), 2u);
  EXPECT_LT(audio->PlayedSounds()[1].volume, audio->PlayedSounds()[0].volume * 0.75f);
}

}  // namespace
