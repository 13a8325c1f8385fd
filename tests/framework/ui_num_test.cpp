// Sprite-digit number widgets: digits drawn for a table of numbers, and a roll that lands exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/world.h"
#include "framework/ui_num.h"

namespace {

using namespace VURovev::UI;

// The font gets the sprites d0 to d9, so the last character of a sprite name is the digit it
// draws. shown() reads a row back in that way.
struct DigitsWorld : ::testing::Test {
  engine::World world;
  NumFont* font = nullptr;
  void SetUp() override {
    font = &world.createObject("Font").addComponent<NumFont>();
    for (int i = 0; i < 10; ++i) font->SetSprite(std::to_string(i), "d" + std::to_string(i));
  }
  // A UINumber with n digit images.
  UINumber& row(int n, UINumber::AlignType align, bool showZero) {
    engine::GameObject& o = world.createObject("Number");
    UINumber& w = o.addComponent<UINumber>();
    w.align = align;
    w.showZreo = showZero;
    w.font = font;
    for (int i = 0; i < n; ++i)
      w.numbers.emplace_back(&world.createObject("n" + std::to_string(i), &o).addComponent<engine::Image>());
    return w;
  }
  // What each image shows: its digit's sprite, or "-" when hidden.
  static std::string shown(const UINumber& w) {
    std::string out;
    // An active image without a sprite reads as "?", which keeps a digit that was not drawn apart
    // from a hidden one.
    for (auto& ref : w.numbers) {
      engine::Image* img = ref.get();
      if (!img->gameObject().activeSelf())
        out += '-';
      else
        out += img->sprite().empty() ? '?' : img->sprite().back();
    }
    return out;
  }
};

TEST(SplitNum, DigitsMostSignificantFirst) {
  EXPECT_EQ(UINumBase::splitNum(1205), (std::vector<int64_t>{1, 2, 0, 5}));
  // Zero still gives one digit; an empty list would leave a row with nothing to draw.
  EXPECT_EQ(UINumBase::splitNum(0), (std::vector<int64_t>{0}));
  EXPECT_EQ(UINumBase::splitNum(7), (std::vector<int64_t>{7}));
  EXPECT_EQ(UINumBase::splitNum(INT64_MAX).size(), 19u);
}

TEST_F(DigitsWorld, AFixedRowDrawsATableOfNumbers) {
  struct Case {
    UINumber::AlignType align;
    bool showZero;
    int64_t value;
    const char* shows;
  };
  using A = UINumber::AlignType;
  // All rows have four images. Aligned right, 37 leaves two images in front, hidden or showing 0
  // by showZero; aligned left, the spare images are hidden either way. A number that is too long
  // keeps its leading digits, so 123456 shows 1234, and a negative one draws as 0.
  const Case cases[] = {
      {A::rihgt, false, 37, "--37"},  {A::rihgt, true, 37, "0037"},   {A::rihgt, false, 123456, "1234"},
      {A::rihgt, false, -5, "---0"},  {A::rihgt, true, 0, "0000"},    {A::left, false, 37, "37--"},
      {A::left, true, 37, "37--"},    {A::left, false, 98765, "9876"}, {A::rihgt, false, 1205, "1205"},
  };
  for (const Case& c : cases) {
    UINumber& w = row(4, c.align, c.showZero);
    w.SetValue(c.value);
    EXPECT_EQ(shown(w), c.shows) << c.value;
    // Only the drawing is cut or clamped: Value() still returns the full number, such as 123456 or
    // -5.
    EXPECT_EQ(w.Value(), c.value);
  }
}

TEST_F(DigitsWorld, TheSameValueDrawsNothingAgainAndTheFontAnswersDigitsOnly) {
  UINumber& w = row(2, UINumber::AlignType::rihgt, false);
  w.SetValue(42);
  // A sprite planted by hand reveals a redraw, which would put the digit back.
  w.numbers[0]->setSprite("changed");
  w.SetValue(42);
  EXPECT_EQ(w.numbers[0]->sprite(), "changed");
  EXPECT_EQ(font->NumSprite(10), std::nullopt);
  EXPECT_EQ(font->NumSprite(-1), std::nullopt);
  // Names other than a single digit are ignored. If "10" were read by its first character, digit 1
  // would lose its sprite.
  font->SetSprite("x", "nope");
  font->SetSprite("10", "nope");
  EXPECT_EQ(font->NumSprite(1), "d1");
}

TEST_F(DigitsWorld, AGrowingRowPlacesItsDigitsAndDisablesTheRest) {
  engine::GameObject& o = world.createObject("NumberX");
  // This image must exist before the first value is set: the row takes it as its first digit and
  // creates only the other two, named by their index.
  world.createObject("existing", &o).addComponent<engine::Image>();
  UINumberX& w = o.addComponent<UINumberX>();
  w.font = font;
  w.space = 20;
  w.align = UINumberX::AlignType::center;
  w.SetValue(123);
  ASSERT_EQ(w.Numbers().size(), 3u);
  EXPECT_EQ(w.Numbers()[0]->gameObject().name(), "existing");
  EXPECT_EQ(w.Numbers()[2]->gameObject().name(), "2");
  std::vector<float> xs;
  for (auto& img : w.Numbers()) xs.push_back(img->transform().localPosition().x);
  // With a spacing of 20 and three digits the row is 40 wide from first to last, so centring
  // starts it at -20. A single digit sits at 0.
  EXPECT_EQ(xs, (std::vector<float>{-20, 0, 20}));
  EXPECT_EQ(w.Numbers()[1]->sprite(), "d2");
  EXPECT_EQ(w.Numbers()[1]->transform().localPosition().y, 1);

  w.SetValue(7);
  EXPECT_EQ(w.Numbers()[0]->transform().localPosition().x, 0);
  EXPECT_EQ(w.Numbers()[0]->sprite(), "d7");
  EXPECT_FALSE(w.Numbers()[1]->enabled());
  EXPECT_FALSE(w.Numbers()[2]->enabled());
  EXPECT_TRUE(w.Numbers()[2]->gameObject().activeSelf()) << "the image is disabled, not its object";

  struct Case {
    UINumberX::AlignType align;
    std::vector<float> xs;
  };
  // Aligned right, the last digit stays at 0 and the others go to the left; aligned left, the
  // first one stays at 0.
  const Case cases[] = {{UINumberX::AlignType::rihgt, {-40, -20, 0}}, {UINumberX::AlignType::left, {0, 20, 40}}};
  for (const Case& c : cases) {
    w.align = c.align;
    // SetNum draws even when the number is unchanged: the second pass sets 456 again and still has
    // to move the digits to the new alignment.
    w.SetNum(456);
    std::vector<float> got;
    for (int i = 0; i < 3; ++i) got.push_back(w.Numbers()[i]->transform().localPosition().x);
    EXPECT_EQ(got, c.xs);
  }
  // A destroyed digit image is made again.
  world.destroy(&w.Numbers()[1]->gameObject());
  world.step();
  w.SetNum(99);
  ASSERT_TRUE(w.Numbers()[1].get());
  EXPECT_EQ(w.Numbers()[1]->sprite(), "d9");
}

TEST_F(DigitsWorld, ARollLandsExactlyOnItsEndValue) {
  UINumber& w = row(4, UINumber::AlignType::rihgt, false);
  UINumGun& gun = w.gameObject().addComponent<UINumGun>();
  gun.num = &w;
  // Start, end and seconds. The start value is shown at once, before the roll begins.
  gun.SetData(0, 100, 2);
  EXPECT_EQ(w.Value(), 0);
  gun.GunDong();
  world.runSeconds(1);
  EXPECT_NEAR(static_cast<double>(w.Value()), 50, 1);
  // The total of 2.05 seconds goes slightly past the end, so the check does not depend on how the
  // frames add up, and it shows that the value stops at 100.
  world.runSeconds(1.05);
  EXPECT_EQ(w.Value(), 100);
  EXPECT_EQ(shown(w), "-100");
  EXPECT_FALSE(gun.Rolling());

  gun.SetData(100, 7, -1);  // keeps the two seconds
  EXPECT_EQ(gun.time, 2);
  gun.GunDong();
  world.runSeconds(2.05);
  EXPECT_EQ(w.Value(), 7);

  // A roll without duration must finish in a single step, without dividing by its zero time.
  gun.SetData(7, 12345, 0);  // over no time at all
  gun.GunDong();
  world.step();
  EXPECT_EQ(w.Value(), 12345);
  EXPECT_FALSE(gun.Rolling());
}

}  // namespace
