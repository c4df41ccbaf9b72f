/*
 * Turns an icon's JSON text into a recipe, working down from the icon to its layers and their
 * shapes. Each level checks its own counts and ranges as it reads, then passes what it found
 * straight to the VectorIcon, so no separate tree of shapes is built. Calls on the icon follow the
 * file's order: a layer is opened first, then given its outline, then its shapes. A fault leaves
 * by exception, so a partly filled recipe never reaches the caller.
 */
#include "engine/ui/IconFile.h"

#include "engine/content/JsonCursor.h"
#include "engine/content/JsonDocument.h"
#include "engine/core/Color.h"

namespace engine {

namespace {

// Shapes live in the square from -1 to 1; a little beyond lets a shape run off an edge.
constexpr float kReach = 2.0f;
// Two full turns either way.
constexpr float kMaxAngle = 720.0f;
// These limits bound the work a single file can ask for: at most 16 layers of 64 shapes each.
constexpr std::size_t kMaxLayers = 16;
constexpr std::size_t kMaxShapes = 64;
constexpr std::size_t kMaxPoints = 256;

enum class Shape { Circle, Ring, Box, Capsule, Polygon, Arc };
// The words a file may use for "shape"; a new kind needs an entry here and a case in ReadShape.
constexpr std::pair<const char*, Shape> kShapes[] = {{"circle", Shape::Circle},   {"ring", Shape::Ring},
                                                     {"box", Shape::Box},         {"capsule", Shape::Capsule},
                                                     {"polygon", Shape::Polygon}, {"arc", Shape::Arc}};

// Reads an [x, y] pair, each coordinate within -2 to 2.
Vec2 Point(const JsonCursor& in) {
  const auto xy = in.Floats(2, -kReach, kReach);
  return {xy[0], xy[1]};
}

// Reads a radius or a stroke width, which can't be negative.
float Length(const JsonCursor& in, std::string_view key) { return in.Member(key).Float(0.0f, kReach); }

void ReadShape(const JsonCursor& in, VectorIcon& icon) {
  if (!in.IsObject()) in.FailExpected("a shape, {\"shape\": \"circle\", ...}");
  const Shape shape = in.Member("shape").Choice(kShapes);
  // Without "cut" a shape adds to its layer.
  const VectorIcon::Op op = in.Bool("cut", false) ? VectorIcon::Op::Cut : VectorIcon::Op::Add;
  switch (shape) {
    case Shape::Circle:
      // The accepted keys are listed in each case because they depend on the shape: "width"
      // belongs to a ring but not to a circle.
      in.KnownKeys({"shape", "at", "radius", "cut"});
      icon.Circle(Point(in.Member("at")), Length(in, "radius"), op);
      break;
    case Shape::Ring:
      in.KnownKeys({"shape", "at", "radius", "width", "cut"});
      icon.Ring(Point(in.Member("at")), Length(in, "radius"), Length(in, "width"), op);
      break;
    case Shape::Box: {
      in.KnownKeys({"shape", "at", "size", "corner", "angle", "cut"});
      const auto size = in.Member("size").Floats(2, 0.0f, 2.0f * kReach);
      // The file gives full width and height, up to 4 to span the whole reach, and the icon takes
      // halves: a size of [1, 0.5] is passed as (0.5, 0.25).
      icon.Box(Point(in.Member("at")), Vec2(size[0], size[1]) * 0.5f, in.Float("corner", 0.0f, 0.0f, kReach),
               in.Float("angle", 0.0f, -kMaxAngle, kMaxAngle), op);
      break;
    }
    case Shape::Capsule:
      in.KnownKeys({"shape", "from", "to", "radius", "cut"});
      icon.Capsule(Point(in.Member("from")), Point(in.Member("to")), Length(in, "radius"), op);
      break;
    case Shape::Polygon: {
      in.KnownKeys({"shape", "points", "cut"});
      const JsonCursor list = in.Member("points");
      const std::vector<JsonCursor> items = list.Items();
      // Fewer than three points enclose no area. The count is checked before any point is read.
      if (items.size() < 3 || items.size() > kMaxPoints)
        list.FailExpected("a list of 3 to " + std::to_string(kMaxPoints) + " points");
      std::vector<Vec2> points;
      for (const JsonCursor& p : items) points.push_back(Point(p));
      icon.Polygon(points, op);
      break;
    }
    case Shape::Arc: {
      in.KnownKeys({"shape", "at", "radius", "width", "angles", "cut"});
      const auto angles = in.Member("angles").Floats(2, -kMaxAngle, kMaxAngle);
      // The two angles are passed on in the order written, without sorting or wrapping.
      icon.Arc(Point(in.Member("at")), Length(in, "radius"), Length(in, "width"), angles[0], angles[1], op);
      break;
    }
  }
}

void ReadLayer(const JsonCursor& in, VectorIcon& icon) {
  if (!in.IsObject()) in.FailExpected("a layer, {\"color\", \"outline\", \"shapes\"}");
  const JsonCursor shapesAt = in.Member("shapes");
  in.KnownKeys({"color", "outline", "shapes"});
  const auto color = in.Optional("color");
  // The layer must be opened before its outline and shapes are added. A layer without a colour is
  // white.
  icon.Layer(color ? ReadColor(*color) : Color::White());
  if (const auto outline = in.Optional("outline")) {
    outline->KnownKeys({"color", "width"});
    icon.Outline(ReadColor(outline->Member("color")), Length(*outline, "width"));
  }
  const std::vector<JsonCursor> shapes = shapesAt.Items();
  if (shapes.empty() || shapes.size() > kMaxShapes)
    shapesAt.FailExpected("a list of 1 to " + std::to_string(kMaxShapes) + " shapes");
  for (const JsonCursor& s : shapes) ReadShape(s, icon);
}

}  // namespace

IconRecipe ReadIconFile(std::string_view text, const std::string& file) {
  const auto doc = JsonDocument::Parse(text, file);
  const JsonCursor in = doc->Root();
  if (!in.IsObject()) in.FailExpected("an icon, {\"size\", \"border\", \"layers\"}");
  const JsonCursor layersAt = in.Member("layers");
  in.KnownKeys({"size", "border", "layers"});
  IconRecipe recipe;
  // The size has to be read before the border, whose upper limit is half of it: the default 96
  // allows a border of up to 48. The recipe's own initial values serve as the defaults for both.
  recipe.size = static_cast<int>(in.Integer("size", recipe.size, 8, 512));
  recipe.border = in.Float("border", recipe.border, 0.0f, static_cast<float>(recipe.size) / 2.0f);
  const std::vector<JsonCursor> layers = layersAt.Items();
  if (layers.empty() || layers.size() > kMaxLayers)
    layersAt.FailExpected("a list of 1 to " + std::to_string(kMaxLayers) + " layers");
  // Layers are added in file order, so reordering them in the file reorders them in the icon.
  for (const JsonCursor& layer : layers) ReadLayer(layer, recipe.icon);
  return recipe;
}

}  // namespace engine
