#pragma once
// JSON Schemas of the authored data files, for editors that show help while a file is written:
// each list marked with an enumeration or a custom index gets its element labels as titles,
// help marks become descriptions, read-only fields are marked. `--schema DIR` writes them with
// an index in the form editors take ("json.schemas": file patterns -> schema).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace content {

struct AuthoringSchema {
  std::string file;  // "Stage.schema.json"
  // Asset paths it applies to, relative to the assets folder ("Stages/Stage[0-9]*.json");
  // a leading "!" leaves matching paths out.
  std::vector<std::string> fileMatch;
  nlohmann::ordered_json schema;
};

std::vector<AuthoringSchema> AuthoringSchemas();
// `node`, the schema of `className`'s field, with that field's inspector marks put in.
nlohmann::ordered_json WithInspectorMarks(nlohmann::ordered_json node, std::string_view className,
                                          std::string_view field);
// The schemas and "index.json" into `dir` (created when missing). False, with an error logged
// naming the file, when one could not be written.
bool WriteAuthoringSchemas(const std::filesystem::path& dir);

}  // namespace content
