// Names of the KDR7 device models, the supported-model list, and the
// firmware file that configures each model.
#pragma once

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "kdr7types.h"

// The supported models in the SDK's listing order, ended by DEVICE_ID_NOTFOUND.
const KDR7DeviceID* KDR7ValidDeviceIDs();

// Compact name (forDisplay false, e.g. "MivoUlq") or display name ("MIVO Ulq").
// "(Not Found)" / "ZUK Device" for DEVICE_ID_NOTFOUND, "???" / "Unknown" for
// any other value.
std::string KDR7DeviceIDToString(KDR7DeviceID id, bool forDisplay = false);
// Enumerator identifier ("DEVICE_ID_MIVOULQ"); "" for a value that is no model.
const char* KDR7DeviceIDString(KDR7DeviceID id);
// Short name ("MivoUlq"); "Unknown" for DEVICE_ID_NOTFOUND, "" for other values.
const char* KDR7DeviceString(KDR7DeviceID id);

// Supported models that have at least one of the selected kinds (0xFFFF: all).
std::set<KDR7DeviceID> KDR7GetSupportedDevices(KDR7DeviceKinds kinds = KDR7_DEVICEKIND_ALL);

// Compact names joined by ", ".
std::ostream& operator<<(std::ostream& os, const std::vector<KDR7DeviceID>& ids);
std::ostream& operator<<(std::ostream& os, const std::set<KDR7DeviceID>& ids);

// Folder holding the firmware files ("/opt/zuk/firmware", no trailing separator).
std::string KDR7GetFirmwareFolderPath();
// File name of the firmware (FPGA bitfile or MCS package) of a model; "" when
// the model has none. The flag is kept for callers and has no effect.
std::string KDR7GetBitfileName(KDR7DeviceID id, bool useOemNames = false);
// True for the model's own firmware name, and for the partner model's name of
// the pairs that share a board (Mivo 3G / 3G Quad, Qo4K / UFC, Mivo 4 / UFC).
bool KDR7IsCompatibleBitfileName(const std::string& name, KDR7DeviceID id);
// Model configured by a firmware file name, among the models whose firmware
// can be loaded dynamically; DEVICE_ID_NOTFOUND for "", 0 for an unknown name.
KDR7DeviceID KDR7GetDeviceIDFromBitfileName(const std::string& name);
