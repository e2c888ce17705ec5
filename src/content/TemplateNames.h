#pragma once
// Names of the object templates that stage data and scenes refer to. Builders register under
// these names; the stage validator accepts only these.
#include <optional>
#include <span>
#include <string_view>

namespace content {

inline constexpr std::string_view kSectionTemplate = "Prefabs/Stage/Section";
inline constexpr std::string_view kGoalTemplate = "Prefabs/Stage/Goal";
inline constexpr std::string_view kBridgeTemplate = "Prefabs/Stage/Bridge";
inline constexpr std::string_view kWallTemplate = "Prefabs/Stage/Wall";
inline constexpr std::string_view kEnemyTemplate = "Prefabs/Stage/Enemy";
inline constexpr std::string_view kPlayerTopTemplate = "Prefabs/SpinningTop/Player";
inline constexpr std::string_view kComTopTemplate = "Prefabs/SpinningTop/Com";

// What a template builds, so that a stage cannot name an enemy where a wall belongs.
enum class TemplateKind { Section, Goal, Bridge, Wall, Enemy, PlayerTop, ComTop };

struct KnownTemplate {
  std::string_view name;
  TemplateKind kind;
};

std::span<const KnownTemplate> KnownTemplates();
std::span<const std::string_view> KnownTemplateNames();
// Null for a name no builder is known for.
std::optional<TemplateKind> KindOfTemplate(std::string_view name);

}  // namespace content
