// CEA-708 service information, window and pen records.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "kdr7caption708serviceinfo.h"
#include "kdr7caption708window.h"

// Works for whatever type has a stream output operator, so the tests compare the printed form of a
// record.
template <typename T>
std::string Text(const T& value) {
  std::ostringstream oss;
  oss << value;
  return oss.str();
}

// The table has 64 entries, and right after construction each one's service number equals its
// index and its language is English. Entry 0 alone is not marked as digital captions.
TEST(ServiceInfo, AfterConstruction) {
  CKDR7Caption708ServiceInfo info;
  EXPECT_TRUE(info.GetServiceInfoChangeFlag());
  EXPECT_EQ(0, info.GetStartIndex());
  EXPECT_EQ(0, info.NumActiveCDPServiceInfo(0));
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(i, info.GetCaptionServiceNumber(i));
    // Starts with a language that is not the expected one, so the check fails if the getter leaves
    // it untouched.
    KDR7_CC708ServiceLanguage language('x', 'x', 'x');
    ASSERT_TRUE(info.GetServiceInfoLanguage(i, language));
    EXPECT_TRUE(language.IsEqual(KDR7_CC708SvcLang_English));
  }
  EXPECT_FALSE(info.GetServiceInfoDigitalCC(0));
  EXPECT_TRUE(info.GetServiceInfoDigitalCC(1));
  for (int bad : {64, -1}) {
    // An index outside 0 to 63 yields an entry with default values instead of a null pointer, so
    // callers can read it. Changes through such an index are refused.
    const KDR7_CC708ServiceInfo* e = info.GetOneServiceInfoPtr(bad);
    EXPECT_FALSE(e->bSvcActive);
    EXPECT_EQ(0, e->captionSvcNumber);
    EXPECT_TRUE(e->language.IsEqual(KDR7_CC708SvcLang_English));
    EXPECT_TRUE(info.CompareOneServiceInfo(bad, *e));
    EXPECT_FALSE(info.CopyOneServiceInfo(bad, *e));
    EXPECT_FALSE(info.SetServiceInfoActive(bad, true));
    EXPECT_EQ(0, info.GetCaptionServiceNumber(bad));
  }
}

// The label names the tally at the last initialisation: a set made later renames an earlier one
// when that is initialised again.
TEST(ServiceInfo, LabelFollowsTheTally) {
  CKDR7Caption708ServiceInfo first;
  const std::string prefix = "Caption708ServiceInfo-";
  ASSERT_EQ(0u, first.GetLogLabel().rfind(prefix, 0));
  // The starting tally depends on how many sets were made earlier in the same process, so it is
  // read from the label and later values are compared relative to it.
  const unsigned tally = unsigned(std::stoul(first.GetLogLabel().substr(prefix.size())));
  CKDR7Caption708ServiceInfo second;
  EXPECT_EQ(prefix + std::to_string(tally + 1), second.GetLogLabel());
  EXPECT_EQ(prefix + std::to_string(tally), first.GetLogLabel());
  ASSERT_TRUE(first.InitAllServiceInfo());
  EXPECT_EQ(prefix + std::to_string(tally + 1), first.GetLogLabel());
}

TEST(ServiceInfo, StartIndexAndCopies) {
  CKDR7Caption708ServiceInfo info;
  info.SetServiceInfoActive(3, true);
  info.SetServiceInfoActive(10, true);
  // Counts from the given index onwards: service 10 is included, service 3 is not.
  EXPECT_EQ(1, info.NumActiveCDPServiceInfo(10));
  // With true, a repeated call gives the same index. With false, the search moves on past the
  // current one: 3, then 10, then -1 once no active service is left, which also puts the start
  // index back to 0.
  EXPECT_EQ(3, info.AdvanceToNextStartIndex(true));
  EXPECT_EQ(3, info.AdvanceToNextStartIndex(true));
  EXPECT_EQ(10, info.AdvanceToNextStartIndex(false));
  EXPECT_EQ(-1, info.AdvanceToNextStartIndex(false));
  EXPECT_EQ(0, info.GetStartIndex());

  CKDR7Caption708ServiceInfo other;
  KDR7_CC708ServiceData data = *info.GetAllServiceInfoPtr();
  data.bChange = false;
  other.SetServiceInfoActive(3, true);
  other.SetServiceInfoActive(10, true);
  other.AdvanceToNextStartIndex(false);  // start index 3
  // The return value tells whether the services differed. Equal ones keep the rotation at 3, while
  // the change flag is cleared, as in the copied data.
  EXPECT_FALSE(other.CopyAllServiceInfo(data));
  EXPECT_EQ(3, other.GetStartIndex());
  EXPECT_FALSE(other.GetServiceInfoChangeFlag());
  // One differing entry is enough to restart the rotation at 0 and raise the change flag, even
  // though data.bChange is still false.
  data.serviceInfo[5].bSvcActive = true;
  EXPECT_TRUE(other.CopyAllServiceInfo(data));
  EXPECT_EQ(0, other.GetStartIndex());
  EXPECT_TRUE(other.GetServiceInfoChangeFlag());
}

TEST(ServiceInfo, PrintForms) {
  std::ostringstream language;
  KDR7_CC708ServiceLanguage(0, 'a', 'b').Print(language);
  // A language whose first character is 0 prints as empty quotes on its own, but inside the
  // service table the same language shows all three characters, with a blank for the 0.
  EXPECT_EQ("''", language.str());
  CKDR7Caption708ServiceInfo info;
  info.SetServiceInfoActive(2, true);
  info.SetServiceInfoLanguage(2, KDR7_CC708ServiceLanguage(0, 'a', 'b'));
  info.SetServiceInfoEasyReader(2, true);
  const std::string text = Text(info);
  EXPECT_EQ(0u, text.find("      bChange: true\n      Services:\n         00: off\n"));
  EXPECT_NE(std::string::npos, text.find("         02: active  ' ab'  digitalCC EasyReader \n"));
}

TEST(WindowRecords, DefaultsBytesAndValidity) {
  CC708WindowParms parms;
  EXPECT_TRUE(parms.IsValid());
  // In 0x3B the low three bits give priority 3, and the next three are the column lock, row lock
  // and visible bits. The top bit of 0x80 is relative positioning, 0x61 splits into anchor point 6
  // and coded row count 1, and 0x14 into window style 2 and pen style 4.
  const CC708WindowParms decoded(0x3B, 0x80, 0x10, 0x61, 0x1F, 0x14);
  EXPECT_EQ(3u, decoded.priority);
  EXPECT_TRUE(decoded.colLock && decoded.rowLock && decoded.visible && decoded.relativePos);
  EXPECT_EQ(0u, decoded.anchorV);
  EXPECT_EQ(16u, decoded.anchorH);
  EXPECT_EQ(6u, decoded.anchorPt);
  EXPECT_EQ(2u, decoded.rowCount);   // the real count: coded 1, plus one
  EXPECT_EQ(32u, decoded.colCount);  // coded 31
  EXPECT_EQ(2u, decoded.windowStyleID);
  EXPECT_EQ(4u, decoded.penStyleID);
  EXPECT_TRUE(CC708WindowParms(0, 0, 0, 0x00, 0, 0).IsValid());  // one row, one column
  parms.rowCount = 17;
  EXPECT_FALSE(parms.IsValid());

  CC708WindowAttr attr;
  attr.printDir = 2;
  EXPECT_FALSE(attr.IsValid());
  attr.printDir = 0;
  attr.displayEffect = 2;
  attr.effectSpeed = 15;
  EXPECT_TRUE(attr.IsValid());
  // The border type is spread over two bytes: 0xC0 supplies the lower two bits (3) and the top bit
  // of 0x80 adds 4, giving 7. Decoding keeps such a value, and IsValid rejects it.
  const CC708WindowAttr border(0x00, 0xC0, 0x80, 0x00);
  EXPECT_EQ(7u, border.borderType);
  EXPECT_FALSE(border.IsValid());
  EXPECT_EQ(KDR7_CC708BlackColor, border.fillColor);

  const CC708PenAttr pen(0xFF, 0xFF);
  EXPECT_EQ(3u, pen.penSize);
  EXPECT_EQ(3u, pen.offset);
  EXPECT_EQ(15u, pen.textTag);
  EXPECT_EQ(7u, pen.fontStyle);
  EXPECT_EQ(7u, pen.edgeType);
  EXPECT_TRUE(pen.underline && pen.italics);

  EXPECT_EQ("????", KDR7_CC708OpacityToString(KDR7_CC708Opacity(4), false));
  EXPECT_EQ("?", KDR7_CC708OpacityToString(KDR7_CC708Opacity(4), true));
  EXPECT_EQ("R3G3B3Oopaq", Text(KDR7_CC708WhiteColor));
  EXPECT_EQ("R2C5", Text(CC708PenLocation(2, 5)));
}

TEST(WindowRecords, WindowTakesChangesOnlyWhenDefined) {
  CKDR7Caption708Window window;
  CC708PenColor red;
  red.fg = KDR7_CC708RedColor;
  window.SetPenColor(red);
  EXPECT_EQ(KDR7_CC708WhiteColor, window.GetPenColor().fg);
  // Visibility, unlike the pen colour, can be set before the window is defined, but DefineWindow
  // then replaces it with the value from its parameters.
  window.SetVisible(true);
  EXPECT_TRUE(window.GetVisible());
  window.DefineWindow(CC708WindowParms());
  EXPECT_FALSE(window.GetVisible());
  window.SetPenColor(red);
  EXPECT_EQ(KDR7_CC708RedColor, window.GetPenColor().fg);
  // Initialising again undoes the definition and restores the default pen, and the number passed
  // in ends up in brackets at the end of the label.
  window.InitWindow(3);
  EXPECT_EQ(KDR7_CC708WhiteColor, window.GetPenColor().fg);
  EXPECT_FALSE(window.IsDefined());
  const std::string label = window.GetLogLabel();
  EXPECT_EQ(0u, label.find("Caption708Window-"));
  EXPECT_EQ(label.size() - 3, label.find("[3]"));
  for (int i = 0; i < 1000; ++i) window.InitWindow(0);
  EXPECT_LT(window.GetLogLabel().size(), 40u);  // a stream of deletes does not grow it
}
