#include "game/objects/object_base.h"

#include "engine/world/object.h"

using namespace Ko;

ObjectBase &ObjectBase::createFromAsset(Byte lock, String entry_key, const UID &object, Int value_a, Int value_b) {
  key = static_cast<String &&>(entry_key);
  Object *asset = Objects.acquireOrExit(object);
  name = asset->getParam(u"name").asText();
  UID icon_id = asset->getParam(u"icon").asID();
  if (icon_id.valid())
    icon.set(icon_id);
  else
    icon.clear();
  price = asset->getParam(u"price").asInt();
  groups = asset->getParam(u"groups").asText();
  Objects.releaseRef(asset);
  objectId = object;
  valueA = value_a;
  valueB = value_b;
  locked = lock;
  return *this;
}

ObjectBase &ObjectBase::addTrait(String trait, Int level) {
  ObjectTrait *t = objectTraits.getOrCreate(trait);
  t->name = static_cast<String &&>(trait);
  t->level = level;
  return *this;
}

ObjectBase &ObjectBase::setStyle(String new_style) {
  style = static_cast<String &&>(new_style);
  return *this;
}
