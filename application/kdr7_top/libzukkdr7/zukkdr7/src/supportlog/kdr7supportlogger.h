// The support logger: a plain-text diagnostic report of one KDR7 card.
//
// A report is a fixed frame ("Begin KDR7 Support Log", the report version,
// the generation time in local time and UTC, ..., "End KDR7 Support Log")
// around the chosen sections, each opened by a heading line of 95 '=', a
// blank and its title with a colon:
//
//   1  information    "Info"           always, also for a card that is not open
//   2  VireRoroveruz  "VireRoroveruz"  open card only
//   4  audio          "Audio"          open card only
//   8  routing        "Routing"        open card only
//   16 registers      "Regs"           open card only
//
// Sections are written in this order whatever order their bits were set in.
// A caller can add titled blocks before and after the whole report and free
// text before and after any section. The logger never fails towards its
// caller: a failed card query leaves a preset value, a fixed placeholder or
// an omitted line. It only reads the card (apart from LoadFromLog), so it may
// run while other parts of the process drive the same card.
//
// Sources: kdr7supportlogger.cpp (frame, routing and register sections),
// kdr7supportloginfo.cpp, kdr7supportlogvr.cpp, kdr7supportlogaudio.cpp and
// kdr7supportlogfiles.cpp (frame-memory dump and log file names).
#pragma once

#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <map>
#include <sstream>
#include <string>

#include "kdr7types.h"

class CKDR7Card;

typedef uint32_t KDR7SupportLoggerSections;
enum : uint32_t {
    KDR7_SUPPORTLOG_INFO = 1,
    KDR7_SUPPORTLOG_VIREROROVERUZ = 2,
    KDR7_SUPPORTLOG_AUDIO = 4,
    KDR7_SUPPORTLOG_ROUTING = 8,
    KDR7_SUPPORTLOG_REGISTERS = 16,
    // What the service puts into its support logs: all but the registers.
    KDR7_SUPPORTLOG_SERVICE = 15,
};

class CKDR7SupportLogger {
   public:
    // Reports on the caller's card, which must outlive the logger.
    CKDR7SupportLogger(CKDR7Card& card, KDR7SupportLoggerSections sections);
    // Opens the local card with this index itself and closes it when
    // destroyed. A card that does not open only shortens the report.
    CKDR7SupportLogger(uint16_t deviceIndex, KDR7SupportLoggerSections sections);
    virtual ~CKDR7SupportLogger();

    CKDR7SupportLogger(const CKDR7SupportLogger&) = delete;
    CKDR7SupportLogger& operator=(const CKDR7SupportLogger&) = delete;

    // The report format version written in the report's second line.
    static int Version() { return 2; }

    // Text before (most recent first) or after (in call order) one section's
    // content; the key is the section's bit value.
    virtual void PrependToSection(uint32_t section, const std::string& text);
    virtual void AppendToSection(uint32_t section, const std::string& text);
    // Titled blocks right after the frame's opening lines / before its end.
    virtual void AddHeader(const std::string& title, const std::string& text);
    virtual void AddFooter(const std::string& title, const std::string& text);

    // The whole report; every call queries the card anew.
    virtual std::string ToString() const;
    virtual void ToString(std::string& text) const;

    // Writes registers of the restore list back from a saved report with a
    // register section (see kdr7supportlogregisters.h); progress goes to
    // standard output. A listed register the log has no entry for is skipped;
    // nothing is written unless the whole log is accepted.
    virtual bool LoadFromLog(const std::string& logFilePath, bool stopAfterFirstLine);

    // Copies the card's frame memory, frame by frame in channel 1's frame
    // size, into the file, replacing what was there: the frames go to a new
    // private file beside it, which is then renamed over the name (a symbolic
    // link there is replaced, never followed). A frame that cannot be read
    // leaves a frame-sized gap marker (kDumpGapMarker repeated) at its place,
    // so every frame keeps its offset. Report lines go to `messages`. True only when every frame was
    // read and written; false for a closed card, an empty name, a file that
    // cannot be created or put in place, or an invalid frame size.
    static bool DumpDeviceSDRAM(CKDR7Card& card, const std::string& fileName, std::ostream& messages);
    static const char kDumpGapMarker[17];

    // "<home>/<prefix>_<reference name>_<seconds since the epoch>.<extension>";
    // the reference name (the card's serial number, else its model) is
    // reduced to letters, digits, '-' and '_'. Without a home path the name
    // is relative.
    static std::string InventLogFilePathAndName(CKDR7Card& card, const std::string& prefix,
                                                const std::string& extension);
    // The file-name form of a card's reference text.
    static std::string FileNameSafe(const std::string& text);

    // The report's "Generated: " values for a calendar time: local time
    // ("%B %d, %Y %I:%M:%S %p %Z (local)") and UTC ("%Y-%m-%dT%H:%M:%SZ UTC").
    static void GenerationTimes(std::time_t when, std::string& local, std::string& utc);

    // The "Video Bitfile" value of the information section from the
    // driver's design name, build date and time.
    static std::string BitfileText(const std::string& designName, const std::string& date, const std::string& time);
    // The signature text of a streaming application code.
    static std::string AppSignatureText(uint32_t appCode);
    // Frames of audio a channel's 4 MiB audio buffer holds. False when the
    // figures give no audio bytes per frame (no audio channels, a rate out of
    // range): such a channel has no capacity limit to warn about.
    static bool AudioBufferFrameCapacity(uint32_t audioChannels, KDR7AudioRate audioRate, KDR7FrameRate frameRate,
                                         uint32_t& capacity);
    // Samples an audio buffer holds for a buffer size and channel count; 0
    // for sizes and counts the card does not have.
    static uint32_t maxSampleCountForKDR7AudioBufferSize(KDR7AudioBufferSize size, uint32_t channels);

    void FetchInfoLog(std::ostringstream& os) const;
    void FetchVireRoroveruzLog(std::ostringstream& os) const;
    void FetchAudioLog(std::ostringstream& os) const;
    void FetchRoutingLog(std::ostringstream& os) const;
    void FetchRegisterLog(std::ostringstream& os) const;

   private:
    CKDR7Card& mCard;
    bool mOwnsCard;
    KDR7SupportLoggerSections mSections;
    std::string mHeader;
    std::string mFooter;
    std::map<uint32_t, std::string> mPrepend;
    std::map<uint32_t, std::string> mAppend;
};

std::ostream& operator<<(std::ostream& os, const CKDR7SupportLogger& logger);
