/*
 * Looks up player texts by key in per-language tables that are loaded on first use and kept in one
 * shared state. Get tries the current language, then English, then falls back to the key itself,
 * and remembers which keys it has warned about. SetLanguage empties that state, so the next lookup
 * loads again. SetPlayerText is the last step, putting a finished text into a label with the line
 * breaking the current language needs.
 */
#include "ui/Texts.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/text/AtlasLabels.h"
#include "engine/text/RichTextLabel.h"
#include "engine/text/Utf8.h"
#include "util/RichTextLabelExtension.h"
#include "util/TextExtension.h"

namespace ui {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  Language language = Language::English;
  // Indexed by the Language value, so the array needs one slot per enumerator. A null slot means
  // not loaded yet, while an empty table means loaded with nothing usable.
  std::unique_ptr<Table> tables[2];
  std::set<std::string, std::less<>> warned;
};
State& TheState() {
  static State state;
  return state;
}

// Never fails: a missing or malformed file gives an empty table, and an entry that is not a string
// is skipped while the rest are kept. Get then falls back for whatever is absent.
Table Load(Language language) {
  Table table;
  const std::string file = Texts::FileName(language);
  const std::optional<std::string> text =
      engine::Resources::LoadText(Texts::ResourcePath(language));
  if (!text) return table;
  // The false argument turns parse exceptions off; bad input yields a discarded value, which the
  // object check below catches.
  const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    engine::log::Error("Texts {0}: not a JSON object of key to text; the English texts are shown",
                       file);
    return table;
  }
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string()) {
      engine::log::Error("Texts {0}: \"{1}\" is not a text", file, key);
      continue;
    }
    table.emplace(key, value.get<std::string>());
  }
  return table;
}

// Loads at most once per language until SetLanguage resets the slot, so a failed load is not
// retried on every lookup. The two languages have separate slots, so loading one leaves references
// into the other valid.
const Table& TableOf(Language language) {
  auto& slot = TheState().tables[static_cast<int>(language)];
  if (!slot) slot = std::make_unique<Table>(Load(language));
  return *slot;
}

}  // namespace

Language Texts::Current() {
  return TheState().language;
}

// Destroys both tables, so references that Get returned from them must not be used afterwards.
// Clearing the warned keys lets each missing key be reported again for the new language.
void Texts::SetLanguage(Language language) {
  State& state = TheState();
  state.language = language;
  for (auto& table : state.tables) table.reset();
  state.warned.clear();
}

Language Texts::Choose(std::string_view option) {
  if (option == "ja") return Language::Japanese;
  if (option == "en") return Language::English;
  // Any other option, including an empty one, leaves the choice to the environment.
  return FromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

Language Texts::FromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    // Only unset or empty values are passed over; the first real one decides alone. With LC_ALL
    // unset, LC_MESSAGES empty and LANG "ja_JP.UTF-8" the result is Japanese, but LC_ALL "C" gives
    // English whatever LANG says.
    if (!value || !*value) continue;
    return std::string_view(value).substr(0, 2) == "ja" ? Language::Japanese : Language::English;
  }
  return Language::English;
}

const char* Texts::Code(Language language) {
  return language == Language::Japanese ? "ja" : "en";
}

std::string Texts::ResourcePath(Language language) {
  return std::string("Text/") + Code(language);
}

std::string Texts::FileName(Language language) {
  return ResourcePath(language) + ".json";
}

const std::string& Texts::Get(std::string_view key) {
  State& state = TheState();
  const Table& chosen = TableOf(state.language);
  if (auto it = chosen.find(key); it != chosen.end()) return it->second;
  const Table& english = TableOf(Language::English);
  auto it = english.find(key);
  // The insertion succeeds only the first time a key is missed, which limits the log to one
  // warning per key even when a label asks every frame.
  const bool first = state.warned.emplace(key).second;
  if (it != english.end()) {
    if (first)
      engine::log::Warning("Texts {0}: no text \"{1}\"; the English one is shown",
                           FileName(state.language), key);
    return it->second;
  }
  if (first)
    engine::log::Warning("Texts {0}: no text \"{1}\"; the key is shown",
                         FileName(Language::English), key);
  // Kept for the life of the run so the reference stays good.
  static std::set<std::string, std::less<>> keys;
  return *keys.emplace(key).first;
}

// The sorted order comes from the map itself. Calling this loads the table if needed.
std::vector<std::string> Texts::Keys(Language language) {
  std::vector<std::string> out;
  for (const auto& entry : TableOf(language)) out.push_back(entry.first);
  return out;
}

// Walks the texts in key order and adds each code point on its first appearance. For a single text
// "HP {0}/{1} {{x}}" the result is "HP /{x}": both fields are skipped, and the second space and
// second closing brace are already seen.
std::string Texts::Characters(Language language) {
  std::string out;
  std::u32string seen;
  for (const auto& [key, value] : TableOf(language)) {
    const std::string text = engine::StripTextTags(value);
    for (size_t pos = 0; pos < text.size();) {
      // A field's name and format never show; "{{" is a brace that does.
      char32_t cp = 0;
      if (text.compare(pos, 2, "{{") == 0) {
        cp = '{';
        pos += 2;
      } else if (const size_t close = text.find('}', pos);
                 text[pos] == '{' && close != std::string::npos) {
        // Jumps past the closing brace. An opening brace with no closing one after it does not get
        // here and counts as an ordinary character.
        pos = close + 1;
        continue;
      } else {
        cp = engine::utf8::Next(text, pos);
      }
      if (seen.find(cp) != std::u32string::npos) continue;
      seen += cp;
      engine::utf8::Append(out, cp);
    }
  }
  return out;
}

void Texts::FormatFault(std::string_view key, const std::string& text) {
  engine::log::Warning("Texts {0}: \"{1}\" = \"{2}\" does not fit its values", FileName(Current()),
                       key, text);
}

void SetPlayerText(engine::RichTextLabel& label, std::string_view text, bool cutToFit) {
  if (Texts::Current() == Language::Japanese && !text.empty())
    TextExtension::Hyphenation(label, text);
  else
    label.SetText(text);
  // Each step rereads what the label now holds, so the order matters: line breaks go in first, the
  // cut works on the broken text, and SafeSetText receives the final result.
  if (cutToFit) TextExtension::SetTextWithEllipsis(label, std::string(label.Text()));
  RichTextLabelExtension::SafeSetText(label, std::string(label.Text()));
}

}  // namespace ui
