/*
 * Holds the shared parameter names and the operations on an ordered map of strings to strings.
 * Lookups never insert: a missing key reads as an empty string, and u16ValueForKey builds on that,
 * strips a base prefix and hands the remaining digits to KDR7UnsignedInBase. Merging is split in
 * two, UpdateFrom for keys already here and AddFrom for new ones, so running both gives a full
 * overwrite. Printing has a table form, sized by the two largest-size helpers, and a one-line form
 * that the stream operator uses.
 */
#include "kdr7dictionary.h"

#include <algorithm>

#include "system/zukstring.h"

const std::string kConnectParamScheme = "Scheme";
const std::string kConnectParamHost = "Host";
const std::string kConnectParamPort = "Port";
const std::string kConnectParamDevIndex = "DeviceIndex";
const std::string kConnectParamDevSerial = "DeviceSerial";
const std::string kConnectParamDevModel = "DeviceModel";
const std::string kConnectParamDevID = "DeviceID";
const std::string kConnectParamResource = "ResourcePath";
const std::string kConnectParamQuery = "Query";
const std::string kLegalSchemeKDR7 = "kdr7";
const std::string kLegalSchemeKDR7Local = "kdr7local";
const std::string kFuncNameCreateClient = "CreateClient";
const std::string kFuncNameCreateServer = "CreateServer";

uint64_t KDR7UnsignedInBase(const std::string& text, unsigned base) {
    return zuk::stoull(text, nullptr, static_cast<int>(base));
}

std::string KDR7Dictionary::valueForKey(const std::string& key) const {
    auto it = find(key);
    return it == end() ? std::string() : it->second;
}

uint16_t KDR7Dictionary::u16ValueForKey(const std::string& key, uint16_t defaultValue) const {
    std::string text = valueForKey(key);
    if (text.empty()) return defaultValue;
    unsigned base = 10;
    // The prefix picks the base and is cut off: "0x1F" and "x1F" give 31, "o17" gives 15, "b101"
    // gives 5. A leading zero alone is no prefix, so "010" is decimal 10.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.erase(0, 2);
        base = 16;
    } else if (text[0] == 'x' || text[0] == 'X') {
        text.erase(0, 1);
        base = 16;
    } else if (text[0] == 'o' || text[0] == 'O') {
        text.erase(0, 1);
        base = 8;
    } else if (text[0] == 'b' || text[0] == 'B') {
        text.erase(0, 1);
        base = 2;
    }
    if (text.empty()) return defaultValue;
    // The cast keeps the low 16 bits, so "65537" returns 1.
    return uint16_t(KDR7UnsignedInBase(text, base));
}

std::set<std::string> KDR7Dictionary::keys() const {
    std::set<std::string> out;
    for (const auto& e : *this) out.insert(e.first);
    return out;
}

size_t KDR7Dictionary::largestKeySize() const {
    size_t n = 0;
    for (const auto& e : *this) n = std::max(n, e.first.size());
    return n;
}

size_t KDR7Dictionary::largestValueSize() const {
    size_t n = 0;
    for (const auto& e : *this) n = std::max(n, e.second.size());
    return n;
}

size_t KDR7Dictionary::UpdateFrom(const KDR7Dictionary& other) {
    size_t n = 0;
    // A key found here counts even when its new value equals the old one; the map never grows.
    for (const auto& e : other) {
        auto it = find(e.first);
        if (it != end()) {
            it->second = e.second;
            ++n;
        }
    }
    return n;
}

size_t KDR7Dictionary::AddFrom(const KDR7Dictionary& other) {
    size_t n = 0;
    for (const auto& e : other)
        if (emplace(e.first, e.second).second) ++n;
    return n;
}

std::ostream& KDR7Dictionary::Print(std::ostream& os, bool compact) const {
    if (compact) {
        bool first = true;
        for (const auto& e : *this) {
            if (!first) os << " ";
            first = false;
            os << e.first << "=";
            // Entries are separated by spaces, so a value containing one is quoted, as in Query='a
            // b'.
            if (e.second.find(' ') != std::string::npos)
                os << "'" << e.second << "'";
            else
                os << e.second;
        }
        return os;
    }
    if (empty()) return os << "0 entries";
    const size_t k = largestKeySize(), v = largestValueSize();
    os << std::string(k, '-') << "   " << std::string(v, '-') << std::endl;
    bool first = true;
    for (const auto& e : *this) {
        if (!first) os << std::endl;
        first = false;
        // The stream resets its width after each insertion, so it is set again for every key.
        os.width(std::streamsize(k));
        os << e.first << " : " << e.second;
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const KDR7Dictionary& d) { return d.Print(os, true); }
