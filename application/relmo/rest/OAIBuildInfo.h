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

namespace OpenAPI {

// Particulars of the running build.
class OAIBuildInfo : public OAIRecord {
public:
    OAIBuildInfo();
    // Explicit, so that a QString is not silently taken for a record where one is expected.
    explicit OAIBuildInfo(const QString &json);
    ~OAIBuildInfo() override;

    QJsonObject asJsonObject() const override;
    // Replaces nothing outside the six fields and their flags.
    void fromJsonObject(const QJsonObject &json) override;
    bool isSet() const override;

    QString getDate() const;
    // Setters raise the set flag only; the valid flag is handed to the JSON reading alone.
    void setDate(const QString &date);
    bool is_date_Set() const;
    bool is_date_Valid() const;

    QString getTime() const;
    void setTime(const QString &time);
    bool is_time_Set() const;
    bool is_time_Valid() const;

    QString getRepoident() const;
    void setRepoident(const QString &repoident);
    bool is_repoident_Set() const;
    bool is_repoident_Valid() const;

    QString getBuildType() const;
    void setBuildType(const QString &build_type);
    bool is_build_type_Set() const;
    bool is_build_type_Valid() const;

    QString getAppVersion() const;
    void setAppVersion(const QString &app_version);
    bool is_app_version_Set() const;
    bool is_app_version_Valid() const;

    QString getQtVersion() const;
    void setQtVersion(const QString &qt_version);
    bool is_qt_version_Set() const;
    bool is_qt_version_Valid() const;

private:
    // Not virtual, and called from the constructor. It resets flags, not texts.
    void initializeModel();

    // Each field is a group of three: the text, whether it was given, and whether it was valid
    // when read. The bools have no default here, so the constructor must initialize them.
    QString m_date;
    bool m_date_isSet;
    bool m_date_isValid;

    QString m_time;
    bool m_time_isSet;
    bool m_time_isValid;

    QString m_repoident;
    bool m_repoident_isSet;
    bool m_repoident_isValid;

    QString m_build_type;
    bool m_build_type_isSet;
    bool m_build_type_isValid;

    QString m_app_version;
    bool m_app_version_isSet;
    bool m_app_version_isValid;

    QString m_qt_version;
    bool m_qt_version_isSet;
    bool m_qt_version_isValid;
};

}  // namespace OpenAPI

// Must stand outside the namespace and name the type in full. It lets the record be held in a
// QVariant, which needs the public default constructor, copying and destructor.
Q_DECLARE_METATYPE(OpenAPI::OAIBuildInfo)
