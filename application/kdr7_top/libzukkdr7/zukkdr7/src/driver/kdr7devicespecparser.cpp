#include "kdr7devicespecparser.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "kdr7devicenames.h"
#include "kdr7sdkutils.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

bool InClass(const char* members, char ch) { return ch != '\0' && std::strchr(members, ch) != nullptr; }

const std::set<std::string>& SupportedDeviceIDTexts() {
    static const std::set<std::string> texts = [] {
        std::set<std::string> out;
        for (KDR7DeviceID id : KDR7GetSupportedDevices(KDR7DeviceKinds(0xFFFF))) {
            char buf[16];
            std::snprintf(buf, sizeof(buf), "0x%08X", unsigned(id));
            out.insert(Upper(buf));
        }
        return out;
    }();
    return texts;
}

const std::set<std::string>& SupportedModelNames() {
    static const std::set<std::string> names = [] {
        std::set<std::string> out;
        for (KDR7DeviceID id : KDR7GetSupportedDevices(KDR7DeviceKinds(0xFFFF)))
            out.insert(Lower(KDR7DeviceIDToString(id, false)));
        return out;
    }();
    return names;
}

}  // namespace

KDR7DeviceSpecParser::KDR7DeviceSpecParser(const std::string& spec) : mPos(0) { Reset(spec); }

void KDR7DeviceSpecParser::Reset(const std::string& spec) {
    mErrors.clear();
    mResult.clear();
    mQueryParams.clear();
    mPos = 0;
    mSpec = spec;
    if (!mSpec.empty()) Parse();
}

bool KDR7DeviceSpecParser::IsUpperLetter(char ch) { return InClass("_ABCDEFGHIJKLMNOPQRSTUVWXYZ", ch); }
bool KDR7DeviceSpecParser::IsLowerLetter(char ch) { return InClass("abcdefghijklmnopqrstuvwxyz", ch); }
bool KDR7DeviceSpecParser::IsLetter(char ch, bool includeUnderscore) {
    return IsUpperLetter(ch) || IsLowerLetter(ch) || (includeUnderscore && ch == '_');
}
bool KDR7DeviceSpecParser::IsDecimalDigit(char ch) { return InClass("0123456789", ch); }
bool KDR7DeviceSpecParser::IsHexDigit(char ch) { return InClass("0123456789ABCDEFabcdef", ch); }
bool KDR7DeviceSpecParser::IsLegalSerialNumChar(char ch) { return IsLetter(ch, false) || IsDecimalDigit(ch); }

bool KDR7DeviceSpecParser::ParseDecNumber(size_t& pos, std::string& digits) {
    digits.clear();
    while (IsDecimalDigit(CharAt(pos))) {
        const char c = CharAt(pos++);
        if (!(c == '0' && digits == "0")) digits += c;
    }
    return !digits.empty();
}

bool KDR7DeviceSpecParser::ParseHexNumber(size_t& pos, std::string& hex) {
    hex.clear();
    if (CharAt(pos) != '0') return false;
    std::string token(1, CharAt(pos++));
    if (CharAt(pos) == 'x' || CharAt(pos) == 'X') {
        token += CharAt(pos++);
        while (IsHexDigit(CharAt(pos))) token += CharAt(pos++);
    }
    if (token.size() > 2) hex = Upper(token);
    return !hex.empty();
}

bool KDR7DeviceSpecParser::ParseAlphaNumeric(size_t& pos, std::string& token, const std::string& extraLegal) {
    token.clear();
    std::string collected;
    for (char c = CharAt(pos); IsLetter(c, false) || IsDecimalDigit(c) || (c != '\0' && extraLegal.find(c) != std::string::npos);
         c = CharAt(pos)) {
        collected += c;
        ++pos;
    }
    if (collected.size() >= 2) token = collected;
    return !token.empty();
}

bool KDR7DeviceSpecParser::ParseScheme(size_t& pos, std::string& scheme) {
    scheme.clear();
    std::string token;
    if (!ParseAlphaNumeric(pos, token)) return false;
    std::string collected = token;
    if (CharAt(pos) == ':') collected += CharAt(pos++);
    if (CharAt(pos) == '/') collected += CharAt(pos++);
    if (CharAt(pos) == '/') collected += CharAt(pos++);
    if (collected.find("://") != std::string::npos) scheme = Lower(token);
    return !scheme.empty();
}

bool KDR7DeviceSpecParser::ParseDNSName(size_t& pos, std::string& name) {
    name.clear();
    size_t cursor = pos;
    std::string label;
    while (ParseAlphaNumeric(cursor, label, "_-")) {
        name += name.empty() ? label : "." + label;
        if (CharAt(cursor) != '.') break;
        ++cursor;
    }
    if (!name.empty()) pos = cursor;
    return !name.empty();
}

bool KDR7DeviceSpecParser::ParseIPv4Address(size_t& pos, std::string& address) {
    address.clear();
    size_t cursor = pos;
    std::string number;
    while (ParseDecNumber(cursor, number)) {
        address += address.empty() ? number : "." + number;
        if (CharAt(cursor) != '.') break;
        ++cursor;
    }
    if (!address.empty()) pos = cursor;
    return !address.empty();
}

bool KDR7DeviceSpecParser::ParseHostAddressAndPortNumber(size_t& pos, std::string& host, std::string& port) {
    host.clear();
    port.clear();
    size_t dnsCursor = pos, ipCursor = pos;
    std::string dns, ip;
    ParseDNSName(dnsCursor, dns);
    ParseIPv4Address(ipCursor, ip);
    if (dns.empty() && ip.empty()) {
        pos = std::max(dnsCursor, ipCursor);
        return false;
    }
    if (!ip.empty()) {
        host = ip;
        pos = ipCursor;
    } else {
        host = dns;
        pos = dnsCursor;
    }
    if (CharAt(pos) == ':') {
        ++pos;
        return ParseDecNumber(pos, port);
    }
    return true;
}

bool KDR7DeviceSpecParser::ParseResourcePath(size_t& pos, std::string& path) {
    path.clear();
    if (CharAt(pos) != '/') return false;
    size_t cursor = pos;
    std::string token;
    while (CharAt(cursor) == '/') {
        path += '/';
        ++cursor;
        if (!ParseAlphaNumeric(cursor, token)) break;
        path += token;
    }
    if (!path.empty()) pos = cursor;
    return !path.empty();
}

bool KDR7DeviceSpecParser::ParseParamAssignment(size_t& pos, std::string& key, std::string& value) {
    key.clear();
    value.clear();
    size_t cursor = pos;
    if (CharAt(cursor) == '&') ++cursor;
    if (!ParseAlphaNumeric(cursor, key)) return false;
    if (CharAt(cursor) == '=') {
        ++cursor;
        while (cursor < mSpec.size() && mSpec[cursor] != '&' && mSpec[cursor] != '\0') value += mSpec[cursor++];
    }
    pos = cursor;
    return true;
}

bool KDR7DeviceSpecParser::ParseQuery(size_t& pos, KDR7Dictionary& params) {
    params.clear();
    if (CharAt(pos) != '?') return false;
    size_t cursor = pos + 1;
    std::string key, value;
    while (ParseParamAssignment(cursor, key, value)) {
        params[key] = value;
        if (CharAt(cursor) != '&') break;
    }
    if (!params.empty()) pos = cursor;
    return !params.empty();
}

bool KDR7DeviceSpecParser::ParseSerialNum(size_t& pos, std::string& serial) {
    serial.clear();
    size_t cursor = pos;
    std::string collected;
    for (char c = CharAt(cursor); IsLetter(c, false) || IsDecimalDigit(c) || c == '-' || c == ' '; c = CharAt(cursor)) {
        collected += c;
        ++cursor;
    }
    if (collected.size() == 8 || collected.size() == 9) {
        serial = collected;
        pos = cursor;
        return true;
    }
    size_t hexCursor = pos;
    std::string hex;
    if (ParseHexNumber(hexCursor, hex) && hex.size() == 18) {
        serial = hex;
        pos = hexCursor;
    }
    return !serial.empty();
}

bool KDR7DeviceSpecParser::ParseDeviceID(size_t& pos, std::string& id) {
    id.clear();
    std::string hex;
    if (ParseHexNumber(pos, hex) && hex.size() == 10 && SupportedDeviceIDTexts().count(hex)) id = hex;
    return !id.empty();
}

bool KDR7DeviceSpecParser::ParseModelName(size_t& pos, std::string& model) {
    model.clear();
    std::string token;
    if (ParseAlphaNumeric(pos, token) && SupportedModelNames().count(Lower(token))) model = Lower(token);
    return !model.empty();
}

void KDR7DeviceSpecParser::Parse() {
    size_t serialPos = 0, schemePos = 0, indexPos = 0, idPos = 0, modelPos = 0;
    std::string serial, scheme, index, id, model;
    ParseSerialNum(serialPos, serial);
    ParseScheme(schemePos, scheme);
    ParseDecNumber(indexPos, index);
    ParseDeviceID(idPos, id);
    ParseModelName(modelPos, model);
    if (scheme == kLegalSchemeKDR7Local) {
        serialPos = indexPos = idPos = modelPos = schemePos;
        ParseSerialNum(serialPos, serial);
        ParseDecNumber(indexPos, index);
        ParseDeviceID(idPos, id);
        ParseModelName(modelPos, model);
    }

    if (!model.empty()) {
        mPos = modelPos;
        mResult[kConnectParamScheme] = kLegalSchemeKDR7Local;
        mResult[kConnectParamDevModel] = model;
        return;
    }
    if (!serial.empty()) {
        mPos = serialPos;
        const bool converted = serial.size() == 18;
        if (converted) {
            const uint64_t value = KDR7UnsignedInBase(serial.substr(2, 16), 16);
            std::string bytes;
            for (int shift = 56; shift >= 0; shift -= 8) bytes += char((value >> shift) & 0xFF);
            serial = bytes;
        }
        for (size_t i = 0; i < serial.size(); ++i) {
            const char c = serial[i];
            const bool legal = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
            if (legal) continue;
            char code[8];
            std::snprintf(code, sizeof(code), "%02X", unsigned(uint16_t(int16_t(static_cast<signed char>(c)))));
            mErrors.push_back(std::string("Illegal serial number character '") + (c == '\0' ? std::string("?") : std::string(1, c)) +
                              "' (0x" + code + ")");
            mPos = converted ? mPos - 15 + 2 * i : mPos - 8 + i;
            break;
        }
        mResult[kConnectParamDevSerial] = serial;
        mResult[kConnectParamScheme] = kLegalSchemeKDR7Local;
        return;
    }
    if (!id.empty()) {
        mPos = idPos;
        mResult[kConnectParamDevID] = id;
        mResult[kConnectParamScheme] = kLegalSchemeKDR7Local;
        return;
    }
    if (!index.empty()) {
        mPos = indexPos;
        mResult[kConnectParamDevIndex] = index;
        mResult[kConnectParamScheme] = kLegalSchemeKDR7Local;
        return;
    }
    if (scheme.empty() || scheme == kLegalSchemeKDR7Local) {
        mErrors.push_back("Invalid local device specification");
        mPos = scheme.empty() ? 0 : schemePos;
        return;
    }
    size_t pos = schemePos;
    mPos = pos;
    if (!IsSupportedScheme(scheme)) {
        mErrors.push_back("Unsupported scheme '" + scheme + "'");
        mPos = pos - 3;
        return;
    }
    std::string host, port;
    const bool hostOk = ParseHostAddressAndPortNumber(pos, host, port);
    mPos = pos;
    if (!hostOk) {
        mErrors.push_back("Bad host address or port number");
        return;
    }
    mResult[kConnectParamScheme] = scheme;
    mResult[kConnectParamHost] = host;
    if (!port.empty()) mResult[kConnectParamPort] = port;
    std::string path;
    if (ParseResourcePath(pos, path)) {
        mPos = pos;
        mResult[kConnectParamResource] = path;
    }
    KDR7Dictionary query;
    const size_t queryStart = pos;
    if (ParseQuery(pos, query)) {
        const size_t end = pos;
        mResult[kConnectParamQuery] = mSpec.substr(queryStart, end - queryStart + 1);
        mQueryParams = query;
        mPos = end;
    }
    if (mPos < mSpec.size()) mErrors.push_back("Extra character(s) at " + std::to_string(mPos));
}

std::string KDR7DeviceSpecParser::Resource(bool stripLeadingSlash) const {
    std::string path = mResult.valueForKey(kConnectParamResource);
    if (stripLeadingSlash && !path.empty() && path[0] == '/') path.erase(0, 1);
    return path;
}

uint64_t KDR7DeviceSpecParser::DeviceSerial() const {
    auto it = mResult.find(kConnectParamDevSerial);
    uint64_t value = 0;
    if (it == mResult.end() || !StringToSerialNum64(it->second, value)) return 0;
    return value;
}

uint32_t KDR7DeviceSpecParser::DeviceID() const {
    std::string text = mResult.valueForKey(kConnectParamDevID);
    if (text.find("0X") != std::string::npos) text.erase(0, 2);
    return uint32_t(KDR7UnsignedInBase(text, 16));
}

uint16_t KDR7DeviceSpecParser::DeviceIndex() const {
    return uint16_t(KDR7UnsignedInBase(mResult.valueForKey(kConnectParamDevIndex), 10));
}

bool KDR7DeviceSpecParser::IsSupportedScheme(const std::string& scheme) {
    return scheme.compare(0, kLegalSchemeKDR7.size(), kLegalSchemeKDR7) == 0;
}

std::ostream& KDR7DeviceSpecParser::Print(std::ostream& os, bool dumpResults) const {
    const std::string scheme = mResult.valueForKey(kConnectParamScheme);
    if (scheme == kLegalSchemeKDR7Local || scheme == kLegalSchemeKDR7) os << "local ";
    os << "device";
    if (mResult.count(kConnectParamDevSerial))
        os << " serial '" << DeviceSerial() << "'";
    else if (mResult.count(kConnectParamDevModel))
        os << " model '" << mResult.valueForKey(kConnectParamDevModel) << "'";
    else if (mResult.count(kConnectParamDevID))
        os << " ID '" << DeviceID() << "'";
    else if (mResult.count(kConnectParamDevIndex))
        os << " " << DeviceIndex();
    if (mResult.count(kConnectParamHost)) os << " host '" << mResult.valueForKey(kConnectParamHost) << "'";
    if (mResult.count(kConnectParamPort)) os << " port " << mResult.valueForKey(kConnectParamPort);
    if (mResult.count(kConnectParamResource)) os << " resource '" << mResult.valueForKey(kConnectParamResource) << "'";
    if (mResult.count(kConnectParamQuery)) os << " query '" << mResult.valueForKey(kConnectParamQuery) << "'";
    if (dumpResults) {
        os << std::endl;
        mResult.Print(os, false);
    }
    return os;
}

std::string KDR7DeviceSpecParser::InfoString() const {
    std::ostringstream oss;
    Print(oss, false);
    return oss.str();
}

std::ostream& KDR7DeviceSpecParser::PrintErrors(std::ostream& os) const {
    os << mErrors.size() << (mErrors.size() == 1 ? " error" : " errors");
    if (mErrors.empty()) return os;
    os << ":" << std::endl << mSpec << std::endl << std::string(size_t(mPos), ' ') << "^" << std::endl;
    for (size_t i = 0; i < mErrors.size(); ++i) {
        if (i) os << std::endl;
        os << mErrors[i];
    }
    return os;
}
