// Paths: folders, split, extensions, numbered names and trimming.
#include <gtest/gtest.h>

#include <string>

#include "streamspath.h"

namespace {
// One input with the three parts expected from it; an empty text means that the part is absent.
struct SplitRow {
    const char* text;
    const char* dir;
    const char* name;
    const char* ext;
};
}  // namespace

TEST(StreamsPath, FoldersJoinWithTheFoldersOwnSeparator)
{
    StreamsPath p("clip.mov");
    // The backslash is taken from the folder's own text. "/mnt/" already ends in a separator and
    // gets no second one, and an empty folder adds nothing, so a relative name stays relative.
    p.PrependFolder("C:\\data");
    EXPECT_EQ(p.String(), "C:\\data\\clip.mov");
    StreamsPath q("clip.mov");
    q.PrependFolder("/mnt/");
    EXPECT_EQ(q.String(), "/mnt/clip.mov");
    StreamsPath r("/mnt");
    r.AppendFolder("clip.mov");
    EXPECT_EQ(r.String(), "/mnt/clip.mov");
    StreamsPath s("clip.mov");
    s.PrependFolder("");
    EXPECT_EQ(s.String(), "clip.mov");
}

TEST(StreamsPath, Split)
{
    // The folder ends at the last separator of either kind, and the extension starts at the last
    // dot of the name. So ".profile" has an empty name, and "/clip.mov" gives an empty folder
    // without the root slash.
    const SplitRow rows[] = {
        {"/mnt/a/clip.mov", "/mnt/a", "clip", "mov"}, {"clip", "", "clip", ""},
        {"/clip.mov", "", "clip", "mov"},             {"./clip", ".", "clip", ""},
        {"/mnt/.profile", "/mnt", "", "profile"},     {"a\\b\\c.d", "a\\b", "c", "d"},
    };
    for (const SplitRow& row : rows) {
        StreamsPath dir, name, ext;
        StreamsPath(row.text).Split(&dir, &name, &ext);
        EXPECT_EQ(dir.String(), row.dir) << row.text;
        EXPECT_EQ(name.String(), row.name) << row.text;
        EXPECT_EQ(ext.String(), row.ext) << row.text;
    }
}

TEST(StreamsPath, Extensions)
{
    std::string ext;
    EXPECT_TRUE(StreamsPath("archive.tar.gz").QueryExtension(ext));
    EXPECT_EQ(ext, "gz");
    // The search for the last dot covers the whole text, folders included, so a dotted folder
    // before a plain name gives "b/clip".
    EXPECT_TRUE(StreamsPath("/mnt/a.b/clip").QueryExtension(ext));
    EXPECT_EQ(ext, "b/clip");
    // A dot at the end counts as an extension that is empty, which is true; a text without a dot
    // is false.
    EXPECT_TRUE(StreamsPath("clip.").QueryExtension(ext));
    EXPECT_EQ(ext, "");
    EXPECT_FALSE(StreamsPath("clip").QueryExtension(ext));
    StreamsPath a("clip.mov"), b("clip");
    a.ReplaceExtension("dpx");
    // With no extension to replace, the new one is added with its dot.
    b.ReplaceExtension("dpx");
    EXPECT_EQ(a.String(), "clip.dpx");
    EXPECT_EQ(b.String(), "clip.dpx");
    StreamsPath c("clip.mov");
    c.RemoveExtension();
    EXPECT_EQ(c.String(), "clip");
    EXPECT_TRUE(StreamsPath("x.MOV").QueryIsExtension("MOV"));
    EXPECT_FALSE(StreamsPath("x.MOV").QueryIsExtension("mov"));
    // No extension equals an empty text, yet two paths that both lack one do not count as the
    // same.
    EXPECT_TRUE(StreamsPath("x").QueryExtensionIsSame(std::string()));
    EXPECT_FALSE(StreamsPath("x").QueryExtensionIsSame(StreamsPath("y")));

    // A buffer output with a negative size is refused, not filled as if it were huge.
    char small[4] = {'k', 'e', 'e', 'p'};
    EXPECT_FALSE(StreamsPath("a-long-clip-name.mov").Query(small, -1));
    EXPECT_FALSE(StreamsPath("a-long-clip-name.mov").QueryExtension(small, -1));
    // The array has no terminator, so it is compared by its length of four.
    EXPECT_EQ(std::string(small, 4), "keep");
}

TEST(StreamsPath, TextChanges)
{
    StreamsPath p("a\\b\\c");
    p.ReplaceCharWithChar('\\', '/');
    EXPECT_EQ(p.String(), "a/b/c");
    // Spaces inside the text stay. A text of nothing but spaces is left as it is and does not
    // become empty.
    StreamsPath t("  a b  ");
    t.RemoveLeadingAndTrailingSpaces();
    EXPECT_EQ(t.String(), "a b");
    StreamsPath spaces("   ");
    spaces.RemoveLeadingAndTrailingSpaces();
    EXPECT_EQ(spaces.String(), "   ");
    std::string name;
    StreamsPath("C:\\data\\clip.mov").QueryFilename(name);
    EXPECT_EQ(name, "clip.mov");
    StreamsPath("/mnt/a/clip.mov").QueryDirname(name);
    EXPECT_EQ(name, "/mnt/a");
    // A bare name has the folder ".", and an empty path has the file name ".", as with the POSIX
    // dirname and basename.
    StreamsPath("clip.mov").QueryDirname(name);
    EXPECT_EQ(name, ".");
    StreamsPath("/").QueryFilename(name);
    EXPECT_EQ(name, "/");
    StreamsPath("").QueryFilename(name);
    EXPECT_EQ(name, ".");
    StreamsPath long5000;
    // Formatted output is cut to 4095 characters, without an error.
    long5000.Printf("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(long5000.Size(), 4095u);
    char small[4];
    // Cutting still counts as success: three characters and the terminator fill the four bytes.
    EXPECT_TRUE(StreamsPath("abcdef").Query(small, 4));
    EXPECT_STREQ(small, "abc");
    StreamsPath up("Ab1");
    up.ToUpper();
    EXPECT_EQ(up.String(), "AB1");
}

TEST(StreamsPath, TrailingNumbers)
{
    uint32_t sum = 0, count = 0;
    // The digits just before the extension are read. Their count, 4, is returned as well because
    // the value 42 alone loses the leading zeros.
    EXPECT_TRUE(StreamsPath("take_0042.dpx").QueryTrailingNumber(sum, count));
    EXPECT_EQ(sum, 42u);
    EXPECT_EQ(count, 4u);
    EXPECT_TRUE(StreamsPath("1234").QueryTrailingNumber(sum, count));
    EXPECT_EQ(sum, 1234u);
    EXPECT_FALSE(StreamsPath(".dpx").QueryTrailingNumber(sum, count));

    StreamsPath a("take_0042.dpx");
    // The old width is kept, so 7 is written as 0007.
    EXPECT_TRUE(a.SetTrailingNumber(7));
    EXPECT_EQ(a.String(), "take_0007.dpx");
    StreamsPath b("take_0042.dpx");
    EXPECT_TRUE(b.AddToTrailingNumber(1));
    EXPECT_EQ(b.String(), "take_0043.dpx");
    StreamsPath c("take_0042.dpx");
    // 12345 does not fit into four digits, so the call fails and the path stays as it was.
    EXPECT_FALSE(c.AppendTrailingNumber(12345, 4, true));
    EXPECT_EQ(c.String(), "take_0042.dpx");
    EXPECT_FALSE(c.AppendTrailingNumber(1, 12, true));

    // The number goes before the extension. The leading dot of ".hidden" does not start one, so
    // there the number goes at the end.
    const struct {
        const char* in;
        const char* out;
    } rows[] = {{"clip.dpx", "clip005.dpx"}, {"clip", "clip005"}, {".hidden", ".hidden005"}};
    for (const auto& r : rows) {
        StreamsPath p(r.in);
        EXPECT_TRUE(p.AppendTrailingNumber(5, 3, false));
        EXPECT_EQ(p.String(), r.out);
    }
    StreamsPath d("dir/take_0042.dpx");
    d.RemoveTrailingNumber(false);
    EXPECT_EQ(d.String(), "dir/take_.dpx");
    StreamsPath e("dir/take_0042.dpx");
    // With true the underscore before the digits goes too, where false leaves "take_".
    e.RemoveTrailingNumber(true);
    EXPECT_EQ(e.String(), "dir/take.dpx");
    // The dot and the digits in the folder are ignored; only the 42 at the end of the name is
    // removed.
    StreamsPath f("dir1.2/take42");
    f.RemoveTrailingNumber(false);
    EXPECT_EQ(f.String(), "dir1.2/take");
}
