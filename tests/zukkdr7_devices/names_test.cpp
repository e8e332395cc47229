// Model names, the supported-model list and filters, firmware file names.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "kdr7devicefeatures.h"
#include "kdr7devicenames.h"

namespace {

struct NameRow {
    uint32_t id;
    const char* identifier;
    const char* compact;
    const char* display;
    const char* shortName;
};

// The supported models in listing order with their three names.
const NameRow kNames[] = {
    {0x10244800, "DEVICE_ID_SABREL1", "Sabrel", "Sabrel 1", "Sabrel1"},
    {0x10293000, "DEVICE_ID_SABREL22", "Sabrel22", "Sabrel 22", "Sabrel22"},
    {0x10402100, "DEVICE_ID_SABREL24", "Sabrel24", "Sabrel 24", "Sabrel24"},
    {0x10294900, "DEVICE_ID_SABREL3G", "Sabrel3G", "Sabrel 3G", "Sabrel3G"},
    {0x10832402, "DEVICE_ID_SABREL44_2X4K", "Sabrel44-2x4K", "Sabrel 44 2x4K", "Sabrel44_2X4K"},
    {0x10832401, "DEVICE_ID_SABREL44_8K", "Sabrel44-8K", "Sabrel 44 8K", "Sabrel44_8K"},
    {0x10832400, "DEVICE_ID_SABREL44_8KMK", "Sabrel44-8KMK", "Sabrel 44 8KMK", "Sabrel44_8KMK"},
    {0x10832403, "DEVICE_ID_SABREL44_PLNR", "Sabrel44-PLNR", "Sabrel 44 PLNR", "Sabrel44_PLNR"},
    {0x10565400, "DEVICE_ID_SABREL44", "Sabrel44", "Sabrel 44", "Sabrel44"},
    {0x10538200, "DEVICE_ID_SABREL88", "Sabrel88", "Sabrel 88", "Sabrel88"},
    {0x10668200, "DEVICE_ID_SABRELGREV", "SabrelGrev", "Sabrel Grev", "SabrelGrev"},
    {0x10634500, "DEVICE_ID_SABRELHEVC", "SabrelHEVC", "Sabrel HEVC", "SabrelHEVC"},
    {0x10478300, "DEVICE_ID_QO4K", "Qo4K", "Qo4K", "Qo4K"},
    {0x10710800, "DEVICE_ID_QO4KPLUS", "Qo4KPlus", "Zarn Qelv", "Qelv"},
    {0x10478350, "DEVICE_ID_QO4KUFC", "Qo4KUfc", "Qo4K UFC", "Qo4KUfc"},
    {0x10280300, "DEVICE_ID_QOEXPRESS", "QoExpress", "QoExpress", "QoExpress"},
    {0x10710850, "DEVICE_ID_QOIP_2022", "QoIP-s2022", "Zarn Qelp s2022", "Qelp_2022"},
    {0x10710852, "DEVICE_ID_QOIP_2110_RGB12", "QoIP-s2110_RGB12", "Zarn Qelp s2110_RGB12", "Qelp_2110_RGB12"},
    {0x10710851, "DEVICE_ID_QOIP_2110", "QoIP-s2110", "Zarn Qelp s2110", "Qelp_2110"},
    {0x10920600, "DEVICE_ID_QOX3", "QoX3", "QoX3", "QoX3"},
    {0x10378800, "DEVICE_ID_QOXT", "QoXT", "QoXT", "QoXT"},
    {0x10756600, "DEVICE_ID_MIVO1", "Mivo1", "Mivo 1", "Mivo1"},
    {0x10294700, "DEVICE_ID_MIVO3G", "Mivo3G", "MIVO 3G", "Mivo3G"},
    {0x10322950, "DEVICE_ID_MIVO3GQUAD", "Mivo3GQuad", "MIVO 3G QUAD", "Mivo3GQuad"},
    {0x10518400, "DEVICE_ID_MIVO4", "Mivo4", "MIVO 4", "Mivo4"},
    {0x10518450, "DEVICE_ID_MIVO4UFC", "Mivo4Ufc", "MIVO 4 UFC", "Mivo4Ufc"},
    {0x10798400, "DEVICE_ID_MIVO5", "Mivo5", "MIVO 5", "Mivo5"},
    {0x10798403, "DEVICE_ID_MIVO5_2X4K", "Mivo5-12Bit", "MIVO 5 (12-Bit)", "Mivo5_12Bit"},
    {0x10798404, "DEVICE_ID_MIVO5_3DLUT", "Mivo5-3DLUT", "MIVO 5 3DLUT", "Mivo5_3DLUT"},
    {0x10798402, "DEVICE_ID_MIVO5_8K", "Mivo5-8K", "MIVO 5 8K", "Mivo5_8K"},
    {0x10798401, "DEVICE_ID_MIVO5_8KMK", "Mivo5-8KMK", "MIVO 5 8KMK", "Mivo5_8KMK"},
    {0x10798420, "DEVICE_ID_MIVO5_8K_MV_TX", "Mivo5-8K-MV-TX", "MIVO 5 8K MV TX", "Mivo5_8K_MV_TX"},
    {0x10798405, "DEVICE_ID_MIVO5_OE1", "Mivo5-OE1", "Mivo5-OE1", "Mivo5_OE1"},
    {0x1079840E, "DEVICE_ID_MIVO5_OE10", "Mivo5-OE10", "Mivo5-OE10", "Mivo5_OE10"},
    {0x1079840F, "DEVICE_ID_MIVO5_OE11", "Mivo5-OE11", "Mivo5-OE11", "Mivo5_OE11"},
    {0x10798410, "DEVICE_ID_MIVO5_OE12", "Mivo5-OE12", "Mivo5-OE12", "Mivo5_OE12"},
    {0x10798406, "DEVICE_ID_MIVO5_OE2", "Mivo5-OE2", "Mivo5-OE2", "Mivo5_OE2"},
    {0x10798407, "DEVICE_ID_MIVO5_OE3", "Mivo5-OE3", "Mivo5-OE3", "Mivo5_OE3"},
    {0x10798408, "DEVICE_ID_MIVO5_OE4", "Mivo5-OE4", "Mivo5-OE4", "Mivo5_OE4"},
    {0x10798409, "DEVICE_ID_MIVO5_OE5", "Mivo5-OE5", "Mivo5-OE5", "Mivo5_OE5"},
    {0x1079840A, "DEVICE_ID_MIVO5_OE6", "Mivo5-OE6", "Mivo5-OE6", "Mivo5_OE6"},
    {0x1079840B, "DEVICE_ID_MIVO5_OE7", "Mivo5-OE7", "Mivo5-OE7", "Mivo5_OE7"},
    {0x1079840C, "DEVICE_ID_MIVO5_OE8", "Mivo5-OE8", "Mivo5-OE8", "Mivo5_OE8"},
    {0x1079840D, "DEVICE_ID_MIVO5_OE9", "Mivo5-OE9", "Mivo5-OE9", "Mivo5_OE9"},
    {0x10767400, "DEVICE_ID_MIVOHDMI", "MivoHDMI", "Mivo HDMI", "MivoHDMI"},
    {0x10646702, "DEVICE_ID_MIVOIP_1RX_1TX_1SFP_J2K", "MivoIP J2K 1I 1O", "MivoIP J2K 1I 1O", "MivoIP_1Rx1Tx1SFPJ2K"},
    {0x10646705, "DEVICE_ID_MIVOIP_1RX_1TX_2110", "MivoIP s2110 1I 1O", "MivoIP s2110 1I 1O", "MivoIP_1Rx1Tx2110"},
    {0x10646700, "DEVICE_ID_MIVOIP_2022", "MivoIP s2022", "MivoIP s2022", "MivoIP_2022"},
    {0x10646707, "DEVICE_ID_MIVOIP_2110_RGB12", "MivoIP s2110 RGB12", "MivoIP s2110 RGB12", "MivoIP_2110_RGB12"},
    {0x10646706, "DEVICE_ID_MIVOIP_2110", "MivoIP s2110", "MivoIP s2110", "MivoIP_2110"},
    {0x10646703, "DEVICE_ID_MIVOIP_2TX_1SFP_J2K", "MivoIP J2K 2O", "MivoIP J2K 2O", "MivoIP_2Tx1SFPJ2K"},
    {0x10646701, "DEVICE_ID_MIVOIP_4CH_2SFP", "MivoIP s2022 2+2", "MivoIP s2022 2+2", "MivoIP_4ch2SFP"},
    {0x10352300, "DEVICE_ID_MIVOULVOPLUS", "MivoUlvo+", "MIVO Ulvo+", "MivoUlvoPlus"},
    {0x10266400, "DEVICE_ID_MIVOULQ", "MivoUlq", "MIVO Ulq", "MivoUlq"},
    {0x10266401, "DEVICE_ID_MIVOULQDVI", "MivoUlqDVI", "MIVO Ulq DVI", "MivoUlqDVI"},
    {0x10922401, "DEVICE_ID_VORN_OE1", "VORN-OE1", "VORN-OE1", "VORN_OE1"},
    {0x10922402, "DEVICE_ID_VORN_OE2", "VORN-OE2", "VORN-OE2", "VORN_OE2"},
    {0x10922403, "DEVICE_ID_VORN_OE3", "VORN-OE3", "VORN-OE3", "VORN_OE3"},
    {0x10922404, "DEVICE_ID_VORN_OE4", "VORN-OE4", "VORN-OE4", "VORN_OE4"},
    {0x10922405, "DEVICE_ID_VORN_OE5", "VORN-OE5", "VORN-OE5", "VORN_OE5"},
    {0x10922406, "DEVICE_ID_VORN_OE6", "VORN-OE6", "VORN-OE6", "VORN_OE6"},
    {0x10922407, "DEVICE_ID_VORN_OE7", "VORN-OE7", "VORN-OE7", "VORN_OE7"},
    {0x10922400, "DEVICE_ID_VORN_3DLUT", "VORN-3DLUT", "VORN-3DLUT", "VORN_3DLUT"},
    {0x10922499, "DEVICE_ID_VORN_DIAGS", "VORN-DIAGS", "VORN-DIAGS", "VORN_DIAGS"},
    {0x10879000, "DEVICE_ID_PLINK_PRO", "PlinkPro", "PLINKDASH Pro", "PlinkPro"},
    {0x10416000, "DEVICE_ID_PLINK", "Plink", "PLINKDASH", "Plink"},
};

KDR7DeviceID ID(uint32_t v) { return static_cast<KDR7DeviceID>(v); }

}  // namespace

TEST(DeviceNames, EveryModelHasItsThreeNames) {
    const KDR7DeviceID* list = KDR7ValidDeviceIDs();
    size_t i = 0;
    for (const NameRow& n : kNames) {
        EXPECT_EQ(list[i++], ID(n.id)) << n.identifier;  // listing order
        EXPECT_STREQ(KDR7DeviceIDString(ID(n.id)), n.identifier);
        EXPECT_EQ(KDR7DeviceIDToString(ID(n.id), false), n.compact);
        EXPECT_EQ(KDR7DeviceIDToString(ID(n.id), true), n.display);
        EXPECT_STREQ(KDR7DeviceString(ID(n.id)), n.shortName);
    }
    EXPECT_EQ(i, 66u);
    EXPECT_EQ(list[66], DEVICE_ID_NOTFOUND);
}

TEST(DeviceNames, NotFoundAndUnknownValues) {
    EXPECT_EQ(KDR7DeviceIDToString(DEVICE_ID_NOTFOUND, false), "(Not Found)");
    EXPECT_EQ(KDR7DeviceIDToString(DEVICE_ID_NOTFOUND, true), "ZUK Device");
    EXPECT_STREQ(KDR7DeviceIDString(DEVICE_ID_NOTFOUND), "DEVICE_ID_NOTFOUND");
    EXPECT_STREQ(KDR7DeviceString(DEVICE_ID_NOTFOUND), "Unknown");
    for (uint32_t v : {0u, 0x12345678u, 0x10646704u}) {
        EXPECT_EQ(KDR7DeviceIDToString(ID(v), false), "???");
        EXPECT_EQ(KDR7DeviceIDToString(ID(v), true), "Unknown");
        EXPECT_STREQ(KDR7DeviceIDString(ID(v)), "");
        EXPECT_STREQ(KDR7DeviceString(ID(v)), "");
    }
}

TEST(DeviceNames, SupportedDeviceFilters) {
    EXPECT_TRUE(KDR7GetSupportedDevices(KDR7DeviceKinds(0)).empty());
    EXPECT_EQ(KDR7GetSupportedDevices(KDR7_DEVICEKIND_ALL).size(), 66u);
    EXPECT_TRUE(KDR7GetSupportedDevices(KDR7DeviceKinds(0x100)).empty());
    EXPECT_EQ(KDR7GetSupportedDevices(KDR7_DEVICEKIND_RELAYS), (std::set<KDR7DeviceID>{DEVICE_ID_SABREL24}));
    EXPECT_EQ(KDR7GetSupportedDevices(KDR7_DEVICEKIND_6G), KDR7GetSupportedDevices(KDR7_DEVICEKIND_12G));
    for (auto kind : {KDR7_DEVICEKIND_CAPTURE, KDR7_DEVICEKIND_PLAYBACK, KDR7_DEVICEKIND_IP, KDR7_DEVICEKIND_EXTERNAL,
                      KDR7_DEVICEKIND_4K, KDR7_DEVICEKIND_12G, KDR7_DEVICEKIND_CUSTOMANC}) {
        const auto set = KDR7GetSupportedDevices(kind);
        for (const NameRow& n : kNames) {
            bool has = false;
            switch (kind) {
                case KDR7_DEVICEKIND_CAPTURE: has = KDR7DeviceCanDoCapture(ID(n.id)); break;
                case KDR7_DEVICEKIND_PLAYBACK: has = KDR7DeviceCanDoPlayback(ID(n.id)); break;
                case KDR7_DEVICEKIND_IP: has = KDR7DeviceCanDoIP(ID(n.id)); break;
                case KDR7_DEVICEKIND_EXTERNAL: has = KDR7DeviceIsExternalToHost(ID(n.id)); break;
                case KDR7_DEVICEKIND_4K: has = KDR7DeviceCanDo4KVideo(ID(n.id)); break;
                case KDR7_DEVICEKIND_12G: has = KDR7DeviceCanDo12GSDI(ID(n.id)); break;
                default: has = KDR7DeviceCanDoCustomAnc(ID(n.id)); break;
            }
            EXPECT_EQ(set.count(ID(n.id)) == 1, has) << kind << " " << n.identifier;
        }
    }
    // HDMI or analog: the union of both.
    const auto hdmi = KDR7GetSupportedDevices(KDR7_DEVICEKIND_HDMI);
    const auto analog = KDR7GetSupportedDevices(KDR7_DEVICEKIND_ANALOG);
    auto both = hdmi;
    both.insert(analog.begin(), analog.end());
    EXPECT_EQ(KDR7GetSupportedDevices(KDR7DeviceKinds(KDR7_DEVICEKIND_HDMI | KDR7_DEVICEKIND_ANALOG)), both);
    EXPECT_EQ(analog.count(DEVICE_ID_MIVOULQ), 1u);
    EXPECT_EQ(KDR7GetSupportedDevices(KDR7_DEVICEKIND_SDI).count(DEVICE_ID_MIVOHDMI), 0u);
    EXPECT_EQ(KDR7GetSupportedDevices(KDR7_DEVICEKIND_ALL).count(DEVICE_ID_NOTFOUND), 0u);
}

TEST(DeviceNames, PrintersUseCompactNames) {
    std::ostringstream set, vec, none;
    set << std::set<KDR7DeviceID>{DEVICE_ID_QO4K, DEVICE_ID_SABREL1};
    EXPECT_EQ(set.str(), "Sabrel, Qo4K");
    vec << std::vector<KDR7DeviceID>{DEVICE_ID_QO4K, DEVICE_ID_SABREL1, ID(7)};
    EXPECT_EQ(vec.str(), "Qo4K, Sabrel, ???");
    none << std::vector<KDR7DeviceID>{};
    EXPECT_EQ(none.str(), "");
}

TEST(FirmwareNames, EveryModelHasAFirmwareFile) {
    std::set<std::string> distinct;
    size_t named = 0;
    for (const NameRow& n : kNames) {
        const KDR7DeviceID id = ID(n.id);
        const std::string name = KDR7GetBitfileName(id, false);
        EXPECT_EQ(KDR7GetBitfileName(id, true), name);
        if (id == DEVICE_ID_SABRELGREV || id == DEVICE_ID_MIVOULQDVI) {
            EXPECT_EQ(name, "") << n.identifier;
            continue;
        }
        ASSERT_FALSE(name.empty()) << n.identifier;
        ++named;
        distinct.insert(name);
        const std::string ident = n.identifier;
        const bool ip = ident.find("_MIVOIP_") != std::string::npos || ident.find("_QOIP_") != std::string::npos;
        const std::string ext = name.substr(name.size() - 4);
        EXPECT_EQ(ext, ip ? ".mcs" : ".bit") << n.identifier;
        EXPECT_TRUE(KDR7IsCompatibleBitfileName(name, id));
        EXPECT_EQ(name.find('/'), std::string::npos);
    }
    EXPECT_EQ(named, 64u);
    EXPECT_EQ(distinct.size(), 62u);
    EXPECT_EQ(KDR7GetBitfileName(DEVICE_ID_MIVO5_OE2), KDR7GetBitfileName(DEVICE_ID_MIVO5_OE3));
    EXPECT_EQ(KDR7GetBitfileName(DEVICE_ID_VORN_OE2), KDR7GetBitfileName(DEVICE_ID_VORN_OE3));
    EXPECT_NE(KDR7GetBitfileName(DEVICE_ID_MIVO5_OE2), KDR7GetBitfileName(DEVICE_ID_MIVO5_OE4));
    EXPECT_EQ(KDR7GetBitfileName(DEVICE_ID_NOTFOUND), "");
    EXPECT_EQ(KDR7GetBitfileName(ID(0x12345678)), "");
    EXPECT_EQ(KDR7GetFirmwareFolderPath(), "/opt/zuk/firmware");
}

TEST(FirmwareNames, CompatibilityAndReverseLookup) {
    const std::string mivo4ufc = KDR7GetBitfileName(DEVICE_ID_MIVO4UFC);
    EXPECT_TRUE(KDR7IsCompatibleBitfileName(mivo4ufc, DEVICE_ID_MIVO4));
    EXPECT_FALSE(KDR7IsCompatibleBitfileName(mivo4ufc, DEVICE_ID_MIVO5));
    EXPECT_TRUE(KDR7IsCompatibleBitfileName(KDR7GetBitfileName(DEVICE_ID_MIVO3G), DEVICE_ID_MIVO3GQUAD));
    EXPECT_TRUE(KDR7IsCompatibleBitfileName(KDR7GetBitfileName(DEVICE_ID_QO4K), DEVICE_ID_QO4KUFC));
    EXPECT_FALSE(KDR7IsCompatibleBitfileName(KDR7GetBitfileName(DEVICE_ID_QO4K), DEVICE_ID_QO4KPLUS));
    std::string upper = mivo4ufc;
    for (char& c : upper) c = static_cast<char>(toupper(c));
    EXPECT_FALSE(KDR7IsCompatibleBitfileName(upper, DEVICE_ID_MIVO4UFC));
    EXPECT_FALSE(KDR7IsCompatibleBitfileName("", DEVICE_ID_SABRELGREV));  // no firmware is no match

    EXPECT_EQ(KDR7GetDeviceIDFromBitfileName(""), DEVICE_ID_NOTFOUND);
    EXPECT_EQ(KDR7GetDeviceIDFromBitfileName("no_such_design.bit"), ID(0));
    for (KDR7DeviceID id : {DEVICE_ID_MIVO3GQUAD, DEVICE_ID_MIVO4UFC, DEVICE_ID_SABREL1, DEVICE_ID_QOX3,
                            DEVICE_ID_MIVO5_8K_MV_TX, DEVICE_ID_PLINK_PRO, DEVICE_ID_SABREL44_PLNR})
        EXPECT_EQ(KDR7GetDeviceIDFromBitfileName(KDR7GetBitfileName(id)), id) << KDR7DeviceIDString(id);
    // Only the dynamically loadable designs are indexed.
    EXPECT_EQ(KDR7GetDeviceIDFromBitfileName(KDR7GetBitfileName(DEVICE_ID_MIVO5_OE1)), ID(0));
}
