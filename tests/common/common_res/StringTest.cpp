/*
 * Pins the shared string constants in two ways. A table compares a selection of them with literal
 * texts, and the later tests check relations between constants: the STL loader against the
 * extension list, file filters against their description and extension, and the styled product
 * name against the plain one. A change to one constant of such a pair therefore fails here unless
 * its partner follows.
 */
#include <common_res/String.h>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

namespace {

namespace Text = Kvl::Resource::String;

// The unnamed namespace keeps this type local to the file, so it does not clash with the different
// TextCase in FontsTest.cpp.
struct TextCase {
    const char* name;
    // Held as a plain QString, so a translatable text is resolved when the row is built, not when
    // it is compared.
    QString constant;
    const char* expected;
};

// This executable creates no application object, so the translated texts
// must hold their English source.
TEST(StringTest, ConstantsHoldTheirTexts)
{
    // Blanks at the end, as in "Product Version: " and "Product Issue ", belong to the texts, and
    // so do the line-break tags; trimming either makes the row fail.
    const TextCase cases[] = {
        {"FILE_EXTENSION_QVM", Text::FILE_EXTENSION_QVM, "qvm"},
        {"FILE_EXTENSION_QVM_ZIP", Text::FILE_EXTENSION_QVM_ZIP, "qvm.zip"},
        {"FILE_LOADER_STL", Text::FILE_LOADER_STL, "stl"},
        {"FILE_LOADER_JPG", Text::FILE_LOADER_JPG, "jpg"},
        {"FILE_LOADER_PHOTOSCENE", Text::FILE_LOADER_PHOTOSCENE, "photoscene"},
        {"FILE_FORMAT_QVP_DESC_TEXT", Text::FILE_FORMAT_QVP_DESC_TEXT, "Ostrel Lidora Project Files"},
        {"FILE_FORMAT_PLY_DESC_TEXT", Text::FILE_FORMAT_PLY_DESC_TEXT, "PLY Files - mesh only"},
        {"FILE_FORMAT_QVM_FILTER_TEXT", Text::FILE_FORMAT_QVM_FILTER_TEXT, "Ostrel Kelvra Model (*.qvm)"},
        {"FILE_FORMAT_STL_FILTER_TEXT", Text::FILE_FORMAT_STL_FILTER_TEXT, "STL Files (*.stl *.stlb *.stla)"},
        {"COMMAND_DEFAULT_GROUP", Text::COMMAND_DEFAULT_GROUP, "_default"},
        {"COMMAND_DYNAMIC_TOOLPANEL_GROUP_ID", Text::COMMAND_DYNAMIC_TOOLPANEL_GROUP_ID, "dynamic_toolpanel"},
        {"DYNAMIC_TOOLS_GROUP_TEXT", Text::DYNAMIC_TOOLS_GROUP_TEXT, "Dynamic tools"},
        {"TAG_FLYOUT", Text::TAG_FLYOUT, "flyout"},
        {"WIDGET_PROPERTY_ISFLYOUT", Text::WIDGET_PROPERTY_ISFLYOUT, "isFlyout"},
        {"OK_BUTTON_TEXT", Text::OK_BUTTON_TEXT, "Ok"},
        {"NOT_APPLICABLE_LABEL_TEXT", Text::NOT_APPLICABLE_LABEL_TEXT, "N/A"},
        {"COMPANY_NAME", Text::COMPANY_NAME, "Ostrel"},
        {"PROJECT_NAME", Text::PROJECT_NAME, "Ostrel Kelvra"},
        {"PRODUCT_DISPLAY_NAME", Text::PRODUCT_DISPLAY_NAME, "Ostrel Kelvra"},
        {"PRODUCT_VERSION_LABEL_TEXT", Text::PRODUCT_VERSION_LABEL_TEXT, "Product Version: "},
        {"FILE_MENU_ITEM_CLOSE_TOOLTIP", Text::FILE_MENU_ITEM_CLOSE_TOOLTIP, "Close this model"},
        {"MSG_FEEDBACK_SENT_SUCCEED_MESSAGE", Text::MSG_FEEDBACK_SENT_SUCCEED_MESSAGE,
         "Your feedback has been sent, and we may be<br>in touch with followup questions. Thanks!"},
        {"FEEDBACK_DIALOG_FEATURE_REQUEST_PLACEHOLDER_TEXT", Text::FEEDBACK_DIALOG_FEATURE_REQUEST_PLACEHOLDER_TEXT,
         "Tell us what you are using Ostrel Kelvra for,<br>and what more you would like to see in it!<br>"
         "(info like industry, workflow, etc is helpful also)"},
        {"FEEDBACK_DIALOG_SUBMIT_OPTION_PRODUCT_ISSUE_BUTTON_TEXT",
         Text::FEEDBACK_DIALOG_SUBMIT_OPTION_PRODUCT_ISSUE_BUTTON_TEXT, "Product Issue "},
    };
    for (const TextCase& textCase : cases) {
        // The name is added to the message because the two compared values do not tell which
        // constant is wrong.
        EXPECT_EQ(textCase.constant, QString::fromUtf8(textCase.expected)) << textCase.name;
    }
}

// The order of the list is part of the contract: the loader name must equal its first entry, so
// moving "stlb" to the front would break the match with "stl".
TEST(StringTest, StlExtensionsInOrderWithTheLoaderTheFirst)
{
    const QStringList expected = {QStringLiteral("stl"), QStringLiteral("stlb"), QStringLiteral("stla")};
    EXPECT_EQ(Text::FILE_EXTENSION_STL, expected);
    EXPECT_EQ(Text::FILE_LOADER_STL, Text::FILE_EXTENSION_STL.first());
}

// A filter is the description, a blank and the pattern in brackets, so description "D" with
// extension "e" must give "D (*.e)". STL has no row because its filter lists three patterns, which
// this single-extension form cannot build; its text is checked in the table of constants above.
TEST(StringTest, EveryFilterIsDescriptionAndPattern)
{
    const struct {
        QString filter;
        QString description;
        QString extension;
    } cases[] = {
        {Text::FILE_FORMAT_QVM_FILTER_TEXT, Text::FILE_FORMAT_QVM_DESC_TEXT, Text::FILE_EXTENSION_QVM},
        {Text::FILE_FORMAT_QVP_FILTER_TEXT, Text::FILE_FORMAT_QVP_DESC_TEXT, Text::FILE_EXTENSION_QVP},
        {Text::FILE_FORMAT_OBJ_FILTER_TEXT, Text::FILE_FORMAT_OBJ_DESC_TEXT, Text::FILE_EXTENSION_OBJ},
        {Text::FILE_FORMAT_PLY_FILTER_TEXT, Text::FILE_FORMAT_PLY_DESC_TEXT, Text::FILE_EXTENSION_PLY},
        {Text::FILE_FORMAT_FBX_FILTER_TEXT, Text::FILE_FORMAT_FBX_DESC_TEXT, Text::FILE_EXTENSION_FBX},
    };
    for (const auto& filterCase : cases) {
        EXPECT_EQ(filterCase.filter,
                  filterCase.description + QStringLiteral(" (*.") + filterCase.extension + QLatin1Char(')'));
    }
}

// Reduces the styled name to plain text and expects the display name, so that a renamed product
// cannot be changed in one constant only.
TEST(StringTest, StyledProductNameIsRichTextOfTheDisplayName)
{
    QString plain = Text::PRODUCT_DISPLAY_STYLED_NAME;
    // Works in place on the local copy. Each match runs from an opening angle bracket to the
    // nearest closing one, so the words between two tags survive. Only the non-breaking space is
    // decoded; any other entity would stay in the text and fail the comparison.
    plain.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // Without this check a styled name that had lost its markup would still pass the comparison
    // below.
    EXPECT_NE(Text::PRODUCT_DISPLAY_STYLED_NAME, Text::PRODUCT_DISPLAY_NAME);
    EXPECT_EQ(plain, Text::PRODUCT_DISPLAY_NAME);
}

} // namespace
