#pragma once
// The room types a room can be painted with and the eight services its entries switch on and
// off. Both catalogues live for the run and are never saved.
#include "engine/core/cache.h"
#include "engine/core/map.h"
#include "engine/core/string.h"
#include "engine/core/uid.h"
#include "engine/graphics/image.h"

namespace Ko {
class File;
}
class Room;

constexpr Ko::Int RoomServiceCount = 8;
constexpr Ko::Int ServiceSleep = 2, ServiceBath = 5;
constexpr Ko::UInt ServiceTintOn = 0xFFFFFFFFu, ServiceTintOff = 0xFF808080u;

struct RoomType {
  Ko::Int id = 0;
  Ko::String key;
  Ko::String name;
  Ko::String description;
  Ko::Byte locked = 0;  // hidden from building
  Ko::Int access = 0;   // the default access of its rooms
  Ko::Byte serviceFlags[RoomServiceCount] = {};
  Ko::CacheRef<Ko::Image> icon;
  Ko::UID buttonNormal, buttonSelected;
  Ko::Int floorLook = 0;

  // The name and description from the language texts "basic." + key (+ "Desc").
  void applyTexts();
};

class Service {
 public:
  virtual ~Service() = default;
  virtual void set(const Ko::String &name_text, const Ko::CacheRef<Ko::Image> &icon_image, Ko::Int service_index);

  Ko::String key;
  Ko::String secondText;
  Ko::CacheRef<Ko::Image> icon;
  Ko::String name;
  Ko::Int index = 0;
};

struct RoomService {
  Ko::Int index = 0;
  Ko::CacheRef<Ko::Image> icon;
  Ko::String name;
  Ko::Byte enabled = 0;
  Ko::UInt tint = ServiceTintOff;

  // The index with the catalogue's name and icon for it, greyed.
  void init(Ko::Int service_index);
  // On or off; sleep and bath add or remove the room's service position.
  void toggle(Room &room);
  void save(Ko::File &f) const;
  // The three stored values, then the name and icon again from the catalogue.
  Ko::Bool load(Ko::File &f);
};

inline Ko::Map<Ko::Int, RoomType> roomTypeCatalogue;
inline Ko::Map<Ko::String, Service> serviceCatalogue;

void buildRoomTypeCatalogue();
void buildServiceCatalogue();
// Both catalogues emptied with their memory and icons (the shut-down).
void freeRoomCatalogues();
// The type of the id, made empty when missing.
RoomType &roomType(Ko::Int id);
// The type of the id; an empty one for an id no type has, leaving the catalogue as it is.
const RoomType &findRoomType(Ko::Int id);
