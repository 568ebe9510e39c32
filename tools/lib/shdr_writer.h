#pragma once
// Writes shader files ("SHDR") from a description of their records, exactly as the engine's
// loader reads them. The writer keeps what it is given: ordering, sorting and validity are the
// caller's (tests write damaged files on purpose).
#include <cstdint>
#include <string>
#include <vector>

namespace Ko::Tool {
struct ShdrTranslation {
  std::int32_t cpu = 0, gpu = 0, size = 0;
};

struct ShdrParam {
  std::string name;
  std::uint32_t cpuSize = 0, gpuSize = 0, elements = 1;
  // elements 0 or 1: the whole table. 2 or more: the entries of element 0 and the two strides.
  std::vector<ShdrTranslation> entries;
  std::uint16_t gpuStride = 0, cpuStride = 0;
  std::string defaults;  // gpuSize bytes when not empty
};

struct ShdrBuffer {
  std::string name;
  std::uint32_t size = 0;
  std::int8_t slot = -1;
  std::vector<ShdrParam> params;
};

struct ShdrLink {
  std::uint8_t slot = 0;
  std::uint16_t index = 0;
};

struct ShdrTechnique {
  std::string name;
  std::uint32_t data[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  std::uint16_t bufferSets[4] = {0, 0, 0, 0}, imageSets[4] = {0, 0, 0, 0};
  std::vector<std::uint16_t> uploads;
};

struct ShdrFile {
  std::uint8_t format = 0;
  std::uint32_t version = 0;
  std::vector<ShdrBuffer> buffers;
  std::vector<std::string> images;
  std::vector<std::vector<ShdrLink>> bufferSets, imageSets;
  std::vector<std::string> elements[4];  // vertex, hull, domain, pixel
  std::vector<ShdrTechnique> techniques;
};

std::string WriteShdr(const ShdrFile &file);

// The engine's stream encodings, for callers that patch or extend written files.
void PutVarUInt(std::string &out, std::uint32_t v);
void PutVarSInt(std::string &out, std::int32_t v);
void PutName(std::string &out, const std::string &name);  // 8-bit characters
}  // namespace Ko::Tool
