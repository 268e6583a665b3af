#pragma once
// ComponentFields: one listing of a component's fields serves both the clone and the state dump,
// so a reference cannot be remapped on clone and forgotten in the dump, or the other way round.
//
// A component lists its fields once, in the pattern of the JSON records (engine/io/Json.h):
//
//   class Level : public SceneScript {
//     ENGINE_COMPONENT(Level)
//     ENGINE_FIELDS
//    public:
//     template <class V> void Fields(V& v) {
//       v("player", m_player);              // a reference: pointed at the copy on clone
//       v("speed", speed);                  // a value: written to the state dump
//       v("state", ToString(m_state));      // a value worked out for the dump
//     }
//   };
//
// and its source file says ENGINE_FIELDS_OF(Level) once. A class whose base lists fields too
// starts with BaseFields<Base>(*this, v): the base's own source file reads the base's fields, so
// the types the base refers to need not be known where the derived class is.
//
// A reference is a Ref<T> or a pointer to a component or scene object, or a container of them: on
// clone, those that lead into the cloned subtree are pointed at the copies (the rest stay), and the
// dump leaves every reference out. Anything else is a value: the dump writes it (bool, integers,
// float, double, text, Vec2, Vec3, a container of them as an array, or a std::optional of one,
// left out when empty) and the clone passes over it, since the copy constructor has copied it
// already.

#include <concepts>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/StateWriter.h"

namespace engine {

namespace fields_detail {

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
concept OneReference = IsRef<T>::value ||
    (std::is_pointer_v<T> && (std::is_base_of_v<Component, std::remove_pointer_t<T>> ||
                              std::is_same_v<std::remove_pointer_t<T>, SceneObject>));

template <class T>
concept Reference = OneReference<std::remove_cvref_t<T>> ||
    (std::ranges::range<std::remove_cvref_t<T>>&&
         OneReference<std::ranges::range_value_t<std::remove_cvref_t<T>>>);

template <class T>
void RemapReference(const CloneMap& map, Ref<T>& ref) {
  map.Remap(ref);
}
template <class T>
void RemapReference(const CloneMap& map, T*& pointer) {
  map.Remap(pointer);
}
template <std::ranges::range C>
void RemapReference(const CloneMap& map, C& references) {
  for (auto& reference : references)
    RemapReference(map, reference);
}

template <class T>
concept Optional = requires {
  typename T::value_type;
}
&&std::is_same_v<T, std::optional<typename T::value_type>>;

template <class T>
void WriteValue(StateWriter& out, std::string_view name, const T& value) {
  if constexpr (Optional<T>) {
    if (value)
      WriteValue(out, name, *value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    out.Field(name, std::string_view(value));
  } else if constexpr (std::ranges::range<T>) {
    out.BeginArray(name);
    for (const auto& element : value)
      WriteValue(out, "", element);
    out.EndArray();
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>) {
    out.Field(name, value);
  } else if constexpr (std::integral<T>) {
    out.Field(name, static_cast<long long>(value));
  } else {
    out.Field(name, value);
  }
}

}  // namespace fields_detail

// Points the references a component lists into the cloned subtree at the copies.
class FieldRemapper {
 public:
  explicit FieldRemapper(const CloneMap& map) : map_(map) {}

  template <class T>
  void operator()(std::string_view name, T&& field) {
    (void)name;
    if constexpr (fields_detail::Reference<T>) {
      static_assert(std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>,
                    "a reference is listed as the member itself, so the clone can repoint it");
      fields_detail::RemapReference(map_, field);
    }
  }
  template <class Base>
  void VisitBase(Base& base) {
    base.Base::RemapReferences(map_);
  }

 private:
  const CloneMap& map_;
};

// Writes the values a component lists to the state dump.
class FieldPublisher {
 public:
  explicit FieldPublisher(StateWriter& out) : out_(out) {}

  template <class T>
  void operator()(std::string_view name, const T& field) {
    if constexpr (!fields_detail::Reference<T>)
      fields_detail::WriteValue(out_, name, field);
  }
  template <class Base>
  void VisitBase(const Base& base) {
    base.Base::PublishFields(out_);
  }

 private:
  StateWriter& out_;
};

template <class T>
void RemapFieldsOf(T& component, const CloneMap& map) {
  FieldRemapper remapper(map);
  component.Fields(remapper);
}

template <class T>
void PublishFieldsOf(const T& component, StateWriter& out) {
  // Fields() is written once for both directions and so is not const; the publisher only reads.
  FieldPublisher publisher(out);
  const_cast<T&>(component).Fields(publisher);
}

}  // namespace engine

// Defines, in the component's source file, the clone's and the dump's reading of its Fields().
#define ENGINE_FIELDS_OF(Type)                                 \
  void Type::RemapReferences(const ::engine::CloneMap& map) {  \
    ::engine::RemapFieldsOf(*this, map);                       \
  }                                                            \
  void Type::PublishFields(::engine::StateWriter& out) const { \
    ::engine::PublishFieldsOf(*this, out);                     \
  }
