// Parses the text that names a device to open: a local card by serial number,
// model name, device ID or index (optionally behind "kdr7local://"), or a
// device served through a plug-in in a URL-like form
// ("kdr7xyz://host:port/resource?key=value&...").
#ifndef KDR7DEVICESPECPARSER_H
#define KDR7DEVICESPECPARSER_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "kdr7dictionary.h"

class KDR7DeviceSpecParser {
   public:
    explicit KDR7DeviceSpecParser(const std::string& spec = std::string());

    void Reset(const std::string& spec);
    void Parse();

    bool Successful() const { return mErrors.empty(); }
    const std::vector<std::string>& Errors() const { return mErrors; }
    const KDR7Dictionary& Results() const { return mResult; }
    const KDR7Dictionary& QueryParams() const { return mQueryParams; }
    uint64_t Position() const { return mPos; }

    std::string Resource(bool stripLeadingSlash = false) const;
    uint64_t DeviceSerial() const;
    uint32_t DeviceID() const;
    uint16_t DeviceIndex() const;
    static bool IsSupportedScheme(const std::string& scheme);

    std::ostream& Print(std::ostream& os, bool dumpResults = false) const;
    std::string InfoString() const;
    std::ostream& PrintErrors(std::ostream& os) const;

    static bool IsUpperLetter(char ch);
    static bool IsLowerLetter(char ch);
    static bool IsLetter(char ch, bool includeUnderscore = false);
    static bool IsDecimalDigit(char ch);
    static bool IsHexDigit(char ch);
    static bool IsLegalSerialNumChar(char ch);

    // Scanners: each clears its outputs, moves pos as documented, and returns
    // true when its (first) output is not empty.
    bool ParseDecNumber(size_t& pos, std::string& digits);
    bool ParseHexNumber(size_t& pos, std::string& hex);
    bool ParseAlphaNumeric(size_t& pos, std::string& token, const std::string& extraLegal = std::string());
    bool ParseScheme(size_t& pos, std::string& scheme);
    bool ParseDNSName(size_t& pos, std::string& name);
    bool ParseIPv4Address(size_t& pos, std::string& address);
    bool ParseHostAddressAndPortNumber(size_t& pos, std::string& host, std::string& port);
    bool ParseResourcePath(size_t& pos, std::string& path);
    bool ParseParamAssignment(size_t& pos, std::string& key, std::string& value);
    bool ParseQuery(size_t& pos, KDR7Dictionary& params);
    bool ParseSerialNum(size_t& pos, std::string& serial);
    bool ParseDeviceID(size_t& pos, std::string& id);
    bool ParseModelName(size_t& pos, std::string& model);

   private:
    char CharAt(size_t pos) const { return pos < mSpec.size() ? mSpec[pos] : '\0'; }

    std::string mSpec;
    std::vector<std::string> mErrors;
    KDR7Dictionary mResult;
    KDR7Dictionary mQueryParams;
    uint64_t mPos;
};

#endif  // KDR7DEVICESPECPARSER_H
