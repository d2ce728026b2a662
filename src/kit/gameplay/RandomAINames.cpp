/*
 * Holds the display names as a compile-time array of string views, grouped by script and kind. The
 * order matters, because the group sizes in the header describe consecutive runs: the feminine
 * names begin at 62 + 20 + 11 + 10 + 24 = 127, which is "Abigail". Adding or removing a name
 * therefore means changing both the total and the size of its group. Too many entries do not
 * compile, but too few do, and leave empty names at the end. Names are not unique ("Jordan" stands
 * in a masculine and a feminine group), so a name cannot serve as a key.
 */
#include "src/kit/gameplay/RandomAINames.hpp"

namespace {

// clang-format off
constexpr std::array<std::string_view, kRandomAINameCount> kNames = {
    // Masculine given names, Latin script.
    "Aaron", "Adam", "Aiden", "Alan", "Albert", "Alex", "Andrew", "Anthony", "Arthur", "Austin",
    "Benjamin", "Blake", "Brandon", "Brian", "Caleb", "Carl", "Charles", "Christopher", "Daniel", "David",
    "Dennis", "Dylan", "Edward", "Elliot", "Eric", "Ethan", "Felix", "Frank", "Gabriel", "George",
    "Gordon", "Harry", "Henry", "Isaac", "Jack", "Jacob", "James", "Jason", "Jordan", "Joseph",
    "Joshua", "Kevin", "Kyle", "Leo", "Liam", "Logan", "Lucas", "Luke", "Mason", "Matthew",
    "Michael", "Nathan", "Noah", "Oliver", "Oscar", "Patrick", "Peter", "Ryan", "Samuel", "Thomas",
    "Tyler", "William",
    // Masculine Chinese names.
    "王伟", "李强", "张磊", "刘洋", "陈杰", "杨勇", "赵军", "黄涛", "周斌", "吴鹏",
    "徐浩", "孙明", "马超", "朱华", "胡辉", "郭峰", "何平", "高翔", "林宇 ", "罗刚",
    // Masculine Japanese given names.
    "ひろし", "たけし", "けんた", "だいすけ", "しょうた", "ゆうき", "たくや", "りょう", "かずき", "はると",
    "ひかる",
    // Masculine Korean given names.
    "민준", "서준", "도윤", "예준", "시우", "하준", "주원", "지호", "지훈", "준서",
    // Nicknames.
    "Rocket", "Noodle", "Pickle", "Turbo", "Biscuit", "Maverick", "Ninja", "Gizmo", "Thunder", "Waffle",
    "Sparky", "Bandit", "Cosmo", "Pretzel", "Blaze", "Nugget", "Tank", "Wizard", "Jumbo", "Dynamo",
    "Goober", "Pebble", "Shadow", "Zippy",
    // Feminine given names, Latin script.
    "Abigail", "Alice", "Amanda", "Amber", "Amelia", "Anna", "Ava", "Bella", "Brooke", "Caroline",
    "Charlotte", "Chloe", "Claire", "Daisy", "Diana", "Eleanor", "Elizabeth", "Ella", "Emily", "Emma",
    "Eva", "Faith", "Fiona", "Grace", "Hannah", "Harper", "Hazel", "Holly", "Isabel", "Ivy",
    "Jasmine", "Jessica", "Jordan", "Julia", "Kate", "Laura", "Lily", "Lucy", "Madison", "Megan",
    "Mia", "Natalie", "Nora", "Olivia", "Paige", "Rachel", "Rebecca", "Rose", "Ruby", "Sarah",
    "Scarlett", "Sophia", "Stella", "Sydney", "Taylor", "Tessa", "Victoria", "Violet", "Wendy", "Willow",
    "Zoe",
    // Feminine Chinese names.
    "王芳", "李娜", "张敏", "刘静", "陈丽", "杨艳", "赵霞", "黄婷", "周颖", "吴雪",
    "徐慧", "孙莉", "马琳", "朱倩", "胡萍", "郭玲", "何燕", "高洁", "林悦", "林悦",
    // Feminine Japanese given names.
    "さくら", "ゆい", "あおい", "はるか", "みさき", "ゆな", "ほのか", "ななみ", "あかり", "ひかる",
    "りん",
    // Feminine Korean given names.
    "서연", "서윤", "지우", "하은", "민서", "지민", "수아", "하린", "예은", "채원",
    // Nicknames.
    "Cupcake", "Sunny", "Bubbles", "Twinkle", "Pumpkin", "Sprinkle", "Muffin", "Pixie", "Jellybean", "Marshmallow",
    "Dazzle", "Peaches", "Cookie", "Sparkle", "Button", "Honey", "Lollipop", "Glitter", "Snowflake", "Tinker",
    "Candy", "Daffodil", "Ladybug", "Starlight",
};
// clang-format on

}  // namespace

// The reference and the views behind it stay valid for the whole run, so callers may keep them.
// Being constexpr, the table is ready before any static object's constructor runs.
const std::array<std::string_view, kRandomAINameCount>& RandomAINameTable() { return kNames; }
