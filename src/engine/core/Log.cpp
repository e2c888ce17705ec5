/*
 * Passes each log line through Write, which counts errors, hands the line to the newest capture
 * and then prints it to stderr through spdlog unless the console is off. Captures form a stack
 * through previous_, so they must be destroyed in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;
bool g_console = true;
int g_errors = 0;

// Built on first use. The _st sink does no locking of its own, so calls must stay under the mutex
// held in Write.
spdlog::logger& Logger() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_st("spinrace");
    l->set_pattern("[%l] %v");
    l->set_level(spdlog::level::info);
    return l;
  }();
  return *logger;
}
}  // namespace

namespace log {
void Write(LogLevel level, std::string_view text) {
  // Background work (the sound card opening) logs too.
  static std::mutex mutex;
  const std::lock_guard<std::mutex> lock(mutex);
  if (level == LogLevel::Error) ++g_errors;
  // Comes before the console check, so a muted line is still recorded.
  if (g_capture) g_capture->lines_.push_back({level, std::string(text)});
  if (!g_console) return;
  switch (level) {
    case LogLevel::Info:
      Logger().info("{}", text);
      break;
    case LogLevel::Warning:
      Logger().warn("{}", text);
      break;
    case LogLevel::Error:
      Logger().error("{}", text);
      break;
  }
}
void SetConsoleEnabled(bool enabled) {
  g_console = enabled;
}
int ErrorCount() {
  return g_errors;
}
}  // namespace log

LogCapture::LogCapture() : previous_(g_capture) {
  g_capture = this;
}
LogCapture::~LogCapture() {
  g_capture = previous_;
}

int LogCapture::Count(LogLevel level, std::string_view needle) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(needle) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
