// Design-to-device maps and the flash-compatibility check of bitfiles.
//
// A bitfile names its design by the leading name of its design field and, in
// newer firmware, by the design and bitfile IDs of its user ID. Three
// process-wide maps, each filled on first use under its own lock, turn either
// into a card model.
#include <map>
#include <utility>

#include "kdr7bitfile.h"
#include "kdr7devicenames.h"
#include "system/zuklock.h"
#include "system/zukstring.h"

namespace {

// Relates bitfile designs to card models in both directions and decides whether a bitfile may go
// into a model's flash. GetPrimaryHardwareDesignName is the base: a table of ID and name pairs
// plus two computed ranges, from which both name maps and the flash check take their names.
// GetDeviceID chooses between the map of ID pairs and the map of names by looking at the user ID.
// CanFlashDevice uses neither map and compares design names alone. Lookups take the lock of their
// map before filling or searching it.
struct PrimaryName {
    uint32_t id;
    const char* name;
};

// Models whose names are computed from a range in GetPrimaryHardwareDesignName are absent here.
// The spelling counts, since CanFlashDevice and DesignNameToID compare with regard to case.
const PrimaryName kPrimaryNames[] = {
    {0x10244800, "sabrel1pcie"},      {0x10266400, "top_tarsk"},         {0x10280300, "dowrin_00_pcie"},
    {0x10293000, "top_sb22"},         {0x10294700, "m3g_top"},           {0x10294900, "sabrel1_3gpcie"},
    {0x10322950, "m3g_quad"},         {0x10352300, "ulvo_12_pcie"},      {0x10378800, "top_qo_tx"},
    {0x10402100, "sabrel24_quad"},    {0x10416000, "p_link_top"},        {0x10478300, "qo_xt_4k"},
    {0x10478350, "qo_xt_4k_ufc"},     {0x10518400, "mivo_4_quad"},       {0x10518450, "mivo_4_ufc"},
    {0x10538200, "sabrel_88"},        {0x10565400, "sabrel_44"},         {0x10634500, "sabrel_hevc"},
    {0x10646706, "mivoip_s2110"},     {0x10646707, "mivoip_s2110_RGB12"}, {0x10668200, "sabrel_grev"},
    {0x10710800, "qo4kp"},            {0x10710850, "qoip_s2022"},        {0x10710851, "qoip_s2110"},
    {0x10710852, "qoip_s2110_RGB12"}, {0x10756600, "mivo1"},             {0x10767400, "mivo_hdmi_4rx"},
    {0x10798400, "mivo5"},            {0x10798401, "mivo5_8k_mk"},       {0x10798402, "mivo5_8k"},
    {0x10798403, "mivo5_12bit"},      {0x10798404, "mivo5_3d_lut"},      {0x10798420, "mivo5_8k_mv_tx"},
    {0x10832400, "sb44_12g_8k_mk"},   {0x10832401, "sb44_12g_8k"},       {0x10832402, "sb44_12g_2x4k"},
    {0x10832403, "sb44_12g_plnr"},    {0x10879000, "p_link_pro"},        {0x10920600, "qox3"},
    {0x10922400, "vorn_3dlut"},       {0x10922499, "vorn_diags"},
};

// The (design ID, bitfile ID) -> model map.
ZUKLock sDesignPairToIDMapLock("sDesignPairToIDMapLock");
// Iteration runs in ascending order of the pair, and the reverse lookups depend on that when
// several pairs lead to one model.
std::map<std::pair<uint32_t, uint32_t>, uint32_t> sDesignPairToIDMap;

// Design name -> model, and lower-cased primary name -> model: each built on
// first use under its own lock, created on first use too.
ZUKLock& DesignNameLock()
{
    // A function-local static is constructed on the first call, with concurrent first calls
    // synchronised by the language.
    static ZUKLock sDesignNameToIDMapLock("sDesignNameToIDMapLock");
    return sDesignNameToIDMapLock;
}
std::map<std::string, KDR7DeviceID>& DesignNameMap()
{
    static std::map<std::string, KDR7DeviceID> sDesignNameToIDMap;
    return sDesignNameToIDMap;
}
ZUKLock& HardwareNameLock()
{
    static ZUKLock gDesignNameDeviceIDsLock("gDesignNameDeviceIDsLock");
    return gDesignNameDeviceIDsLock;
}
std::map<std::string, KDR7DeviceID>& HardwareNameMap()
{
    static std::map<std::string, KDR7DeviceID> gDesignNameToDeviceIDs;
    return gDesignNameToDeviceIDs;
}

// The caller must hold sDesignPairToIDMapLock. An empty map means not yet filled; Init() adds
// entries, so it runs once.
void FillPairMapLocked()
{
    if (sDesignPairToIDMap.empty())
        CDesignPairToIDMapMaker::Init();
}

// Both ends belong to the range. The IDs are hexadecimal, so 0x10798400 to 0x10798410 spans 17
// values, not 11.
bool InRange(uint32_t id, uint32_t first, uint32_t last) { return id >= first && id <= last; }

// The Mivo 5 family: any of its flash images fits any of its models.
bool IsMivo5Family(uint32_t id)
{
    return InRange(id, 0x10798400, 0x10798410) || id == 0x10798420 || InRange(id, 0x10922400, 0x10922407) ||
           id == 0x10922499;
}

bool InMivo5Set(const std::string& design)
{
    // Covers "mivo5" through "mivo5_3d_lut" and, for the last ID, the computed "mivo5_oe_cfg1".
    for (uint32_t id = 0x10798400; id <= 0x10798405; ++id)
        if (design == CKDR7Bitfile::GetPrimaryHardwareDesignName(KDR7DeviceID(id)))
            return true;
    if (design == "mivo5_12g")
        return true;
    std::vector<uint32_t> tprom;
    for (uint32_t id = 0x10798400; id <= 0x10798410; ++id)
        tprom.push_back(id);
    tprom.push_back(0x10798420);
    for (uint32_t id = 0x10922400; id <= 0x10922407; ++id)
        tprom.push_back(id);
    // Accepts names such as "mivo5_oe_cfg12_tprom" or "vorn_3dlut_tprom". Every ID in the list has
    // a primary name; one without would make the bare suffix "_tprom" match.
    for (uint32_t id : tprom)
        if (design == CKDR7Bitfile::GetPrimaryHardwareDesignName(KDR7DeviceID(id)) + "_tprom")
            return true;
    return false;
}

}  // namespace

// The table is searched first, then the computed ranges. An unknown model gives an empty string,
// which callers must test before using it as a key or in a comparison.
std::string CKDR7Bitfile::GetPrimaryHardwareDesignName(KDR7DeviceID device)
{
    for (const PrimaryName& p : kPrimaryNames)
        if (p.id == device)
            return p.name;
    // The number is the distance from 0x10798404, printed in decimal: 0x10798405 gives
    // "mivo5_oe_cfg1" and 0x10798410 gives "mivo5_oe_cfg12".
    if (InRange(device, 0x10798405, 0x10798410))
        return "mivo5_oe_cfg" + std::to_string(device - 0x10798404);
    // Starts at 0x10922401 because 0x10922400 has its own name in the table; the last one is
    // "vorn_oe_cfg7".
    if (InRange(device, 0x10922401, 0x10922407))
        return "vorn_oe_cfg" + std::to_string(device - 0x10922400);
    return std::string();
}

void CDesignPairToIDMapMaker::Init()
{
    for (uint32_t b = 0; b <= 5; ++b)
        sDesignPairToIDMap[{1, b}] = 0x10798400 + b;
    // The bitfile ID is decimal here: 32 is 0x20, matching the final digits of the model ID.
    sDesignPairToIDMap[{1, 32}] = 0x10798420;
    for (uint32_t b = 0; b <= 3; ++b)
        sDesignPairToIDMap[{2, b}] = 0x10832400 + b;
    // Bitfile IDs 3 to 16 reach 0x10798403 to 0x10798410. The first three of these models are also
    // entered under design 1, so they have two pairs each.
    for (uint32_t b = 3; b <= 16; ++b)
        sDesignPairToIDMap[{3, b}] = 0x10798403 + (b - 3);
    for (uint32_t b = 17; b <= 23; ++b)
        sDesignPairToIDMap[{3, b}] = 0x10922401 + (b - 17);
    sDesignPairToIDMap[{3, 24}] = 0x10922400;
}

KDR7DeviceID CKDR7Bitfile::ConvertToDeviceID(uint32_t designID, uint32_t bitfileID)
{
    ZUKAutoLock guard(&sDesignPairToIDMapLock);
    FillPairMapLocked();
    auto it = sDesignPairToIDMap.find({designID, bitfileID});
    return it == sDesignPairToIDMap.end() ? DEVICE_ID_NOTFOUND : KDR7DeviceID(it->second);
}

// Returns the design ID of the lowest matching pair: 0x10798404 is stored under (1, 4) and (3, 4),
// and the answer is 1. Zero means no entry, as the map uses only designs 1 to 3.
uint32_t CKDR7Bitfile::ConvertToDesignID(KDR7DeviceID device)
{
    ZUKAutoLock guard(&sDesignPairToIDMapLock);
    FillPairMapLocked();
    for (const auto& entry : sDesignPairToIDMap)
        if (entry.second == uint32_t(device))
            return entry.first.first;
    return 0;
}

// Scans in the same order as ConvertToDesignID, so the two results form one stored pair. Zero is
// ambiguous here, being also a real bitfile ID as in (1, 0); the design ID tells the cases apart.
uint32_t CKDR7Bitfile::ConvertToBitfileID(KDR7DeviceID device)
{
    ZUKAutoLock guard(&sDesignPairToIDMapLock);
    FillPairMapLocked();
    for (const auto& entry : sDesignPairToIDMap)
        if (entry.second == uint32_t(device))
            return entry.first.second;
    return 0;
}

KDR7DeviceID CDesignNameToIDMapMaker::DesignNameToID(const std::string& name)
{
    ZUKAutoLock guard(&DesignNameLock());
    std::map<std::string, KDR7DeviceID>& map = DesignNameMap();
    // Filled while the lock is held, so no other caller finds the map half built.
    if (map.empty()) {
        for (KDR7DeviceID id : KDR7GetSupportedDevices(KDR7_DEVICEKIND_ALL)) {
            const std::string primary = CKDR7Bitfile::GetPrimaryHardwareDesignName(KDR7DeviceID(id));
            if (!primary.empty())
                map[primary] = id;
        }
        // Aliases are entered whether or not their model is among the supported devices. Spellings
        // that differ only in case need their own entries, because the lookup is exact.
        const std::pair<const char*, uint32_t> aliases[] = {
            {"mivo5_12g", 0x10798402},    {"sb44_12g", 0x10832400}, {"m3g_quad_p2p", 0x10322950},
            {"M3G_quad_p2p", 0x10322950}, {"m3g_p2p", 0x10294700},  {"M3G_p2p", 0x10294700},
            {"sabrel88", 0x10538200},     {"SABREL88", 0x10538200}, {"glevan", 0x10668200},
            {"GLEVAN", 0x10668200},
        };
        for (const auto& alias : aliases)
            map[alias.first] = KDR7DeviceID(alias.second);
    }
    auto it = map.find(name);
    return it == map.end() ? DEVICE_ID_NOTFOUND : it->second;
}

// Knows primary names only: "SABREL_88" finds its model, while the alias "sabrel88" does not.
KDR7DeviceID CKDR7Bitfile::GetDeviceIDFromHardwareDesignName(const std::string& name)
{
    ZUKAutoLock guard(&HardwareNameLock());
    std::string key = name;
    zuk::lower(key);
    std::map<std::string, KDR7DeviceID>& map = HardwareNameMap();
    if (map.empty()) {
        for (KDR7DeviceID id : KDR7GetSupportedDevices(KDR7_DEVICEKIND_ALL)) {
            std::string primary = GetPrimaryHardwareDesignName(id);
            // emplace keeps an existing entry, so if two names were equal in lower case the first
            // device listed would win.
            if (!primary.empty())
                map.emplace(zuk::lower(primary), id);
        }
    }
    auto it = map.find(key);
    return it == map.end() ? DEVICE_ID_NOTFOUND : it->second;
}

KDR7DeviceID CKDR7Bitfile::GetDeviceID() const
{
    const uint32_t user = GetUserID();
    // With 0 or all ones the design name decides. Any other user ID decides alone: a pair missing
    // from the map gives DEVICE_ID_NOTFOUND, with no second try by name.
    if (user != 0 && user != 0xFFFFFFFF)
        return ConvertToDeviceID(GetDesignID(), GetBitfileID());
    return CDesignNameToIDMapMaker::DesignNameToID(GetDesignName());
}

bool CKDR7Bitfile::CanFlashDevice(KDR7DeviceID device) const
{
    // Comes before the name checks, so a partial or clear bitfile is refused even when its design
    // matches the model exactly.
    if (IsPartial() || IsClear())
        return false;
    const std::string design = GetDesignName();
    const std::string primary = GetPrimaryHardwareDesignName(device);
    // A model without a primary name never matches an empty (unparsed) design.
    if (!primary.empty() && design == primary)
        return true;
    auto primaryOf = [](uint32_t id) { return GetPrimaryHardwareDesignName(KDR7DeviceID(id)); };
    // Each case returns its own verdict, so the family checks below are reached only by models not
    // listed. The m3g, qo_xt_4k and mivo_4 models accept each other's design within their pair;
    // the other cases add further spellings for one model.
    switch (uint32_t(device)) {
    case 0x10294700: return design == primaryOf(0x10322950) || design == "M3G_p2p";
    case 0x10322950: return design == primaryOf(0x10294700) || design == "M3G_quad_p2p";
    case 0x10478300: return design == primaryOf(0x10478350);
    case 0x10478350: return design == primaryOf(0x10478300);
    case 0x10518400: return design == primaryOf(0x10518450);
    case 0x10518450: return design == primaryOf(0x10518400);
    case 0x10538200: return design == "SABREL88" || design == "sabrel88_top";
    case 0x10565400: return design == "sabrel_446";
    case 0x10668200: return design == "GLEVAN";
    case 0x10767400: return design == "Sabrel_HDMI_4Rx_Top";
    default: break;
    }
    // The four sb44 models accept one another's designs, and also the short name "sb44_12g".
    if (InRange(device, 0x10832400, 0x10832403)) {
        for (uint32_t id = 0x10832400; id <= 0x10832403; ++id)
            if (design == primaryOf(id))
                return true;
        return design == "sb44_12g";
    }
    if (IsMivo5Family(device))
        return InMivo5Set(design);
    return false;
}
