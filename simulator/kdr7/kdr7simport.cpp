// The simulated device port: the entry point the device-node seam loads, the
// description of the simulated cards, and the test interface.
#include <fcntl.h>
#include <sys/mman.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "kdr7simcard.h"
#include "kdr7simconfig.h"
#include "kdr7utils.h"

// Decides for each device call whether a simulated card or the real system answers it.
// ZukKdr7SimCreatePort builds one port per process, from the built-in default or from a JSON file
// checked by KDR7SimParseDescription. Opening a simulated node yields a real descriptor on
// /dev/null, and a map from descriptor to card then steers ioctl, mmap and close; descriptors not
// in the map go on to the system port. The test interface and KDR7SimCardAt reach the same cards
// through gPort, so the port has to be created before either is of use.
#define KDR7SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Takes a JSON number or a string such as "0x1F" and writes out only on success. A key that is
// absent arrives as an undefined value, which is neither, so it is refused like a wrong type.
bool ParseNumber(const QJsonValue& v, uint64_t maxValue, uint64_t& out)
{
    if (v.isDouble()) {
        double d = v.toDouble();
        // The range tests come first because converting a negative or too large double to an
        // integer is undefined. The last test refuses fractions: 1.5 converts to 1, and 1 differs
        // from 1.5.
        if (d < 0 || d > double(maxValue) || d != double(uint64_t(d)))
            return false;
        out = uint64_t(d);
        return true;
    }
    if (!v.isString())
        return false;
    bool ok = false;
    // Base 0 follows the C convention, so a leading zero selects octal: "010" reads as 8.
    qulonglong n = v.toString().toULongLong(&ok, 0);  // decimal, 0x hexadecimal
    if (!ok || n > maxValue)
        return false;
    out = n;
    return true;
}

}  // namespace

// Resets out at once and fills it while reading, so after false it may hold part of a description
// and must not be used. The error text is set only when false is returned.
bool KDR7SimParseDescription(const std::string& text, KDR7SimDescription& out, std::string& error)
{
    out = KDR7SimDescription();
    if (text.size() > (1u << 20)) {
        error = "description larger than 1 MiB";
        return false;
    }
    QJsonParseError pe;
    // The size limit above also keeps the conversion to int within range.
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text.data(), int(text.size())), &pe);
    if (doc.isNull() || !doc.isObject()) {
        error = doc.isNull() ? "JSON error at offset " + std::to_string(pe.offset) + ": " +
                                   pe.errorString().toStdString()
                             : "the description must be a JSON object";
        return false;
    }
    QJsonObject root = doc.object();
    // Refusing unknown keys makes a misspelt setting fail loudly instead of leaving its default in
    // force; the card and input objects below are checked the same way.
    for (const QString& key : root.keys()) {
        if (key != "cards" && key != "clock") {
            error = "unknown key '" + key.toStdString() + "'";
            return false;
        }
    }
    if (root.contains("clock")) {
        // A clock that is not a string, such as 1, turns into a string equal to neither word and
        // is refused too.
        QString c = root.value("clock").toString();
        if (c != "real" && c != "manual") {
            error = "clock must be \"real\" or \"manual\"";
            return false;
        }
        out.manualClock = c == "manual";
    }
    if (!root.contains("cards"))
        return true;  // the default two cards
    if (!root.value("cards").isArray()) {
        error = "cards must be an array";
        return false;
    }
    QJsonArray cards = root.value("cards").toArray();
    if (cards.size() < 1 || cards.size() > 32) {
        error = "between 1 and 32 cards";
        return false;
    }
    // The listed cards replace the default ones instead of being added to them, and a card's
    // position in the array becomes its index.
    out.cards.clear();
    for (int i = 0; i < cards.size(); ++i) {
        std::string where = "cards[" + std::to_string(i) + "]: ";
        if (!cards[i].isObject()) {
            error = where + "not an object";
            return false;
        }
        QJsonObject c = cards[i].toObject();
        KDR7SimCardConfig cfg;
        for (const QString& key : c.keys()) {
            uint64_t n = 0;
            QJsonValue v = c.value(key);
            if (key == "boardID") {
                if (!ParseNumber(v, 0xFFFFFFFFu, n)) {
                    error = where + "boardID must be a 32-bit number";
                    return false;
                }
                cfg.boardID = uint32_t(n);
            } else if (key == "driverVersion") {
                if (!ParseNumber(v, 0xFFFFFFFFu, n)) {
                    error = where + "driverVersion must be a 32-bit number";
                    return false;
                }
                cfg.driverVersion = uint32_t(n);
            } else if (key == "memoryMiB") {
                // 4095 MiB is 4293918720 bytes, the largest whole number of MiB whose byte count
                // still fits 32 bits.
                if (!ParseNumber(v, 4095, n) || n == 0) {
                    error = where + "memoryMiB must be 1 to 4095";
                    return false;
                }
                cfg.memoryBytes = n << 20;
            } else if (key == "inputs") {
                if (!v.isArray()) {
                    error = where + "inputs must be an array";
                    return false;
                }
                // An entry that is not an object converts to an empty one and fails on the absent
                // "input". Two entries for the same input are accepted, and the later one wins.
                for (const QJsonValue& in : v.toArray()) {
                    QJsonObject o = in.toObject();
                    uint64_t input = 0, format = 0, link = 0;
                    // Format 0 skips the validity check, so an input can be listed explicitly
                    // without a signal.
                    if (!ParseNumber(o.value("input"), 8, input) || input == 0 ||
                        !ParseNumber(o.value("format"), 0xFFFF, format) ||
                        (format != 0 && !IsValidKDR7VideoFormat(static_cast<KDR7VideoFormat>(format)))) {
                        error = where + "an input needs \"input\" 1-8 and a valid \"format\" number";
                        return false;
                    }
                    for (const QString& k : o.keys())
                        if (k != "input" && k != "format" && k != "link") {
                            error = where + "unknown input key '" + k.toStdString() + "'";
                            return false;
                        }
                    if (o.contains("link") &&
                        (!ParseNumber(o.value("link"), 4, link) || link == 0 ||
                         !Is4KFormat(static_cast<KDR7VideoFormat>(format)))) {
                        error = where + "\"link\" is 1-4, on an input with a 4K format";
                        return false;
                    }
                    // Inputs count from 1, the arrays from 0. The link is stored as 0 when the
                    // entry names none, which also clears a link set by an earlier entry for this
                    // input.
                    cfg.inputFormats[input - 1] = uint32_t(format);
                    cfg.inputLinks[input - 1] = uint32_t(link);
                }
            } else {
                error = where + "unknown key '" + key.toStdString() + "'";
                return false;
            }
        }
        out.cards.push_back(cfg);
    }
    return true;
}

namespace {

// The cards are made in the constructor and the list stays as it is afterwards, so the plain card
// pointers in mDescriptors remain valid and mCards is read without a lock. mMutex guards the
// descriptor map alone.
class SimPort : public KDR7DevicePort {
   public:
    SimPort(const KDR7SimDescription& d, KDR7DevicePort* system) : mSystem(system)
    {
        for (size_t i = 0; i < d.cards.size(); ++i)
            mCards.emplace_back(new KDR7SimCard(unsigned(i), d.cards[i]));
    }

    int Open(const char* path, int flags) override
    {
        int index = SimulatedIndex(path);
        if (index == -2)
            return mSystem->Open(path, flags);
        // With two cards, "/dev/zukkdr72" gives index 2 and fails here, as does a malformed
        // number, which gives -1.
        if (index < 0 || size_t(index) >= mCards.size()) {
            errno = ENOENT;  // as for a node the driver did not create
            return -1;
        }
        KDR7SimCard* card = mCards[size_t(index)].get();
        // Tested before a descriptor is opened, so a planned failure leaves nothing to close.
        if (card->ConsumeOpenFailure()) {
            errno = ENOENT;
            return -1;
        }
        // A real, unique descriptor: never 0 or -1, closed like any other.
        int fd = mSystem->Open("/dev/null", O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return -1;
        if (fd < 3) {  // with standard streams closed: stay clear of 0, 1 and 2
            // Asks for the lowest free descriptor from 3 upwards. The close-on-exec flag has to be
            // requested again because a duplicate does not inherit it. The low descriptor is
            // closed whether or not the duplication worked.
            int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
            mSystem->Close(fd);
            if (high < 0)
                return -1;
            fd = high;
        }
        {
            // The entry must exist before the caller gets the descriptor, or its first ioctl would
            // go to /dev/null through the system port.
            std::lock_guard<std::mutex> g(mMutex);
            mDescriptors[fd] = card;
        }
        card->CountOpen();
        return fd;
    }

    int Close(int fd) override
    {
        // The entry is removed before the descriptor is closed. Once closed, the number can be
        // handed out again to an Open in another thread, and removing it afterwards could drop
        // that new entry.
        KDR7SimCard* card = Take(fd);
        if (card)
            card->CountClose();
        return mSystem->Close(fd);
    }

    int Ioctl(int fd, unsigned long request, void* argument) override
    {
        KDR7SimCard* card = Find(fd);
        return card ? card->Ioctl(request, argument) : mSystem->Ioctl(fd, request, argument);
    }

    void* Mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) override
    {
        KDR7SimCard* card = Find(fd);
        // A card chooses the address itself and looks only at length and offset; the requested
        // address, protection and flags matter just to the system port.
        return card ? card->Mmap(length, offset) : mSystem->Mmap(address, length, protection, flags, fd, offset);
    }

    int Munmap(void* address, size_t length) override
    {
        // An unmap carries no descriptor, so each card is asked whether the address is its own.
        // The length plays no part for a card's address.
        for (auto& c : mCards)
            if (c->OwnsMapping(address))
                return 0;  // the card's memory stays; the mapping was a view of it
        return mSystem->Munmap(address, length);
    }

    std::vector<std::unique_ptr<KDR7SimCard>> mCards;

   private:
    // Index of "/dev/zukkdr7<n>" (-1 for a malformed number), -2 for other paths.
    static int SimulatedIndex(const char* path)
    {
        static const char kPrefix[] = "/dev/zukkdr7";
        if (!path || std::strncmp(path, kPrefix, sizeof(kPrefix) - 1) != 0)
            return -2;
        const char* digits = path + sizeof(kPrefix) - 1;
        size_t n = std::strlen(digits);
        // Rejects an empty number, leading zeros and more than three digits: "0" and "12" pass,
        // "01" and "1000" do not. The length limit also keeps v from overflowing.
        if (n == 0 || n > 3 || (n > 1 && digits[0] == '0'))
            return -1;
        int v = 0;
        for (size_t i = 0; i < n; ++i) {
            if (digits[i] < '0' || digits[i] > '9')
                return -1;
            v = v * 10 + (digits[i] - '0');
        }
        return v;
    }
    KDR7SimCard* Find(int fd)
    {
        // The lock covers the lookup alone. The card is called after it is released, so a request
        // that waits inside a card does not hold up other threads' calls.
        std::lock_guard<std::mutex> g(mMutex);
        auto it = mDescriptors.find(fd);
        return it == mDescriptors.end() ? nullptr : it->second;
    }
    KDR7SimCard* Take(int fd)
    {
        std::lock_guard<std::mutex> g(mMutex);
        auto it = mDescriptors.find(fd);
        if (it == mDescriptors.end())
            return nullptr;
        KDR7SimCard* c = it->second;
        mDescriptors.erase(it);
        return c;
    }

    KDR7DevicePort* mSystem;
    std::mutex mMutex;
    std::unordered_map<int, KDR7SimCard*> mDescriptors;
};

SimPort* gPort = nullptr;  // one per process, never destroyed (waiters may outlive main)

// Holds no state of its own; each call goes to the cards of gPort. Cards count from 0, and a
// number beyond the last card is ignored or answered with false, zero or null.
class TestAPI : public KDR7SimTestAPI {
   public:
    unsigned NumCards() override { return unsigned(gPort->mCards.size()); }
    void ResetAll() override
    {
        // Picture keeping returns to its default before the cards are reset. The descriptor map is
        // not touched, so open descriptors go on naming the same cards.
        KDR7SimKeepPlayout(KDR7SimKeepPlayoutByDefault());
        for (auto& c : gPort->mCards)
            c->Reset();
    }
    void SetManualClock(bool manual) override { KDR7SimClock::Get().SetManual(manual); }
    void AdvanceClockNs(uint64_t ns) override { KDR7SimClock::Get().Advance(ns); }
    uint64_t NowNs() override { return KDR7SimClock::Get().NowNs(); }
    unsigned WaitersBlocked() override
    {
        // The cards are asked one after another, so the sum is not a snapshot of a single instant.
        unsigned n = 0;
        for (auto& c : gPort->mCards)
            n += c->WaitersBlocked();
        return n;
    }
    bool PeekRegister(unsigned card, uint32_t reg, uint32_t& value) override
    {
        return Card(card) && Card(card)->Peek(reg, value);
    }
    bool PokeRegister(unsigned card, uint32_t reg, uint32_t value) override
    {
        return Card(card) && Card(card)->Poke(reg, value);
    }
    void SetBoardID(unsigned card, uint32_t id) override
    {
        if (Card(card))
            Card(card)->SetBoardID(id);
    }
    void SetDriverVersion(unsigned card, uint32_t word) override
    {
        if (Card(card))
            Card(card)->SetDriverVersion(word);
    }
    void FailRegisterRead(unsigned card, uint32_t reg, int times) override
    {
        if (Card(card))
            Card(card)->FailRegisterRead(reg, times);
    }
    void FailRegisterWrite(unsigned card, uint32_t reg, int times) override
    {
        if (Card(card))
            Card(card)->FailRegisterWrite(reg, times);
    }
    void FailMessage(unsigned card, uint32_t type, int times) override
    {
        if (Card(card))
            Card(card)->FailMessage(type, times);
    }
    void FailRequest(unsigned card, unsigned number, int times) override
    {
        if (Card(card))
            Card(card)->FailRequest(number, times);
    }
    void FailOpen(unsigned card, int times) override
    {
        if (Card(card))
            Card(card)->FailOpen(times);
    }
    void ClearFailures() override
    {
        for (auto& c : gPort->mCards)
            c->ClearFailures();
    }
    void PlantOwner(unsigned card, uint32_t appCode, int32_t pid) override
    {
        if (Card(card))
            Card(card)->PlantOwner(appCode, pid);
    }
    void GetOwner(unsigned card, uint32_t& appCode, int32_t& pid, uint32_t& references) override
    {
        // Cleared first, so an unknown card reports no owner instead of leaving the caller's old
        // values.
        appCode = 0;
        pid = 0;
        references = 0;
        if (Card(card))
            Card(card)->GetOwner(appCode, pid, references);
    }
    void SetInputSignal(unsigned card, unsigned input, uint32_t videoFormat) override
    {
        if (Card(card))
            Card(card)->SetInputSignal(input, videoFormat);
    }
    void SetInputLink(unsigned card, unsigned input, uint32_t videoFormat, unsigned link) override
    {
        if (Card(card) && link >= 1 && link <= 4)
            Card(card)->SetInputSignal(input, videoFormat, link);
    }
    void KeepPlayout(bool on) override { KDR7SimKeepPlayout(on); }
    bool OutputPicture(unsigned card, unsigned output, unsigned links, KDR7SimOutputPicture& info,
                       std::vector<uint8_t>& uyvy) override
    {
        // Both results are emptied first, so a false return cannot leave an earlier picture
        // behind.
        info = KDR7SimOutputPicture();
        uyvy.clear();
        return Card(card) && Card(card)->OutputPicture(output, links, info, uyvy);
    }
    KDR7SimCounters Counters(unsigned card) override
    {
        return Card(card) ? Card(card)->Counters() : KDR7SimCounters();
    }
    void ResetCounters() override
    {
        for (auto& c : gPort->mCards)
            c->ResetCounters();
    }
    uint8_t* CardMemory(unsigned card, uint64_t& size) override
    {
        size = 0;
        return Card(card) ? Card(card)->Memory(size) : nullptr;
    }
    uint32_t InterruptCount(unsigned card, uint32_t kind) override
    {
        return Card(card) ? Card(card)->InterruptCount(kind) : 0;
    }
    uint32_t RingState(unsigned card, uint32_t crosspoint) override
    {
        return Card(card) ? Card(card)->RingState(crosspoint) : 0;
    }

   private:
    KDR7SimCard* Card(unsigned i) { return i < gPort->mCards.size() ? gPort->mCards[i].get() : nullptr; }
};

TestAPI gTestAPI;
std::mutex gCreateMutex;

}  // namespace

KDR7SIM_EXPORT KDR7DevicePort* ZukKdr7SimCreatePort(const char* description, KDR7DevicePort* system, char* error,
                                                    size_t errorSize)
{
    // Held for the whole creation, so two threads calling at once get the same port. A later call
    // returns the existing port and ignores its description.
    std::lock_guard<std::mutex> g(gCreateMutex);
    // Yields a null pointer so that each failure is a single return statement. The text is cut to
    // fit the buffer, and dropped if the caller gave none.
    auto report = [&](const std::string& text) {
        if (error && errorSize)
            std::snprintf(error, errorSize, "%s", text.c_str());
        return nullptr;
    };
    if (gPort)
        return gPort;
    if (!system)
        return report("no system port");
    KDR7SimDescription d;
    std::string desc = description ? description : "";
    if (desc == "default") {
        // The first card receives 1080p59.94 on every input; the second has none.
        for (uint32_t& format : d.cards[0].inputFormats)
            format = uint32_t(KDR7_FORMAT_1080p_5994_A);
    } else {
        QFile f(QString::fromStdString(desc));
        if (!f.open(QIODevice::ReadOnly))
            return report("cannot read '" + desc + "'");
        // One byte more than the parser's limit, so an oversized file is refused as too large
        // instead of being cut to 1 MiB and parsed.
        QByteArray bytes = f.read((1 << 20) + 1);
        std::string why;
        if (!KDR7SimParseDescription(std::string(bytes.constData(), size_t(bytes.size())), d, why))
            return report("'" + desc + "': " + why);
    }
    KDR7SimClock::Get().SetManual(d.manualClock);
    gPort = new SimPort(d, system);
    // Started after gPort is set, because until then KDR7SimCardAt returns null for every index.
    KDR7SimStartPlayoutService();
    return gPort;
}

// Null until the port exists, since the test methods use gPort without checking it.
KDR7SIM_EXPORT KDR7SimTestAPI* ZukKdr7SimTestAPI() { return gPort ? &gTestAPI : nullptr; }

// Parses a description for tests and the fuzz entry point: 1 when accepted.
KDR7SIM_EXPORT int ZukKdr7SimParseDescription(const char* data, size_t size)
{
    KDR7SimDescription d;
    std::string why;
    // Null data also forces the length to 0; otherwise size bytes would be read from the one-byte
    // literal.
    return KDR7SimParseDescription(std::string(data ? data : "", data ? size : 0), d, why) ? 1 : 0;
}

// Null before the port is created or for an index past the last card. The port keeps ownership and
// is never destroyed, so the pointer stays valid.
KDR7SimCard* KDR7SimCardAt(unsigned index)
{
    return gPort && index < gPort->mCards.size() ? gPort->mCards[index].get() : nullptr;
}
