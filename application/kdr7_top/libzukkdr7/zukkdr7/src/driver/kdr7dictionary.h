// A small ordered string-to-string map: the parameters of device
// specifications, remote device clients and servers.
#ifndef KDR7DICTIONARY_H
#define KDR7DICTIONARY_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>

extern const std::string kConnectParamScheme;     // "Scheme"
extern const std::string kConnectParamHost;       // "Host"
extern const std::string kConnectParamPort;       // "Port"
extern const std::string kConnectParamDevIndex;   // "DeviceIndex"
extern const std::string kConnectParamDevSerial;  // "DeviceSerial"
extern const std::string kConnectParamDevModel;   // "DeviceModel"
extern const std::string kConnectParamDevID;      // "DeviceID"
extern const std::string kConnectParamResource;   // "ResourcePath"
extern const std::string kConnectParamQuery;      // "Query"
extern const std::string kLegalSchemeKDR7;        // "kdr7"
extern const std::string kLegalSchemeKDR7Local;   // "kdr7local"
extern const std::string kFuncNameCreateClient;   // "CreateClient"
extern const std::string kFuncNameCreateServer;   // "CreateServer"

// The text as an unsigned number in the base with the C library's rules
// (leading blanks and a sign accepted, the largest value on overflow); stops
// at the first character that is no digit of the base, 0 when there is none.
// Never throws.
uint64_t KDR7UnsignedInBase(const std::string& text, unsigned base);

class KDR7Dictionary : public std::map<std::string, std::string> {
   public:
    std::string valueForKey(const std::string& key) const;
    // The value as an unsigned 16-bit number: "0x"/"x" hexadecimal, "o" octal,
    // "b" binary, else decimal; the default when missing, empty or only a prefix.
    uint16_t u16ValueForKey(const std::string& key, uint16_t defaultValue) const;
    std::set<std::string> keys() const;
    size_t largestKeySize() const;
    size_t largestValueSize() const;
    // Replaces the values of keys present in both; returns how many.
    size_t UpdateFrom(const KDR7Dictionary& other);
    // Adds the entries whose keys are missing here; returns how many.
    size_t AddFrom(const KDR7Dictionary& other);
    std::ostream& Print(std::ostream& os, bool compact) const;
};

std::ostream& operator<<(std::ostream& os, const KDR7Dictionary& d);

#endif  // KDR7DICTIONARY_H
