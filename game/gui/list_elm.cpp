/*
 * Fills list rows with a text, a picture and either a key or a number, and compares two rows by
 * number, giving 0 for equal ones.
 */
#include "game/gui/list_elm.h"

using namespace Ko;

Bool ListElm::set(String text_, CacheRef<Image> image_, String key_) {
  text = std::move(text_);
  image.set(image_.get());
  key = std::move(key_);
  return true;
}

Bool ListElm::setNumbered(String text_, CacheRef<Image> image_, Int number_) {
  text = std::move(text_);
  image.set(image_.get());
  number = number_;
  return true;
}

Int compareListElmByNumber(const ListElm &a, const ListElm &b) {
  return a.number < b.number ? -1 : a.number > b.number ? 1 : 0;
}
