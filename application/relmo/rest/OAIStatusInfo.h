// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

#include "OAIHelpers.h"
#include "OAIObject.h"
#include "OAIStatusState.h"

namespace OpenAPI {

// One status gauge.
class OAIStatusInfo : public OAIRecord {
public:
    // Gives a gauge that counts as unset and serialises to an empty object.
    OAIStatusInfo();
    explicit OAIStatusInfo(const QString &json);
    ~OAIStatusInfo() override;

    QJsonObject asJsonObject() const override;
    // Public, so an existing gauge can be read into again, and not just one that the QString
    // constructor has just made.
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    // The two bounds are separate optional numbers; a gauge may have one, both or neither.
    double getUpperBoundGood() const;
    void setUpperBoundGood(const double &upper_bound_good);
    bool is_upper_bound_good_Set() const;
    bool is_upper_bound_good_Valid() const;

    double getUpperBoundMaybe() const;
    void setUpperBoundMaybe(const double &upper_bound_maybe);
    bool is_upper_bound_maybe_Set() const;
    bool is_upper_bound_maybe_Valid() const;

    // Text, unlike the bounds and statistics, so a reader that wants to compare it with them has
    // to convert it first.
    QString getValue() const;
    void setValue(const QString &value);
    bool is_value_Set() const;
    bool is_value_Valid() const;

    QString getLabel() const;
    void setLabel(const QString &label);
    bool is_label_Set() const;
    bool is_label_Valid() const;

    QString getExtraValue() const;
    void setExtraValue(const QString &extra_value);
    bool is_extra_value_Set() const;
    bool is_extra_value_Valid() const;

    QString getExtraLabel() const;
    void setExtraLabel(const QString &extra_label);
    bool is_extra_label_Set() const;
    bool is_extra_label_Valid() const;

    // An object of its own and not a bare enum value, because it also knows whether it is set;
    // asJsonObject depends on that.
    OAIStatusState getState() const;
    void setState(const OAIStatusState &state);
    bool is_state_Set() const;
    bool is_state_Valid() const;

    double getStatsAverage() const;
    void setStatsAverage(const double &stats_average);
    bool is_stats_average_Set() const;
    bool is_stats_average_Valid() const;

    double getStatsMinimum() const;
    void setStatsMinimum(const double &stats_minimum);
    bool is_stats_minimum_Set() const;
    bool is_stats_minimum_Valid() const;

    double getStatsMaximum() const;
    void setStatsMaximum(const double &stats_maximum);
    bool is_stats_maximum_Set() const;
    bool is_stats_maximum_Valid() const;

    // Signed, and the setter takes zero and negative counts without complaint, so check before
    // dividing by it.
    qint32 getGraphBins() const;
    void setGraphBins(const qint32 &graph_bins);
    bool is_graph_bins_Set() const;
    bool is_graph_bins_Valid() const;

    double getGraphLowerBound() const;
    void setGraphLowerBound(const double &graph_lower_bound);
    bool is_graph_lower_bound_Set() const;
    bool is_graph_lower_bound_Valid() const;

    double getGraphUpperBound() const;
    void setGraphUpperBound(const double &graph_upper_bound);
    bool is_graph_upper_bound_Set() const;
    bool is_graph_upper_bound_Valid() const;

    QList<double> getGraphHistory() const;
    void setGraphHistory(const QList<double> &graph_history);
    bool is_graph_history_Set() const;
    bool is_graph_history_Valid() const;

private:
    // For use on a fresh object: it resets flags, not values.
    void initializeModel();

    // A new field needs more than its three members here: add it to the constructor list,
    // initializeModel, fromJsonObject, asJsonObject and isSet too. Members are initialised in the
    // order declared here, whatever order the constructor lists them in, so keep both the same.
    double m_upper_bound_good;
    bool m_upper_bound_good_isSet;
    bool m_upper_bound_good_isValid;

    double m_upper_bound_maybe;
    bool m_upper_bound_maybe_isSet;
    bool m_upper_bound_maybe_isValid;

    QString m_value;
    bool m_value_isSet;
    bool m_value_isValid;

    QString m_label;
    bool m_label_isSet;
    bool m_label_isValid;

    QString m_extra_value;
    bool m_extra_value_isSet;
    bool m_extra_value_isValid;

    QString m_extra_label;
    bool m_extra_label_isSet;
    bool m_extra_label_isValid;

    // Carries its own notion of being set beside the flag below. Output follows the object,
    // is_state_Set follows the flag, and the two may differ.
    OAIStatusState m_state;
    bool m_state_isSet;
    bool m_state_isValid;

    double m_stats_average;
    bool m_stats_average_isSet;
    bool m_stats_average_isValid;

    double m_stats_minimum;
    bool m_stats_minimum_isSet;
    bool m_stats_minimum_isValid;

    double m_stats_maximum;
    bool m_stats_maximum_isSet;
    bool m_stats_maximum_isValid;

    qint32 m_graph_bins;
    bool m_graph_bins_isSet;
    bool m_graph_bins_isValid;

    double m_graph_lower_bound;
    bool m_graph_lower_bound_isSet;
    bool m_graph_lower_bound_isValid;

    double m_graph_upper_bound;
    bool m_graph_upper_bound_isSet;
    bool m_graph_upper_bound_isValid;

    // The list's being non-empty decides whether it is written; the set flag only feeds
    // is_graph_history_Set.
    QList<double> m_graph_history;
    bool m_graph_history_isSet;
    bool m_graph_history_isValid;
};

}  // namespace OpenAPI

// Makes the gauge usable in a QVariant; the macro has to stay outside the namespace.
Q_DECLARE_METATYPE(OpenAPI::OAIStatusInfo)
