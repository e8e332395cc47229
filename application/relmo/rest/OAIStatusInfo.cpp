// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIStatusInfo.h"

namespace OpenAPI {

// Keeps one status gauge as fourteen optional fields and converts it to and from JSON. Each field
// is a value with two flags: a setter stores the value and raises the set flag, while reading JSON
// hands the value and both flags to readField. On the way out asJsonObject adds only the fields
// that count as present, and isSet applies the same tests, so the two must change together. State
// and graph history are judged by their content and not by their own set flags. A new gauge has
// zeroed numbers and lowered flags.
OAIStatusInfo::OAIStatusInfo()
    : m_upper_bound_good(0.0),
      m_upper_bound_good_isSet(false),
      m_upper_bound_good_isValid(false),
      m_upper_bound_maybe(0.0),
      m_upper_bound_maybe_isSet(false),
      m_upper_bound_maybe_isValid(false),
      m_value_isSet(false),
      m_value_isValid(false),
      m_label_isSet(false),
      m_label_isValid(false),
      m_extra_value_isSet(false),
      m_extra_value_isValid(false),
      m_extra_label_isSet(false),
      m_extra_label_isValid(false),
      m_state_isSet(false),
      m_state_isValid(false),
      m_stats_average(0.0),
      m_stats_average_isSet(false),
      m_stats_average_isValid(false),
      m_stats_minimum(0.0),
      m_stats_minimum_isSet(false),
      m_stats_minimum_isValid(false),
      m_stats_maximum(0.0),
      m_stats_maximum_isSet(false),
      m_stats_maximum_isValid(false),
      m_graph_bins(0),
      m_graph_bins_isSet(false),
      m_graph_bins_isValid(false),
      m_graph_lower_bound(0.0),
      m_graph_lower_bound_isSet(false),
      m_graph_lower_bound_isValid(false),
      m_graph_upper_bound(0.0),
      m_graph_upper_bound_isSet(false),
      m_graph_upper_bound_isValid(false),
      m_graph_history_isSet(false),
      m_graph_history_isValid(false)
{
    // Lowers the same flags once more; the numbers keep the zeros from the list above, because
    // initializeModel leaves values alone.
    initializeModel();
}

// The delegation finishes first, so parsing starts from zeroed numbers and lowered flags.
OAIStatusInfo::OAIStatusInfo(const QString &json)
    : OAIStatusInfo()
{
    // The members exist by now. A virtual call made from here lands on the overrides of this
    // class, even if the object is being built as part of a derived one.
    this->fromJson(json);
}

OAIStatusInfo::~OAIStatusInfo() = default;

// Lowers the flags but keeps the values, so it is not a full clear: a bound of 70.0 would stay
// stored and merely count as unset. A non-empty graph history would even still be written, since
// asJsonObject looks at the list and not at its flag. Only the default constructor calls this,
// when the values are fresh.
void OAIStatusInfo::initializeModel()
{
    m_upper_bound_good_isSet = false;
    m_upper_bound_good_isValid = false;
    m_upper_bound_maybe_isSet = false;
    m_upper_bound_maybe_isValid = false;
    m_value_isSet = false;
    m_value_isValid = false;
    m_label_isSet = false;
    m_label_isValid = false;
    m_extra_value_isSet = false;
    m_extra_value_isValid = false;
    m_extra_label_isSet = false;
    m_extra_label_isValid = false;
    m_state_isSet = false;
    m_state_isValid = false;
    m_stats_average_isSet = false;
    m_stats_average_isValid = false;
    m_stats_minimum_isSet = false;
    m_stats_minimum_isValid = false;
    m_stats_maximum_isSet = false;
    m_stats_maximum_isValid = false;
    m_graph_bins_isSet = false;
    m_graph_bins_isValid = false;
    m_graph_lower_bound_isSet = false;
    m_graph_lower_bound_isValid = false;
    m_graph_upper_bound_isSet = false;
    m_graph_upper_bound_isValid = false;
    m_graph_history_isSet = false;
    m_graph_history_isValid = false;
}

// Keep the order: beginRead, then one readField per field, then the constraints.
void OAIStatusInfo::fromJsonObject(const QJsonObject &json)
{
    beginRead();
    // The key is spelt in camel case as in the JSON, unlike the member. A misspelt key still
    // compiles and would simply look up the wrong name. The two flags are both bool, so swapping
    // them would compile as well; the set flag goes before the valid flag in each call.
    readField(json, QStringLiteral("upperBoundGood"), m_upper_bound_good, m_upper_bound_good_isSet, m_upper_bound_good_isValid);
    readField(json, QStringLiteral("upperBoundMaybe"), m_upper_bound_maybe, m_upper_bound_maybe_isSet, m_upper_bound_maybe_isValid);
    readField(json, QStringLiteral("value"), m_value, m_value_isSet, m_value_isValid);
    readField(json, QStringLiteral("label"), m_label, m_label_isSet, m_label_isValid);
    readField(json, QStringLiteral("extraValue"), m_extra_value, m_extra_value_isSet, m_extra_value_isValid);
    readField(json, QStringLiteral("extraLabel"), m_extra_label, m_extra_label_isSet, m_extra_label_isValid);
    readField(json, QStringLiteral("state"), m_state, m_state_isSet, m_state_isValid);
    readField(json, QStringLiteral("statsAverage"), m_stats_average, m_stats_average_isSet, m_stats_average_isValid);
    readField(json, QStringLiteral("statsMinimum"), m_stats_minimum, m_stats_minimum_isSet, m_stats_minimum_isValid);
    readField(json, QStringLiteral("statsMaximum"), m_stats_maximum, m_stats_maximum_isSet, m_stats_maximum_isValid);
    readField(json, QStringLiteral("graphBins"), m_graph_bins, m_graph_bins_isSet, m_graph_bins_isValid);
    readField(json, QStringLiteral("graphLowerBound"), m_graph_lower_bound, m_graph_lower_bound_isSet, m_graph_lower_bound_isValid);
    readField(json, QStringLiteral("graphUpperBound"), m_graph_upper_bound, m_graph_upper_bound_isSet, m_graph_upper_bound_isValid);
    readField(json, QStringLiteral("graphHistory"), m_graph_history, m_graph_history_isSet, m_graph_history_isValid);
    // Comes after the last field, so that it works on the complete new gauge and not on a mix of
    // old and new values.
    this->applyMinMaxConstraints();
}

// An absent field gives no key at all, neither null nor zero. A new gauge yields an empty object;
// after setUpperBoundGood(0.0) the result has the key upperBoundGood, although the stored number
// was 0.0 before the call too.
QJsonObject OAIStatusInfo::asJsonObject() const
{
    QJsonObject obj;
    // The leading :: makes the compiler pick the conversion functions of the namespace, even if a
    // base class has a member of the same name.
    if (m_upper_bound_good_isSet)
        obj.insert(QStringLiteral("upperBoundGood"), ::OpenAPI::toJsonValue(m_upper_bound_good));
    if (m_upper_bound_maybe_isSet)
        obj.insert(QStringLiteral("upperBoundMaybe"), ::OpenAPI::toJsonValue(m_upper_bound_maybe));
    if (m_value_isSet)
        obj.insert(QStringLiteral("value"), ::OpenAPI::toJsonValue(m_value));
    if (m_label_isSet)
        obj.insert(QStringLiteral("label"), ::OpenAPI::toJsonValue(m_label));
    if (m_extra_value_isSet)
        obj.insert(QStringLiteral("extraValue"), ::OpenAPI::toJsonValue(m_extra_value));
    if (m_extra_label_isSet)
        obj.insert(QStringLiteral("extraLabel"), ::OpenAPI::toJsonValue(m_extra_label));
    // Asks the state object itself and not m_state_isSet, so after setState the key appears only
    // if the state that was passed in counts as set.
    if (m_state.isSet())
        obj.insert(QStringLiteral("state"), ::OpenAPI::toJsonValue(m_state));
    if (m_stats_average_isSet)
        obj.insert(QStringLiteral("statsAverage"), ::OpenAPI::toJsonValue(m_stats_average));
    if (m_stats_minimum_isSet)
        obj.insert(QStringLiteral("statsMinimum"), ::OpenAPI::toJsonValue(m_stats_minimum));
    if (m_stats_maximum_isSet)
        obj.insert(QStringLiteral("statsMaximum"), ::OpenAPI::toJsonValue(m_stats_maximum));
    if (m_graph_bins_isSet)
        obj.insert(QStringLiteral("graphBins"), ::OpenAPI::toJsonValue(m_graph_bins));
    if (m_graph_lower_bound_isSet)
        obj.insert(QStringLiteral("graphLowerBound"), ::OpenAPI::toJsonValue(m_graph_lower_bound));
    if (m_graph_upper_bound_isSet)
        obj.insert(QStringLiteral("graphUpperBound"), ::OpenAPI::toJsonValue(m_graph_upper_bound));
    // An empty history is left out, even when m_graph_history_isSet is true. A reader of the JSON
    // cannot tell an empty history from one that was not given.
    if (!m_graph_history.isEmpty())
        obj.insert(QStringLiteral("graphHistory"), ::OpenAPI::toJsonValue(m_graph_history));
    return obj;
}

// Returns 0.0 both for a gauge without this bound and for one whose bound was set to zero;
// is_upper_bound_good_Set tells them apart.
double OAIStatusInfo::getUpperBoundGood() const
{
    return m_upper_bound_good;
}

void OAIStatusInfo::setUpperBoundGood(const double &upper_bound_good)
{
    m_upper_bound_good = upper_bound_good;
    // It is the call, and not a change of the number, that makes the field present, so the flag
    // goes up even if the value stays the same. The setters offer no way to lower it again.
    m_upper_bound_good_isSet = true;
}

bool OAIStatusInfo::is_upper_bound_good_Set() const
{
    return m_upper_bound_good_isSet;
}

// The setters leave the valid flags alone, so a gauge filled by setters alone reports false here
// although its fields are set. Use is_upper_bound_good_Set to ask whether there is a value to
// write.
bool OAIStatusInfo::is_upper_bound_good_Valid() const
{
    return m_upper_bound_good_isValid;
}

double OAIStatusInfo::getUpperBoundMaybe() const
{
    return m_upper_bound_maybe;
}

// Not compared with the other bound: with 70.0 stored as good, a maybe of 50.0 is accepted as it
// is. Keeping the two in order is up to the caller.
void OAIStatusInfo::setUpperBoundMaybe(const double &upper_bound_maybe)
{
    m_upper_bound_maybe = upper_bound_maybe;
    m_upper_bound_maybe_isSet = true;
}

bool OAIStatusInfo::is_upper_bound_maybe_Set() const
{
    return m_upper_bound_maybe_isSet;
}

bool OAIStatusInfo::is_upper_bound_maybe_Valid() const
{
    return m_upper_bound_maybe_isValid;
}

QString OAIStatusInfo::getValue() const
{
    return m_value;
}

// The reading is text, so it is not checked against the numeric bounds, and no state is derived
// from it. An empty text still marks the field as set.
void OAIStatusInfo::setValue(const QString &value)
{
    m_value = value;
    m_value_isSet = true;
}

bool OAIStatusInfo::is_value_Set() const
{
    return m_value_isSet;
}

bool OAIStatusInfo::is_value_Valid() const
{
    return m_value_isValid;
}

QString OAIStatusInfo::getLabel() const
{
    return m_label;
}

void OAIStatusInfo::setLabel(const QString &label)
{
    m_label = label;
    m_label_isSet = true;
}

bool OAIStatusInfo::is_label_Set() const
{
    return m_label_isSet;
}

bool OAIStatusInfo::is_label_Valid() const
{
    return m_label_isValid;
}

QString OAIStatusInfo::getExtraValue() const
{
    return m_extra_value;
}

// Independent of the extra label: setting only this one writes extraValue without extraLabel.
void OAIStatusInfo::setExtraValue(const QString &extra_value)
{
    m_extra_value = extra_value;
    m_extra_value_isSet = true;
}

bool OAIStatusInfo::is_extra_value_Set() const
{
    return m_extra_value_isSet;
}

bool OAIStatusInfo::is_extra_value_Valid() const
{
    return m_extra_value_isValid;
}

QString OAIStatusInfo::getExtraLabel() const
{
    return m_extra_label;
}

void OAIStatusInfo::setExtraLabel(const QString &extra_label)
{
    m_extra_label = extra_label;
    m_extra_label_isSet = true;
}

bool OAIStatusInfo::is_extra_label_Set() const
{
    return m_extra_label_isSet;
}

bool OAIStatusInfo::is_extra_label_Valid() const
{
    return m_extra_label_isValid;
}

OAIStatusState OAIStatusInfo::getState() const
{
    return m_state;
}

void OAIStatusInfo::setState(const OAIStatusState &state)
{
    m_state = state;
    m_state_isSet = true;
}

// True after setState whatever the state holds, so it can be true while asJsonObject omits the key
// and isSet ignores the state.
bool OAIStatusInfo::is_state_Set() const
{
    return m_state_isSet;
}

bool OAIStatusInfo::is_state_Valid() const
{
    return m_state_isValid;
}

double OAIStatusInfo::getStatsAverage() const
{
    return m_stats_average;
}

// Stored as given and not worked out from the graph history, so a caller who replaces the history
// has to update the average, minimum and maximum as well.
void OAIStatusInfo::setStatsAverage(const double &stats_average)
{
    m_stats_average = stats_average;
    m_stats_average_isSet = true;
}

bool OAIStatusInfo::is_stats_average_Set() const
{
    return m_stats_average_isSet;
}

bool OAIStatusInfo::is_stats_average_Valid() const
{
    return m_stats_average_isValid;
}

double OAIStatusInfo::getStatsMinimum() const
{
    return m_stats_minimum;
}

// Does not look at the maximum, so the two can be set in either order.
void OAIStatusInfo::setStatsMinimum(const double &stats_minimum)
{
    m_stats_minimum = stats_minimum;
    m_stats_minimum_isSet = true;
}

bool OAIStatusInfo::is_stats_minimum_Set() const
{
    return m_stats_minimum_isSet;
}

bool OAIStatusInfo::is_stats_minimum_Valid() const
{
    return m_stats_minimum_isValid;
}

double OAIStatusInfo::getStatsMaximum() const
{
    return m_stats_maximum;
}

void OAIStatusInfo::setStatsMaximum(const double &stats_maximum)
{
    m_stats_maximum = stats_maximum;
    m_stats_maximum_isSet = true;
}

bool OAIStatusInfo::is_stats_maximum_Set() const
{
    return m_stats_maximum_isSet;
}

bool OAIStatusInfo::is_stats_maximum_Valid() const
{
    return m_stats_maximum_isValid;
}

qint32 OAIStatusInfo::getGraphBins() const
{
    return m_graph_bins;
}

// Changes the count only. The history list is not resized: after setGraphBins(60) a list of three
// values still has three.
void OAIStatusInfo::setGraphBins(const qint32 &graph_bins)
{
    m_graph_bins = graph_bins;
    m_graph_bins_isSet = true;
}

bool OAIStatusInfo::is_graph_bins_Set() const
{
    return m_graph_bins_isSet;
}

bool OAIStatusInfo::is_graph_bins_Valid() const
{
    return m_graph_bins_isValid;
}

double OAIStatusInfo::getGraphLowerBound() const
{
    return m_graph_lower_bound;
}

// Takes any double, negative ones included, and does not compare it with the upper bound; a
// reversed pair such as 100.0 and 0.0 is kept as given.
void OAIStatusInfo::setGraphLowerBound(const double &graph_lower_bound)
{
    m_graph_lower_bound = graph_lower_bound;
    m_graph_lower_bound_isSet = true;
}

bool OAIStatusInfo::is_graph_lower_bound_Set() const
{
    return m_graph_lower_bound_isSet;
}

bool OAIStatusInfo::is_graph_lower_bound_Valid() const
{
    return m_graph_lower_bound_isValid;
}

double OAIStatusInfo::getGraphUpperBound() const
{
    return m_graph_upper_bound;
}

void OAIStatusInfo::setGraphUpperBound(const double &graph_upper_bound)
{
    m_graph_upper_bound = graph_upper_bound;
    m_graph_upper_bound_isSet = true;
}

bool OAIStatusInfo::is_graph_upper_bound_Set() const
{
    return m_graph_upper_bound_isSet;
}

bool OAIStatusInfo::is_graph_upper_bound_Valid() const
{
    return m_graph_upper_bound_isValid;
}

// Returns a QList by value, which Qt shares until one side is modified, so the call is cheap and
// edits to the result do not reach the gauge.
QList<double> OAIStatusInfo::getGraphHistory() const
{
    return m_graph_history;
}

void OAIStatusInfo::setGraphHistory(const QList<double> &graph_history)
{
    m_graph_history = graph_history;
    m_graph_history_isSet = true;
}

// Can be true for an empty list, so it does not say whether graphHistory will be in the JSON.
bool OAIStatusInfo::is_graph_history_Set() const
{
    return m_graph_history_isSet;
}

bool OAIStatusInfo::is_graph_history_Valid() const
{
    return m_graph_history_isValid;
}

// True as soon as one field would be written by asJsonObject. An enclosing record relies on this:
// OAIStatus_networkUsage leaves out a gauge that answers false. A field added to one of the two
// methods but not to the other would get lost or produce an empty object there.
bool OAIStatusInfo::isSet() const
{
    return m_upper_bound_good_isSet
        || m_upper_bound_maybe_isSet
        || m_value_isSet
        || m_label_isSet
        || m_extra_value_isSet
        || m_extra_label_isSet
        || m_state.isSet()
        || m_stats_average_isSet
        || m_stats_minimum_isSet
        || m_stats_maximum_isSet
        || m_graph_bins_isSet
        || m_graph_lower_bound_isSet
        || m_graph_upper_bound_isSet
        || !m_graph_history.isEmpty();
}

}  // namespace OpenAPI
