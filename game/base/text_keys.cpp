#include "game/base/text_keys.h"

namespace TextKeys {
namespace {
// Constant-initialised, so keys entered by any other file's start-up find it ready.
const Key *head = nullptr;
}  // namespace

Key::Key(const Ko::Char *key) : text(key), next(head) { head = this; }

const Key *first() { return head; }
}  // namespace TextKeys
