// Enumerations on their own and as record fields.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "OAIBank.h"
#include "OAIBankMode.h"
#include "OAIRateType.h"
#include "OAIVideoDevice.h"
#include "record_table.h"

using namespace OpenAPI;

namespace {

TEST(Enumeration, MatchesWholeTextIgnoringCaseOnly)
{
    OAIBankMode mode;
    // Zero is the state before any value; the enumerators that stand for a text begin at 1, as the
    // loops over the enumeration table show.
    EXPECT_EQ(mode.getValue(), 0);
    EXPECT_FALSE(mode.isSet());
    EXPECT_FALSE(mode.isValid());
    // The leading blank is tried on a new enumeration first, where a wrong match would show in the
    // set flag. The loop further down can only show it as a changed value.
    mode.fromJson(" bankmode4k");
    EXPECT_FALSE(mode.isSet());
    mode.fromJson("bankmode4k");
    EXPECT_EQ(mode.getValue(), OAIBankMode::BankMode4K);
    EXPECT_TRUE(mode.isSet());
    EXPECT_TRUE(mode.isValid());
    // Prefixes, added blanks and the empty text match nothing, and an enumeration that holds a
    // value keeps it.
    for (const char *text : {" bankmode4k", "bankmode4k ", "BankMode", "BankMode4", ""}) {
        mode.fromJson(text);
        EXPECT_EQ(mode.getValue(), OAIBankMode::BankMode4K) << text;
    }

    OAIRateType rate;
    rate.fromJson("ntsc fractional");
    EXPECT_EQ(rate.getValue(), OAIRateType::NTSC_Fractional);
    // Output uses the spelling of the schema whatever the case of the input was, and that text can
    // hold a blank where the enumerator has an underscore.
    EXPECT_EQ(rate.asJson(), "NTSC Fractional");
    OAIRateType fromCtor(QStringLiteral("PAL"));
    EXPECT_EQ(fromCtor.getValue(), OAIRateType::PAL);
}

// Letter case is that of A to Z alone: a sign that Unicode case folding
// takes for a letter (the Kelvin sign for K, the long s for s) matches no
// text, in every enumeration that has the letter.
TEST(Enumeration, MatchesAsciiLetterCaseOnly)
{
    int tried = 0;
    for (const EnumEntry &e : enumTable()) {
        for (int value = 1; value <= e.count; ++value) {
            // The text is taken from the enumeration itself, so a new enumerator in the table is
            // covered without a list to maintain here.
            auto probe = e.make();
            e.setValue(*probe, value);
            const QString text = probe->asJson();
            SCOPED_TRACE(text.toStdString());
            for (const auto &swap : {std::make_pair(QChar('k'), QChar(0x212A)), std::make_pair(QChar('s'), QChar(0x017F))}) {
                const int at = text.indexOf(swap.first, 0, Qt::CaseInsensitive);
                if (at < 0)
                    continue;
                QString folded = text;
                // A comparison that folds case by Unicode rules would equate U+212A with k and
                // U+017F with s, and the altered text would then match.
                folded[at] = swap.second;
                auto fresh = e.make();
                fresh->fromJsonValue(QJsonValue(folded));
                EXPECT_FALSE(fresh->isSet()) << folded.toStdString();
                ++tried;
            }
            // The counterpart: pure changes of A to Z must still find the same value, so a strict
            // comparison would fail here.
            auto lower = e.make();
            lower->fromJsonValue(QJsonValue(text.toLower()));
            EXPECT_EQ(e.value(*lower), value);
            auto upper = e.make();
            upper->fromJsonValue(QJsonValue(text.toUpper()));
            EXPECT_EQ(e.value(*upper), value);
        }
    }
    // Texts without k or s are skipped, so this count makes sure that the loop tested something.
    EXPECT_GT(tried, 10);
}

// initializeModel() puts an enumeration back into the state of a new one.
struct BankModeProbe : OAIBankMode {
    using OAIBankMode::initializeModel;
};

TEST(Enumeration, InitializeModelClearsValueAndFlags)
{
    // The probe names initializeModel in its public part, which lets the test call it directly.
    BankModeProbe mode;
    mode.fromJson("BankModeVideoPlusKey");
    ASSERT_EQ(mode.getValue(), OAIBankMode::BankModeVideoPlusKey);
    mode.initializeModel();
    EXPECT_EQ(mode.getValue(), 0);
    EXPECT_FALSE(mode.isSet());
    EXPECT_FALSE(mode.isValid());
    EXPECT_EQ(mode.asJsonValue(), QJsonValue(QString()));
}

TEST(Enumeration, NonStringJsonChangesNothing)
{
    for (const EnumEntry &e : enumTable()) {
        SCOPED_TRACE(e.schema);
        for (const QJsonValue &v : {QJsonValue(1), QJsonValue(true), QJsonValue(), QJsonValue(QJsonValue::Undefined),
                                    QJsonValue(QJsonArray{"x"}), QJsonValue(QJsonObject{{"a", 1}})}) {
            // A new enumeration must stay wholly unset. The held one below starts from the last
            // enumerator, so a reset or a numeric read such as 1 would be noticed.
            auto fresh = e.make();
            fresh->fromJsonValue(v);
            EXPECT_FALSE(fresh->isSet());
            EXPECT_FALSE(fresh->isValid());
            EXPECT_EQ(e.value(*fresh), 0);

            auto held = e.make();
            e.setValue(*held, e.count);
            held->fromJsonValue(v);
            EXPECT_EQ(e.value(*held), e.count);
            EXPECT_TRUE(held->isSet());
        }
        auto en = e.make();
        // An enumeration has no range to clamp to, so it never reports a change.
        EXPECT_FALSE(e.applyMinMaxConstraints(*en));
    }
}

TEST(Enumeration, SetValueSetsButDoesNotValidate)
{
    OAIBankMode mode;
    mode.setValue(OAIBankMode::BankMode4K);
    EXPECT_EQ(mode.asJson(), "BankMode4K");
    EXPECT_TRUE(mode.isSet());
    // Only reading a known text turns the valid flag on; a value set in code is written all the
    // same.
    EXPECT_FALSE(mode.isValid());

    OAIBankMode zero;
    // Setting even the zero value counts as set, so the enclosing record writes the key with an
    // empty string instead of leaving it out.
    zero.setValue(OAIBankMode::INVALID_VALUE_OPENAPI_GENERATED);
    EXPECT_TRUE(zero.isSet());
    EXPECT_EQ(zero.asJsonValue(), QJsonValue(QString()));
    OAIBank bank;
    bank.setMode(zero);
    EXPECT_EQ(bank.asJsonObject(), (QJsonObject{{"mode", ""}}));

    OAIBankMode copy = mode;  // copies value and flags
    EXPECT_EQ(copy.getValue(), OAIBankMode::BankMode4K);
    EXPECT_TRUE(copy.isSet());
    EXPECT_FALSE(copy.isValid());
}

TEST(Enumeration, RecordFieldKeepsValidValueOnUnknownText)
{
    OAIVideoDevice dev;
    dev.fromJsonObject(QJsonObject{{"direction", "directionnditosdi"}});
    EXPECT_EQ(dev.getDirection().getValue(), OAIDirection::DirectionNdiToSdi);
    EXPECT_EQ(dev.asJsonObject(), (QJsonObject{{"direction", "DirectionNdiToSdi"}}));

    // The unknown text leaves a valid value in the enumeration, so the record takes the read as
    // successful and both flags stay on.
    dev.fromJsonObject(QJsonObject{{"direction", "Sideways"}});
    EXPECT_EQ(dev.getDirection().getValue(), OAIDirection::DirectionNdiToSdi);
    EXPECT_TRUE(dev.is_direction_Set());
    EXPECT_TRUE(dev.is_direction_Valid());

    // Missing key: the record's flag goes off, the enumeration keeps its
    // value and own flags, so the record still writes it.
    dev.fromJsonObject(QJsonObject());
    EXPECT_FALSE(dev.is_direction_Set());
    EXPECT_TRUE(dev.is_direction_Valid());
    EXPECT_EQ(dev.asJsonObject(), (QJsonObject{{"direction", "DirectionNdiToSdi"}}));

    // A fresh record given an unknown text: field neither set nor valid.
    OAIVideoDevice fresh;
    // "NTSC" is only the beginning of two known texts and matches neither. With no earlier value
    // to keep, the field stays off, unlike the direction above.
    fresh.fromJsonObject(QJsonObject{{"rateType", "NTSC"}});
    EXPECT_FALSE(fresh.is_rate_type_Set());
    EXPECT_FALSE(fresh.is_rate_type_Valid());
    EXPECT_FALSE(fresh.isSet());
}

}  // namespace
