// String helpers for narrow (std::string, UTF-8) and wide (std::wstring) text.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace zuk {

// Space, tab, line feed, carriage return: the usual set for the strip functions.
static const std::string WHITESPACE(" \t\n\r");

bool starts_with(const std::string& text, const std::string& prefix);
bool starts_with(const std::string& text, char c);
bool starts_with(const std::wstring& text, const std::wstring& prefix);
bool starts_with(const std::wstring& text, wchar_t c);
bool ends_with(const std::string& text, const std::string& suffix);
bool ends_with(const std::string& text, char c);
bool ends_with(const std::wstring& text, const std::wstring& suffix);
bool ends_with(const std::wstring& text, wchar_t c);

// Replaces every occurrence, left to right; inserted text is not searched again.
std::string& replace(std::string& text, const std::string& search, const std::string& replacement);

// Number parsing with the C library's rules; never throws. `index`, when
// given, receives the count of characters consumed (0: nothing parsed).
long stol(const std::string& text, std::size_t* index = nullptr, int base = 10);
int stoi(const std::string& text, std::size_t* index = nullptr, int base = 10);
unsigned long stoul(const std::string& text, std::size_t* index = nullptr, int base = 10);
unsigned long long stoull(const std::string& text, std::size_t* index = nullptr, int base = 10);
double stod(const std::string& text, std::size_t* index = nullptr);
float stof(const std::string& text, std::size_t* index = nullptr);
long double stold(const std::string& text, std::size_t* index = nullptr);

std::string to_string(bool value);
std::string to_string(int value);
std::string to_string(long value);
std::string to_string(long long value);
std::string to_string(unsigned int value);
std::string to_string(unsigned long value);
std::string to_string(unsigned long long value);
// Fixed notation, six decimals: 1.5 gives "1.500000".
std::string to_string(float value);
std::string to_string(double value);
std::string to_string(long double value);

// UTF-8 conversions; invalid input throws std::range_error.
bool wstring_to_string(const std::wstring& in, std::string& out);
bool string_to_wstring(const std::string& in, std::wstring& out);

// Copies at most size-1 bytes and terminates; false for a null or empty destination.
bool string_to_cstring(const std::string& text, char* dest, std::size_t size);
// strncpy of min(sourceLength, destSize-1) characters, always terminated.
char* safer_strncpy(char* dest, const char* source, std::size_t sourceLength, std::size_t destSize);

std::string& lower(std::string& text);
std::string& upper(std::string& text);
std::string& lstrip(std::string& text, const std::string& chars);
std::string& rstrip(std::string& text, const std::string& chars);
std::string& strip(std::string& text, const std::string& chars);

std::string join(const std::vector<std::string>& parts, const std::string& separator);
std::string join(const std::set<std::string>& parts, const std::string& separator);

// Splitting at a character: fields between separators, empty ones included,
// plus one empty field when the text ends with the separator; an empty text
// gives no field.
void split(const std::string& text, char separator, std::vector<std::string>& out);
std::vector<std::string> split(const std::string& text, char separator);
// Splitting at a string: "a;" gives "a",""; an empty text gives one empty
// piece; an empty separator gives the whole text as one piece.
std::vector<std::string> split(const std::string& text, const std::string& separator);
void split(const std::wstring& text, wchar_t separator, std::vector<std::wstring>& out);
std::vector<std::wstring> split(const std::wstring& text, wchar_t separator);
std::vector<std::wstring> split(const std::wstring& text, const std::wstring& separator);

// JSON text (UTF-8) with every raw U+FEFF (EF BB BF) inside a string written
// as its escape \ufeff, the same text: a parser that takes one beginning a
// string for a byte order mark drops it (Qt's does), the escape it keeps. One
// outside every string (before the document) is left as it is. False, with
// `out` untouched, when no string holds one. Every reader of JSON from
// outside the process (request bodies, stored files) goes through this.
bool json_escape_byte_order_marks(const char* utf8, std::size_t size, std::string& out);

}  // namespace zuk
