// What a header needs to say that its class describes itself to the registry, without the weight
// of the registry itself:
//
//   static void reflect(TypeBuilder<TimerF>& t);     // defined in the .cpp, which includes registry.h
//
//   template <> struct EnumNames<FontStyle> {         // enum values read and written by name
//       static constexpr const char* const list[] = {"Normal", "Bold"};
//       static constexpr const char* const* names = list;
//       static constexpr int count = 2;
//   };
#pragma once

namespace ws {

template <class T>
class TypeBuilder;

// Names of an enum's values in order; an enum without them reads and writes as a number.
template <class E>
struct EnumNames {
    static constexpr const char* const* names = nullptr;
    static constexpr int count = 0;
};

}  // namespace ws
