#include "engine/ui/SpriteLibrary.h"

#include <cmath>
#include <functional>
#include <string>

#include "engine/ui/VectorIcon.h"

namespace engine {

namespace {

using Op = VectorIcon::Op;

constexpr float kPi = 3.14159265358979f;
constexpr Color kWhite = Color::White();
constexpr Color kCoinGold{1.0f, 0.78f, 0.16f, 1.0f};
constexpr Color kCoinDark{0.80f, 0.52f, 0.05f, 1.0f};
constexpr Color kCoinLight{1.0f, 0.94f, 0.62f, 1.0f};
constexpr Color kOutline{0.12f, 0.12f, 0.16f, 1.0f};

Vec2 Turn(Vec2 p, float degrees) {
  const float a = degrees * kPi / 180.0f;
  return {std::cos(a) * p.x - std::sin(a) * p.y, std::sin(a) * p.x + std::cos(a) * p.y};
}

std::vector<Vec2> Turned(std::initializer_list<Vec2> points, float degrees) {
  std::vector<Vec2> out;
  for (Vec2 p : points) out.push_back(Turn(p, degrees));
  return out;
}

void Speaker(VectorIcon& icon) {
  icon.Box({-0.58f, 0.0f}, {0.17f, 0.22f}, 0.04f)
      .Polygon({{-0.48f, 0.22f}, {-0.08f, 0.6f}, {-0.08f, -0.6f}, {-0.48f, -0.22f}});
}

void Person(VectorIcon& icon, Op op = Op::Add) {
  icon.Circle({0.0f, 0.3f}, 0.29f, op).Box({0.0f, -0.56f}, {0.62f, 0.4f}, 0.36f, 0.0f, op);
}

struct Recipe {
  const char* name;
  int size;       // pixels on a side
  float border;   // kept edges when sliced, pixels
  std::function<void(VectorIcon&)> draw;
};

std::vector<Recipe> Recipes() {
  std::vector<Recipe> r;
  r.push_back({"WhiteCircle", 96, 0, [](VectorIcon& i) { i.Circle({0, 0}, 0.98f); }});
  r.push_back({"RoundedPanel", 64, 24, [](VectorIcon& i) { i.Box({0, 0}, {0.98f, 0.98f}, 0.6f); }});
  r.push_back({"Coin", 96, 0, [](VectorIcon& i) {
    i.Layer(kCoinGold).Circle({0, 0}, 0.95f);
    i.Layer(kCoinDark).Ring({0, 0}, 0.7f, 0.1f).Box({0, 0}, {0.12f, 0.38f}, 0.1f);
    i.Layer(kCoinLight).Arc({0, 0}, 0.83f, 0.08f, 105.0f, 165.0f);
  }});
  r.push_back({"SoundOn", 96, 0, [](VectorIcon& i) {
    Speaker(i);
    i.Arc({-0.08f, 0.0f}, 0.36f, 0.12f, -50.0f, 50.0f).Arc({-0.08f, 0.0f}, 0.66f, 0.12f, -50.0f, 50.0f);
  }});
  r.push_back({"SoundOff", 96, 0, [](VectorIcon& i) {
    Speaker(i);
    i.Capsule({0.25f, 0.3f}, {0.8f, -0.3f}, 0.07f).Capsule({0.25f, -0.3f}, {0.8f, 0.3f}, 0.07f);
  }});
  r.push_back({"Settings", 96, 0, [](VectorIcon& i) {
    i.Circle({0, 0}, 0.62f);
    for (int k = 0; k < 8; ++k) {
      const float a = static_cast<float>(k) * 45.0f;
      i.Box(Turn({0.74f, 0.0f}, a), {0.18f, 0.16f}, 0.04f, a);
    }
    i.Circle({0, 0}, 0.27f, Op::Cut);
  }});
  r.push_back({"Restart", 96, 0, [](VectorIcon& i) {
    i.Arc({0, 0}, 0.6f, 0.18f, 100.0f, 380.0f);
    const float a = 20.0f * kPi / 180.0f;
    const Vec2 radial(std::cos(a), std::sin(a));
    const Vec2 along(-std::sin(a), std::cos(a));
    const Vec2 p = radial * 0.6f;
    i.Polygon({p + radial * 0.3f, p - radial * 0.3f, p + along * 0.34f});
  }});
  r.push_back({"Heart", 96, 0, [](VectorIcon& i) {
    std::vector<Vec2> points;
    for (int k = 0; k < 64; ++k) {
      const float t = static_cast<float>(k) / 64.0f * 2.0f * kPi;
      const float s = std::sin(t);
      const float x = 16.0f * s * s * s;
      const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
      points.push_back(Vec2(x, y + 2.5f) / 17.5f);
    }
    i.Polygon(points);
  }});
  r.push_back({"GuardCounter", 96, 0, [](VectorIcon& i) {
    Person(i);
    i.Box({0.0f, 0.5f}, {0.6f, 0.1f}, 0.0f, 0.0f, Op::Cut)
        .Box({0.1f, 0.5f}, {0.44f, 0.055f}, 0.05f)
        .Box({0.0f, 0.68f}, {0.3f, 0.15f}, 0.12f);
  }});
  r.push_back({"PrisonerCounter", 96, 0, [](VectorIcon& i) {
    Person(i);
    for (float x : {-0.5f, 0.0f, 0.5f}) i.Box({x, 0.0f}, {0.12f, 1.0f}, 0.0f, 0.0f, Op::Cut);
    i.Layer(kWhite);
    for (float x : {-0.5f, 0.0f, 0.5f}) i.Box({x, 0.0f}, {0.055f, 0.94f}, 0.05f);
  }});
  r.push_back({"Knife", 96, 0, [](VectorIcon& i) {
    const float a = -40.0f;
    i.Polygon(Turned({{-0.12f, 0.0f}, {0.16f, 0.0f}, {0.16f, 0.42f}, {0.06f, 0.76f}, {-0.12f, 0.98f}}, a));
    i.Box(Turn({0.02f, -0.08f}, a), {0.27f, 0.06f}, 0.03f, a);
    i.Box(Turn({0.02f, -0.5f}, a), {0.11f, 0.36f}, 0.08f, a);
  }});
  r.push_back({"Pistol", 96, 0, [](VectorIcon& i) {
    i.Box({0.08f, 0.32f}, {0.72f, 0.17f}, 0.05f);
    i.Polygon({{-0.62f, 0.2f}, {-0.12f, 0.2f}, {-0.28f, -0.72f}, {-0.74f, -0.72f}});
    i.Arc({-0.02f, 0.12f}, 0.2f, 0.08f, 180.0f, 360.0f);
  }});
  r.push_back({"Rifle", 96, 0, [](VectorIcon& i) {
    i.Box({0.42f, 0.14f}, {0.55f, 0.06f}, 0.02f);
    i.Box({-0.1f, 0.1f}, {0.42f, 0.15f}, 0.04f);
    i.Polygon({{-0.45f, 0.22f}, {-0.97f, 0.04f}, {-0.97f, -0.3f}, {-0.45f, -0.04f}});
    i.Polygon({{0.02f, -0.02f}, {0.18f, -0.02f}, {0.26f, -0.46f}, {0.1f, -0.46f}});
    i.Box({-0.28f, -0.15f}, {0.07f, 0.17f}, 0.04f, -15.0f);
  }});
  r.push_back({"Lock", 96, 0, [](VectorIcon& i) {
    i.Arc({0.0f, 0.22f}, 0.36f, 0.15f, 0.0f, 180.0f)
        .Capsule({-0.36f, 0.22f}, {-0.36f, -0.1f}, 0.075f)
        .Capsule({0.36f, 0.22f}, {0.36f, -0.1f}, 0.075f)
        .Box({0.0f, -0.38f}, {0.62f, 0.5f}, 0.1f)
        .Circle({0.0f, -0.28f}, 0.13f, Op::Cut)
        .Box({0.0f, -0.5f}, {0.05f, 0.17f}, 0.03f, 0.0f, Op::Cut);
  }});
  r.push_back({"QuestionMark", 96, 0, [](VectorIcon& i) {
    i.Outline(kOutline, 0.08f)
        .Arc({0.0f, 0.4f}, 0.34f, 0.2f, -90.0f, 170.0f)
        .Capsule({0.0f, 0.06f}, {0.0f, -0.3f}, 0.1f)
        .Circle({0.0f, -0.72f}, 0.14f);
  }});
  r.push_back({"ExclamationMark", 96, 0, [](VectorIcon& i) {
    i.Outline(kOutline, 0.08f)
        .Polygon({{-0.17f, 0.9f}, {0.17f, 0.9f}, {0.08f, -0.36f}, {-0.08f, -0.36f}})
        .Circle({0.0f, -0.72f}, 0.15f);
  }});
  r.push_back({"PointerArrow", 96, 0, [](VectorIcon& i) {
    i.Circle({0.0f, -0.14f}, 0.62f).Polygon({{-0.5f, 0.2f}, {0.5f, 0.2f}, {0.0f, 0.98f}});
  }});
  r.push_back({"TutorialHand", 96, 0, [](VectorIcon& i) {
    i.Outline(kOutline, 0.07f)
        .Capsule({-0.1f, 0.0f}, {-0.1f, 0.78f}, 0.13f)
        .Box({0.1f, -0.4f}, {0.4f, 0.42f}, 0.2f)
        .Capsule({0.14f, -0.02f}, {0.14f, -0.2f}, 0.12f)
        .Capsule({0.38f, -0.06f}, {0.38f, -0.24f}, 0.11f)
        .Capsule({-0.34f, -0.24f}, {-0.56f, 0.04f}, 0.12f);
  }});
  r.push_back({"JoystickBase", 192, 0, [](VectorIcon& i) {
    i.Layer({1.0f, 1.0f, 1.0f, 0.22f}).Circle({0, 0}, 0.97f);
    i.Layer({1.0f, 1.0f, 1.0f, 0.75f}).Ring({0, 0}, 0.935f, 0.05f);
  }});
  r.push_back({"JoystickKnob", 96, 0, [](VectorIcon& i) {
    i.Layer({1.0f, 1.0f, 1.0f, 0.95f}).Circle({0, 0}, 0.95f);
    i.Layer({0.82f, 0.84f, 0.9f, 1.0f}).Ring({0, 0}, 0.68f, 0.07f);
  }});
  r.push_back({"Pip", 48, 0, [](VectorIcon& i) { i.Circle({0, 0}, 0.9f); }});
  r.push_back({"Video", 96, 0, [](VectorIcon& i) {
    i.Box({0, 0}, {0.92f, 0.64f}, 0.2f).Polygon({{-0.22f, 0.34f}, {-0.22f, -0.34f}, {0.36f, 0.0f}}, Op::Cut);
  }});
  r.push_back({"Close", 96, 0, [](VectorIcon& i) {
    i.Capsule({-0.6f, -0.6f}, {0.6f, 0.6f}, 0.14f).Capsule({-0.6f, 0.6f}, {0.6f, -0.6f}, 0.14f);
  }});
  return r;
}

}  // namespace

SpriteLibrary::SpriteLibrary() {
  const std::vector<Recipe> recipes = Recipes();
  constexpr int kWidth = 1024;
  constexpr int kPad = 2;
  constexpr int kSquare = 8;

  // Shelf packing, in recipe order, after the plain square in the top-left corner.
  struct Place {
    int x;
    int y;
  };
  std::vector<Place> places;
  int x = kPad + kSquare + kPad;
  int y = kPad;
  int rowHeight = kSquare;
  for (const Recipe& recipe : recipes) {
    if (x + recipe.size + kPad > kWidth) {
      x = kPad;
      y += rowHeight + kPad;
      rowHeight = 0;
    }
    places.push_back({x, y});
    x += recipe.size + kPad;
    rowHeight = std::max(rowHeight, recipe.size);
  }
  int height = 1;
  while (height < y + rowHeight + kPad) height *= 2;

  atlas_.width = kWidth;
  atlas_.height = height;
  atlas_.rgba.assign(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height) * 4, 0);
  atlas_.version = 1;
  const Vec2 texel(1.0f / static_cast<float>(kWidth), 1.0f / static_cast<float>(height));

  for (int row = 0; row < kSquare; ++row)
    for (int col = 0; col < kSquare; ++col)
      for (int c = 0; c < 4; ++c)
        atlas_.rgba[(static_cast<std::size_t>(kPad + row) * kWidth + static_cast<std::size_t>(kPad + col)) * 4 +
                    static_cast<std::size_t>(c)] = 255;
  // Sampled well inside, so filtering never reaches the clear pixels round it.
  sprites_.push_back({"WhiteSquare", &atlas_, Vec2(kPad + 2, kPad + 2) * texel,
                      Vec2(kPad + kSquare - 2, kPad + kSquare - 2) * texel, Vec2(kSquare - 4), Vec4(0.0f)});

  for (std::size_t i = 0; i < recipes.size(); ++i) {
    const Recipe& recipe = recipes[i];
    VectorIcon icon;
    recipe.draw(icon);
    icon.Rasterize(atlas_, places[i].x, places[i].y, recipe.size);
    const Vec2 at(static_cast<float>(places[i].x), static_cast<float>(places[i].y));
    const auto size = static_cast<float>(recipe.size);
    sprites_.push_back({recipe.name, &atlas_, at * texel, (at + Vec2(size)) * texel, Vec2(size), Vec4(recipe.border)});
  }
}

std::shared_ptr<Sprite> SpriteLibrary::Find(std::string_view name) {
  for (Sprite& s : sprites_)
    if (s.name == name) return std::shared_ptr<Sprite>(shared_from_this(), &s);
  return nullptr;
}

std::vector<std::string_view> SpriteLibrary::Names() const {
  std::vector<std::string_view> names;
  for (const Sprite& s : sprites_) names.push_back(s.name);
  return names;
}

}  // namespace engine
