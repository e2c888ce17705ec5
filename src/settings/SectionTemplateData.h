#pragma once
// Authored values of the section template that stage data must fit, shared by the course
// builder and the stage validator. Read from assets/Templates/Section.json:
//
//   {
//     "MaterialInstanceNum": [5, 6],         // material grid: columns across, rows along +z
//     "MaterialInstanceOffset": [1.6, 2.0],  // spacing: between columns (x), between rows (z)
//     "BridgeConnectionPointNum": 2          // bridge slots, left to right
//   }
//
// Both racers share the one grid, so columns x rows is the most materials a section can hold
// for any racer, and for both together. Other keys are the course builder's and are ignored here.
#include <optional>
#include <string_view>

#include "engine/core/MathTypes.h"
#include "settings/DataSource.h"
#include "settings/JsonReader.h"

namespace StageSettings {

class SectionTemplateData {
 public:
  int m_MaterialColumns = 1;
  int m_MaterialRows = 1;
  engine::Vec2 m_MaterialInstanceOffset{1.0f, 1.0f};
  int m_BridgeConnectionPointNum = 2;

  // A section's grid holds a few dozen points. Every point is laid out and shuffled when the
  // section is built, so a grid far beyond this would stall or exhaust memory.
  static constexpr int kMaxMaterialPoints = 10000;

  // The material generator's maximum: the number of grid points.
  int MaxMaterialInstanceNum() const;

  static std::optional<SectionTemplateData> Parse(std::string_view text,
                                                  settings::JsonFaults& faults);
  // The defaults above when the file is missing or broken; the fault is logged.
  static SectionTemplateData Load(const settings::DataSource& source,
                                  std::string_view path = settings::kSectionTemplatePath);
};

}  // namespace StageSettings
