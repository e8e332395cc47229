// The support log's register section and the restore of registers from a
// saved support log.
//
// The register section lists every hardware register the register database
// knows for the card's model (plus the crosspoint route ROM when the card has
// one), then every virtual register, each as an entry of four parts: name,
// number, value in decimal and hexadecimal, and the decoded value text. The
// report frame writes it under its "Regs" heading.
//
// The restore reads such a log back and writes a fixed list of control,
// routing, audio and video-processing registers to a card of the same model.
// Each listed register takes the value of its first entry in the log; a
// register the log has no entry for is skipped. The whole file is checked
// before anything is written: the log must name the model, and every entry
// found for a listed register must have its value line two lines below its
// name with the value as the section writes it. A file that fails a check
// writes nothing.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "kdr7types.h"

class CKDR7Card;

// Writes the content of the register section (what follows its heading) to
// the stream. Needs an open card; reads each group of registers in one bulk
// read. Leaves the stream's formatting as it found it.
void KDR7WriteSupportLogRegisters(CKDR7Card& card, std::ostream& os);

// One register of the restore list: number and the name the section writes.
struct KDR7RestoreRegister {
    uint32_t number;
    const char* name;
};
// The 98 registers a restore writes, in ascending register order.
const std::vector<KDR7RestoreRegister>& KDR7SupportLogRestoreList();

// A register value to write, found in a log.
struct KDR7RestoreWrite {
    uint32_t number;
    std::string name;
    uint32_t value;
};

// Checks a log's text for a card of the model `deviceID` and returns the
// writes of the listed registers found in it, in list order. False with a one-line reason in
// `error` when the log is not acceptable (see the file comment); `writes` is
// then empty. The log must name the model in a line "Device: " followed by
// the model's name; the information section's "Device ID" line is not enough.
bool KDR7ParseSupportLogRegisters(const std::string& logText, KDR7DeviceID deviceID,
                                  std::vector<KDR7RestoreWrite>& writes, std::string& error);

// Restores the registers of the restore list from the log file at `path` to
// the card, reporting progress on `progress`. True when the log was accepted
// and every write succeeded, also when some listed registers were skipped. With `stopAfterFirstLine` the file is only
// opened and its first line read, and the result is false. Nothing is written
// unless the whole file is accepted.
bool KDR7RestoreRegistersFromSupportLog(CKDR7Card& card, const std::string& path, bool stopAfterFirstLine,
                                        std::ostream& progress);
