/*
 * Turns the section template's JSON into grid size, spacing and bridge count, and derives the
 * material maximum from the grid. Load reads the file through Parse and falls back to the defaults
 * when that yields nothing. Parse collects faults as it goes and returns a result only if the
 * fault list is empty at the end, so a half-read template does not get out.
 */
#include "settings/SectionTemplateData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace StageSettings {

int SectionTemplateData::MaxMaterialInstanceNum() const {
  if (m_MaterialColumns <= 0 || m_MaterialRows <= 0) return 0;
  // Widened before multiplying: 50000 x 50000 is 2500000000, more than an int holds, and comes
  // back as INT32_MAX.
  const int64_t points = int64_t{m_MaterialColumns} * m_MaterialRows;
  return points > INT32_MAX ? INT32_MAX : static_cast<int>(points);
}

std::optional<SectionTemplateData> SectionTemplateData::Parse(std::string_view text,
                                                              settings::JsonFaults& faults) {
  const auto json = settings::ParseJson(text, faults);
  if (!json) return std::nullopt;
  const settings::JsonReader root(*json, faults);
  if (!root.ExpectObject()) return std::nullopt;
  SectionTemplateData data;
  const auto readPair = [&root](std::string_view key, auto apply) {
    const auto pair = root.Child(key);
    // A null value is no fault: the defaults stay.
    if (pair.Value().is_null()) return;
    if (!pair.Value().is_array() || pair.Value().size() != 2) {
      pair.Fault("expected a pair [x, y], found " + std::string(pair.Value().type_name()));
      return;
    }
    apply(pair.Element(0), pair.Element(1));
  };
  readPair("MaterialInstanceNum",
           [&](const settings::JsonReader& x, const settings::JsonReader& y) {
             const auto columns = x.AsInt();
             const auto rows = y.AsInt();
             if (columns) data.m_MaterialColumns = *columns;
             if (rows) data.m_MaterialRows = *rows;
           });
  readPair("MaterialInstanceOffset",
           [&](const settings::JsonReader& x, const settings::JsonReader& y) {
             const auto dx = x.AsFloat();
             const auto dz = y.AsFloat();
             if (dx) data.m_MaterialInstanceOffset.x = *dx;
             if (dz) data.m_MaterialInstanceOffset.y = *dz;
           });
  // The signs are tested first because two negative counts multiply to a positive one: -200 x -100
  // would be reported as 20000 points. A grid of 100 x 100 is exactly at the limit and passes.
  if (data.m_MaterialColumns > 0 && data.m_MaterialRows > 0 &&
      int64_t{data.m_MaterialColumns} * data.m_MaterialRows > kMaxMaterialPoints)
    root.Child("MaterialInstanceNum")
        .Fault("the material grid " + std::to_string(data.m_MaterialColumns) + " x " +
               std::to_string(data.m_MaterialRows) + " has more than " +
               std::to_string(kMaxMaterialPoints) + " points");
  root.Read("BridgeConnectionPointNum", data.m_BridgeConnectionPointNum);
  if (!faults.Empty()) return std::nullopt;
  return data;
}

SectionTemplateData SectionTemplateData::Load(const settings::DataSource& source,
                                              std::string_view path) {
  auto data = settings::ReadDataFile(source, path, Parse);
  return data ? std::move(*data) : SectionTemplateData{};
}

}  // namespace StageSettings
