#pragma once
// Json: reads JSON text into plain records by member name, and writes records back as JSON.
//
// A record lists its members once, for both directions:
//
//   struct Frame {
//     std::string filename;
//     int x = 0;
//     bool rotated = false;
//     template <class V> void Fields(V& v) { v("filename", filename); v("x", x); v("rotated",
//     rotated); }
//   };
//
// Members may be bool, any integer type, float, double, std::string, std::optional of any of
// these, std::vector of any of these, or another record. A missing member, or one of the wrong
// kind, reads as 0, false, empty (or an empty optional); numbers beyond a member's range are
// clamped to it and fractions are cut towards zero for integers. Text that is not JSON, or nests
// deeper than MAX_DEPTH, is refused with one log line; nothing here throws.

#include <concepts>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

enum class JsonFormat { Compact, Indented };

// A read-only view of one value of a parsed document, valid while the Read call that made it runs.
// A default view is "absent": every member of it is absent too and every value reads as zero.
class JsonReadNode {
 public:
  JsonReadNode() = default;

  bool IsAbsent() const { return node_ == nullptr; }
  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;

  // The member of that name; absent when this is not an object or has no such member.
  JsonReadNode Member(std::string_view name) const;
  // The number of elements of an array, else 0.
  std::size_t Size() const;
  JsonReadNode At(std::size_t index) const;

  // Each gives the zero value for a value of another kind.
  bool ReadBool() const;
  long long ReadInt64() const;  // clamped; fractions cut towards zero
  double ReadDouble() const;
  std::string ReadString() const;

 private:
  friend class Json;
  explicit JsonReadNode(const void* node) : node_(node) {}
  const void* node_ = nullptr;
};

// A place in a document being built; each Set replaces what the place held. A place stays valid
// until its parent gains another member or element, so fill one place completely before the next.
class JsonWriteNode {
 public:
  void SetNull();
  void SetBool(bool value);
  void SetInt64(long long value);
  void SetUInt64(unsigned long long value);
  void SetDouble(double value);  // NaN and infinities are written as null
  void SetString(std::string_view value);
  // Makes the place an empty object.
  void SetObject();
  // Makes the place an object (if it is not one) and returns its member of that name.
  JsonWriteNode Member(std::string_view name);
  // Makes the place an empty array.
  void SetArray();
  // Makes the place an array (if it is not one) and adds an element at its end.
  JsonWriteNode Append();

 private:
  friend class Json;
  friend class JsonDocumentAccess;
  explicit JsonWriteNode(void* node) : node_(node) {}
  void* node_;
};

namespace json_detail {

struct FieldReader;
struct FieldWriter;

template <class T>
concept Record = requires(T& record, FieldReader& reader) {
  record.Fields(reader);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

template <Integer T>
T ClampInteger(long long value) {
  if (std::cmp_less(value, std::numeric_limits<T>::min())) {
    return std::numeric_limits<T>::min();
  }
  if (std::cmp_greater(value, std::numeric_limits<T>::max())) {
    return std::numeric_limits<T>::max();
  }
  return static_cast<T>(value);
}

inline void ReadValue(JsonReadNode node, bool& out) {
  out = node.ReadBool();
}
inline void ReadValue(JsonReadNode node, std::string& out) {
  out = node.ReadString();
}
inline void ReadValue(JsonReadNode node, double& out) {
  out = node.ReadDouble();
}
inline void ReadValue(JsonReadNode node, float& out) {
  // Converting a double beyond float's range is undefined, so clamp first.
  const double value = node.ReadDouble();
  constexpr double MAX = std::numeric_limits<float>::max();
  out = static_cast<float>(value > MAX ? MAX : value < -MAX ? -MAX : value);
}
template <Integer T>
void ReadValue(JsonReadNode node, T& out) {
  out = ClampInteger<T>(node.ReadInt64());
}
template <Record T>
void ReadValue(JsonReadNode node, T& out);
template <class T, class A>
void ReadValue(JsonReadNode node, std::vector<T, A>& out);
template <class T>
void ReadValue(JsonReadNode node, std::optional<T>& out);

struct FieldReader {
  JsonReadNode node;
  template <class T>
  void operator()(std::string_view name, T& field) {
    ReadValue(node.Member(name), field);
  }
};

template <Record T>
void ReadValue(JsonReadNode node, T& out) {
  // Anything but an object reads every member as absent, so the record comes out zeroed.
  FieldReader reader{node.IsObject() ? node : JsonReadNode()};
  out.Fields(reader);
}

template <class T, class A>
void ReadValue(JsonReadNode node, std::vector<T, A>& out) {
  out.clear();
  const std::size_t size = node.Size();
  out.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    ReadValue(node.At(i), out.emplace_back());
  }
}

template <class T>
void ReadValue(JsonReadNode node, std::optional<T>& out) {
  if (node.IsAbsent() || node.IsNull()) {
    out.reset();
    return;
  }
  ReadValue(node, out.emplace());
}

// Whether the document's top level is of the kind `T` reads.
template <class T>
bool TopLevelFits(JsonReadNode node) {
  if constexpr (Record<T>) {
    return node.IsObject();
  } else if constexpr (IsVector<T>::value) {
    return node.IsArray();
  } else if constexpr (IsOptional<T>::value) {
    return true;
  } else if constexpr (std::same_as<T, std::string>) {
    return node.IsString();
  } else if constexpr (std::same_as<T, bool>) {
    return node.IsBool();
  } else {
    return node.IsNumber();
  }
}

inline void WriteValue(JsonWriteNode node, bool value) {
  node.SetBool(value);
}
inline void WriteValue(JsonWriteNode node, const std::string& value) {
  node.SetString(value);
}
inline void WriteValue(JsonWriteNode node, double value) {
  node.SetDouble(value);
}
inline void WriteValue(JsonWriteNode node, float value) {
  node.SetDouble(value);
}
template <Integer T>
void WriteValue(JsonWriteNode node, T value) {
  if constexpr (std::is_unsigned_v<T>) {
    node.SetUInt64(value);
  } else {
    node.SetInt64(value);
  }
}
template <Record T>
void WriteValue(JsonWriteNode node, const T& value);
template <class T, class A>
void WriteValue(JsonWriteNode node, const std::vector<T, A>& value);
template <class T>
void WriteValue(JsonWriteNode node, const std::optional<T>& value);

struct FieldWriter {
  JsonWriteNode node;
  template <class T>
  void operator()(std::string_view name, const T& field) {
    WriteValue(node.Member(name), field);
  }
};

template <Record T>
void WriteValue(JsonWriteNode node, const T& value) {
  // Fields() is written once for both directions and so is not const; it runs on a copy here.
  T copy = value;
  node.SetObject();  // A record without members still comes out as {}.
  FieldWriter writer{node};
  copy.Fields(writer);
}

template <class T, class A>
void WriteValue(JsonWriteNode node, const std::vector<T, A>& value) {
  node.SetArray();
  for (const T& element : value) {
    WriteValue(node.Append(), element);
  }
}

template <class T>
void WriteValue(JsonWriteNode node, const std::optional<T>& value) {
  if (value) {
    WriteValue(node, *value);
  } else {
    node.SetNull();
  }
}

}  // namespace json_detail

class Json {
 public:
  // Documents nesting deeper than this are refused before parsing, so no reader recurses far.
  static constexpr int MAX_DEPTH = 256;

  // Fills `value` from `text`. Returns false, with one log line and the reason in `error`, when
  // the text is not JSON or its top level is not of the kind `value` reads (an object for a
  // record, an array for a vector); `value` is then zeroed.
  template <class T>
  [[nodiscard]] static bool Read(std::string_view text, T& value, std::string* error = nullptr) {
    bool fits = false;
    const bool parsed = Parse(
        text,
        [&](JsonReadNode root) {
          fits = json_detail::TopLevelFits<T>(root);
          json_detail::ReadValue(fits ? root : JsonReadNode(), value);
        },
        error);
    if (!parsed) {
      json_detail::ReadValue(JsonReadNode(), value);
      return false;
    }
    if (!fits) {
      ReportWrongTopLevel(error);
    }
    return fits;
  }

  template <class T>
  static std::string Write(const T& value, JsonFormat format = JsonFormat::Compact) {
    return Build([&](JsonWriteNode root) { json_detail::WriteValue(root, value); }, format);
  }

 private:
  [[nodiscard]] static bool Parse(std::string_view text,
                                  const std::function<void(JsonReadNode)>& fill,
                                  std::string* error);
  static void ReportWrongTopLevel(std::string* error);
  static std::string Build(const std::function<void(JsonWriteNode)>& fill, JsonFormat format);
};

}  // namespace engine
