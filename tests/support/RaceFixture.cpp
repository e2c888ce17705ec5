/*
 * Builds a scene before each test and destroys it while the log capture still lives.
 */
#include "support/RaceFixture.h"

namespace race_test {

void RaceFixture::SetUp() {
  engine::log::SetConsoleEnabled(false);
  scene = std::make_unique<RaceScene>();
}

void RaceFixture::TearDown() {
  scene.reset();
}

}  // namespace race_test
