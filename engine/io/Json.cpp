/*
 * Puts the untemplated half of the record API on top of nlohmann-json. Both ways of reading text
 * pass through ParseText, which scans for depth and NUL bytes, parses, and turns a failure into
 * one report. The node classes hold only a bare pointer into a document and cast it back on each
 * call. Json::Parse and Json::Build own that document for the length of the `fill` callback, so a
 * node kept beyond the callback dangles.
 */
#include "engine/io/Json.h"

#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/JsonDocument.h"

namespace engine {
namespace {

using ReadJson = nlohmann::json;

// Read nodes point at nlohmann::json and write nodes at ordered_json, two unrelated types, so a
// pointer made for one must not go through the other's cast.
const ReadJson* AsRead(const void* node) {
  return static_cast<const ReadJson*>(node);
}
JsonDocument* AsWrite(void* node) {
  return static_cast<JsonDocument*>(node);
}

// Finds nesting deeper than the limit without parsing, so neither the parser nor any later walk
// over the document has to go that deep. Also refuses NUL bytes, which JSON never holds raw but
// the parser would take as the end of the text.
std::optional<std::string> PrescanProblem(std::string_view text) {
  // Counts brackets without matching their kinds, which is left to the parser. With a limit of
  // 256, the 257th bracket open at once is refused. A stray closer takes the count below zero, but
  // the parser then rejects the text at that closer.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (c == '\0') {
      return "a NUL byte in the text";
    }
    if (inString) {
      // Only the one character after a backslash is skipped. In "a\"[" the escaped quote does not
      // end the string, so the bracket after it is not counted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > Json::MAX_DEPTH) {
        return "nested deeper than " + std::to_string(Json::MAX_DEPTH) + " levels";
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

void Report(std::string_view reason, std::string* error) {
  Log::Warning("Json: cannot read JSON: " + std::string(reason));
  if (error != nullptr) {
    *error = reason;
  }
}

template <class Document>
std::optional<Document> ParseText(std::string_view text, std::string* error) {
  // Must come before the parse, since the depth limit is meant to hold for the parser too.
  if (const std::optional<std::string> problem = PrescanProblem(text)) {
    Report(*problem, error);
    return std::nullopt;
  }
  // nlohmann reports bad syntax by throwing; catching it here lets callers see an empty optional
  // instead.
  try {
    return Document::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    Report(e.what(), error);
  }
  return std::nullopt;
}

// For nlohmann's dump, -1 means everything on one line, while 0 would still break lines.
int DumpIndent(JsonFormat format) {
  return format == JsonFormat::Indented ? 2 : -1;
}

}  // namespace

// An absent node answers false to this and to the other kind tests, so a missing member and an
// explicit null stay distinguishable.
bool JsonReadNode::IsNull() const {
  return node_ != nullptr && AsRead(node_)->is_null();
}
bool JsonReadNode::IsBool() const {
  return node_ != nullptr && AsRead(node_)->is_boolean();
}
bool JsonReadNode::IsNumber() const {
  return node_ != nullptr && AsRead(node_)->is_number();
}
bool JsonReadNode::IsString() const {
  return node_ != nullptr && AsRead(node_)->is_string();
}
bool JsonReadNode::IsArray() const {
  return node_ != nullptr && AsRead(node_)->is_array();
}
bool JsonReadNode::IsObject() const {
  return node_ != nullptr && AsRead(node_)->is_object();
}

JsonReadNode JsonReadNode::Member(std::string_view name) const {
  if (!IsObject()) {
    return JsonReadNode();
  }
  // Uses find because operator[] on a const document requires the key to exist.
  const auto& object = AsRead(node_)->get_ref<const ReadJson::object_t&>();
  const auto it = object.find(std::string(name));
  return it == object.end() ? JsonReadNode() : JsonReadNode(&it->second);
}

std::size_t JsonReadNode::Size() const {
  return IsArray() ? AsRead(node_)->size() : 0;
}

JsonReadNode JsonReadNode::At(std::size_t index) const {
  // Size is 0 for absent nodes and non-arrays, so this one test also guards the dereference below.
  if (index >= Size()) {
    return JsonReadNode();
  }
  return JsonReadNode(&(*AsRead(node_))[index]);
}

bool JsonReadNode::ReadBool() const {
  return IsBool() && AsRead(node_)->get<bool>();
}

long long JsonReadNode::ReadInt64() const {
  if (node_ == nullptr) {
    return 0;
  }
  const ReadJson& value = *AsRead(node_);
  constexpr long long MAX = std::numeric_limits<long long>::max();
  constexpr long long MIN = std::numeric_limits<long long>::min();
  // The parser stores non-negative integers as unsigned, negative ones as signed, and numbers with
  // a fraction, an exponent or too many digits as floating point. So 18446744073709551615 clamps
  // to MAX in the unsigned case, and 1e30 does in the float case.
  switch (value.type()) {
    case ReadJson::value_t::number_integer:
      return value.get<long long>();
    case ReadJson::value_t::number_unsigned: {
      const auto number = value.get<unsigned long long>();
      return number > static_cast<unsigned long long>(MAX) ? MAX : static_cast<long long>(number);
    }
    case ReadJson::value_t::number_float: {
      const double number = value.get<double>();
      // 2^63 is exact in a double; anything at or beyond it does not fit.
      constexpr double LIMIT = 9223372036854775808.0;
      // NaN fails both range comparisons below and would reach the cast, which is undefined for
      // it.
      if (std::isnan(number)) {
        return 0;
      }
      if (number >= LIMIT) {
        return MAX;
      }
      // Strictly less, unlike the upper test: -2^63 is itself a valid long long, while 2^63 is one
      // too many.
      if (number < -LIMIT) {
        return MIN;
      }
      return static_cast<long long>(number);
    }
    default:
      return 0;
  }
}

double JsonReadNode::ReadDouble() const {
  // Integers are converted as well; beyond 2^53 they may be rounded.
  return IsNumber() ? AsRead(node_)->get<double>() : 0.0;
}

std::string JsonReadNode::ReadString() const {
  return IsString() ? AsRead(node_)->get<std::string>() : std::string();
}

// Write nodes have no absent state: the setters dereference the pointer unchecked.
void JsonWriteNode::SetNull() {
  *AsWrite(node_) = nullptr;
}
void JsonWriteNode::SetBool(bool value) {
  *AsWrite(node_) = value;
}
void JsonWriteNode::SetInt64(long long value) {
  *AsWrite(node_) = value;
}
void JsonWriteNode::SetUInt64(unsigned long long value) {
  *AsWrite(node_) = value;
}
void JsonWriteNode::SetDouble(double value) {
  // nlohmann would write these as null anyway; saying so keeps the document's own value honest.
  if (std::isfinite(value)) {
    *AsWrite(node_) = value;
  } else {
    *AsWrite(node_) = nullptr;
  }
}
void JsonWriteNode::SetString(std::string_view value) {
  *AsWrite(node_) = std::string(value);
}
void JsonWriteNode::SetObject() {
  *AsWrite(node_) = JsonDocument::object();
}
void JsonWriteNode::SetArray() {
  *AsWrite(node_) = JsonDocument::array();
}

// Whatever else the place held is dropped when it becomes an object. An existing name gives back
// the same place, so writing it twice keeps the later value. ordered_json stores members in a
// vector, so adding one may move its siblings and invalidate nodes already handed out for them.
JsonWriteNode JsonWriteNode::Member(std::string_view name) {
  JsonDocument& node = *AsWrite(node_);
  if (!node.is_object()) {
    node = JsonDocument::object();
  }
  return JsonWriteNode(&node[std::string(name)]);
}

JsonWriteNode JsonWriteNode::Append() {
  JsonDocument& node = *AsWrite(node_);
  if (!node.is_array()) {
    node = JsonDocument::array();
  }
  // The new element starts as null and stays so in the output if the caller sets nothing.
  node.push_back(nullptr);
  return JsonWriteNode(&node.back());
}

bool Json::Parse(std::string_view text, const std::function<void(JsonReadNode)>& fill,
                 std::string* error) {
  const std::optional<ReadJson> document = ParseText<ReadJson>(text, error);
  // `fill` has not run at this point, so Read zeroes the value itself.
  if (!document) {
    return false;
  }
  fill(JsonReadNode(&*document));
  return true;
}

void Json::ReportWrongTopLevel(std::string* error) {
  Report("the top level is not of the expected kind", error);
}

std::string Json::Build(const std::function<void(JsonWriteNode)>& fill, JsonFormat format) {
  // Starts as null, so a `fill` that sets nothing produces the text "null".
  JsonDocument document;
  fill(JsonWriteNode(&document));
  return DumpJsonDocument(document, format);
}

std::optional<JsonDocument> ParseJsonDocument(std::string_view text, std::string* error) {
  return ParseText<JsonDocument>(text, error);
}

std::string DumpJsonDocument(const JsonDocument& document, JsonFormat format) {
  return document.dump(DumpIndent(format), ' ', false, JsonDocument::error_handler_t::replace);
}

}  // namespace engine
