// The tile sink: preview window from the selection, JPEG previews as data
// URLs, disabling, channel status with the rate warning, and audio peaks.
#include <gtest/gtest.h>

#include "enginedatavideoimage.h"
#include "enginestatus.h"
#include "recordingengines.h"
#include "relmotile.h"
#include "streamsdatablip.h"
#include "streamsdataframe.h"
#include "streamsdatawindow.h"
#include "system/zuktimebase.h"
#include "videoformat.h"

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

// Each test drives a tile from both sides: settings, card, bank and tile records go in through the
// shared store, frames go in through Write, and results are read back from the store by slot. A
// slot number is device * 8 + bank * 4 + tile, so device 1, bank 0, tile 0 is slot 8.
class TileTest : public ::testing::Test {
public:
    void SetUp() override
    {
        testApplication();
        // A fatal failure here ends SetUp and keeps the test body from running, so no test meets a
        // null config.
        ASSERT_TRUE(dir.isValid());
        config = std::make_unique<RelmoConfig>(modelTestOptions(dir.path()));
    }
    // The tile gets a raw pointer to the fixture's config, so it must not outlive the fixture.
    // Tests keep their tiles as locals, which are gone before the members are destroyed.
    std::unique_ptr<RelmoTile> makeTile(int device, int bank, int tile)
    {
        auto t = std::make_unique<RelmoTile>();
        t->setIndices(device, bank, tile);
        t->setConfigPointer(config.get());
        return t;
    }
    // Sends a settings record with nothing but the selection filled in. Other settings are
    // expected to survive this: the peaks test sets a monitor pair, then changes the selection and
    // still counts on that pair.
    void select(const QString& text)
    {
        OAISettings s;
        s.setSelectedIndicies(text);
        config->setAllSettings(s);
    }
    // The pair index counts from zero: pair 1 is channels 2 and 3 of a block, as the peaks test
    // expects.
    void monitorPair(int pair)
    {
        OAISettings s;
        OAISettings_audio audio;
        audio.setMonitorPairIndex(pair);
        s.setAudio(audio);
        config->setAllSettings(s);
    }
    // Returns width and height as the tile reports them to an engine. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    static std::pair<long, long> window(RelmoTile& tile)
    {
        StreamsDataWindow w;
        EXPECT_EQ(tile.Query(w), 0);
        EXPECT_TRUE(w.QueryBool(8));
        return {w.QueryInt64(3), w.QueryInt64(4)};
    }

    // Declared before config, so it is destroyed after it: the directory still exists while the
    // config shuts down.
    QTemporaryDir dir;
    std::unique_ptr<RelmoConfig> config;
};

// An interleaved block of 32-bit little-endian samples, `value(ch, i)` in -1..1.
void fillBlock(StreamsDataBlip& blip, int channels, int samples, const std::function<double(int, int)>& value)
{
    ZUKAudioBase format(48000, 4, uint32_t(channels), 0, 0, 1, 0);
    format.SetType(ZUKAudioBaseType_Int32LE);
    blip.SetType(5, format);
    // The size is set before the pointer is fetched, since the loop below fills exactly that many
    // bytes: 1600 samples of 2 channels take 1600 * 2 * 4 = 12800. The cast to long widens the
    // product before it is multiplied out.
    blip.SetType(3, long(samples) * channels * 4);
    auto* out = static_cast<int32_t*>(blip.QueryPointer(2));
    // Sample i of channel ch lies at i * channels + ch. Scaling by 2147483647 rather than 2^31
    // keeps a value of 1.0 inside the int32_t range; -1.0 becomes -2147483647.
    for (int i = 0; i < samples; ++i)
        for (int ch = 0; ch < channels; ++ch)
            out[i * channels + ch] = int32_t(std::llround(value(ch, i) * 2147483647.0));
}

// Writes one block and returns what the slot holds afterwards. That is the stored list, not
// necessarily a new one: if the tile stores nothing for this block, the earlier levels come back.
QList<double> writeAudio(RelmoTile& tile, RelmoConfig& config, int channels, int samples,
                         const std::function<double(int, int)>& value)
{
    StreamsDataBlip blip;
    fillBlock(blip, channels, samples, value);
    StreamsDataFrame frame;
    frame.AddData(&blip, true);
    EXPECT_EQ(tile.Write(frame), 0);
    return config.allPeaks().at(tile.slotIndex()).getData();
}

// The channel is ignored, so every channel carries the same tone. A period is 48000 / 750 = 64
// samples and sample 16 is exactly 1.0, so a full window reaches full scale, or 0 dB, wherever it
// starts.
double sine(int, int i)
{
    return std::sin(2 * kPi * 750.0 * i / 48000.0);  // whole periods in each 64-sample window
}

} // namespace

// An item that is a number outside 0 to 15 selects nothing, unlike an empty or non-numeric one:
// "-1" and "16" leave all sixteen tiles small, while ",," makes slot 0 large.
TEST_F(TileTest, WindowSizeFollowsTheSelection)
{
    struct Case {
        const char* text;
        QList<int> selected;
    };
    // Each item a slot index; an empty or non-numeric item counts as slot 0.
    const Case cases[] = {{"0,5", {0, 5}}, {"", {0}},      {"3,", {3, 0}}, {",,", {0}},  {"x,2", {0, 2}},
                          {" 7 ", {7}},    {"15", {15}},   {"-1", {}},     {"16", {}},   {"4,9", {4, 9}}};
    std::vector<std::unique_ptr<RelmoTile>> tiles;
    // Splits the slot number back into indices: slot 13 gives device 13 / 8 = 1, bank (13 / 4) % 2
    // = 1 and tile 13 % 4 = 1. The tiles are made once, before any selection, so each case checks
    // that existing tiles follow a change.
    for (int slot = 0; slot < 16; ++slot)
        tiles.push_back(makeTile(slot / 8, (slot / 4) % 2, slot % 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        select(c.text);
        for (int slot = 0; slot < 16; ++slot) {
            const bool on = c.selected.contains(slot);
            EXPECT_EQ(window(*tiles[size_t(slot)]), (on ? std::make_pair(512L, 288L) : std::make_pair(256L, 144L)))
                << slot;
        }
    }
}

TEST_F(TileTest, PreviewIsAJpegDataUrlOfTheWindowSize)
{
    auto tile = makeTile(0, 1, 2);
    // The tile is slot 0 * 8 + 1 * 4 + 2 = 6. The first selection stands for slot 0 and leaves it
    // at 256 x 144; the second selects it and makes it 512 x 288.
    for (const char* selection : {"", "6"}) {
        select(selection);
        const auto size = window(*tile);
        EngineDataVideoImage picture;
        picture.SetType(EngineDataVideoImage::kWidth, size.first);
        picture.SetType(EngineDataVideoImage::kHeight, size.second);
        picture.SetType(EngineDataVideoImage::kRowBytes, size.first * 3);
        // Three bytes a pixel without row padding: 256 * 3 = 768 bytes a row and 768 * 144 =
        // 110592 in all. The size has to be set before the memset, which writes that many bytes
        // through the picture's pointer.
        picture.SetType(EngineDataVideoImage::kSize, size.first * size.second * 3);
        std::memset(picture.QueryPointer(EngineDataVideoImage::kAddress), 0x80, size_t(size.first * size.second * 3));
        picture.SetType(EngineDataVideoImage::kTimeBase, ZUKTimeBase(25, 1));
        // Times count ten million units a second, so one frame at 25 a second is 400000 units. One
        // hour plus 7 * 400000 must read 01:00:00:07.
        picture.SetType(11, 10000000L * 3600 + 10000000L / 25 * 7);  // 1 h and 7 frames
        StreamsDataFrame frame;
        frame.AddData(&picture, true);
        ASSERT_EQ(tile->Write(frame), 0);

        QString data, timecode;
        ASSERT_TRUE(config->videoPreviewAt(0, 1, 2, data, timecode));
        // The space after the comma belongs to the prefix and is cut off with it before the base64
        // text is decoded.
        const QString prefix = "data:image/jpeg;base64, ";
        ASSERT_TRUE(data.startsWith(prefix)) << data.left(40).toStdString();
        const QByteArray jpeg = QByteArray::fromBase64(data.mid(prefix.size()).toLatin1());
        QImage decoded;
        // JPEG is lossy, so the picture is checked by decoding it and comparing its dimensions,
        // not its pixel values.
        ASSERT_TRUE(decoded.loadFromData(jpeg, "JPEG"));
        EXPECT_EQ(decoded.width(), size.first);
        EXPECT_EQ(decoded.height(), size.second);
        EXPECT_EQ(timecode, "01:00:00:07");
    }
}

TEST_F(TileTest, DisablingClearsPreviewAndPeaksAndKeepsStatus)
{
    auto tile = makeTile(0, 0, 1);
    // Puts a preview into the slot first, so that the empty strings below show it was cleared and
    // not merely never set.
    config->insertVideoPreview(1, "data:old", "00:00:00:01");
    OAITile off;
    off.setEnabled(false);
    // The tile itself is not called: it has to learn of the change from the store.
    ASSERT_TRUE(config->insert(0, 0, 1, off));
    // Both strings start non-empty, so finding them empty proves that the read overwrote them.
    QString data = "x", timecode = "y";
    config->videoPreviewAt(1, data, timecode);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(timecode.isEmpty());
    EXPECT_EQ(config->allPeaks().at(1).getData(), QList<double>(QVector<double>(16, -99.0).toList()));
    EXPECT_FALSE(tile->data().isEnabled());

    // While disabled: no new peaks, but status still stored.
    StreamsDataBlip blip;
    // A full-scale tone, which would measure about 0 dB if the disabled tile still took peaks; the
    // level must stay at the floor of -99.
    fillBlock(blip, 2, 1600, sine);
    EngineStatus status;
    status.SetType(EngineStatus::kFrameNumber, 42L);
    StreamsDataFrame frame;
    frame.AddData(&blip, true);
    frame.AddData(&status, true);
    tile->Write(frame);
    EXPECT_EQ(config->allPeaks().at(1).getData().at(0), -99.0);
    EXPECT_EQ(config->tileStatusAt(1).getFrameNumber(), 42);
}

TEST_F(TileTest, StatusCarriesFormatsAndTheRateWarning)
{
    OAIVideoDevice card;
    card.setDirection(OAIDirection(QString("DirectionNdiToSdi")));
    ASSERT_TRUE(config->insert(1, card));  // rate family stays NTSC Fractional
    auto tile = makeTile(1, 0, 0);
    struct Case {
        ZUK_VideoFormat sdi;
        ZUK_VideoFormat ndi;
        bool warning;
    };
    // The card runs at the fractional NTSC rates, so 59.94 fits while 50 and 25 do not. Format
    // 9999 is no known SDI format and must be stored as an empty name, without stopping the NDI
    // side from being judged.
    const Case cases[] = {
        {ZUK_VideoFormat_1080p5994, ZUK_VideoFormat_1080p5994, false},
        {ZUK_VideoFormat_1080p5994, ZUK_VideoFormat_1080p50, true},
        {ZUK_VideoFormat(9999), ZUK_VideoFormat_1080p25, true},
    };
    for (const Case& c : cases) {
        EngineStatus status;
        status.SetType(EngineStatus::kSdiFormat, long(c.sdi));
        status.SetType(EngineStatus::kNdiFormat, long(c.ndi));
        status.SetType(EngineStatus::kFramesDropped, 3L);
        status.SetType(EngineStatus::kCpuTotal, 12.5);
        StreamsDataFrame frame;
        frame.AddData(&status, true);
        tile->Write(frame);
        const OAITileStatus stored = config->tileStatusAt(8);
        EXPECT_EQ(stored.getDeviceIdx(), 1);
        EXPECT_EQ(stored.getSdiVideoFormat().isEmpty(), c.sdi == ZUK_VideoFormat(9999));
        EXPECT_EQ(stored.getNdiVideoFormat(), QString(ZUKVideoFormat::QueryDisplayName(c.ndi)));
        EXPECT_EQ(!stored.getNdiInputWarning().isEmpty(), c.warning) << stored.getNdiInputWarning().toStdString();
        EXPECT_EQ(stored.getFramesDropped(), 3);
        EXPECT_DOUBLE_EQ(stored.getCpuTotal(), 12.5);
        EXPECT_TRUE(stored.getLastUpdateTimestamp().isValid());
    }
    // Reads what the last case left in the slot, a 1080p25 input.
    EXPECT_EQ(config->tileStatusAt(8).getNdiInputWarning(),
              "Incompatible rate configuration, device is set to NTSC Fractional while NDI input is PAL.");
    // The same inputs on a card set to PAL give no warning.
    OAIVideoDevice pal;
    pal.setRateType(OAIRateType(QString("PAL")));
    ASSERT_TRUE(config->insert(1, pal));
    EngineStatus status;
    status.SetType(EngineStatus::kNdiFormat, long(ZUK_VideoFormat_1080p50));
    StreamsDataFrame frame;
    frame.AddData(&status, true);
    tile->Write(frame);
    EXPECT_TRUE(config->tileStatusAt(8).getNdiInputWarning().isEmpty());
}

// The check is a static function of format and rate type, so no tile or store is needed. PAL
// against either NTSC family is a conflict in both directions; integer against fractional NTSC is
// not, and an unknown format or rate type -1 gives an empty text.
TEST(TileWarning, EveryInputTheCardCannotPlayIsNamed)
{
    // Engine rate types: 0 NTSC integer, 1 NTSC fractional, 2 PAL; -1 a card
    // that does not play NDI.
    struct Case {
        ZUK_VideoFormat input;
        int rateType;
        const char* warning;
    };
    const Case cases[] = {
        {ZUK_VideoFormat_1080p50, 1,
         "Incompatible rate configuration, device is set to NTSC Fractional while NDI input is PAL."},
        {ZUK_VideoFormat_1080i25, 0,
         "Incompatible rate configuration, device is set to NTSC Integer while NDI input is PAL."},
        {ZUK_VideoFormat_1080p5994, 2,
         "Incompatible rate configuration, device is set to PAL while NDI input is NTSC Fractional."},
        {ZUK_VideoFormat_1080p60, 2,
         "Incompatible rate configuration, device is set to PAL while NDI input is NTSC Integer."},
        {ZUK_VideoFormat_1080p5994, 0, ""},  // played at 60 with a repeated frame now and then
        {ZUK_VideoFormat_1080p60, 1, ""},    // played at 59.94
        {ZUK_VideoFormat_1080p50, 2, ""},
        {ZUK_VideoFormat_1080p50, -1, ""},
        {ZUK_VideoFormat_Unknown, 1, ""},
        {ZUK_VideoFormat(9999), 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelmoTile::ndiInputWarning(c.input, c.rateType), QString(c.warning))
            << c.input << " on " << c.rateType;
}

TEST_F(TileTest, StatusSaysWhenNoPictureComesOrTheModeCannotPlayThem)
{
    OAIVideoDevice card;
    card.setDirection(OAIDirection(QString("DirectionNdiToSdi")));
    ASSERT_TRUE(config->insert(1, card));
    auto tile = makeTile(1, 0, 0);
    struct Case {
        long direction;
        long input;
        ZUK_VideoFormat ndi;
        const char* warning;
    };
    // The text names the input's format when it is known and says "is larger" otherwise. The
    // 1080p59.94 rows fit the card's fractional rate, so no rate warning can hide behind the
    // expected empty text.
    const Case cases[] = {
        {1, EngineStatus::kInputNoPictures, ZUK_VideoFormat_Unknown,
         "No video from the NDI source, it has left the network or stopped sending."},
        {1, EngineStatus::kInputOutsideMode, ZUK_VideoFormat_UHDp5994,
         "Incompatible format, channel plays HD and SD only while NDI input is UHDp59.94."},
        {1, EngineStatus::kInputOutsideMode, ZUK_VideoFormat_Unknown,
         "Incompatible format, channel plays HD and SD only while NDI input is larger."},
        {1, EngineStatus::kInputValid, ZUK_VideoFormat_1080p5994, ""},
        // The other direction's input states carry no warning.
        {0, EngineStatus::kInputNoPictures, ZUK_VideoFormat_1080p5994, ""},
    };
    for (const Case& c : cases) {
        EngineStatus status;
        status.SetType(EngineStatus::kDirection, c.direction);
        status.SetType(EngineStatus::kInputStatus, c.input);
        status.SetType(EngineStatus::kNdiFormat, long(c.ndi));
        StreamsDataFrame frame;
        frame.AddData(&status, true);
        tile->Write(frame);
        EXPECT_EQ(config->tileStatusAt(8).getNdiInputWarning(), QString(c.warning)) << c.input;
    }
    // Called directly with 2 as the last argument, the same input state gives the wording for a 4K
    // channel instead of the HD and SD one.
    EXPECT_EQ(RelmoTile::channelWarning(EngineStatus::kInputOutsideMode, ZUK_VideoFormat_Unknown, 1, 2),
              "Incompatible format, the 4K channel cannot play the NDI input's picture size.");
}

TEST_F(TileTest, TilesThatArePartOfAnotherChannelKeepNoStatus)
{
    auto tiles = std::vector<std::unique_ptr<RelmoTile>>();
    for (int t = 0; t < 4; ++t)
        tiles.push_back(makeTile(0, 0, t));
    // Audio and status go in together, so one write shows whether a tile keeps either of them. The
    // full-scale tone lifts the peaks well above -99 when they are kept.
    const auto writeStatus = [&](RelmoTile& tile) {
        EngineStatus status;
        status.SetType(EngineStatus::kSdiFormat, long(ZUK_VideoFormat_1080p5994));
        status.SetType(EngineStatus::kFrameNumber, 77L);
        StreamsDataBlip blip;
        fillBlock(blip, 2, 1600, sine);
        StreamsDataFrame frame;
        frame.AddData(&blip, true);
        frame.AddData(&status, true);
        tile.Write(frame);
    };
    // Fills all four slots before any mode change. A tile that then joins another channel has to
    // lose this old status and also refuse the late write made below.
    for (auto& tile : tiles)
        writeStatus(*tile);
    // Modes and the tiles that stay channels of their own.
    struct Case {
        const char* mode;
        bool channel[4];
    };
    // The order matters: the last mode makes all four tiles channels again, which checks that
    // tiles 1 to 3 resume storing after they had been shut out.
    const Case cases[] = {
        {"BankMode4K", {true, false, false, false}},
        {"BankModeVideoPlusKey", {true, false, true, false}},
        {"BankModeChannel", {true, true, true, true}},
    };
    for (const Case& c : cases) {
        OAIBank bank;
        bank.setMode(OAIBankMode(QString(c.mode)));
        ASSERT_TRUE(config->insert(0, 0, bank));
        for (int t = 0; t < 4; ++t) {
            // The engine of the earlier mode may still write once.
            writeStatus(*tiles[size_t(t)]);
            const OAITileStatus stored = config->tileStatusAt(t);
            EXPECT_EQ(stored.getFrameNumber() == 77, c.channel[t]) << c.mode << " tile " << t;
            EXPECT_EQ(stored.getSdiVideoFormat().isEmpty(), !c.channel[t]) << c.mode << " tile " << t;
            EXPECT_EQ(config->allPeaks().at(t).getData().at(0) > -99.0, c.channel[t]) << c.mode << " tile " << t;
            // The tile index must be right even for a slot without status, so clearing may not
            // leave a blank record.
            EXPECT_EQ(stored.getTileIdx(), t);
        }
    }
}

// Unselected, a tile measures just the monitored pair; selected, it measures every channel the
// block has. The list has 16 entries either way, with -99 for what was not measured.
TEST_F(TileTest, PeaksOfTheMonitoredPairOrOfEveryChannelWhenSelected)
{
    auto tile = makeTile(0, 0, 1);
    select("");
    monitorPair(1);
    // Channel 2 is at full scale and the others at half, which is 20 * log10(0.5) = -6.02 dB. The
    // two channels of pair 1 thus differ, and swapping them would show.
    const auto channelSine = [](int ch, int i) { return ch == 2 ? sine(ch, i) : 0.5 * sine(ch, i); };
    QList<double> peaks = writeAudio(*tile, *config, 8, 1600, channelSine);
    ASSERT_EQ(peaks.size(), 16);
    for (int ch = 0; ch < 16; ++ch) {
        if (ch == 2)
            EXPECT_NEAR(peaks[ch], 0.0, 0.1) << "full-scale sine";
        else if (ch == 3)
            EXPECT_NEAR(peaks[ch], -6.02, 0.1);
        else
            EXPECT_EQ(peaks[ch], -99.0) << ch;
    }

    select("1");
    peaks = writeAudio(*tile, *config, 8, 1600, channelSine);
    for (int ch = 0; ch < 8; ++ch)
        EXPECT_GT(peaks[ch], -10.0) << ch;
    for (int ch = 8; ch < 16; ++ch)
        EXPECT_EQ(peaks[ch], -99.0) << "the block has 8 channels";

    // Silence has no finite level in decibels, so it is stored as the floor of -99.
    peaks = writeAudio(*tile, *config, 8, 1600, [](int, int) { return 0.0; });
    for (double level : peaks)
        EXPECT_EQ(level, -99.0) << "silence";

    // Pair 8 would begin at channel 16, past the end of the 16 channels. The expected result is
    // the last pair, channels 14 and 15.
    monitorPair(8);
    select("");
    peaks = writeAudio(*tile, *config, 16, 1600, sine);
    for (int ch = 0; ch < 16; ++ch)
        EXPECT_EQ(peaks[ch] > -99.0, ch >= 14) << ch;
}

// A measurement equal to what the slot holds is not stored again; every
// change is, and so is the first one after the tile cleared its slot.
TEST_F(TileTest, PeaksAreStoredWhenTheyChange)
{
    auto tile = makeTile(0, 0, 1);
    select("1");
    int stores = 0;
    QList<double> last;
    // Connected without a receiver object, the lambda runs inside the emitting call, so the count
    // is already up to date when a write or an insert returns.
    QObject::connect(config.get(), &RelmoConfig::peaksChanged, [&](int slot, const OAITileAudioPeaks& value) {
        EXPECT_EQ(slot, 1);
        EXPECT_EQ(value.getDeviceIdx(), 0);
        EXPECT_EQ(value.getBankIdx(), 0);
        EXPECT_EQ(value.getTileIdx(), 1);
        last = value.getData();
        ++stores;
    });
    const auto half = [](int ch, int i) { return 0.5 * sine(ch, i); };
    const QList<double> loud = writeAudio(*tile, *config, 2, 1600, sine);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(writeAudio(*tile, *config, 2, 1600, sine), loud);
    EXPECT_EQ(stores, 1) << "a steady tone is stored once";
    // Half scale is 6.02 dB lower and counts as the second store; going back to the full tone is
    // the third. The comparison is with the slot's present content, so a level seen earlier is
    // stored again.
    const QList<double> quiet = writeAudio(*tile, *config, 2, 1600, half);
    EXPECT_NEAR(quiet[0], loud[0] - 6.02, 0.1);
    EXPECT_EQ(writeAudio(*tile, *config, 2, 1600, sine), loud);
    EXPECT_EQ(stores, 3);
    EXPECT_EQ(last, loud);

    // Disabled, the slot shows no level; enabled again, the same tone is
    // stored anew.
    OAITile onOff;
    onOff.setEnabled(false);
    ASSERT_TRUE(config->insert(0, 0, 1, onOff));
    // Clearing the levels is itself a change, hence the fourth store.
    EXPECT_EQ(stores, 4);
    EXPECT_EQ(config->allPeaks().at(1).getData(), QList<double>(QVector<double>(16, -99.0).toList()));
    onOff.setEnabled(true);
    ASSERT_TRUE(config->insert(0, 0, 1, onOff));
    EXPECT_EQ(writeAudio(*tile, *config, 2, 1600, sine), loud);
    // One more than after disabling: enabling the tile adds no store of its own, and the tone
    // counts because the slot held -99 and not the earlier level.
    EXPECT_EQ(stores, 5);
    writeAudio(*tile, *config, 2, 1600, sine);
    EXPECT_EQ(stores, 5);
}

TEST_F(TileTest, BlocksTooShortToMeasure)
{
    auto tile = makeTile(0, 0, 0);
    select("0");
    // 30 % of 213 is 63.9, which falls short of a 64-sample window, so nothing is measured. For
    // 214 it is 64.2, just enough for one window, and that one holds a whole period of the tone.
    QList<double> peaks = writeAudio(*tile, *config, 2, 213, sine);
    EXPECT_EQ(peaks, QList<double>(QVector<double>(16, -99.0).toList())) << "30 % of 213 is under one window";
    peaks = writeAudio(*tile, *config, 2, 214, sine);
    EXPECT_GT(peaks[0], -10.0);
    EXPECT_GT(peaks[1], -10.0);
}

// On a host without an audio output (given to the tile, whatever this
// machine has) a selected tile opens no monitor and writes nothing to it.
TEST_F(TileTest, NoAudioOutputMeansNoMonitor)
{
    // Set before the tile is made and selected, because selecting is what would open the monitor.
    RelmoTile::setAudioOutputName(QStringLiteral("no such output"));
    auto tile = makeTile(0, 0, 0);
    select("0");
    // The name is static and outlives this test, so it is put back for the tests that follow.
    RelmoTile::setAudioOutputName(QString());
    // Shows that the missing monitor comes from the output and not from an unselected tile.
    EXPECT_TRUE(tile->isSelected());
    EXPECT_FALSE(tile->systemAudioOpen());
    EXPECT_FALSE(tile->shouldWriteSystemAudio());
    EXPECT_EQ(tile->writeSystemAudio("abc", 3), -1);
}

// The window tells the engine whether anyone watches the tile's previews: a
// client's ask marks it for a few seconds. A picture of no size (what the
// engine writes then) gives the status its timecode and makes no JPEG.
TEST_F(TileTest, UnwatchedTileAsksForNoPictureAndKeepsTheTimecode)
{
    auto tile = makeTile(0, 1, 2);
    const int slot = config->absIndexForTile(0, 1, 2);
    auto unwatched = [&] {
        StreamsDataWindow w;
        EXPECT_EQ(tile->Query(w), 0);
        return w.QueryBool(10);
    };
    EXPECT_TRUE(unwatched());
    config->markPreviewWatched(0, 1, 2);
    EXPECT_FALSE(unwatched());

    // Read once and passed to both calls, so the ages are exact to the millisecond however long
    // the loop takes.
    const int64_t now = RelmoConfig::steadyMs();
    struct Case {
        int64_t askedAgo;
        bool watched;
    };
    // The watch period excludes its end: an ask kPreviewWatchMs - 1 old still counts, one exactly
    // kPreviewWatchMs old does not. The ages grow, so each mark must replace the later one before
    // it for the false cases to hold.
    for (const Case& c : {Case{0, true}, Case{RelmoConfig::kPreviewWatchMs - 1, true},
                          Case{RelmoConfig::kPreviewWatchMs, false}, Case{100000, false}}) {
        config->markPreviewWatchedAt(slot, now - c.askedAgo);
        EXPECT_EQ(config->previewWatchedAt(slot, now), c.watched) << c.askedAgo;
    }
    // Slots just outside both ends of the range count as unwatched.
    EXPECT_FALSE(config->previewWatchedAt(-1, now));
    EXPECT_FALSE(config->previewWatchedAt(RelmoConfig::kLiveSlots, now));

    EngineDataVideoImage picture;  // no size
    picture.SetType(EngineDataVideoImage::kTimeBase, ZUKTimeBase(25, 1));
    picture.SetType(11, 10000000L * 3600 + 10000000L / 25 * 7);
    EngineStatus status;
    StreamsDataFrame frame;
    frame.AddData(&picture, true);
    // The status record carries no timecode of its own. The one checked below has to come from the
    // picture in the same frame.
    frame.AddData(&status, true);
    ASSERT_EQ(tile->Write(frame), 0);
    QString data, timecode;
    // The read succeeds even though there is no preview: the slot is valid and its data is empty.
    ASSERT_TRUE(config->videoPreviewAt(0, 1, 2, data, timecode));
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(config->tileStatusAt(slot).getTimecode(), "01:00:00:07");
}
