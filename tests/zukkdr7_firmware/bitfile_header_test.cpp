// Bitfile header parser and bitfile reader: every malformed header is refused
// with a message that says what and where; valid generated files give every
// field.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "firmwarefiles.h"
#include "kdr7bitfile.h"

namespace {

using namespace std::string_literals;
using fwtest::BitfileSpec;
using fwtest::MakeBitfile;

// Generated bitfiles, intact or deliberately damaged, are fed to the parser from memory or written
// to a temporary directory and opened as files. Expected messages are compared in full, including
// byte offsets, so the wording and the generator's default field lengths are both part of what is
// tested: a longer default field would move the later offsets. After a refusal the tests also
// check that the object offers no program data.
std::string Parse(const std::vector<uint8_t>& bytes, CKDR7Bitfile& bitfile)
{
    return bitfile.ParseHeaderFromBuffer(bytes.data(), bytes.size());
}

// The bytes come from a function, so they are built only when the case runs. The message is a
// std::string because one expected text contains a zero byte, which would end a plain C string
// early.
struct MalformedCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    std::string message;  // expected last-error text (exact)
};

// Default header layout: 'a' at 13 (value 16..39), 'b' at 40 (43..55), 'c' at
// 56 (59..69), 'd' at 70 (73..81), 'e' at 82 (length 83..86), program at 87.
std::vector<uint8_t> Default() { return MakeBitfile(BitfileSpec()); }

// The length stays the same, so the other fields keep their offsets. The position must lie within
// the 1287 bytes of the default file, 87 of header and 1200 of program.
std::vector<uint8_t> Patched(size_t at, uint8_t value)
{
    std::vector<uint8_t> b = Default();
    b[at] = value;
    return b;
}

// Meant for shortening only: a length above 1287 would pad the file with zeros instead.
std::vector<uint8_t> Cut(size_t length)
{
    std::vector<uint8_t> b = Default();
    b.resize(length);
    return b;
}

// The generator writes matching lengths, so the header stays well formed and only the design text
// is on trial. Fields behind it move: ';x;y;zzzz' with its zero takes 10 bytes instead of 24,
// which makes the header length 1287 - 14 = 1273.
std::vector<uint8_t> WithDesign(const std::string& design)
{
    BitfileSpec s;
    s.design = design;
    return MakeBitfile(s);
}

// The change is applied to the specification before the bytes are made, unlike Patched and Cut,
// which damage finished bytes.
std::vector<uint8_t> With(std::function<void(BitfileSpec&)> change)
{
    BitfileSpec s;
    change(s);
    return MakeBitfile(s);
}

TEST(BitfileHeader, MalformedHeadersAreRefusedWithWhatAndWhere)
{
    // The cases follow the order of the header, and all fields before the damaged one are valid,
    // so the parser gets as far as the intended check. In the sync cases the offset is where the
    // search gave up: 87 + 1000 = 1087 for a late sync word, and 87 + 40 = 127, the end of the
    // program, for the short one.
    const std::vector<MalformedCase> cases = {
        {"short buffer", [] { return Cut(5); }, "Failed, byte mismatch in first 13 bytes"},
        {"lead-in byte", [] { return Patched(3, 0xF1); }, "Failed, byte mismatch in first 13 bytes"},
        {"ends after lead-in", [] { return Cut(13); }, "Failed, offset 13 is past end, length=13"},
        {"wrong tag a", [] { return Patched(13, 'x'); }, "Failed at byte offset 13, expected 0x61, instead got 0x78"},
        {"half a length", [] { return Cut(15); },
         "Failed fetching 2-byte segment starting at offset 14 from 15-byte header"},
        {"length without value", [] { return Cut(16); }, "Failed, offset 16 is past end, length=16"},
        {"design length past end",
         [] {
             // Bytes 14 and 15 are the two-byte length of the design field. Setting both to 0xFF
             // asks for 65535 bytes, far beyond the end of the buffer.
             std::vector<uint8_t> b = Patched(14, 0xFF);
             b[15] = 0xFF;
             return b;
         },
         "Failed fetching 65535-byte segment starting at offset 16 from 1287-byte header"},
        {"empty design field",
         [] {
             // A zero length is refused as a failed fetch; the field is not skipped as if it were
             // optional.
             std::vector<uint8_t> b = Patched(14, 0);
             b[15] = 0;
             return b;
         },
         "Failed fetching 0-byte segment starting at offset 16 from 1287-byte header"},
        {"wrong tag b", [] { return Patched(40, 'c'); }, "Failed at byte offset 40, expected 0x62, instead got 0x63"},
        {"wrong tag e", [] { return Patched(82, 'f'); }, "Failed at byte offset 82, expected 0x65, instead got 0x66"},
        {"program length cut", [] { return Cut(86); },
         "Failed fetching 4-byte segment starting at offset 83 from 86-byte header"},
        {"no program stream", [] { return Cut(87); }, "Failed, offset 87 is past end, length=87"},
        {"design too short", [] { return WithDesign("abcdef"); }, "Raw design 'abcdef\0' < 8 chars"s},
        {"bad design name", [] { return WithDesign(";x;y;zzzz"); },
         "Bad design name in ';x;y;zzzz', offset=16, headerLength=1273"},
        {"user ID too short", [] { return WithDesign("x;UserID=1;"); }, "UserID '1' length=1 is too small"},
        {"user ID empty", [] { return WithDesign("abc;ef;userid="); }, "UserID '' length=0 is too small"},
        {"user ID bad digit", [] { return WithDesign("x;UserID=0x12zz"); },
         "Bad hex digit 'z' (0x007A) in UserID '0x12zz'"},
        {"user ID two equals", [] { return WithDesign("abc;UserID=0x1=2"); }, "UserID 'userid=0x1=2' has 2 '=' chars"},
        {"user ID three equals", [] { return WithDesign("abc;UserID=0x1=2=;"); },
         "UserID 'userid=0x1=2=' has 3 '=' chars"},
        {"two user IDs", [] { return WithDesign("abc;UserID=0x01;userid=0x02"); },
         "Raw design 'abc;UserID=0x01;userid=0x02' has multiple 'UserID' params: 'userid=0x01', 'userid=0x02'"},
        {"date separators", [] { return With([](BitfileSpec& s) { s.date = "2019-09-24"; }); },
         "Expected '/' at 4 in '2019-09-24'"},
        {"date digit", [] { return With([](BitfileSpec& s) { s.date = "2019/09/2x"; }); },
         "Expected digit at 9 in '2019/09/2x'"},
        {"date length",
         [] {
             // The terminating zero is left out because it would count towards the field: the 9
             // characters would become 10 bytes, exactly the expected length.
             return With([](BitfileSpec& s) {
                 s.zeroTerminate = false;
                 s.date = "2019/9/24";
             });
         },
         "10-byte date expected, instead got 9-char '2019/9/24'"},
        {"time separators", [] { return With([](BitfileSpec& s) { s.time = "13-28-51"; }); },
         "Expected ':' at 2 in '13-28-51'"},
        {"time length",
         [] {
             // As with the date, a terminating zero would bring the 7 characters up to the
             // expected 8 bytes.
             return With([](BitfileSpec& s) {
                 s.zeroTerminate = false;
                 s.time = "1:28:51";
             });
         },
         "8-byte time expected, instead got 7-char '1:28:51'"},
        {"program size zero",
         [] {
             // These four bytes hold the program length, normally 0x000004B0 = 1200. All are
             // cleared to make it zero while the program bytes stay in place.
             std::vector<uint8_t> b = Default();
             b[83] = b[84] = b[85] = b[86] = 0;
             return b;
         },
         "Non-zero program size expected"},
        {"sync too late", [] { return With([](BitfileSpec& s) { s.syncAt = 1000; }); },
         "Failed at byte offset 1087, missing signature"},
        {"sync missing before the end", [] { return With([](BitfileSpec& s) { s.programBytes = 40; s.syncAt = 35; }); },
         "Failed at byte offset 127, missing signature"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CKDR7Bitfile bitfile;
        const std::vector<uint8_t> bytes = c.make();
        EXPECT_EQ(Parse(bytes, bitfile), c.message);
        // The text is both returned and kept as the last error, so callers may use either one.
        EXPECT_EQ(bitfile.GetLastError(), c.message);
        EXPECT_FALSE(bitfile.Parser().valid);
        EXPECT_EQ(bitfile.GetProgramStreamLength(), 0u);
    }
}

TEST(BitfileHeader, ValidHeaderGivesEveryField)
{
    BitfileSpec s;
    s.design = "top;UserID=0X12345678;PARTIAL=TRUE;TANDEM=TRUE";
    s.part = "xcku040-ffva1156";
    s.syncAt = 999;  // the last place the sync word may start
    CKDR7Bitfile bitfile;
    ASSERT_EQ(Parse(MakeBitfile(s), bitfile), "");
    EXPECT_EQ(bitfile.GetDesignName(), "top");
    EXPECT_EQ(bitfile.GetRawDesign(), s.design);
    EXPECT_EQ(bitfile.GetPartName(), "xcku040-ffva1156");
    EXPECT_EQ(bitfile.GetDate(), "2019/09/24");  // 11-byte field: the first 10 bytes
    EXPECT_EQ(bitfile.GetTime(), "13:28:51");
    // The user ID is split by byte from the top: design 0x12, design version 0x34, bitfile 0x56
    // and bitfile version 0x78. The prefix is accepted as 0X too.
    EXPECT_EQ(bitfile.GetUserID(), 0x12345678u);
    EXPECT_EQ(bitfile.GetDesignID(), 0x12u);
    EXPECT_EQ(bitfile.GetDesignVersion(), 0x34u);
    EXPECT_EQ(bitfile.GetBitfileID(), 0x56u);
    EXPECT_EQ(bitfile.GetBitfileVersion(), 0x78u);
    EXPECT_TRUE(bitfile.IsPartial());
    EXPECT_TRUE(bitfile.IsTandem());
    EXPECT_FALSE(bitfile.IsClear());
    EXPECT_FALSE(bitfile.IsCompress());
    EXPECT_EQ(bitfile.GetProgramStreamLength(), 1200u);
    // The program starts five bytes after its tag, one for the tag and four for the length. The
    // position is computed because the longer design and part fields move it away from the default
    // 87.
    EXPECT_EQ(bitfile.Parser().programOffset, fwtest::ProgramTagOffset(s) + 5);
    EXPECT_TRUE(bitfile.Parser().valid);
}

TEST(BitfileHeader, UserIDFormsAndFlags)
{
    // User IDs are read as hex with or without the prefix, so 12345678 means 0x12345678. The key
    // may be in any case, while flags must match exactly. A design without a user ID is valid and
    // gives 0.
    struct Case {
        const char* design;
        uint32_t user;
        bool partial;
    } cases[] = {
        {"top;userid=0x12345678;", 0x12345678, false},
        {"top;USERID=12345678;partial=true", 0x12345678, false},  // flags are case-sensitive
        {"top;UserID=0x123456789A;", 0x3456789A, false},          // low 32 bits of a longer number
        {"no_user_id;COMPRESS=TRUE", 0, false},
        {"top;x=UserID=1;PARTIAL=TRUE", 0, true},  // the key must start its item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.design);
        CKDR7Bitfile bitfile;
        ASSERT_EQ(Parse(WithDesign(c.design), bitfile), "");
        EXPECT_EQ(bitfile.GetUserID(), c.user);
        EXPECT_EQ(bitfile.IsPartial(), c.partial);
    }
}

TEST(BitfileReader, OpenReadsHeaderAndStreams)
{
    fwtest::TempDir dir;
    const std::vector<uint8_t> bytes = Default();
    const std::string path = dir.Write("good.bit", bytes);
    CKDR7Bitfile bitfile;
    ASSERT_TRUE(bitfile.Open(path)) << bitfile.GetLastError();
    EXPECT_EQ(bitfile.GetDesignName(), "sabrel_88");
    EXPECT_EQ(bitfile.GetFileStreamLength(), bytes.size());

    // An empty buffer is passed so that the reader provides the memory itself; the borrowed buffer
    // further down takes the other path, where the size is fixed by the caller.
    KDR7Buffer program;
    ASSERT_TRUE(bitfile.GetProgramByteStream(program));
    ASSERT_EQ(program.GetByteCount(), 1200u);
    // Byte 87 is where the program begins in the default layout, so the header must not be part of
    // this stream.
    EXPECT_EQ(0, std::memcmp(program.GetHostPointer(), bytes.data() + 87, 1200));

    KDR7Buffer whole;
    ASSERT_TRUE(bitfile.GetFileByteStream(whole));
    ASSERT_EQ(whole.GetByteCount(), bytes.size());
    EXPECT_EQ(0, std::memcmp(whole.GetHostPointer(), bytes.data(), bytes.size()));

    // A borrowed buffer that is too small is refused and left alone.
    std::vector<uint8_t> small(100, 0xEE);
    KDR7Buffer borrowed(small.data(), small.size());
    EXPECT_FALSE(bitfile.GetProgramByteStream(borrowed));
    EXPECT_EQ(bitfile.GetLastError(), "Provided buffer size 100 < 1200 prog bytes");
    EXPECT_EQ(small[0], 0xEE);

    // A second open of a missing file leaves the reader not ready.
    EXPECT_FALSE(bitfile.Open(dir.path + "/missing.bit"));
    EXPECT_EQ(bitfile.GetLastError(), "Unable to open bitfile '" + dir.path + "/missing.bit'");
    EXPECT_EQ(bitfile.GetProgramStreamLength(), 0u);
    // The good header from the first open must not survive the failed one, otherwise the reader
    // would offer a program that belongs to another file.
    EXPECT_FALSE(bitfile.GetProgramByteStream(program));
    EXPECT_EQ(bitfile.GetLastError(), "No header info");
}

TEST(BitfileReader, RefusesShortFilesAndLyingLengths)
{
    fwtest::TempDir dir;
    BitfileSpec s;
    s.programBytes = 300;  // header complete, file 387 bytes < 512
    CKDR7Bitfile bitfile;
    const std::string shortPath = dir.Write("short.bit", MakeBitfile(s));
    EXPECT_FALSE(bitfile.Open(shortPath));
    EXPECT_EQ(bitfile.GetLastError(), "Read failure in bitfile '" + shortPath + "'");

    // The header promises far more program bytes than the file holds: the
    // reader refuses before it allocates.
    std::vector<uint8_t> bytes = Default();
    // Byte 83 is the top byte of the program length, so 0x000004B0 becomes 0x7F0004B0 =
    // 2130707632. Opening still succeeds, because the length is checked against the file only when
    // the program is read.
    bytes[83] = 0x7F;
    const std::string lying = dir.Write("lying.bit", bytes);
    ASSERT_TRUE(bitfile.Open(lying));
    KDR7Buffer program;
    EXPECT_FALSE(bitfile.GetProgramByteStream(program));
    EXPECT_EQ(bitfile.GetLastError(), "Unexpected EOF reading prog 0x7F0004B0 (2130707632) bytes");
    // A buffer that is still empty shows that nothing was allocated for the false length.
    EXPECT_TRUE(program.IsNULL());

    // Header refused: the file stays open but nothing is ready.
    bytes = Default();
    // Byte 70 holds the 'd' tag.
    bytes[70] = 'x';
    EXPECT_FALSE(bitfile.Open(dir.Write("badtag.bit", bytes)));
    EXPECT_EQ(bitfile.GetLastError(), "Failed at byte offset 70, expected 0x64, instead got 0x78");
    EXPECT_FALSE(bitfile.GetFileByteStream(program));
    EXPECT_EQ(bitfile.GetLastError(), "fileStreamLength is zero");
}

// Appending puts a newline between messages but none before the first one, while passing false
// discards everything collected so far.
TEST(BitfileReader, LastErrorAppends)
{
    CKDR7Bitfile bitfile;
    bitfile.SetLastError("one", true);
    bitfile.SetLastError("two", true);
    EXPECT_EQ(bitfile.GetLastError(), "one\ntwo");
    bitfile.SetLastError("three", false);
    EXPECT_EQ(bitfile.GetLastError(), "three");
}

}  // namespace
