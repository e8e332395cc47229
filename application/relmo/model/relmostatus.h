#pragma once

// The status page's rows (gauges) and their arithmetic: one reading into a
// row with its state, history and statistics, the overall state, the network
// load rows, byte-count and link texts, the NDI version text and the control
// address. The status task of the application model puts them together.

#include "OAINetDevice.h"
#include "OAIStatus.h"
#include "OAIStatusInfo.h"

#include <QList>
#include <QString>
#include <QVariant>

using namespace OpenAPI;

// Catalogue number and support contact shown on the status page.
extern const char* const kRelmoCatalogNumber;
extern const char* const kRelmoSupportInfo;

// A new row with its caption, bounds and graph settings (100 bins, 0 to 100).
OAIStatusInfo relmoStatusRow(const QString& label, double upperBoundGood, double upperBoundMaybe);

// Puts one reading into a row. A reading that is missing or not a number
// gives StatusStateUnknown and the text "unknown", and adds nothing to the
// history: a probe or card that could not be read never shows as a good 0.
void updateStatusInfo(OAIStatusInfo& row, const QVariant& reading, const QVariant& text, bool history);

// The worst state of the host, card and network rows: bad over maybe over good.
OAIStatusState relmoOverallState(const OAIStatus& status);

QString makeDisplayableThroughputString(qint64 bytes);
// "1000 Mb/s full", "10 Gb/s": speed in bytes shifted as the interface
// list holds it (Mb/s << 20), duplex may be empty.
QString relmoLinkText(qint64 speed, const QString& duplex);
// The address the service reports: eno2, else eno1, else the first running
// interface, else 127.0.0.1.
QString relmoControlAddress(const QList<QVariant>& interfaces);

// "NDI V" and the last word of the runtime's version text; `major` gets the
// first number of that word (5 when there is none, 0 when not a number).
QString relmoNdiVersionText(const QString& version, int& major);

// The network entries of the status record for an interface list; the rows
// are labelled with the interface's name ("eth0 receive", "eth0 send").
QList<OAIStatus_networkUsage> relmoNetworkRows(const QList<QVariant>& interfaces);
// The stored network devices made from an interface list (development units).
QList<OAINetDevice> relmoNetDevicesFromInterfaces(const QList<QVariant>& interfaces);

// The fixed explanations beside the byte counts of the rx and tx rows.
const char* relmoRxExtraLabel();
const char* relmoTxExtraLabel();

// The load of one interface between two byte counts. A counter that fell
// (reset, interface re-created) starts a new measurement: no reading, the
// previous count takes the new value (a negative load is no reading).
struct RelmoInterfaceLoad
{
    bool measured = false;
    float rxLoad = 0;
    float txLoad = 0;
};
RelmoInterfaceLoad relmoMeasureLoad(qint64& previousRx, qint64& previousTx, qint64 rx, qint64 tx,
                                    const QString& speedText);
