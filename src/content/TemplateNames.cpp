/*
 * Keeps one table that pairs template names with their kinds and answers lookups from it. The list
 * of bare names is computed from that table at compile time, so a row added there reaches all
 * three functions.
 */
#include "content/TemplateNames.h"

#include <array>

namespace content {
namespace {
constexpr std::array kTemplates{
    KnownTemplate{kSectionTemplate, TemplateKind::Section},
    KnownTemplate{kGoalTemplate, TemplateKind::Goal},
    KnownTemplate{kBridgeTemplate, TemplateKind::Bridge},
    KnownTemplate{kWallTemplate, TemplateKind::Wall},
    KnownTemplate{kEnemyTemplate, TemplateKind::Enemy},
    KnownTemplate{kPlayerTopTemplate, TemplateKind::PlayerTop},
    KnownTemplate{kComTopTemplate, TemplateKind::ComTop},
};
constexpr auto kNames = [] {
  std::array<std::string_view, kTemplates.size()> names{};
  for (size_t i = 0; i < kTemplates.size(); ++i) names[i] = kTemplates[i].name;
  return names;
}();
}  // namespace

// The span views static data, so callers may keep it.
std::span<const KnownTemplate> KnownTemplates() {
  return kTemplates;
}
std::span<const std::string_view> KnownTemplateNames() {
  return kNames;
}

// The whole name must match, including case.
std::optional<TemplateKind> KindOfTemplate(std::string_view name) {
  for (const auto& t : kTemplates)
    if (t.name == name) return t.kind;
  return std::nullopt;
}

}  // namespace content
