#pragma once
// Helpers of the content tests: memory streams holding stored records.
#include <set>
#include <string>
#include <vector>

#include "engine/core/string.h"
#include "engine/graphics/image.h"
#include "engine/io/file.h"

namespace ContentTest {
// A memory stream to write into and then read back from its start.
struct Stream {
  Stream() { f.writeMem(); }
  // Back to the start for reading what was written.
  Ko::File &rewind() {
    f.pos(0);
    return f;
  }
  Stream &i32(Ko::Int v) {
    f.put(&v, 4);
    return *this;
  }
  Stream &u8(Ko::Byte v) {
    f.put(&v, 1);
    return *this;
  }
  Stream &f32(Ko::Flt v) {
    f.put(&v, 4);
    return *this;
  }
  Stream &var(Ko::UInt v) {
    f.putUInt(v);
    return *this;
  }
  Stream &str(const Ko::Char8 *text) {
    f.putStr(text);
    return *this;
  }
  Stream &uid(const Ko::UID &id) {
    f.putUID(id);
    return *this;
  }

  Ko::File f;
};

// Stands in for the image file reader: the names it is given are "loaded" as empty images when
// the test made them available, and every name asked for is kept.
class ImageFiles {
 public:
  ImageFiles() : old_(Ko::ImageFileReader) {
    current_ = this;
    Ko::ImageFileReader = [](Ko::Image &, const Ko::String &path) -> Ko::Bool {
      std::string name = Ko::String8(path)();
      current_->asked.push_back(name);
      return current_->present.count(name) > 0;
    };
  }
  ~ImageFiles() {
    Ko::ImageFileReader = old_;
    current_ = nullptr;
  }
  ImageFiles(const ImageFiles &) = delete;
  ImageFiles &operator=(const ImageFiles &) = delete;

  void add(const std::string &name) { present.insert(name); }
  void add(const Ko::UID &id) { add(std::string(Ko::String8(id.toText())())); }

  std::set<std::string> present;
  std::vector<std::string> asked;

 private:
  static inline ImageFiles *current_ = nullptr;
  Ko::ImageFileReaderFunc old_;
};
}  // namespace ContentTest
