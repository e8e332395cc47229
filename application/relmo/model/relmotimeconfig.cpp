// Time configuration: the time zone from a fixed table, manual time or NTP
// servers, applied to the host with systemd's tools. Every value is checked
// before anything runs, and every command gets its values as separate
// arguments (never through a shell).
#include "relmoconfig.h"
#include "OAISchemaCheck.h"

#include "sysstatus.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QHostAddress>
#include <QJsonObject>
#include <QMutexLocker>
#include <QProcess>
#include <QTimeZone>

namespace {

struct TimeZoneRow
{
    const char* displayName;
    const char* zone;
};

const TimeZoneRow kTimeZones[] = {
    {"(UTC-12:00) International Date Line West", "Etc/GMT+12"},
    {"(UTC-11:00) Coordinated Universal Time-11", "Etc/GMT+11"},
    {"(UTC-10:00) Aleutian Islands", "America/Adak"},
    {"(UTC-10:00) Hawaii", "Pacific/Honolulu"},
    {"(UTC-09:30) Marquesas Islands", "Pacific/Marquesas"},
    {"(UTC-09:00) Alaska", "America/Anchorage"},
    {"(UTC-09:00) Coordinated Universal Time-09", "Etc/GMT+9"},
    {"(UTC-08:00) Baja California", "America/Tijuana"},
    {"(UTC-08:00) Coordinated Universal Time-08", "Etc/GMT+8"},
    {"(UTC-08:00) Pacific Time (US & Canada)", "America/Los_Angeles"},
    {"(UTC-07:00) Arizona", "America/Phoenix"},
    {"(UTC-07:00) Chihuahua, La Paz, Mazatlan", "America/Chihuahua"},
    {"(UTC-07:00) Mountain Time (US & Canada)", "America/Denver"},
    {"(UTC-07:00) Yukon", "America/Whitehorse"},
    {"(UTC-06:00) Central America", "America/Guatemala"},
    {"(UTC-06:00) Central Time (US & Canada)", "America/Chicago"},
    {"(UTC-06:00) Easter Island", "Pacific/Easter"},
    {"(UTC-06:00) Guadalajara, Mexico City, Monterrey", "America/Mexico_City"},
    {"(UTC-06:00) Saskatchewan", "America/Regina"},
    {"(UTC-05:00) Bogota, Lima, Quito, Rio Branco", "America/Bogota"},
    {"(UTC-05:00) Chetumal", "America/Cancun"},
    {"(UTC-05:00) Eastern Time (US & Canada)", "America/New_York"},
    {"(UTC-05:00) Haiti", "America/Port-au-Prince"},
    {"(UTC-05:00) Havana", "America/Havana"},
    {"(UTC-05:00) Indiana (East)", "America/Indianapolis"},
    {"(UTC-05:00) Turks and Caicos", "America/Grand_Turk"},
    {"(UTC-04:00) Asuncion", "America/Asuncion"},
    {"(UTC-04:00) Atlantic Time (Canada)", "America/Halifax"},
    {"(UTC-04:00) Caracas", "America/Caracas"},
    {"(UTC-04:00) Cuiaba", "America/Cuiaba"},
    {"(UTC-04:00) Georgetown, La Paz, Manaus, San Juan", "America/La_Paz"},
    {"(UTC-04:00) Santiago", "America/Santiago"},
    {"(UTC-03:30) Newfoundland", "America/St_Johns"},
    {"(UTC-03:00) Araguaina", "America/Araguaina"},
    {"(UTC-03:00) Brasilia", "America/Sao_Paulo"},
    {"(UTC-03:00) Cayenne, Fortaleza", "America/Cayenne"},
    {"(UTC-03:00) City of Buenos Aires", "America/Buenos_Aires"},
    {"(UTC-03:00) Greenland", "America/Godthab"},
    {"(UTC-03:00) Montevideo", "America/Montevideo"},
    {"(UTC-03:00) Punta Arenas", "America/Punta_Arenas"},
    {"(UTC-03:00) Saint Pierre and Miquelon", "America/Miquelon"},
    {"(UTC-03:00) Salvador", "America/Bahia"},
    {"(UTC-02:00) Coordinated Universal Time-02", "Etc/GMT+2"},
    {"(UTC-01:00) Azores", "Atlantic/Azores"},
    {"(UTC-01:00) Cabo Verde Is.", "Atlantic/Cape_Verde"},
    {"(UTC) Coordinated Universal Time", "Etc/UTC"},
    {"(UTC+00:00) Dublin, Edinburgh, Lisbon, London", "Europe/London"},
    {"(UTC+00:00) Monrovia, Reykjavik", "Atlantic/Reykjavik"},
    {"(UTC+00:00) Sao Tome", "Africa/Sao_Tome"},
    {"(UTC+01:00) Casablanca", "Africa/Casablanca"},
    {"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna", "Europe/Berlin"},
    {"(UTC+01:00) Belgrade, Bratislava, Budapest, Ljubljana, Prague", "Europe/Budapest"},
    {"(UTC+01:00) Brussels, Copenhagen, Madrid, Paris", "Europe/Paris"},
    {"(UTC+01:00) Sarajevo, Skopje, Warsaw, Zagreb", "Europe/Warsaw"},
    {"(UTC+01:00) West Central Africa", "Africa/Lagos"},
    {"(UTC+02:00) Amman", "Asia/Amman"},
    {"(UTC+02:00) Athens, Bucharest", "Europe/Bucharest"},
    {"(UTC+02:00) Beirut", "Asia/Beirut"},
    {"(UTC+02:00) Cairo", "Africa/Cairo"},
    {"(UTC+02:00) Chisinau", "Europe/Chisinau"},
    {"(UTC+02:00) Damascus", "Asia/Damascus"},
    {"(UTC+02:00) Gaza, Hebron", "Asia/Hebron"},
    {"(UTC+02:00) Harare, Pretoria", "Africa/Johannesburg"},
    {"(UTC+02:00) Helsinki, Kyiv, Riga, Sofia, Tallinn, Vilnius", "Europe/Kiev"},
    {"(UTC+02:00) Jerusalem", "Asia/Jerusalem"},
    {"(UTC+02:00) Juba", "Africa/Juba"},
    {"(UTC+02:00) Kaliningrad", "Europe/Kaliningrad"},
    {"(UTC+02:00) Khartoum", "Africa/Khartoum"},
    {"(UTC+02:00) Tripoli", "Africa/Tripoli"},
    {"(UTC+02:00) Windhoek", "Africa/Windhoek"},
    {"(UTC+03:00) Baghdad", "Asia/Baghdad"},
    {"(UTC+03:00) Istanbul", "Europe/Istanbul"},
    {"(UTC+03:00) Kuwait, Riyadh", "Asia/Riyadh"},
    {"(UTC+03:00) Minsk", "Europe/Minsk"},
    {"(UTC+03:00) Moscow, St. Petersburg", "Europe/Moscow"},
    {"(UTC+03:00) Nairobi", "Africa/Nairobi"},
    {"(UTC+03:30) Tehran", "Asia/Tehran"},
    {"(UTC+04:00) Abu Dhabi, Muscat", "Asia/Dubai"},
    {"(UTC+04:00) Astrakhan, Ulyanovsk", "Europe/Astrakhan"},
    {"(UTC+04:00) Baku", "Asia/Baku"},
    {"(UTC+04:00) Izhevsk, Samara", "Europe/Samara"},
    {"(UTC+04:00) Port Louis", "Indian/Mauritius"},
    {"(UTC+04:00) Saratov", "Europe/Saratov"},
    {"(UTC+04:00) Tbilisi", "Asia/Tbilisi"},
    {"(UTC+04:00) Volgograd", "Europe/Volgograd"},
    {"(UTC+04:00) Yerevan", "Asia/Yerevan"},
    {"(UTC+04:30) Kabul", "Asia/Kabul"},
    {"(UTC+05:00) Ashgabat, Tashkent", "Asia/Tashkent"},
    {"(UTC+05:00) Ekaterinburg", "Asia/Yekaterinburg"},
    {"(UTC+05:00) Islamabad, Karachi", "Asia/Karachi"},
    {"(UTC+05:00) Qyzylorda", "Asia/Qyzylorda"},
    {"(UTC+05:30) Chennai, Kolkata, Mumbai, New Delhi", "Asia/Calcutta"},
    {"(UTC+05:30) Sri Jayawardenepura", "Asia/Colombo"},
    {"(UTC+05:45) Kathmandu", "Asia/Katmandu"},
    {"(UTC+06:00) Astana", "Asia/Almaty"},
    {"(UTC+06:00) Dhaka", "Asia/Dhaka"},
    {"(UTC+06:00) Omsk", "Asia/Omsk"},
    {"(UTC+06:30) Yangon (Rangoon)", "Asia/Rangoon"},
    {"(UTC+07:00) Bangkok, Hanoi, Jakarta", "Asia/Bangkok"},
    {"(UTC+07:00) Barnaul, Gorno-Altaysk", "Asia/Barnaul"},
    {"(UTC+07:00) Hovd", "Asia/Hovd"},
    {"(UTC+07:00) Krasnoyarsk", "Asia/Krasnoyarsk"},
    {"(UTC+07:00) Novosibirsk", "Asia/Novosibirsk"},
    {"(UTC+07:00) Tomsk", "Asia/Tomsk"},
    {"(UTC+08:00) Beijing, Chongqing, Hong Kong, Urumqi", "Asia/Shanghai"},
    {"(UTC+08:00) Irkutsk", "Asia/Irkutsk"},
    {"(UTC+08:00) Kuala Lumpur, Singapore", "Asia/Singapore"},
    {"(UTC+08:00) Perth", "Australia/Perth"},
    {"(UTC+08:00) Taipei", "Asia/Taipei"},
    {"(UTC+08:00) Ulaanbaatar", "Asia/Ulaanbaatar"},
    {"(UTC+08:45) Eucla", "Australia/Eucla"},
    {"(UTC+09:00) Chita", "Asia/Chita"},
    {"(UTC+09:00) Osaka, Sapporo, Tokyo", "Asia/Tokyo"},
    {"(UTC+09:00) Pyongyang", "Asia/Pyongyang"},
    {"(UTC+09:00) Seoul", "Asia/Seoul"},
    {"(UTC+09:00) Yakutsk", "Asia/Yakutsk"},
    {"(UTC+09:30) Adelaide", "Australia/Adelaide"},
    {"(UTC+09:30) Darwin", "Australia/Darwin"},
    {"(UTC+10:00) Brisbane", "Australia/Brisbane"},
    {"(UTC+10:00) Canberra, Melbourne, Sydney", "Australia/Sydney"},
    {"(UTC+10:00) Guam, Port Moresby", "Pacific/Port_Moresby"},
    {"(UTC+10:00) Hobart", "Australia/Hobart"},
    {"(UTC+10:00) Vladivostok", "Asia/Vladivostok"},
    {"(UTC+10:30) Lord Howe Island", "Australia/Lord_Howe"},
    {"(UTC+11:00) Bougainville Island", "Pacific/Bougainville"},
    {"(UTC+11:00) Chokurdakh", "Asia/Srednekolymsk"},
    {"(UTC+11:00) Magadan", "Asia/Magadan"},
    {"(UTC+11:00) Norfolk Island", "Pacific/Norfolk"},
    {"(UTC+11:00) Sakhalin", "Asia/Sakhalin"},
    {"(UTC+11:00) Solomon Is., New Caledonia", "Pacific/Guadalcanal"},
    {"(UTC+12:00) Anadyr, Petropavlovsk-Kamchatsky", "Asia/Kamchatka"},
    {"(UTC+12:00) Auckland, Wellington", "Pacific/Auckland"},
    {"(UTC+12:00) Coordinated Universal Time+12", "Etc/GMT-12"},
    {"(UTC+12:00) Fiji", "Pacific/Fiji"},
    {"(UTC+12:45) Chatham Islands", "Pacific/Chatham"},
    {"(UTC+13:00) Coordinated Universal Time+13", "Etc/GMT-13"},
    {"(UTC+13:00) Nuku'alofa", "Pacific/Tongatapu"},
    {"(UTC+13:00) Samoa", "Pacific/Apia"},
    {"(UTC+14:00) Kiritimati Island", "Pacific/Kiritimati"},
};

// True when `value` fits the API description's rule for the member `key` of
// the time configuration: the service takes exactly what the description
// admits, a client generated from it sends nothing that is refused here.
bool fitsTimeConfigRule(const QString& key, const QString& value)
{
    return OpenAPI::jsonSchemaRefusal(QStringLiteral("TimeConfig"), QJsonObject{{key, value}}).isEmpty();
}

// Forms of a manual date and time, as the description's pattern gives them:
// ISO 8601 with or without a zone, the seconds optional; a space may stand
// for the 'T'; a real date (February 29 in leap years only), no hour 24. A
// fraction of a second is refused: the clock is set in whole seconds, and
// another instant would be set than the one asked.
QDateTime parseIsoDateTime(const QString& text)
{
    if (text.isEmpty() || !fitsTimeConfigRule(QStringLiteral("dateTime"), text))
        return QDateTime();
    QString value = text;
    value.replace(10, 1, QLatin1Char('T'));
    return QDateTime::fromString(value, Qt::ISODate);
}

// The years a manual date and time may name, as the description states
// them: in the local form timedatectl is handed and, for a text with an
// offset, in UTC too (a local text is its own instant).
bool withinStatedYears(const QDateTime& when)
{
    const auto inside = [](const QDateTime& t) { return t.date().year() >= 1000 && t.date().year() <= 9999; };
    return inside(when.toLocalTime()) && (when.timeSpec() == Qt::LocalTime || inside(when.toUTC()));
}

} // namespace

QString relmoTimeZoneFor(const QString& displayName)
{
    for (const TimeZoneRow& row : kTimeZones) {
        if (displayName == QLatin1String(row.displayName))
            return QString::fromLatin1(row.zone);
    }
    return QString();
}

QString relmoTimeZoneDisplayName(const QString& zone)
{
    // The host's own names of UTC are the list's one.
    static const char* const utcNames[] = {"UTC", "Etc/UTC", "Etc/Universal", "Universal", "Etc/Zulu", "Zulu",
                                           "Etc/GMT", "GMT", "Etc/GMT0", "Etc/GMT+0", "Etc/GMT-0", "Etc/Greenwich"};
    for (const char* name : utcNames)
        if (zone == QLatin1String(name))
            return QStringLiteral("(UTC) Coordinated Universal Time");
    for (const TimeZoneRow& row : kTimeZones) {
        if (zone == QLatin1String(row.zone))
            return QString::fromLatin1(row.displayName);
    }
    return zone;
}

QString RelmoConfig::hostTimeZone() const
{
    const QString hook = QStringLiteral("hostTimeZone");
    if (m_options.contains(hook))
        return relmoTimeZoneDisplayName(m_options.value(hook).toString());
    return relmoTimeZoneDisplayName(QString::fromUtf8(QTimeZone::systemTimeZoneId()));
}

int relmoTimeZoneCount()
{
    return int(sizeof(kTimeZones) / sizeof(kTimeZones[0]));
}

// The description's rule of an NTP server: a host name, an IPv4 address or
// an IPv6 address in any text form, with an interface zone or without. Not
// whatever QHostAddress parses: it takes any text after a "%" as the zone,
// white space included, which would put a second server on the line of
// timesyncd.conf.
bool relmoIsHostNameOrAddress(const QString& text)
{
    return !text.isEmpty() && fitsTimeConfigRule(QStringLiteral("ntpAddress1"), text);
}

// Values from a client are checked before anything runs, and a request with
// one that does not pass is refused whole (false, logged, kept as the
// message): a time zone outside the table would be stored yet never set, an
// NTP server with white space or a line feed could add settings to
// timesyncd.conf, and a date-time that is not ISO text could reach
// timedatectl as an option ("-H host"). Passing values as separate
// arguments alone does not stop the last.
QString RelmoConfig::refusedTimeValue(const OAITimeConfig& config) const
{
    if (config.is_time_zone_Set() && !config.getTimeZone().isEmpty() && relmoTimeZoneFor(config.getTimeZone()).isEmpty())
        return QStringLiteral("time zone not in the list: %1").arg(config.getTimeZone());
    const QString ntp[2] = {config.getNtpAddress1(), config.getNtpAddress2()};
    for (const QString& address : ntp) {
        if (!address.isEmpty() && !relmoIsHostNameOrAddress(address))
            return QStringLiteral("NTP server is not a host name or address: %1").arg(address);
    }
    if (!config.getDateTime().isEmpty()) {
        const QDateTime when = parseIsoDateTime(config.getDateTime());
        if (!when.isValid())
            return QStringLiteral("date and time not in ISO form (yyyy-MM-ddThh:mm:ss): %1").arg(config.getDateTime());
        // Sounder: an offset can carry a text of the years 1000 to 9999 out of
        // them ("9999-12-31T23:59:59-00:01"); the instant must stay inside,
        // in UTC and in the local form timedatectl is handed.
        if (!withinStatedYears(when))
            return QStringLiteral("date and time outside the years 1000 to 9999 once its offset is applied: %1")
                .arg(config.getDateTime());
    }
    return QString();
}

QStringList RelmoConfig::refusedStoredTimeValues(QJsonObject& stored) const
{
    QStringList refused;
    for (const QString& key : {QStringLiteral("timeZone"), QStringLiteral("ntpAddress1"), QStringLiteral("ntpAddress2"),
                              QStringLiteral("dateTime")}) {
        if (!stored.value(key).isString())
            continue; // absent, or of another type: the record's read has the rule for that
        OAITimeConfig alone;
        alone.fromJsonObject(QJsonObject{{key, stored.value(key)}});
        const QString reason = refusedTimeValue(alone);
        if (reason.isEmpty())
            continue;
        stored.remove(key);
        refused.append(key + QStringLiteral(": ") + reason);
    }
    return refused;
}

QString RelmoConfig::timeConfigMessage() const
{
    QMutexLocker locker(&m_messageLock);
    return m_timeConfigMessage;
}

bool RelmoConfig::setTimeConfig(const OAITimeConfig& request, QString* notApplied)
{
    if (notApplied)
        notApplied->clear();
    OAITimeConfig merged = timeConfig();
    // Sounder: a date and time is a command of this request alone; one left in
    // the store (a hand-edited file) is never set again by a later write.
    merged.setDateTime(QString(""));
    if (request.is_mode_Set())
        merged.setMode(request.getMode());
    if (request.is_time_zone_Set())
        merged.setTimeZone(request.getTimeZone());
    if (request.is_ntp_address1_Set())
        merged.setNtpAddress1(request.getNtpAddress1());
    if (request.is_ntp_address2_Set())
        merged.setNtpAddress2(request.getNtpAddress2());
    if (request.is_date_time_Set())
        merged.setDateTime(request.getDateTime());

    // Only the members the request sets are checked: a stored value is the
    // load's to replace, and never blocks a write of the others.
    const QString refused = refusedTimeValue(request);
    {
        QMutexLocker locker(&m_messageLock);
        m_timeConfigMessage = refused;
    }
    if (!refused.isEmpty()) {
        // A refusal changes no record: its reason goes to the caller and the log only.
        qWarning().noquote() << "setTimeConfig: refused," << refused;
        return false;
    }
    // The record says what was asked, whatever the host took of it; what it
    // did not take goes to the caller.
    const QString failed = doTimeConfig(merged);
    if (notApplied && !failed.isEmpty())
        *notApplied = QStringLiteral("stored as sent, but not applied to the host in full: ") + failed;
    merged.setDateTime(QString(""));
    return insert(merged);
}

QString RelmoConfig::unitSerialNumber() const
{
    const QString hook = QStringLiteral("serialNumber");
    if (m_options.contains(hook))
        return m_options.value(hook).toString();
    return zuk::SysStatus::ndiRelmoSerialNumber().toString();
}

QString RelmoConfig::timesyncdConfPath() const
{
    const QString path = m_options.value(QStringLiteral("timesyncdConfPath")).toString();
    return path.isEmpty() ? QStringLiteral("/etc/systemd/timesyncd.conf") : path;
}

namespace {
QMutex s_runnerLock;
RelmoConfig::CommandRunner s_runner;
} // namespace

void RelmoConfig::setCommandRunner(CommandRunner runner)
{
    QMutexLocker locker(&s_runnerLock);
    s_runner = std::move(runner);
}

int RelmoConfig::runCommand(const QString& program, const QStringList& arguments, QString* output)
{
    CommandRunner runner;
    {
        QMutexLocker locker(&s_runnerLock);
        runner = s_runner;
    }
    if (output)
        output->clear();
    if (runner)
        return runner(program, arguments);
    // As QProcess::execute (its output goes on to the service's own), but
    // what the command writes to its error channel is kept for the answer.
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) {
        if (output)
            *output = process.errorString();
        return -2;
    }
    process.waitForFinished(-1);
    if (output)
        *output = QString::fromLocal8Bit(process.readAllStandardError()).simplified().left(300);
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

namespace {

// One step of applying a time configuration: what the host holds once it
// is done, and the command that does it (none for the file).
struct TimeStep
{
    QString holds;
    QString program;
    QStringList arguments;
};

QString commandText(const TimeStep& step)
{
    return QStringList(QStringList{step.program} + step.arguments).join(QLatin1Char(' '));
}

QString exitReason(int code, const QString& output)
{
    QString reason;
    if (code == -2)
        reason = QStringLiteral("could not be started");
    else if (code == -1)
        reason = QStringLiteral("crashed");
    else
        reason = QStringLiteral("exit code %1").arg(code);
    return output.isEmpty() ? reason : reason + QStringLiteral(": ") + output;
}

} // namespace

QString RelmoConfig::doTimeConfig(const OAITimeConfig& config)
{
    if (unitSerialNumber().isEmpty()) {
        qInfo() << "doTimeConfig: skipped due to being a dev system (no serial number)";
        return QString();
    }
    // Checked once more, member by member: a value the rules refuse is not
    // applied (a zone stays, an NTP server goes as an empty address, a time
    // is not set), and the others are.
    QJsonObject checked = config.asJsonObject();
    const QStringList refused = refusedStoredTimeValues(checked);
    if (!refused.isEmpty())
        qWarning().noquote() << "doTimeConfig: not applied:" << refused.join(QStringLiteral("; "));
    OAITimeConfig applied;
    applied.fromJsonObject(checked);

    const QString timedatectl = QStringLiteral("timedatectl");
    QList<TimeStep> steps;
    const QString zone = relmoTimeZoneFor(applied.getTimeZone());
    if (!zone.isEmpty())
        steps.append({QStringLiteral("time zone %1").arg(zone), timedatectl, {QStringLiteral("set-timezone"), zone}});
    steps.append({QStringLiteral("NTP off"), timedatectl, {QStringLiteral("set-ntp"), QStringLiteral("false")}});
    const bool manual = applied.getMode().asJson() == QLatin1String("Manual");
    if (manual) {
        if (!applied.getDateTime().isEmpty()) {
            // The checked ISO text, in the local form timedatectl reads.
            const QString when = parseIsoDateTime(applied.getDateTime())
                                     .toLocalTime()
                                     .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
            steps.append({QStringLiteral("clock set to %1").arg(when), timedatectl, {QStringLiteral("set-time"), when}});
        }
    } else {
        steps.append({QStringLiteral("NTP servers in %1").arg(timesyncdConfPath()), QString(), {}});
        steps.append({QStringLiteral("NTP on"), timedatectl, {QStringLiteral("set-ntp"), QStringLiteral("true")}});
        steps.append({QStringLiteral("systemd-timesyncd started"), QStringLiteral("systemctl"),
                      {QStringLiteral("start"), QStringLiteral("systemd-timesyncd")}});
    }

    // Sounder: a step that fails is reported (to the log and the caller), not
    // passed over; the steps after a failed command are not run, so that the
    // host holds exactly the steps done before it.
    QStringList done;
    QString fileFailure;
    QString failure;
    for (int i = 0; i < steps.size(); ++i) {
        const TimeStep& step = steps.at(i);
        if (step.program.isEmpty()) {
            QFile file(timesyncdConfPath());
            const QString text =
                QStringLiteral("[Time]\nNTP=%1 %2\n").arg(applied.getNtpAddress1(), applied.getNtpAddress2());
            const QByteArray bytes = text.toLocal8Bit();
            // As the steps go on without it, NTP runs with the servers the file held before.
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
                || !file.flush())
                fileFailure = QStringLiteral("writing the NTP servers to %1 failed (%2), so NTP runs with the "
                                             "servers the file held before")
                                  .arg(timesyncdConfPath(), file.errorString());
            else
                done.append(step.holds);
            continue;
        }
        QString output;
        const int code = runCommand(step.program, step.arguments, &output);
        if (code == 0) {
            done.append(step.holds);
            continue;
        }
        QStringList left;
        for (int k = i + 1; k < steps.size(); ++k)
            left.append(steps.at(k).program.isEmpty() ? steps.at(k).holds
                                                      : QStringLiteral("\"%1\"").arg(commandText(steps.at(k))));
        failure = QStringLiteral("\"%1\" failed (%2). ").arg(commandText(step), exitReason(code, output));
        failure += done.isEmpty() ? QStringLiteral("The host is left as it was")
                                  : QStringLiteral("The host holds what was done before it: %1")
                                        .arg(done.join(QStringLiteral(", ")));
        failure += left.isEmpty() ? QStringLiteral(".")
                                  : QStringLiteral("; not done: %1.").arg(left.join(QStringLiteral(", ")));
        break;
    }
    if (!fileFailure.isEmpty())
        failure = failure.isEmpty() ? fileFailure + QLatin1Char('.') : fileFailure + QStringLiteral("; ") + failure;
    if (failure.isEmpty())
        return QString();
    qWarning().noquote() << "doTimeConfig: not applied to the host in full:" << failure;
    return failure;
}
