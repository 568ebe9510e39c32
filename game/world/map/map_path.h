#pragma once
// A road of the world map: control points placed by the editor, drawn on the map screen as a
// trail of dots along a smooth curve through them. Roads carry caravans and travellers between
// places; their ends join the route graph.
#include "engine/core/map.h"
#include "engine/core/memc.h"
#include "engine/core/string.h"
#include "engine/graphics/color.h"
#include "engine/math/vec.h"
#include "game/base/tul_object.h"

namespace Ko {
class File;
}

// A kind of road. Only its colour is read: the colour of a road's dots.
struct RoadKind {
  Ko::String name;
  Ko::Flt width = 1.25f;
  Ko::Flt speed = 75.0f;
  Ko::Color color{0, 0, 0, 255};
};

// The road kinds by name, filled once at start-up.
extern Ko::Map<Ko::String, RoadKind> roadKinds;

// The most dots a road is given, whatever its stored density.
inline constexpr Ko::Int RoadMaxDots = 65536;

class MapPath : public TulObject {
 public:
  // The defaults and a new object id.
  MapPath();
  MapPath(const MapPath &) = delete;
  // Every field, the selectable part's id, name, icon and event references included.
  MapPath &operator=(const MapPath &src);

  Ko::Vec pos() const override { return Ko::Vec(); }
  Ko::Int roomId() const override { return -1; }
  // The road's anchor in map units: the middle of the curve, else of the control points.
  Ko::Vec2 screenPos() const override;
  // One entry: the road's about.
  Ko::Memc<CentextMenuElem> menu() override;
  // The about entry shows the trade-road window as last filled.
  void onMenuChoice(CentextMenuElem choice) override;

  // The record in its newest version, the points from the last to the first; true.
  Ko::Bool save(Ko::File &f) const;
  // A record of version 0 to 2, the points appended as read, then resampled. False for any
  // other version (nothing more is read) or for a point count that cannot be in the bytes left.
  Ko::Bool load(Ko::File &f);

  // The curve through the points with n (1..24) steps per segment.
  void smooth(Ko::Int subdivisions);
  // The curve, its length, the length fraction of every curve point and the dots.
  void resample();
  // Which roads of the table end near this road's first and last point, this one included.
  void updateLinks(const Ko::Map<Ko::String, MapPath> &roads);

  // The smallest distance to a control point; -1 without points.
  Ko::Flt distanceTo(const Ko::Vec2 &point) const;
  // The first point, or the last when the point lies at least as far from the first.
  Ko::Vec2 nearerEnd(const Ko::Vec2 &point) const;
  Ko::Bool startIsNearer(const Ko::Vec2 &point) const;
  // The point nearest among those closer than 0.25; -1 for none. Of equal ones the higher index.
  Ko::Int nearestPointIndex(const Ko::Vec2 &point) const;

  // The map screen: dots in the kind's colour, faded outside the zoom range. A map point p lies
  // at (p + offset) x scale.
  void draw(const Ko::Vec2 &offset, Ko::Flt scale);
  // The map editor: the curve as lines and, for the selected road, its points; a point index
  // below 0 marks none.
  void drawEditor(const Ko::Vec2 &offset, Ko::Flt scale, Ko::Bool highlighted, Ko::Bool selected,
                  Ko::Int selectedPoint, Ko::Int hoveredPoint);

  // The three road kinds of the table.
  static void buildKinds();
  static void freeKinds();

  Ko::String name;  // its key in the map's road table
  Ko::Byte hidden = 0;
  Ko::Memc<Ko::String> startLinks;
  Ko::Memc<Ko::String> endLinks;
  RoadKind kind;
  Ko::Byte water = 0;  // a sea route
  Ko::Flt length = 0;  // of the curve, in map units; the cost of travelling it
  Ko::Flt dotSize = 1.5f;
  Ko::Flt density = 75.0f;  // dots per map unit
  Ko::Color color{255, 0, 0, 255};
  Ko::Memc<Ko::Vec2> points;
  Ko::Memc<Ko::Vec2> smoothed;
  Ko::Memc<Ko::Vec2> dots;  // from the road's end to its start
  Ko::Memc<Ko::Flt> cumulative;
  Ko::Flt minZoom = 1.25f;
  Ko::Flt maxZoom = 100.0f;
};

// An old description of the road network that early maps carry; kept, never used or written.
struct PathWeb {
  Ko::String name;
  Ko::Memc<Ko::String> texts;
  Ko::String spareText1, spareText2;

  // False (logged) for a wrong end tag.
  Ko::Bool load(Ko::File &f);
};

// The least bytes of a stored road: its version, four numbers, the colour and the point count.
inline constexpr Ko::ULong MapPathMinBytes = 28;
