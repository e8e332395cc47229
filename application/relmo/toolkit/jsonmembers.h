#pragma once

// Finds the members of a JSON text's top-level object as byte ranges of the
// text, so that members a program does not read can be written back as they
// were: Qt's JSON values hold numbers as doubles, and would turn
// 12345678901234567890 into 12345678901234567000, -0.0 into 0 and 1.10 into
// 1.1, and sort the keys of every object.
//
// The scanner follows the JSON grammar (RFC 8259) strictly: strings with
// their escapes, numbers, literals, objects and arrays, nested to any depth
// (without recursion); a UTF-8 byte order mark may lead. Anything else, or
// anything after the object, makes it fail. A member nested deeper than
// kJsonMaxDepth is marked `deep`: its range is found all the same. It checks the bytes inside
// strings only for control characters and escapes; the caller parses the
// text with a full parser as well and uses the ranges only when both agree.

#include <QByteArray>
#include <QVector>

namespace zuk {

struct JsonMemberSpan
{
    int keyBegin = 0;   // the key's opening quote
    int keyEnd = 0;     // one past its closing quote
    int valueBegin = 0; // the value's first byte
    int valueEnd = 0;   // one past its last byte
    bool deep = false;  // nested past kJsonMaxDepth levels, the top-level object the first
};

constexpr int kJsonMaxDepth = 512;

// The members of the top-level object in the order of the text. False when
// the text is not one JSON object (`members` then holds nothing). With
// `objectEnd`, bytes after the object are let through and it gets the offset
// one past the object's closing brace (for a text that cannot be parsed
// whole, whose members may still be).
bool scanJsonTopLevelMembers(const QByteArray& text, QVector<JsonMemberSpan>* members, int* objectEnd = nullptr);

} // namespace zuk
