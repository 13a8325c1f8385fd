// Message bodies: fields as compact JSON in declaration order, and replies read back by name.
#include "framework/json_message.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "framework/common_tool.h"
#include "framework/data_base.h"
#include "support/temp_dir.h"

namespace {

using VURovev::Common::Bytes;
using VURovev::Common::JsonMessage;

// Copies byte for byte, so the UTF-8 in NickName is compared exactly as it was written.
std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct RankEntry {
  int32_t Rank = 0;
  std::string Name;
  // An entry is not a JsonMessage itself; its field list is enough for it to be written and read
  // inside one.
  MESSAGE_FIELDS(Rank, Name)
};

struct RankList : JsonMessage {
  MESSAGE_ID(RankList, 2, 6)
  int32_t KindID = 1;
  // An empty optional is written as null rather than left out, and it stays empty when a reply
  // does not mention it.
  std::optional<std::string> NickName;
  // As a double this float would print as 0.10000000149011612, so the expected 0.1 needs the
  // shortest text that fits a float.
  float Score = 0.1f;
  bool Vip = false;
  std::vector<RankEntry> List;
  MESSAGE_FIELDS(KindID, NickName, Score, Vip, List)
};

TEST(JsonMessage, WritesTheFieldsInDeclarationOrderAsCompactJson) {
  RankList m;
  EXPECT_EQ(text(m.GetBytes()), R"({"KindID":1,"NickName":null,"Score":0.1,"Vip":false,"List":[]})");
  m.NickName = "小王";
  m.List = {{1, "a"}, {2, "b"}};
  Bytes out;
  m.ToData(out);
  EXPECT_EQ(text(out),
            R"({"KindID":1,"NickName":"小王","Score":0.1,"Vip":false,"List":[{"Rank":1,"Name":"a"},{"Rank":2,"Name":"b"}]})");
}

TEST(JsonMessage, ReadsMembersByNameIgnoringCaseAndKeepsDefaultsForMissingOnes) {
  auto m = JsonMessage::Deserialize<RankList>(
      bytes(R"({"kindid":4,"Score":2.5,"unknown":[1,2],"list":[{"RANK":9,"name":"z"}]})"));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->KindID, 4);
  EXPECT_FLOAT_EQ(m->Score, 2.5f);
  EXPECT_FALSE(m->NickName.has_value());
  ASSERT_EQ(m->List.size(), 1u);
  EXPECT_EQ(m->List[0].Rank, 9);
  EXPECT_EQ(m->List[0].Name, "z");
  // The exact spelling wins over a case-insensitive match.
  auto exact = JsonMessage::Deserialize<RankList>(bytes(R"({"kindid":4,"KindID":5})"));
  // The loosely spelt member comes first in the text and still loses, so the result does not
  // depend on the order of the members.
  EXPECT_EQ(exact->KindID, 5);
  EXPECT_FALSE(JsonMessage::Deserialize<RankList>(std::nullopt).has_value());
}

TEST(JsonMessage, UnreadableRepliesAreRefusedWithAnErrorNamingTheProblem) {
  // Has to exist before the first attempt, because the checks below match the captured lines to
  // the calls by position.
  engine::LogCapture log;
  EXPECT_FALSE(JsonMessage::Deserialize<RankList>(bytes("{\"KindID\":")).has_value());
  EXPECT_FALSE(JsonMessage::Deserialize<RankList>(bytes("[1]")).has_value());
  EXPECT_FALSE(JsonMessage::Deserialize<RankList>(bytes(R"({"KindID":"four"})")).has_value());
  // The first entry is good, but one bad element refuses the whole message. The error gives the
  // path to it with a zero-based index, hence List.[1].
  EXPECT_FALSE(JsonMessage::Deserialize<RankList>(bytes(R"({"List":[{"Rank":1},{"Rank":true}]})")).has_value());
  // The number is beyond the int32_t limit of 2147483647 and is refused instead of being wrapped
  // or cut.
  EXPECT_FALSE(JsonMessage::Deserialize<RankList>(bytes(R"({"KindID":99999999999})")).has_value());
  auto lines = log.lines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[0].text.find("RankList"), std::string::npos);
  EXPECT_NE(lines[1].text.find("not a JSON object"), std::string::npos);
  EXPECT_NE(lines[2].text.find("KindID wants a whole number"), std::string::npos);
  EXPECT_NE(lines[3].text.find("List.[1] Rank wants a whole number"), std::string::npos);
}

// Has the fields of RankList but no MESSAGE_ID of its own, so it must report no pair rather than
// pass for message 2, 6.
struct Unnamed : RankList {};

TEST(JsonMessage, AnIdPairIsNotInherited) {
  EXPECT_EQ(RankList().MessageID()->main, 2u);
  EXPECT_EQ(RankList().MessageID()->sub, 6u);
  EXPECT_FALSE(Unnamed().MessageID().has_value());
}

TEST(DataBase, CarriesKindTypeAndTheDeviceId) {
  test_support::TempDir dir;
  // Set before GetBytes or GetMachineID asks for the id, so both take it from the temporary folder
  // and must agree.
  VURovev::Common::CommonTool::SetDeviceIdFolder(dir.path());
  KRGame::Base::DataBase m;
  EXPECT_EQ(text(m.GetBytes()),
            R"({"KindID":1,"TypeID":1,"Machine":")" + VURovev::Common::CommonTool::GetMachineID() + "\"}");
}

}  // namespace
