// Names of the KDR7 device models and their firmware files.
#include "kdr7devicenames.h"

#include <map>

#include "kdr7devicefeatures.h"

namespace {

// A constant table with one row per device model answers the name and firmware-file queries, and
// its row order also gives the list of supported models. Lookups by ID go through Find, and each
// public function then picks the column it needs. The reverse lookup, from file name to model,
// uses a map built from a separate and shorter list of IDs. Selecting devices by kind walks the
// model list and puts the feature queries to each entry. The shared data is either constant or
// built on first use, so no call has to come before another.
struct ModelNames {
    // Key for Find, which stops at the first match, so a second row with the same ID would never
    // be reached.
    KDR7DeviceID id;
    // KDR7DeviceIDString hands this pointer out as it is. The string literals in the table live as
    // long as the program, so callers may keep it.
    const char* identifier;
    const char* compact;
    const char* display;
    const char* shortName;
    // Empty when the model has no firmware file. Two rows may name the same file, as the OE2 and
    // OE3 rows of the Mivo5 and VORN models do, so a file name alone does not always identify one
    // row.
    const char* bitfile;
};

// In the SDK's listing order of supported models.
const ModelNames kModels[] = {
    {DEVICE_ID_SABREL1, "DEVICE_ID_SABREL1", "Sabrel", "Sabrel 1", "Sabrel1", "sabrel1_pcie.bit"},
    {DEVICE_ID_SABREL22, "DEVICE_ID_SABREL22", "Sabrel22", "Sabrel 22", "Sabrel22", "sabrel22_pcie.bit"},
    {DEVICE_ID_SABREL24, "DEVICE_ID_SABREL24", "Sabrel24", "Sabrel 24", "Sabrel24", "sabrel24_pcie.bit"},
    {DEVICE_ID_SABREL3G, "DEVICE_ID_SABREL3G", "Sabrel3G", "Sabrel 3G", "Sabrel3G", "sabrel3g_pcie.bit"},
    {DEVICE_ID_SABREL44_2X4K, "DEVICE_ID_SABREL44_2X4K", "Sabrel44-2x4K", "Sabrel 44 2x4K", "Sabrel44_2X4K", "sabrel44_2x4k_pcie.bit"},
    {DEVICE_ID_SABREL44_8K, "DEVICE_ID_SABREL44_8K", "Sabrel44-8K", "Sabrel 44 8K", "Sabrel44_8K", "sabrel44_8k_pcie.bit"},
    {DEVICE_ID_SABREL44_8KMK, "DEVICE_ID_SABREL44_8KMK", "Sabrel44-8KMK", "Sabrel 44 8KMK", "Sabrel44_8KMK", "sabrel44_8kmk_pcie.bit"},
    {DEVICE_ID_SABREL44_PLNR, "DEVICE_ID_SABREL44_PLNR", "Sabrel44-PLNR", "Sabrel 44 PLNR", "Sabrel44_PLNR", "sabrel44_plnr_pcie.bit"},
    {DEVICE_ID_SABREL44, "DEVICE_ID_SABREL44", "Sabrel44", "Sabrel 44", "Sabrel44", "sabrel44_pcie.bit"},
    {DEVICE_ID_SABREL88, "DEVICE_ID_SABREL88", "Sabrel88", "Sabrel 88", "Sabrel88", "sabrel88_pcie.bit"},
    {DEVICE_ID_SABRELGREV, "DEVICE_ID_SABRELGREV", "SabrelGrev", "Sabrel Grev", "SabrelGrev", ""},
    {DEVICE_ID_SABRELHEVC, "DEVICE_ID_SABRELHEVC", "SabrelHEVC", "Sabrel HEVC", "SabrelHEVC", "sabrelhevc_pcie.bit"},
    {DEVICE_ID_QO4K, "DEVICE_ID_QO4K", "Qo4K", "Qo4K", "Qo4K", "qo4k_pcie.bit"},
    {DEVICE_ID_QO4KPLUS, "DEVICE_ID_QO4KPLUS", "Qo4KPlus", "Zarn Qelv", "Qelv", "qo4kplus_pcie.bit"},
    {DEVICE_ID_QO4KUFC, "DEVICE_ID_QO4KUFC", "Qo4KUfc", "Qo4K UFC", "Qo4KUfc", "qo4kufc_pcie.bit"},
    {DEVICE_ID_QOEXPRESS, "DEVICE_ID_QOEXPRESS", "QoExpress", "QoExpress", "QoExpress", "qoexpress_pcie.bit"},
    {DEVICE_ID_QOIP_2022, "DEVICE_ID_QOIP_2022", "QoIP-s2022", "Zarn Qelp s2022", "Qelp_2022", "qoip_2022_pkg.mcs"},
    {DEVICE_ID_QOIP_2110_RGB12, "DEVICE_ID_QOIP_2110_RGB12", "QoIP-s2110_RGB12", "Zarn Qelp s2110_RGB12", "Qelp_2110_RGB12", "qoip_2110_rgb12_pkg.mcs"},
    {DEVICE_ID_QOIP_2110, "DEVICE_ID_QOIP_2110", "QoIP-s2110", "Zarn Qelp s2110", "Qelp_2110", "qoip_2110_pkg.mcs"},
    {DEVICE_ID_QOX3, "DEVICE_ID_QOX3", "QoX3", "QoX3", "QoX3", "qox3_pcie.bit"},
    {DEVICE_ID_QOXT, "DEVICE_ID_QOXT", "QoXT", "QoXT", "QoXT", "qoxt_pcie.bit"},
    {DEVICE_ID_MIVO1, "DEVICE_ID_MIVO1", "Mivo1", "Mivo 1", "Mivo1", "mivo1_pcie.bit"},
    {DEVICE_ID_MIVO3G, "DEVICE_ID_MIVO3G", "Mivo3G", "MIVO 3G", "Mivo3G", "mivo3g_pcie.bit"},
    {DEVICE_ID_MIVO3GQUAD, "DEVICE_ID_MIVO3GQUAD", "Mivo3GQuad", "MIVO 3G QUAD", "Mivo3GQuad", "mivo3gquad_pcie.bit"},
    {DEVICE_ID_MIVO4, "DEVICE_ID_MIVO4", "Mivo4", "MIVO 4", "Mivo4", "mivo4_pcie.bit"},
    {DEVICE_ID_MIVO4UFC, "DEVICE_ID_MIVO4UFC", "Mivo4Ufc", "MIVO 4 UFC", "Mivo4Ufc", "mivo4ufc_pcie.bit"},
    {DEVICE_ID_MIVO5, "DEVICE_ID_MIVO5", "Mivo5", "MIVO 5", "Mivo5", "mivo5_pcie.bit"},
    {DEVICE_ID_MIVO5_2X4K, "DEVICE_ID_MIVO5_2X4K", "Mivo5-12Bit", "MIVO 5 (12-Bit)", "Mivo5_12Bit", "mivo5_2x4k_pcie.bit"},
    {DEVICE_ID_MIVO5_3DLUT, "DEVICE_ID_MIVO5_3DLUT", "Mivo5-3DLUT", "MIVO 5 3DLUT", "Mivo5_3DLUT", "mivo5_3dlut_pcie.bit"},
    {DEVICE_ID_MIVO5_8K, "DEVICE_ID_MIVO5_8K", "Mivo5-8K", "MIVO 5 8K", "Mivo5_8K", "mivo5_8k_pcie.bit"},
    {DEVICE_ID_MIVO5_8KMK, "DEVICE_ID_MIVO5_8KMK", "Mivo5-8KMK", "MIVO 5 8KMK", "Mivo5_8KMK", "mivo5_8kmk_pcie.bit"},
    {DEVICE_ID_MIVO5_8K_MV_TX, "DEVICE_ID_MIVO5_8K_MV_TX", "Mivo5-8K-MV-TX", "MIVO 5 8K MV TX", "Mivo5_8K_MV_TX", "mivo5_8k_mv_tx_pcie.bit"},
    {DEVICE_ID_MIVO5_OE1, "DEVICE_ID_MIVO5_OE1", "Mivo5-OE1", "Mivo5-OE1", "Mivo5_OE1", "mivo5_oe1_pcie.bit"},
    {DEVICE_ID_MIVO5_OE10, "DEVICE_ID_MIVO5_OE10", "Mivo5-OE10", "Mivo5-OE10", "Mivo5_OE10", "mivo5_oe10_pcie.bit"},
    {DEVICE_ID_MIVO5_OE11, "DEVICE_ID_MIVO5_OE11", "Mivo5-OE11", "Mivo5-OE11", "Mivo5_OE11", "mivo5_oe11_pcie.bit"},
    {DEVICE_ID_MIVO5_OE12, "DEVICE_ID_MIVO5_OE12", "Mivo5-OE12", "Mivo5-OE12", "Mivo5_OE12", "mivo5_oe12_pcie.bit"},
    {DEVICE_ID_MIVO5_OE2, "DEVICE_ID_MIVO5_OE2", "Mivo5-OE2", "Mivo5-OE2", "Mivo5_OE2", "mivo5_oe2_3_pcie.bit"},
    {DEVICE_ID_MIVO5_OE3, "DEVICE_ID_MIVO5_OE3", "Mivo5-OE3", "Mivo5-OE3", "Mivo5_OE3", "mivo5_oe2_3_pcie.bit"},
    {DEVICE_ID_MIVO5_OE4, "DEVICE_ID_MIVO5_OE4", "Mivo5-OE4", "Mivo5-OE4", "Mivo5_OE4", "mivo5_oe4_pcie.bit"},
    {DEVICE_ID_MIVO5_OE5, "DEVICE_ID_MIVO5_OE5", "Mivo5-OE5", "Mivo5-OE5", "Mivo5_OE5", "mivo5_oe5_pcie.bit"},
    {DEVICE_ID_MIVO5_OE6, "DEVICE_ID_MIVO5_OE6", "Mivo5-OE6", "Mivo5-OE6", "Mivo5_OE6", "mivo5_oe6_pcie.bit"},
    {DEVICE_ID_MIVO5_OE7, "DEVICE_ID_MIVO5_OE7", "Mivo5-OE7", "Mivo5-OE7", "Mivo5_OE7", "mivo5_oe7_pcie.bit"},
    {DEVICE_ID_MIVO5_OE8, "DEVICE_ID_MIVO5_OE8", "Mivo5-OE8", "Mivo5-OE8", "Mivo5_OE8", "mivo5_oe8_pcie.bit"},
    {DEVICE_ID_MIVO5_OE9, "DEVICE_ID_MIVO5_OE9", "Mivo5-OE9", "Mivo5-OE9", "Mivo5_OE9", "mivo5_oe9_pcie.bit"},
    {DEVICE_ID_MIVOHDMI, "DEVICE_ID_MIVOHDMI", "MivoHDMI", "Mivo HDMI", "MivoHDMI", "mivohdmi_pcie.bit"},
    {DEVICE_ID_MIVOIP_1RX_1TX_1SFP_J2K, "DEVICE_ID_MIVOIP_1RX_1TX_1SFP_J2K", "MivoIP J2K 1I 1O", "MivoIP J2K 1I 1O", "MivoIP_1Rx1Tx1SFPJ2K", "mivoip_1rx_1tx_1sfp_j2k_pkg.mcs"},
    {DEVICE_ID_MIVOIP_1RX_1TX_2110, "DEVICE_ID_MIVOIP_1RX_1TX_2110", "MivoIP s2110 1I 1O", "MivoIP s2110 1I 1O", "MivoIP_1Rx1Tx2110", "mivoip_1rx_1tx_2110_pkg.mcs"},
    {DEVICE_ID_MIVOIP_2022, "DEVICE_ID_MIVOIP_2022", "MivoIP s2022", "MivoIP s2022", "MivoIP_2022", "mivoip_2022_pkg.mcs"},
    {DEVICE_ID_MIVOIP_2110_RGB12, "DEVICE_ID_MIVOIP_2110_RGB12", "MivoIP s2110 RGB12", "MivoIP s2110 RGB12", "MivoIP_2110_RGB12", "mivoip_2110_rgb12_pkg.mcs"},
    {DEVICE_ID_MIVOIP_2110, "DEVICE_ID_MIVOIP_2110", "MivoIP s2110", "MivoIP s2110", "MivoIP_2110", "mivoip_2110_pkg.mcs"},
    {DEVICE_ID_MIVOIP_2TX_1SFP_J2K, "DEVICE_ID_MIVOIP_2TX_1SFP_J2K", "MivoIP J2K 2O", "MivoIP J2K 2O", "MivoIP_2Tx1SFPJ2K", "mivoip_2tx_1sfp_j2k_pkg.mcs"},
    {DEVICE_ID_MIVOIP_4CH_2SFP, "DEVICE_ID_MIVOIP_4CH_2SFP", "MivoIP s2022 2+2", "MivoIP s2022 2+2", "MivoIP_4ch2SFP", "mivoip_4ch_2sfp_pkg.mcs"},
    {DEVICE_ID_MIVOULVOPLUS, "DEVICE_ID_MIVOULVOPLUS", "MivoUlvo+", "MIVO Ulvo+", "MivoUlvoPlus", "mivoulvoplus_pcie.bit"},
    {DEVICE_ID_MIVOULQ, "DEVICE_ID_MIVOULQ", "MivoUlq", "MIVO Ulq", "MivoUlq", "mivoulq_pcie.bit"},
    {DEVICE_ID_MIVOULQDVI, "DEVICE_ID_MIVOULQDVI", "MivoUlqDVI", "MIVO Ulq DVI", "MivoUlqDVI", ""},
    {DEVICE_ID_VORN_OE1, "DEVICE_ID_VORN_OE1", "VORN-OE1", "VORN-OE1", "VORN_OE1", "vorn_oe1_pcie.bit"},
    {DEVICE_ID_VORN_OE2, "DEVICE_ID_VORN_OE2", "VORN-OE2", "VORN-OE2", "VORN_OE2", "vorn_oe2_3_pcie.bit"},
    {DEVICE_ID_VORN_OE3, "DEVICE_ID_VORN_OE3", "VORN-OE3", "VORN-OE3", "VORN_OE3", "vorn_oe2_3_pcie.bit"},
    {DEVICE_ID_VORN_OE4, "DEVICE_ID_VORN_OE4", "VORN-OE4", "VORN-OE4", "VORN_OE4", "vorn_oe4_pcie.bit"},
    {DEVICE_ID_VORN_OE5, "DEVICE_ID_VORN_OE5", "VORN-OE5", "VORN-OE5", "VORN_OE5", "vorn_oe5_pcie.bit"},
    {DEVICE_ID_VORN_OE6, "DEVICE_ID_VORN_OE6", "VORN-OE6", "VORN-OE6", "VORN_OE6", "vorn_oe6_pcie.bit"},
    {DEVICE_ID_VORN_OE7, "DEVICE_ID_VORN_OE7", "VORN-OE7", "VORN-OE7", "VORN_OE7", "vorn_oe7_pcie.bit"},
    {DEVICE_ID_VORN_3DLUT, "DEVICE_ID_VORN_3DLUT", "VORN-3DLUT", "VORN-3DLUT", "VORN_3DLUT", "vorn_3dlut_pcie.bit"},
    {DEVICE_ID_VORN_DIAGS, "DEVICE_ID_VORN_DIAGS", "VORN-DIAGS", "VORN-DIAGS", "VORN_DIAGS", "vorn_diags_pcie.bit"},
    {DEVICE_ID_PLINK_PRO, "DEVICE_ID_PLINK_PRO", "PlinkPro", "PLINKDASH Pro", "PlinkPro", "plink_pro_pcie.bit"},
    {DEVICE_ID_PLINK, "DEVICE_ID_PLINK", "Plink", "PLINKDASH", "Plink", "plink_pcie.bit"},
};

constexpr size_t kNumModels = sizeof(kModels) / sizeof(kModels[0]);
// Stops the build when a row is added or removed without updating this count. It checks only the
// number of rows, not that their IDs differ or that each one suits sDeviceIDs.
static_assert(kNumModels == 66, "one entry per supported model");

// Copies the ID column of kModels into a plain array, because callers of KDR7ValidDeviceIDs get a
// bare pointer and need contiguous IDs rather than whole rows.
struct ValidIDList {
    // The extra slot holds the terminator: 66 models make an array of 67.
    KDR7DeviceID ids[kNumModels + 1];
    ValidIDList() {
        for (size_t i = 0; i < kNumModels; ++i) ids[i] = kModels[i].id;
        // Loops over the list stop at this value and receive no length, so without it they would
        // run past the array. It also means that no row of kModels may use DEVICE_ID_NOTFOUND as
        // its ID.
        ids[kNumModels] = DEVICE_ID_NOTFOUND;
    }
};

// Scans the rows in order and returns a pointer into the constant table, so the result stays valid
// and nobody has to free it.
const ModelNames* Find(KDR7DeviceID id) {
    for (const ModelNames& m : kModels)
        if (m.id == id) return &m;
    // DEVICE_ID_NOTFOUND has no row either and ends up here, which is why the name functions test
    // for it separately after a failed lookup.
    return nullptr;
}

// Models whose firmware can be found by file name, in index order (a later
// model with the same file name replaces an earlier one).
const KDR7DeviceID sDeviceIDs[] = {
    DEVICE_ID_MIVO3GQUAD, DEVICE_ID_MIVO3G,       DEVICE_ID_MIVO4,         DEVICE_ID_MIVO4UFC,
    DEVICE_ID_MIVOULQ,    DEVICE_ID_MIVOULVOPLUS, DEVICE_ID_PLINK,         DEVICE_ID_SABREL1,
    DEVICE_ID_SABREL22,   DEVICE_ID_SABREL24,     DEVICE_ID_SABREL3G,      DEVICE_ID_QOXT,
    DEVICE_ID_QOEXPRESS,  DEVICE_ID_QO4K,         DEVICE_ID_QO4KUFC,       DEVICE_ID_MIVO1,
    DEVICE_ID_MIVOHDMI,   DEVICE_ID_MIVO5,        DEVICE_ID_MIVO5_8KMK,    DEVICE_ID_SABREL44_8KMK,
    DEVICE_ID_MIVO5_8K,   DEVICE_ID_SABREL44_8K,  DEVICE_ID_PLINK_PRO,     DEVICE_ID_MIVO5_2X4K,
    DEVICE_ID_SABREL44_2X4K, DEVICE_ID_SABREL44_PLNR, DEVICE_ID_QOX3,      DEVICE_ID_MIVO5_8K_MV_TX,
    DEVICE_ID_NOTFOUND,
};

// Built once on first use (thread-safe static initialisation) and read-only
// afterwards, so lookups need no lock.
const std::map<std::string, KDR7DeviceID>& BitfileIndex() {
    static const std::map<std::string, KDR7DeviceID> sBitfileName2DeviceID = [] {
        std::map<std::string, KDR7DeviceID> m;
        // The closing DEVICE_ID_NOTFOUND in sDeviceIDs is indexed too, not skipped. It has no row,
        // so its file name is "", and that entry is what makes a lookup of "" give
        // DEVICE_ID_NOTFOUND. A model without a firmware file placed in the list would use the
        // same "" key, so the terminator must stay last to win it.
        for (KDR7DeviceID id : sDeviceIDs) m[KDR7GetBitfileName(id, false)] = id;
        return m;
    }();
    return sBitfileName2DeviceID;
}

// Works for any container that can be iterated over IDs, so the vector and set operators share it.
// A vector prints in its own order with duplicates kept, a set in ascending ID order. An empty
// container prints nothing.
template <typename C>
std::ostream& PrintIDs(std::ostream& os, const C& ids) {
    bool first = true;
    for (KDR7DeviceID id : ids) {
        // The separator goes before each element except the first, so there is none at the end:
        // two IDs could print as "Mivo4, Mivo5".
        if (!first) os << ", ";
        first = false;
        os << KDR7DeviceIDToString(id, false);
    }
    return os;
}

}  // namespace

const KDR7DeviceID* KDR7ValidDeviceIDs() {
    // Filled on the first call, and later calls return the same array. The caller must not free it
    // and should walk it up to DEVICE_ID_NOTFOUND.
    static const ValidIDList sValidDeviceIDs;
    return sValidDeviceIDs.ids;
}

std::string KDR7DeviceIDToString(KDR7DeviceID id, bool forDisplay) {
    // Both columns are C strings and the result is a new std::string, so the caller owns its copy,
    // unlike with the two functions below that return table pointers.
    if (const ModelNames* m = Find(id)) return forDisplay ? m->display : m->compact;
    if (id == DEVICE_ID_NOTFOUND) return forDisplay ? "ZUK Device" : "(Not Found)";
    return forDisplay ? "Unknown" : "???";
}

const char* KDR7DeviceIDString(KDR7DeviceID id) {
    if (const ModelNames* m = Find(id)) return m->identifier;
    // A value without a row gives an empty string rather than null, so the result can be printed
    // or compared without a null check.
    return id == DEVICE_ID_NOTFOUND ? "DEVICE_ID_NOTFOUND" : "";
}

const char* KDR7DeviceString(KDR7DeviceID id) {
    if (const ModelNames* m = Find(id)) return m->shortName;
    return id == DEVICE_ID_NOTFOUND ? "Unknown" : "";
}

// The kinds act as alternatives: a model is taken as soon as one selected bit is confirmed by its
// feature query. Selecting HDMI and IP together therefore gives the union of both groups, not just
// the models that have both.
std::set<KDR7DeviceID> KDR7GetSupportedDevices(KDR7DeviceKinds kinds) {
    std::set<KDR7DeviceID> result;
    const uint32_t k = static_cast<uint32_t>(kinds);
    // No bits selected means no models, so the walk through the list is skipped.
    if (k == 0) return result;
    for (const KDR7DeviceID* p = KDR7ValidDeviceIDs(); *p != DEVICE_ID_NOTFOUND; ++p) {
        const KDR7DeviceID id = *p;
        // The full mask is compared as a whole and takes each model without asking about features,
        // so a model that passes none of the queries below is still included. A mask that lacks
        // even one of those bits goes through the individual tests.
        bool take = k == KDR7_DEVICEKIND_ALL;
        if (!take && (k & KDR7_DEVICEKIND_CAPTURE) && KDR7DeviceCanDoCapture(id)) take = true;
        if (!take && (k & KDR7_DEVICEKIND_PLAYBACK) && KDR7DeviceCanDoPlayback(id)) take = true;
        // Inputs and outputs are added together, so a model with connectors in one direction only
        // still counts. The HDMI and analog tests work the same way.
        if (!take && (k & KDR7_DEVICEKIND_SDI) &&
            (KDR7DeviceGetNumVideoInputs(id) + KDR7DeviceGetNumVideoOutputs(id)) != 0)
            take = true;
        if (!take && (k & KDR7_DEVICEKIND_HDMI) &&
            (KDR7DeviceGetNumHDMIVideoInputs(id) + KDR7DeviceGetNumHDMIVideoOutputs(id)) != 0)
            take = true;
        if (!take && (k & KDR7_DEVICEKIND_ANALOG) &&
            (KDR7DeviceGetNumAnalogVideoInputs(id) + KDR7DeviceGetNumAnalogVideoOutputs(id)) != 0)
            take = true;
        if (!take && (k & KDR7_DEVICEKIND_IP) && KDR7DeviceCanDoIP(id)) take = true;
        if (!take && (k & KDR7_DEVICEKIND_EXTERNAL) && KDR7DeviceIsExternalToHost(id)) take = true;
        if (!take && (k & KDR7_DEVICEKIND_4K) && KDR7DeviceCanDo4KVideo(id)) take = true;
        // The 6G and 12G bits are answered by one query, so selecting either of them gives the
        // same models.
        if (!take && (k & (KDR7_DEVICEKIND_6G | KDR7_DEVICEKIND_12G)) && KDR7DeviceCanDo12GSDI(id)) take = true;
        if (!take && (k & KDR7_DEVICEKIND_CUSTOMANC) && KDR7DeviceCanDoCustomAnc(id)) take = true;
        if (!take && (k & KDR7_DEVICEKIND_RELAYS) && KDR7DeviceHasSDIRelays(id)) take = true;
        if (take) result.insert(id);
    }
    return result;
}

std::ostream& operator<<(std::ostream& os, const std::vector<KDR7DeviceID>& ids) { return PrintIDs(os, ids); }
std::ostream& operator<<(std::ostream& os, const std::set<KDR7DeviceID>& ids) { return PrintIDs(os, ids); }

std::string KDR7GetFirmwareFolderPath() { return "/opt/zuk/firmware"; }

// The second parameter is unnamed because it is not used. Values without a row and models without
// a firmware file both give "", so the result does not tell these two cases apart.
std::string KDR7GetBitfileName(KDR7DeviceID id, bool) {
    const ModelNames* m = Find(id);
    return m ? m->bitfile : "";
}

bool KDR7IsCompatibleBitfileName(const std::string& name, KDR7DeviceID id) {
    // Models that share one file accept it through this comparison and need no partner entry
    // below: DEVICE_ID_VORN_OE2 and DEVICE_ID_VORN_OE3 both have "vorn_oe2_3_pcie.bit" as their
    // own name.
    const std::string own = KDR7GetBitfileName(id, false);
    // Kept: a model without a firmware file matches no name, not even the
    // empty one; an empty name is no bitfile and cannot configure any card.
    if (!own.empty() && name == own) return true;
    // Reached when the name is not the model's own. The pairs are listed in both directions, so
    // compatibility is mutual: DEVICE_ID_MIVO4 accepts "mivo4ufc_pcie.bit", and DEVICE_ID_MIVO4UFC
    // accepts "mivo4_pcie.bit". A new pair needs two cases.
    KDR7DeviceID partner = DEVICE_ID_NOTFOUND;
    switch (id) {
        case DEVICE_ID_MIVO3G: partner = DEVICE_ID_MIVO3GQUAD; break;
        case DEVICE_ID_MIVO3GQUAD: partner = DEVICE_ID_MIVO3G; break;
        case DEVICE_ID_QO4K: partner = DEVICE_ID_QO4KUFC; break;
        case DEVICE_ID_QO4KUFC: partner = DEVICE_ID_QO4K; break;
        case DEVICE_ID_MIVO4: partner = DEVICE_ID_MIVO4UFC; break;
        case DEVICE_ID_MIVO4UFC: partner = DEVICE_ID_MIVO4; break;
        // Leaving here keeps DEVICE_ID_NOTFOUND from being used as the partner. Its file name is
        // "", so the comparison below would otherwise accept an empty name.
        default: return false;
    }
    // Each partner assigned above has a firmware file in the table, so an empty name cannot match
    // here.
    return name == KDR7GetBitfileName(partner, false);
}

KDR7DeviceID KDR7GetDeviceIDFromBitfileName(const std::string& name) {
    // Only the models in sDeviceIDs are in the index, so a file name from kModels can still be
    // unknown here: "sabrel88_pcie.bit" gives 0. The match is exact and case-sensitive, and a name
    // with a folder in front is not found.
    const auto& index = BitfileIndex();
    const auto it = index.find(name);
    return it == index.end() ? static_cast<KDR7DeviceID>(0) : it->second;
}
