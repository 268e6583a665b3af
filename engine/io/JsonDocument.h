#pragma once
// JsonDocument: a free-form JSON document (nlohmann's ordered_json, members kept in insertion
// order) for writers whose shape is not a fixed record, such as the state dump.
//
// This header brings in nlohmann-json; only app/ and tests include it. Game and engine code use
// the record API of Json.h.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "engine/io/Json.h"

namespace engine {

using JsonDocument = nlohmann::ordered_json;

// Parses `text`; nothing (with one log line and the reason in `error`) when it is not JSON or
// nests deeper than Json::MAX_DEPTH.
std::optional<JsonDocument> ParseJsonDocument(std::string_view text, std::string* error = nullptr);

// The document as text; bytes that are not UTF-8 are replaced by U+FFFD instead of failing.
std::string DumpJsonDocument(const JsonDocument& document, JsonFormat format = JsonFormat::Compact);

// Gives a record API view of a document, so records can be written straight into one.
class JsonDocumentAccess {
 public:
  static JsonWriteNode WriteNode(JsonDocument& document) { return JsonWriteNode(&document); }
};

// A record (or any value Json::Write takes) as a document.
template <class T>
JsonDocument ToJsonDocument(const T& value) {
  JsonDocument document;
  json_detail::WriteValue(JsonDocumentAccess::WriteNode(document), value);
  return document;
}

}  // namespace engine
