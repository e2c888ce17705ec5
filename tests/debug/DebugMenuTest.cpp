// The debug menu as the game builds it, driven through the scripted finger: open it, pick a
// stage on the slider, GO!, and the next race is that stage; reload; hide the menu button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "autoplay/RaceRunner.h"
#include "content/Content.h"
#include "content/DebugContent.h"
#include "content/Runtime.h"
#include "debug/DebugMenu.h"
#include "debug/DebugOption.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "flow/GameParam.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using GameState = GameManager::GameState;

// Each test gets its own data directory, named after it, plus a booted world stopped on the title
// screen of the first race. Tests act through the scripted finger and run frames by hand, so
// nothing moves between two statements unless a helper steps the world.
class DebugMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / (std::string("spinrace_debug_") + info->name());
    // Clears what an interrupted run left behind, so Save() cannot read an old savedata.json as
    // this test's result.
    fs::remove_all(dir);
    fs::create_directories(dir);
    previousPath = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath(dir.string());
    // The switch belongs to no world, so it outlives this one; it is set before the game is
    // registered and booted, and TearDown turns it off again for later tests in the process.
    content::SetDebugMenuEnabled(true);
    content::RegisterAll(world);
    content::InstallServices(world);
    autoplay::RunnerOptions options;
    options.seed = 1;
    options.bot.skill = 1.0f;
    options.maxSecondsPerRace = 180;
    runner = std::make_unique<autoplay::RaceRunner>(world, options);
    runner->Boot();
    finger = world.GetService<engine::InputService>()->Scripted();
    // The title screen of the first race; the bot is not thinking yet.
    WaitFor(GameState::TitleWait);
    option = world.FindObjectOfType<DebugOption>();
    ASSERT_NE(option, nullptr);
  }
  void TearDown() override {
    runner.reset();
    content::SetDebugMenuEnabled(false);
    engine::Paths::SetPersistentDataPath(previousPath);
    fs::remove_all(dir);
  }

  void Frames(int n = 1) { world.RunFrames(n); }
  // Checks before it steps, so a state already reached costs no frame, and gives up after 1200
  // frames. FAIL() returns from this helper alone; the caller carries on with the failure
  // recorded.
  void WaitFor(GameState state) {
    for (int i = 0; i < 1200; ++i) {
      // Looked up again on every pass: a frame may change the scene, and there may be no manager
      // yet.
      const GameManager* game = world.FindObjectOfType<GameManager>();
      if (game && game->CurrentState() == state) return;
      Frames();
    }
    FAIL() << "never reached state " << static_cast<int>(state);
  }
  static Vec2 Center(const engine::SceneObject& object) {
    return object.GetComponent<engine::RectTransform>()->WorldRect().Center();
  }
  // One frame runs with the finger down and two after it lifts, so the press, the release and what
  // they set off have been handled when the caller checks.
  void Tap(Vec2 at) {
    finger->PressAt(at);
    Frames();
    finger->Release();
    Frames(2);
  }
  // Moves in ten equal steps with a frame after each: from x 0 to 100 the finger stops at 10, 20
  // and so on, with the last step on the target itself.
  void Drag(Vec2 from, Vec2 to) {
    finger->PressAt(from);
    Frames();
    for (int i = 1; i <= 10; ++i) {
      finger->MoveTo(from + (to - from) * (i / 10.0f));
      Frames();
    }
    finger->Release();
    Frames(2);
  }
  DebugButton* ButtonTitled(std::string_view title) {
    std::vector<DebugButton*> buttons;
    world.FindObjectsOfType(buttons);
    for (DebugButton* b : buttons)
      if (b->m_Text && b->m_Text->Text() == title) return b;
    return nullptr;
  }
  Debugs::DebugMenu* Menu() { return Debugs::DebugMenu::Instance(); }
  // Reads the file afresh on each call, so it shows what has reached the disk. With no file the
  // text is empty and parse throws, which fails the test.
  nlohmann::json Save() const {
    std::ifstream in(dir / "savedata.json");
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str());
  }

  fs::path dir;
  std::string previousPath;
  // Declared before the runner that is built on it, so it is destroyed after it.
  engine::World world;
  std::unique_ptr<autoplay::RaceRunner> runner;
  engine::ScriptedInputSource* finger = nullptr;
  // Owned by the world. The stage chooser test still reads it after GO! has changed the scene, so
  // it has to outlive a scene.
  DebugOption* option = nullptr;
};

TEST_F(DebugMenuTest, TheStageChooserRestartsTheRaceOnTheChosenStage) {
  EXPECT_FALSE(Menu()->IsOpen());
  // Only the button row until the menu is first opened.
  EXPECT_EQ(option->Content(), nullptr);
  EXPECT_EQ(ButtonTitled("GO!"), nullptr);
  Tap(Center(ButtonTitled("Debug Menu")->Owner()));
  ASSERT_TRUE(Menu()->IsOpen());
  ASSERT_TRUE(option->Content()->ActiveInHierarchy());
  // Built before the stage list was read (one stage then); opening took the range up to seven.
  engine::Slider* slider = option->StageSlider()->Slider();
  EXPECT_EQ(slider->MaxValue(), GameParam::Instance()->StageMax());
  EXPECT_EQ(slider->Value(), 1);

  const engine::UiRect track = slider->GetComponent<engine::RectTransform>()->WorldRect();
  const float stage5 = track.x + track.width * (5 - 1) / (slider->MaxValue() - 1);
  Drag({track.x + 2, track.Center().y}, {stage5, track.Center().y + 30});
  EXPECT_EQ(slider->Value(), 5);
  EXPECT_EQ(option->TempStageId(), 5);
  EXPECT_EQ(option->StageSlider()->m_Text->Text(), "StageId: 5");
  EXPECT_EQ(GameParam::Instance()->CurrentStage(), 1);  // nothing changes before GO!

  const int scene = world.ActiveSceneId();
  Tap(Center(ButtonTitled("GO!")->Owner()));
  EXPECT_NE(world.ActiveSceneId(), scene);
  EXPECT_FALSE(Menu()->IsOpen());
  EXPECT_FALSE(option->Content()->ActiveSelf());

  const autoplay::RaceRecord race = runner->RunRace();
  ASSERT_TRUE(race.Finished()) << race.fault;
  EXPECT_EQ(race.stage, 5);
  EXPECT_NE(race.Line().find("stage 5,"), std::string::npos) << race.Line();
  const nlohmann::json save = Save();
  if (*race.winner == GameDefine::BridgePasser::Player) {
    EXPECT_EQ(save["stage_id"], 6);
    EXPECT_EQ(save["stage_data"][0]["stageId"], 5);
  } else {
    EXPECT_EQ(save["stage_id"], 5);
  }
}

// Open over a race, the menu holds the race still; closing it lets the race go on.
TEST_F(DebugMenuTest, TheRaceStandsStillWhileTheMenuIsOpen) {
  WaitFor(GameState::TitleWait);
  Tap({270, 480});
  WaitFor(GameState::GameWait);
  const Vec2 button = Center(ButtonTitled("Debug Menu")->Owner());
  Tap(button);
  ASSERT_TRUE(Menu()->IsOpen());
  EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 0);
  const double raceTime = world.GetTime().TimeSinceStart();
  Frames(30);
  EXPECT_EQ(world.GetTime().TimeSinceStart(), raceTime);
  Tap(button);
  ASSERT_FALSE(Menu()->IsOpen());
  EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1);
}

TEST_F(DebugMenuTest, TypedStagesClampToTheRangeAndOtherTextChangesNothing) {
  Tap(Center(ButtonTitled("Debug Menu")->Owner()));
  DebugIntSlider* slider = option->StageSlider();
  const Vec2 field = Center(slider->InputField()->Owner());
  // The last stage, however many the stage list has.
  const int last = GameParam::Instance()->StageMax();
  ASSERT_GE(last, 3);
  struct Case {
    const char* typed;
    int expected;
  } cases[] = {{"3", 3}, {"0", 1}, {"99", last}, {"x", last}, {"-", last}};
  for (const Case& c : cases) {
    Tap(field);
    slider->InputField()->SetTextWithoutNotify("");
    finger->TypeText(c.typed);
    Frames();
    finger->PressEnter();
    Frames();
    EXPECT_EQ(slider->Slider()->Value(), c.expected) << c.typed;
    EXPECT_EQ(option->TempStageId(), c.expected) << c.typed;
  }
}

TEST_F(DebugMenuTest, ReloadBuildsAFreshRaceAndTheHiddenButtonStillOpensTheMenu) {
  // Measured once and reused: the same spot has to hit the button after the reload and while it is
  // invisible.
  const Vec2 menuButton = Center(ButtonTitled("Debug Menu")->Owner());
  Tap(menuButton);
  const int scene = world.ActiveSceneId();
  Tap(Center(ButtonTitled("Reload scene (Experimental)")->Owner()));
  EXPECT_NE(world.ActiveSceneId(), scene);
  EXPECT_FALSE(Menu()->IsOpen());
  WaitFor(GameState::TitleWait);
  EXPECT_EQ(GameParam::Instance()->CurrentStage(), 1);

  Tap(menuButton);
  DebugToggle* hide = world.FindObjectOfType<DebugToggle>();
  ASSERT_TRUE(hide && hide->Owner().ActiveInHierarchy());
  Tap(Center(hide->Owner()));
  const auto* group = ButtonTitled("Debug Menu")->Owner().GetComponent<engine::CanvasGroup>();
  EXPECT_EQ(group->Alpha(), 0);
  EXPECT_TRUE(hide->Toggle()->IsOn());
  Tap(menuButton);  // invisible, but it still closes...
  EXPECT_FALSE(Menu()->IsOpen());
  EXPECT_FALSE(hide->Owner().ActiveInHierarchy());
  Tap(menuButton);  // ...and opens the menu
  EXPECT_TRUE(Menu()->IsOpen());
  Tap(Center(hide->Owner()));
  EXPECT_EQ(group->Alpha(), 1);
}

// Without the switch the game builds nothing of the menu.
TEST(DebugMenuSwitch, OffMeansNoMenu) {
  engine::log::SetConsoleEnabled(false);
  content::SetDebugMenuEnabled(false);
  engine::World world;
  content::RegisterAll(world);
  content::InstallServices(world);
  content::Boot(world);
  // A few frames, so that anything built after Boot would have appeared before its absence is
  // checked.
  world.RunFrames(5);
  EXPECT_EQ(world.FindObjectOfType<DebugOption>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<DebugButton>(), nullptr);
}

// A menu built from the shipped widget templates as `edit` leaves them.
class DebugMenuTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::SetConsoleEnabled(false);
    content::RegisterAll(world);
    content::InstallServices(world);
  }
  Debugs::DebugMenu* Build(const std::function<void(DebugParam&)>& edit) {
    engine::BuildScope scope(world);
    auto* built = content::BuildDebugMenu(world, nullptr)->GetComponent<Debugs::DebugMenu>();
    auto param = std::make_shared<DebugParam>(*built->m_DebugParam);
    edit(*param);
    built->m_DebugParam = param;
    return built;
  }
  engine::LogCapture logs;
  engine::World world;
};

// Broken template data loses rows, never the menu.
TEST_F(DebugMenuTemplates, AMissingOrWrongTemplateLeavesItsRowOut) {
  Debugs::DebugMenu* menu = Build([](DebugParam& param) {
    param.m_UIDatas[3].m_Template = "Prefabs/Debug/Missing";  // Toggle
    param.m_UIDatas[2].m_Template = "Prefabs/Debug/Space";    // Button without DebugButton
    param.m_UIDatas.resize(7);                                // no vertical or grid groups
  });
  world.RunFrames(2);
  // The rows under the button row are built when the menu first opens.
  DebugOption* option = world.FindObjectOfType<DebugOption>();
  ASSERT_NE(option, nullptr);
  option->OpenOrClose();
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                            "widget template \"Prefabs/Debug/Missing\" for Toggle does not exist"));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error,
                            "widget template \"Prefabs/Debug/Space\" has no Button widget"));
  EXPECT_TRUE(
      logs.Contains(engine::LogLevel::Error, "無効な番号です。UIType[VerticalLayoutGroup]"));
  // The slider row is still there, and the groups that failed did not unbalance the nesting.
  EXPECT_NE(world.FindObjectOfType<DebugIntSlider>(), nullptr);
  EXPECT_EQ(world.FindObjectOfType<DebugButton>(), nullptr);
  EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning, "これ以上階層を上がれません."));
  EXPECT_EQ(menu->CurrParent(), &menu->m_TopTransform->GetTransform());

  menu->EndLayoutGroup();
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "これ以上階層を上がれません."));
  EXPECT_EQ(menu->CurrParent(), &menu->m_TopTransform->GetTransform());
}

// A group whose Begin failed still takes its own End: the End after a group that did open
// closes that group, not the failed one around it.
TEST_F(DebugMenuTemplates, EndClosesTheInnermostGroupEvenAroundAFailedOne) {
  Debugs::DebugMenu* menu =
      Build([](DebugParam& param) { param.m_UIDatas.resize(7); });  // no vertical or grid groups
  const engine::Transform* top = &menu->m_TopTransform->GetTransform();
  EXPECT_EQ(menu->BeginVerticalLayoutGroup(), nullptr);
  engine::HorizontalLayoutGroup* row = menu->BeginHorizontalLayoutGroup();
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(menu->CurrParent(), &row->Owner().GetTransform());
  menu->EndLayoutGroup();
  DebugButton* button = menu->AddButton("after the row", nullptr);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Owner().GetTransform().Parent(), top);
  menu->EndLayoutGroup();  // the failed vertical group
  EXPECT_EQ(menu->CurrParent(), top);
  EXPECT_FALSE(logs.Contains(engine::LogLevel::Warning, "これ以上階層を上がれません."));
}

}  // namespace
