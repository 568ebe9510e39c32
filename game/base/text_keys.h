#pragma once
// The language keys the code asks for, in one list. A key is written where it is used as
// u"gui.play"_tk: the literal stays the text the lookup takes, and the key is entered in the
// list before the program starts, once however often it is written. The list is what the
// language file must answer (its test walks it), with no search through the sources.
#include <cstddef>

#include "engine/core/types.h"

namespace TextKeys {
struct Key {
  const Ko::Char *text;
  const Key *next;
  explicit Key(const Ko::Char *key);
};
// The first of the entered keys; each names the next (order is the start-up's, not sorted).
const Key *first();

template <std::size_t N> struct Literal {
  Ko::Char text[N];
  constexpr Literal(const char16_t (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};
template <Literal L> struct Entered {
  static inline const Key key{L.text};
};
}  // namespace TextKeys

// The key's text, entered in the list of keys asked for.
template <TextKeys::Literal L> constexpr const Ko::Char *operator""_tk() {
  (void)&TextKeys::Entered<L>::key;
  return L.text;
}
