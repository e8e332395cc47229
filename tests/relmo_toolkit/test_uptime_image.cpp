// Uptime text forms and signals; the memory-backed preview image.
#include "memoryimage.h"
#include "uptime.h"

#include <gtest/gtest.h>

#include <vector>

using zuk::MemBackedQImage;
using zuk::Uptime;

namespace {

// An uptime that was never set gives an empty text, while a set one shows at least minutes and
// seconds. Zero hours are left out unless there are days before them.
TEST(Uptime, TextForms)
{
    EXPECT_EQ(Uptime(0, 0, 0, 7).toString(), QString("0m 7s"));
    EXPECT_EQ(Uptime(0, 2, 0, 5).toString(), QString("2hrs 0m 5s"));
    EXPECT_EQ(Uptime(1, 0, 0, 0).toString(), QString("1days 0hrs 0m 0s"));
    EXPECT_EQ(Uptime().toString(), QString());
    // 1 day, 2 hours, 3 minutes and 4 seconds: 86400 + 7200 + 180 + 4 = 93784.
    EXPECT_EQ(Uptime(1, 2, 3, 4).secondsSinceBoot(), 93784);
    Uptime set;
    set.setHours(0); // unchanged value, but the uptime is now set
    EXPECT_EQ(set.toString(), QString("0m 0s"));
    QString debug;
    // The temporary QDebug is destroyed at the end of this statement, which flushes its text, so
    // the string is complete before it is compared.
    QDebug(&debug) << Uptime(1, 2, 3, 4);
    EXPECT_EQ(debug, QString("ZukUptime(1, 2, 3, 4)"));
}

TEST(Uptime, ClearEmitsOnlyForPartsThatChange)
{
    // Hours and seconds already start at 0, so clearing changes only days and minutes.
    Uptime u(1, 0, 5, 0);
    QStringList emitted;
    // Connections to a lambda without a context object run directly in the emitting call, so the
    // list is complete as soon as clear() returns.
    QObject::connect(&u, &Uptime::daysChanged, [&](int v) { emitted << QString("d%1").arg(v); });
    QObject::connect(&u, &Uptime::hoursChanged, [&](int v) { emitted << QString("h%1").arg(v); });
    QObject::connect(&u, &Uptime::minutesChanged, [&](int v) { emitted << QString("m%1").arg(v); });
    QObject::connect(&u, &Uptime::secondsChanged, [&](int v) { emitted << QString("s%1").arg(v); });
    u.clear();
    EXPECT_EQ(emitted, QStringList({"d0", "m0"}));
    EXPECT_EQ(u.toString(), QString());
    // setProperty() returns true only for a property declared in the meta-object; an unknown name
    // would become a dynamic property and return false.
    EXPECT_TRUE(u.setProperty("seconds", 9));
    EXPECT_EQ(u.seconds(), 9);
    EXPECT_STREQ(u.metaObject()->className(), "zuk::Uptime");
}

TEST(MemBackedQImage, FillCopiesAndWrapsTheHoldersOwnBytes)
{
    // Two rows of 12 bytes: three RGB888 pixels take 9, and 3 are padding. Index 12 is therefore
    // the first byte of the second row, which checks that the given row length is used.
    std::vector<unsigned char> source(4 * 3 * 2, 0);
    source[0] = 10;
    source[12] = 20; // second row
    MemBackedQImage image(QImage::Format_RGB888);
    EXPECT_FALSE(image.isValid());
    image.fillWithData(source.data(), 3, 2, 12, 5, 6);
    ASSERT_TRUE(image.isValid());
    source.assign(source.size(), 0xff); // the caller's buffer may go away
    EXPECT_EQ(image.image().constScanLine(0)[0], 10);
    EXPECT_EQ(image.image().constScanLine(1)[0], 20);
    EXPECT_EQ(image.timecode(), 5);
    EXPECT_EQ(image.timestamp(), 6);

    MemBackedQImage copy(image);
    // constBits() does not detach, so different addresses show that the copy holds bytes of its
    // own.
    EXPECT_NE(copy.image().constBits(), image.image().constBits());
    EXPECT_EQ(copy.image().constScanLine(1)[0], 20);

    image.scale(6, 4, Qt::IgnoreAspectRatio);
    EXPECT_EQ(image.image().width(), 6);
    MemBackedQImage afterScale(QImage::Format_RGB888);
    // Assignment after scaling has to carry over the 6-pixel-wide picture, not the 3-pixel-wide
    // one first filled in.
    afterScale = image;
    EXPECT_EQ(afterScale.image().width(), 6);
    EXPECT_EQ(afterScale.image().constScanLine(0)[0], 10);

    image.clear();
    EXPECT_FALSE(image.isValid());
    EXPECT_TRUE(image.image().isNull());
}

TEST(MemBackedQImage, TooShortRowsOrEmptySizesGiveANullPicture)
{
    std::vector<unsigned char> source(64, 1);
    MemBackedQImage image(QImage::Format_RGB888);
    image.fillWithData(source.data(), 4, 2, 8, 0, 0); // RGB888 needs 12 bytes per row
    EXPECT_FALSE(image.isValid());
    image.fillWithData(source.data(), 2, 0, 8, 0, 0);
    EXPECT_FALSE(image.isValid());
    image.fillWithData(source.data(), 2, 2, 0, 0, 0);
    EXPECT_FALSE(image.isValid());
    // No data: nothing to copy, so no picture, even after a valid fill.
    image.fillWithData(source.data(), 2, 2, 8, 0, 0);
    // Two RGB888 pixels need 6 bytes, so rows of 8 are enough. This valid picture has to be gone
    // after the null fill below.
    ASSERT_TRUE(image.isValid());
    image.fillWithData(nullptr, 2, 2, 8, 0, 0);
    EXPECT_FALSE(image.isValid());
}

} // namespace
