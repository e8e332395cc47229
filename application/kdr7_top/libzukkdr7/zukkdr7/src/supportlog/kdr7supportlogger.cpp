// The support logger's report frame, its routing and register sections and
// the register restore.
#include "kdr7supportlogger.h"

#include <iostream>
#include <ostream>

#include "kdr7card.h"
#include "kdr7signalrouter.h"
#include "kdr7supportlogregisters.h"
#include "kdr7supportlogtext.h"

using kdr7supportlog::makeHeader;

CKDR7SupportLogger::CKDR7SupportLogger(CKDR7Card& card, KDR7SupportLoggerSections sections)
    : mCard(card), mOwnsCard(false), mSections(sections)
{
}

CKDR7SupportLogger::CKDR7SupportLogger(uint16_t deviceIndex, KDR7SupportLoggerSections sections)
    : mCard(*new CKDR7Card(deviceIndex, std::string())), mOwnsCard(true), mSections(sections)
{
}

CKDR7SupportLogger::~CKDR7SupportLogger()
{
    if (mOwnsCard)
        delete &mCard;
}

void CKDR7SupportLogger::PrependToSection(uint32_t section, const std::string& text)
{
    auto it = mPrepend.find(section);
    if (it == mPrepend.end())
        mPrepend.emplace(section, text + "\n");
    else
        it->second = text + "\n" + it->second;
}

void CKDR7SupportLogger::AppendToSection(uint32_t section, const std::string& text)
{
    mAppend[section] += "\n" + text;
}

void CKDR7SupportLogger::AddHeader(const std::string& title, const std::string& text)
{
    std::ostringstream block;
    makeHeader(block, title);
    block << text << "\n";
    mHeader += block.str();
}

void CKDR7SupportLogger::AddFooter(const std::string& title, const std::string& text)
{
    std::ostringstream block;
    makeHeader(block, title);
    block << text << "\n";
    mFooter += block.str();
}

void CKDR7SupportLogger::GenerationTimes(std::time_t when, std::string& local, std::string& utc)
{
    char buffer[128];
    struct tm parts {};
    local.clear();
    utc.clear();
    if (::localtime_r(&when, &parts) && std::strftime(buffer, sizeof buffer, "%B %d, %Y %I:%M:%S %p %Z (local)", &parts))
        local = buffer;
    if (::gmtime_r(&when, &parts) && std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ UTC", &parts))
        utc = buffer;
}

std::string CKDR7SupportLogger::ToString() const
{
    std::string local, utc;
    GenerationTimes(std::time(nullptr), local, utc);

    std::ostringstream os;
    os << "Begin KDR7 Support Log\nVersion: " << Version() << "\nGenerated: " << local << "\t\t   " << utc << "\n\n";
    if (!mHeader.empty())
        os << mHeader;

    struct Section {
        uint32_t bit;
        const char* title;
        void (CKDR7SupportLogger::*write)(std::ostringstream&) const;
    };
    static const Section kSections[] = {
        {KDR7_SUPPORTLOG_INFO, "Info", &CKDR7SupportLogger::FetchInfoLog},
        {KDR7_SUPPORTLOG_VIREROROVERUZ, "VireRoroveruz", &CKDR7SupportLogger::FetchVireRoroveruzLog},
        {KDR7_SUPPORTLOG_AUDIO, "Audio", &CKDR7SupportLogger::FetchAudioLog},
        {KDR7_SUPPORTLOG_ROUTING, "Routing", &CKDR7SupportLogger::FetchRoutingLog},
        {KDR7_SUPPORTLOG_REGISTERS, "Regs", &CKDR7SupportLogger::FetchRegisterLog},
    };
    const bool open = mCard.IsOpen();
    for (const Section& section : kSections) {
        if ((mSections & section.bit) == 0 || (section.bit != KDR7_SUPPORTLOG_INFO && !open))
            continue;
        makeHeader(os, section.title);
        auto before = mPrepend.find(section.bit);
        if (before != mPrepend.end())
            os << before->second;
        (this->*section.write)(os);
        auto after = mAppend.find(section.bit);
        if (after != mAppend.end())
            os << after->second;
    }

    if (!mFooter.empty())
        os << mFooter;
    os << "\nEnd KDR7 Support Log";
    return os.str();
}

void CKDR7SupportLogger::ToString(std::string& text) const
{
    text = ToString();
}

void CKDR7SupportLogger::FetchRoutingLog(std::ostringstream& os) const
{
    CKDR7SignalRouter router;
    mCard.GetRouting(router);
    os << "(KDR7InputCrosspointID <== KDR7OutputCrosspointID)\n";
    router.Print(os, false);
}

void CKDR7SupportLogger::FetchRegisterLog(std::ostringstream& os) const
{
    KDR7WriteSupportLogRegisters(mCard, os);
}

bool CKDR7SupportLogger::LoadFromLog(const std::string& logFilePath, bool stopAfterFirstLine)
{
    return KDR7RestoreRegistersFromSupportLog(mCard, logFilePath, stopAfterFirstLine, std::cout);
}

std::ostream& operator<<(std::ostream& os, const CKDR7SupportLogger& logger)
{
    return os << logger.ToString();
}
