/*
 * Checks how three input validators grade text and, for the decimal one, how it repairs text.
 * Tables of text and expected result feed the parameterised tests, with Validate() doing the
 * grading, and single tests cover the blank and decimals options, the notation and the default
 * range. The NoBlank validators are put in the C locale, so the decimal separator is a point
 * whatever the machine's settings.
 */
#include <ui_toolkit/edit/FormattedIntValueValidator.h>
#include <ui_toolkit/edit/NoBlankDoubleValidator.h>
#include <ui_toolkit/edit/NoBlankIntValidator.h>

#include <gtest/gtest.h>

#include <QLocale>

#include <ostream>

using namespace Kvl::UiToolkit;

namespace {

struct ValidateCase {
    const char* input;
    QValidator::State state;
};

// GoogleTest prints a parameter through this operator; without one it would show the struct's raw
// bytes.
std::ostream& operator<<(std::ostream& out, const ValidateCase& c)
{
    return out << '"' << c.input << "\" -> " << int(c.state);
}

QValidator::State Validate(const QValidator& validator, const char* text)
{
    QString input = QString::fromUtf8(text);
    // validate() takes text and cursor by reference, so it gets local ones, with the cursor at the
    // end as after typing.
    int pos = input.size();
    return validator.validate(input, pos);
}

class NoBlankIntValidatorTest : public ::testing::TestWithParam<ValidateCase> {};

// Stricter than QIntValidator: "" is Invalid instead of Intermediate, and "0" is refused although
// it lies within -10 to 100. A line edit rejects typing that gives Invalid, so such a field can't
// be emptied by hand.
TEST_P(NoBlankIntValidatorTest, RefusesBlankAndLeadingZero)
{
    NoBlankIntValidator validator(-10, 100);
    validator.setLocale(QLocale::c());
    EXPECT_EQ(Validate(validator, GetParam().input), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoBlankIntValidatorTest,
    ::testing::Values(ValidateCase{"", QValidator::Invalid}, ValidateCase{"0", QValidator::Invalid},
                      ValidateCase{"012", QValidator::Invalid}, ValidateCase{"12", QValidator::Acceptable},
                      ValidateCase{"-3", QValidator::Acceptable}, ValidateCase{"x", QValidator::Invalid},
                      ValidateCase{"1000", QValidator::Invalid}));

// Bottom 0, top 100, 2 decimals, in the C locale.
class NoBlankDoubleValidatorTest : public ::testing::TestWithParam<ValidateCase> {};

// The caller owns the result, as it has no parent.
NoBlankDoubleValidator* MakeDoubleValidator(int decimals = 2, bool acceptBlank = false)
{
    auto* validator = new NoBlankDoubleValidator(0.0, 100.0, decimals, nullptr, acceptBlank);
    validator->setLocale(QLocale::c());
    return validator;
}

// 150 is over the top but Intermediate, so it can stand until fixup(); 12.555 has a third decimal
// and is Invalid at once.
TEST_P(NoBlankDoubleValidatorTest, Validates)
{
    const std::unique_ptr<NoBlankDoubleValidator> validator(MakeDoubleValidator());
    EXPECT_EQ(Validate(*validator, GetParam().input), GetParam().state);
}

// Text that is no number, or no finite number, is never taken for zero, and a
// blank field is not yet a value.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoBlankDoubleValidatorTest,
    ::testing::Values(ValidateCase{"150", QValidator::Intermediate}, ValidateCase{"0", QValidator::Acceptable},
                      ValidateCase{"000", QValidator::Acceptable}, ValidateCase{"0.0", QValidator::Acceptable},
                      ValidateCase{".5", QValidator::Intermediate}, ValidateCase{"05", QValidator::Intermediate},
                      ValidateCase{"00.5", QValidator::Intermediate}, ValidateCase{"12.5", QValidator::Acceptable},
                      ValidateCase{"12.555", QValidator::Invalid}, ValidateCase{"", QValidator::Intermediate},
                      ValidateCase{"abc", QValidator::Invalid}, ValidateCase{"1x", QValidator::Invalid},
                      ValidateCase{"inf", QValidator::Invalid}, ValidateCase{"nan", QValidator::Invalid}));

TEST(NoBlankDoubleValidator, AcceptsBlankOnlyWhenMadeTo)
{
    const std::unique_ptr<NoBlankDoubleValidator> validator(MakeDoubleValidator(2, true));
    // The flag lets the empty text through; "abc" is still no number.
    EXPECT_EQ(Validate(*validator, ""), QValidator::Acceptable);
    EXPECT_EQ(Validate(*validator, "abc"), QValidator::Invalid);
}

TEST(NoBlankDoubleValidator, WithoutDecimalsRefusesADecimalPoint)
{
    const std::unique_ptr<NoBlankDoubleValidator> validator(MakeDoubleValidator(0));
    EXPECT_EQ(Validate(*validator, "1.5"), QValidator::Invalid);
    EXPECT_EQ(Validate(*validator, "15"), QValidator::Acceptable);
}

// QDoubleValidator starts in scientific notation, which would let exponents such as 1e2 through.
TEST(NoBlankDoubleValidator, UsesStandardNotation)
{
    const std::unique_ptr<NoBlankDoubleValidator> validator(MakeDoubleValidator());
    EXPECT_EQ(validator->notation(), QDoubleValidator::StandardNotation);
}

struct FixupCase {
    const char* input;
    const char* fixed;
};

std::ostream& operator<<(std::ostream& out, const FixupCase& c)
{
    return out << '"' << c.input << "\" -> \"" << c.fixed << '"';
}

class NoBlankDoubleFixupTest : public ::testing::TestWithParam<FixupCase> {};

// fixup() rewrites the string in place, so the input itself is compared.
TEST_P(NoBlankDoubleFixupTest, FixesUp)
{
    const std::unique_ptr<NoBlankDoubleValidator> validator(MakeDoubleValidator());
    QString input = QString::fromUtf8(GetParam().input);
    validator->fixup(input);
    EXPECT_EQ(input, QString::fromUtf8(GetParam().fixed));
}

// Too large a value becomes the top with two decimals, 150 to 100.00, and so does inf. Surplus
// leading zeros go, 00.5 to 0.5, and .5 gains one; 000 ends up empty while a single 0 stays.
INSTANTIATE_TEST_SUITE_P(Cases, NoBlankDoubleFixupTest,
                         ::testing::Values(FixupCase{"150", "100.00"}, FixupCase{".5", "0.5"}, FixupCase{"05", "5"},
                                           FixupCase{"00.5", "0.5"}, FixupCase{"000", ""}, FixupCase{"0", "0"},
                                           FixupCase{"", ""}, FixupCase{"12.5", "12.5"}, FixupCase{"inf", "100.00"}));

class FormattedIntValueValidatorTest : public ::testing::TestWithParam<ValidateCase> {};

// Range 1 to 10.
TEST_P(FormattedIntValueValidatorTest, AcceptsFormattedCountsInRange)
{
    FormattedIntValueValidator validator;
    validator.SetValueRanges(1, 10);
    EXPECT_EQ(Validate(validator, GetParam().input), GetParam().state);
}

// Blanks around a number are ignored, so " 7 " passes. No case here is Intermediate: out of range,
// empty and non-numeric text are all Invalid.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormattedIntValueValidatorTest,
    ::testing::Values(ValidateCase{"10", QValidator::Acceptable}, ValidateCase{"1", QValidator::Acceptable},
                      ValidateCase{" 7 ", QValidator::Acceptable}, ValidateCase{"11", QValidator::Invalid},
                      ValidateCase{"0", QValidator::Invalid}, ValidateCase{"", QValidator::Invalid},
                      ValidateCase{"abc", QValidator::Invalid}, ValidateCase{"-3", QValidator::Invalid},
                      ValidateCase{"1.2k", QValidator::Invalid}));

TEST(FormattedIntValueValidator, DefaultsToTheNonNegative32BitRange)
{
    FormattedIntValueValidator validator;
    EXPECT_EQ(Validate(validator, "0"), QValidator::Acceptable);
    EXPECT_EQ(Validate(validator, "12,345"), QValidator::Acceptable);
    // 1.5G fits whether G means 1000 or 1024 to the third power: 1,500,000,000 or 1,610,612,736.
    EXPECT_EQ(Validate(validator, "1.5G"), QValidator::Acceptable);
    EXPECT_EQ(Validate(validator, "2147483647"), QValidator::Acceptable);
    // One past the largest 32-bit int, which must be refused and not wrap to a negative number.
    EXPECT_EQ(Validate(validator, "2147483648"), QValidator::Invalid);
}

} // namespace
