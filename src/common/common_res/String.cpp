/*
 * Holds the program's wording and its fixed identifiers. A Text keeps a source string and perhaps
 * a suffix; toString looks the source up in the installed translations when it is called and then
 * appends the suffix, so the result follows the language in force at that moment. A QString
 * constant skips that path and is the same in every language, which suits group ids, tags and file
 * extensions. Several constants are built from earlier ones, through source() or by copying, so a
 * definition has to stay below what it uses. Markers such as %1 are left for the caller to fill.
 */
#include "String.h"

#include <QCoreApplication>

// The QString constants depend on one another (the loaders on the
// extensions) and live in this one translation unit, in dependency order: C++
// orders dynamic initialisation only within a translation unit. The Texts are
// constant-initialised and hold only their source; QT_TRANSLATE_NOOP lets the
// translation tools find them under the context spelt out in each.

namespace {

// Half of the lookup key: a translation is found by this context together with the source text. It
// has to equal the literal written in the QT_TRANSLATE_NOOP calls below, since those decide where
// the translation tools file each text. If the two differ, translate() finds no entry and hands
// back the English source.
constexpr char kContext[] = "Kvl::Resource::String";

} // namespace

namespace Kvl {
namespace Resource {

QString Text::toString() const
{
    QString text = QCoreApplication::translate(kContext, m_source);
    // The suffix stays outside the translated part, so a translation can neither alter nor lose a
    // file pattern. A null pointer means no suffix; a present one is read as Latin-1 and should
    // hold nothing beyond that range.
    if (m_suffix)
        text += QLatin1String(m_suffix);
    return text;
}

namespace String {

// These extensions are in lower case and without a leading dot. Code that builds a file name has
// to add the dot, and a comparison with a name typed by a user has to settle the letter case
// itself.
const QString FILE_EXTENSION_QVM = QStringLiteral("qvm");
const QString FILE_EXTENSION_QVP = QStringLiteral("qvp");
const QString FILE_EXTENSION_OBJ = QStringLiteral("obj");
const QString FILE_EXTENSION_PLY = QStringLiteral("ply");
const QString FILE_EXTENSION_FBX = QStringLiteral("fbx");
const QString FILE_EXTENSION_OFF = QStringLiteral("off");
const QString FILE_EXTENSION_JPG = QStringLiteral("jpg");
// A two-part extension: for "part.qvm.zip" QFileInfo::suffix() returns only "zip".
// completeSuffix() starts at the first dot, so it matches that name but gives "b.qvm.zip" for
// "a.b.qvm.zip"; a test of the name's end handles both.
const QString FILE_EXTENSION_QVM_ZIP = QStringLiteral("qvm.zip");
// The first entry has a role of its own: FILE_LOADER_STL takes it as the loader key. New
// extensions belong after "stl", and the pattern in FILE_FORMAT_STL_FILTER_TEXT has to follow.
const QStringList FILE_EXTENSION_STL = {QStringLiteral("stl"), QStringLiteral("stlb"), QStringLiteral("stla")};

// Copies of the extension constants, so a loader key changes with its extension. A copy placed
// above its source would read a QString whose constructor has not run yet. Code in another
// translation unit that uses these constants during its own static initialisation runs the same
// risk.
const QString FILE_LOADER_QVM = FILE_EXTENSION_QVM;
const QString FILE_LOADER_QVP = FILE_EXTENSION_QVP;
const QString FILE_LOADER_OBJ = FILE_EXTENSION_OBJ;
const QString FILE_LOADER_PLY = FILE_EXTENSION_PLY;
const QString FILE_LOADER_FBX = FILE_EXTENSION_FBX;
const QString FILE_LOADER_OFF = FILE_EXTENSION_OFF;
const QString FILE_LOADER_JPG = FILE_EXTENSION_JPG;
// first() needs a list that is already built and not empty. It yields "stl" here; "stlb" and
// "stla" get no loader key of their own.
const QString FILE_LOADER_STL = FILE_EXTENSION_STL.first();
const QString FILE_LOADER_PHOTOSCENE = QStringLiteral("photoscene");

// Most of these descriptions serve twice: as texts in their own right and, through source(), as
// the translated part of the dialog filters below. Rewording one changes its lookup key, so the
// existing translations of both uses stop matching until the translation files are updated.
constexpr Text FILE_FORMAT_QVM_DESC_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Ostrel Kelvra Model")};
constexpr Text FILE_FORMAT_QVP_DESC_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Ostrel Lidora Project Files")};
constexpr Text FILE_FORMAT_OBJ_DESC_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "OBJ Files")};
constexpr Text FILE_FORMAT_PLY_DESC_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "PLY Files - mesh only")};
constexpr Text FILE_FORMAT_FBX_DESC_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "FBX Files")};
constexpr Text FILE_FORMAT_OFF_DESC_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "OFF Files")};
constexpr Text FILE_FORMAT_STL_DESC_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "STL Files")};

// "<description> (*.<extensions>)"; the patterns repeat the extensions above
// (the tests hold them to it).
constexpr Text FILE_FORMAT_QVM_FILTER_TEXT{FILE_FORMAT_QVM_DESC_TEXT.source(), " (*.qvm)"};
// source() passes on the lookup key, not translated text, so the filter is translated when
// toString runs and shares one entry with the description. The suffix starts with a space and puts
// the pattern in brackets, the form QFileDialog parses: "Ostrel Lidora Project Files (*.qvp)".
constexpr Text FILE_FORMAT_QVP_FILTER_TEXT{FILE_FORMAT_QVP_DESC_TEXT.source(), " (*.qvp)"};
constexpr Text FILE_FORMAT_OBJ_FILTER_TEXT{FILE_FORMAT_OBJ_DESC_TEXT.source(), " (*.obj)"};
constexpr Text FILE_FORMAT_PLY_FILTER_TEXT{FILE_FORMAT_PLY_DESC_TEXT.source(), " (*.ply)"};
constexpr Text FILE_FORMAT_FBX_FILTER_TEXT{FILE_FORMAT_FBX_DESC_TEXT.source(), " (*.fbx)"};
// Three patterns in one pair of brackets, separated by spaces, make one dialog entry that matches
// any of them.
constexpr Text FILE_FORMAT_STL_FILTER_TEXT{FILE_FORMAT_STL_DESC_TEXT.source(), " (*.stl *.stlb *.stla)"};
// Carries no pattern. The trailing space belongs to the lookup key, so trimming it would cut the
// text off from its existing translations.
constexpr Text FILE_FORMAT_ALL_SUPPORTED_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "All Supported Files ")};

// An id rather than a caption. Words meant for display, such as ACTIONS_GROUP_TEXT below, are
// Texts instead and can be reworded at the cost of their translations; an id has to keep its
// spelling wherever it is stored or compared.
const QString COMMAND_DEFAULT_GROUP = QStringLiteral("_default");
const QString COMMAND_ACTIONPANEL_GROUP_ID = QStringLiteral("actionpanel");
const QString COMMAND_TOOLPANEL_GROUP_ID = QStringLiteral("toolpanel");
const QString COMMAND_DYNAMIC_TOOLPANEL_GROUP_ID = QStringLiteral("dynamic_toolpanel");
constexpr Text ACTIONS_GROUP_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Actions")};
constexpr Text TOOLS_GROUP_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Tools")};
constexpr Text DYNAMIC_TOOLS_GROUP_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Dynamic tools")};

const QString TAG_FLYOUT = QStringLiteral("flyout");     // a command tag: a lookup key, never translated
const QString TAG_MESH = QStringLiteral("mesh");         // a command tag: a lookup key, never translated
const QString TAG_EDIT = QStringLiteral("edit");         // a command tag: a lookup key, never translated
const QString TAG_DOCUMENT = QStringLiteral("document"); // a command tag: a lookup key, never translated

const QString TAG_ENVIRONMENT = QStringLiteral("environment"); // a command tag: a lookup key, never translated

// Qt matches property names exactly, letter case included. setProperty() with another spelling
// raises no error on a widget; it creates a second, dynamic property that a reader of this one
// never sees.
const QString WIDGET_PROPERTY_ISFLYOUT = QStringLiteral("isFlyout");

constexpr Text OK_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Ok")};
constexpr Text CANCEL_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Cancel")};
constexpr Text YES_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Yes")};
constexpr Text NO_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "No")};
constexpr Text CLOSE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Close")};
// Button and tooltip hold the same source in the same context, so they share one translation entry
// and cannot be translated differently. The same holds wherever a source is repeated below.
constexpr Text BACK_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Back")};
constexpr Text BACK_BUTTON_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Back")};
constexpr Text NOT_APPLICABLE_LABEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "N/A")};

// These names are QStrings, so no translation can alter them. Some sentences further down spell
// the names out again inside their sources, because the translation tools need a literal there; a
// change of name has to visit those as well.
const QString COMPANY_NAME = QStringLiteral("Ostrel");
const QString PROJECT_NAME = QStringLiteral("Ostrel Kelvra");
const QString PRODUCT_DISPLAY_NAME = QStringLiteral("Ostrel Kelvra");
// The maker's name set light, the product's name bold: the title label reads as
// one name with the product standing out.
const QString PRODUCT_DISPLAY_STYLED_NAME = QStringLiteral(
    "<span style=\"font-weight:300;\">Ostrel</span>&nbsp;<span style=\"font-weight:700;\">Kelvra</span>");

constexpr Text DASHBOARD_WORKSPACE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Dashboard")};
// The ® is not ASCII: the source file has to stay UTF-8, since translate() decodes the source as
// UTF-8. In another encoding the sign would show as other characters and the key would no longer
// match its translation.
constexpr Text DASHBOARD_DOWNLOAD_NEWEST_VERSION_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Download the newest version of Ostrel® Kelvra!")};
// Says that the check did not complete and can be repeated. UPDATE_CHECK_REFUSED_TEXT below is for
// a list that did arrive but was rejected over its signature, and gives no advice to try again.
constexpr Text UPDATE_CHECK_FAILED_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Failed to check for updates. Please try again later.")};
constexpr Text UPDATE_CHECK_REFUSED_TEXT{QT_TRANSLATE_NOOP(
    "Kvl::Resource::String", "The list of updates did not pass its signature check and was not used.")};
constexpr Text UPDATE_CHECK_UP_TO_DATE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Your Kelvra is up-to-date.")};
constexpr Text UPDATE_CHECK_UPDATE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Click here to update Ostrel® Kelvra!")};
constexpr Text UPDATE_CHECK_TITLE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Check for Updates")};
constexpr Text UPDATE_CHECK_INSTALLED_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Installed version:")};
constexpr Text UPDATE_CHECK_LATEST_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Latest version:")};
constexpr Text MESHEDITOR_WORKSPACE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Editor")};
constexpr Text NUBEO_SIGN_IN_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Sign In")};
constexpr Text NUBEO_SIGN_OUT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Sign Out")};
constexpr Text FILE_MENU_ITEM_EXIT_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Exit")};
constexpr Text FILE_MENU_ITEM_OPEN_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Open")};
constexpr Text FILE_MENU_ITEM_OPEN_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Open a model")};
constexpr Text FILE_MENU_ITEM_CLOSE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Close")};
constexpr Text FILE_MENU_ITEM_CLOSE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Close this model")};
constexpr Text FILE_MENU_ITEM_SAVE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Save")};
constexpr Text FILE_MENU_ITEM_SAVE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Save model")};
constexpr Text FILE_MENU_ITEM_SAVEAS_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Save As")};
constexpr Text FILE_MENU_ITEM_SAVEAS_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Save model as...")};
constexpr Text OPEN_FILE_DIALOG_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Open File")};
constexpr Text SHORTCUT_KEYS_DIALOG_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Shortcut Keys")};
constexpr Text PRODUCT_VERSION_LABEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Product Version: ")};
constexpr Text MSG_PHOTO_FILE_NOT_FOUND{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Photo file not found.")};

constexpr Text MSG_FEEDBACK_SENT_SUCCEED_HEADER{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mission accomplished!")};
// The <br> breaks the line only where the text is shown as rich text; a plain-text widget prints
// the tag itself. QLabel and tooltips detect rich text from such tags by default. Translations
// have to carry the tag over.
constexpr Text MSG_FEEDBACK_SENT_SUCCEED_MESSAGE{
    QT_TRANSLATE_NOOP("Kvl::Resource::String",
                      "Your feedback has been sent, and we may be<br>in touch with followup questions. Thanks!")};
constexpr Text MSG_FEEDBACK_SENT_FAILED_HEADER{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Transmission error :(")};
constexpr Text MSG_FEEDBACK_SENT_FAILED_MESSAGE{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Try again when your connection returns")};
constexpr Text FEEDBACK_DIALOG_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "We love feedback!")};
constexpr Text FEEDBACK_DIALOG_EMAIL_ADDR_PLACEHOLDER_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Email address")};
constexpr Text FEEDBACK_DIALOG_PRODUCT_ISSUE_PLACEHOLDER_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "What did you encounter?<br>Tell us exactly what happened here...")};
// The compiler joins the two literals into one source, so the lookup key is the whole text. Where
// the code is split is free to change, but a changed space or <br> changes the key.
constexpr Text FEEDBACK_DIALOG_FEATURE_REQUEST_PLACEHOLDER_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String",
                      "Tell us what you are using Ostrel Kelvra for,<br>and what more you would like to see in it!<br>"
                      "(info like industry, workflow, etc is helpful also)")};
constexpr Text FEEDBACK_DIALOG_SUBMIT_OPTION_GROUP_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Submit a: ")};
// The space after the last word is part of the key, here and in the next caption; removing it as
// untidy would cut both off from their translations.
constexpr Text FEEDBACK_DIALOG_SUBMIT_OPTION_PRODUCT_ISSUE_BUTTON_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Product Issue ")};
constexpr Text FEEDBACK_DIALOG_SUBMIT_OPTION_FEATURE_REQUEST_BUTTON_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Feature Request ")};
constexpr Text FEEDBACK_DIALOG_SUBMIT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Send Feedback!")};
constexpr Text FEEDBACK_DIALOG_CONTACTABLE_CHECKBOX_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "I agree that Ostrel may contact me regarding my feedback via email.")};
constexpr Text FEEDBACK_DIALOG_PRODUCTNEWS_CHECKBOX_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "I allow Ostrel to send me product news.")};
constexpr Text DYNAMIC_CLOSE_BUTTON_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Hide the Samples Panel")};

constexpr Text MSG_FILE_DOES_NOT_EXIST{QT_TRANSLATE_NOOP("Kvl::Resource::String", "File does not exist.")};
constexpr Text MSG_MESH_FORMAT_NOT_SUPPORTED{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh format is not supported.")};
constexpr Text MSG_FILE_NOT_READABLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "File is not readable.")};
constexpr Text MSG_FILE_NOT_WRITABLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "File is not writable.")};
// One source holding two sentences, not a join of MSG_FILE_NOT_WRITABLE and
// MSG_QVM_UPGRADE_FAILED, so rewording either of those leaves this one as it is. The break is a
// real newline: it works in plain text, while rich text treats it as a space.
constexpr Text MSG_FILE_NOT_WRITABLE_QVM_UPGRADE_FAILED{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "File is not writable. \nQVM file version upgrade failed.")};
constexpr Text MSG_QVM_UPGRADE_FAILED{QT_TRANSLATE_NOOP("Kvl::Resource::String", "QVM file version upgrade failed.")};
constexpr Text MSG_MESH_CONVERSION_FAILED{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh conversion failed.")};
constexpr Text MSG_MESH_VERSION_NOT_SUPPORTED{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh version not supported.")};
constexpr Text MSG_MESH_UPDATE_REQUIRED{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "This mesh requires an update to the latest version of Kelvra.")};
constexpr Text MSG_UNABLE_TO_LOAD_MESH{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to load mesh.")};
constexpr Text MSG_QVM_ISSUES_FOUND{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Some issues were found with the qvm.")};
constexpr Text MSG_QVM_ATTEMPT_REPAIR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Attempt to repair?")};
constexpr Text NOTICE_REPAIRING_PACKAGE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Repairing the package ...")};
constexpr Text MSG_QVM_REPAIR_FAILED{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Failed to repair the qvm.")};
// toString leaves %1 in the result for the caller to fill with arg(); "obj" gives "Importing the
// obj."
constexpr Text MSG_IMPORTING_FORMAT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Importing the %1.")};
// The only marker is %2, which still works with a single argument, because QString::arg() replaces
// the lowest-numbered marker present: arg("part.qvm") gives "part.qvm already exists." Code that
// replaced "%1" literally would find nothing.
constexpr Text MSG_FILE_ALREADY_EXISTS{QT_TRANSLATE_NOOP("Kvl::Resource::String", "%2 already exists.")};
constexpr Text MSG_SAVE_CHANGES_BEFORE_LEAVING{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Want to save changes before you leave?")};
// Spacing before the dots differs between these notices: none here, one space in "Converting mesh
// ...". Keys are compared character by character, so evening it out means updating the translation
// files too.
constexpr Text NOTICE_LOADING_MODEL{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Loading model...")};
constexpr Text NOTICE_CONVERTING_MESH{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Converting mesh ...")};
constexpr Text NOTICE_OPTIMIZING_MESH{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Optimizing mesh ...")};
constexpr Text OVERWRITE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Overwrite")};
constexpr Text SAVE_AS_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Save as")};
constexpr Text SAVE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Save")};
constexpr Text DONT_SAVE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Don't Save")};
constexpr Text SAVE_FILE_AS_DIALOG_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Save File As")};
constexpr Text MSG_NO_MODEL_TO_SAVE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "There is no model to save.")};
constexpr Text MSG_MESH_SAVE_FAILED{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh failed to save.")};
constexpr Text NOTICE_SAVING_MESH{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Saving mesh ...")};
constexpr Text NOTICE_MESH_SAVED{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Done saving mesh.")};
// The value equals that of COMMAND_TOOLPANEL_GROUP_NAVIGATION, and TAG_SELECTION pairs with
// COMMAND_TOOLPANEL_GROUP_SELECTION in the same way. Use the constant that fits the lookup, since
// a change to one value does not carry over to the other.
const QString TAG_NAVIGATION = QStringLiteral("navigation"); // a command tag: a lookup key, never translated
const QString TAG_SELECTION = QStringLiteral("selection");   // a command tag: a lookup key, never translated
const QString COMMAND_TOOLPANEL_GROUP_OPTIONS = QStringLiteral("options");
const QString COMMAND_TOOLPANEL_GROUP_VISUALIZATION = QStringLiteral("visualization");
const QString COMMAND_TOOLPANEL_GROUP_NAVIGATION = QStringLiteral("navigation");
const QString COMMAND_TOOLPANEL_GROUP_SELECTION = QStringLiteral("selection");
const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_SELECTION = QStringLiteral("attached_selection");
const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_WRAPAROUNDBRUSHSIZE = QStringLiteral("attached_brushsize_wraparound");
const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_ISOLATION = QStringLiteral("attached_isolation");
const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_ENDISOLATION = QStringLiteral("attached_endisolation");
const QString COMMAND_ACTIONPANEL_GROUP_ANALYZE = QStringLiteral("analyze");
constexpr Text OPTIONS_GROUP_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Options")};
// Captions and constant names part ways in this block: this one shows "Visualization" and
// ENQUIRE_GROUP_TOOLTIP shows "Analyze". The words on screen correspond to the ids "visualization"
// and "analyze" above.
constexpr Text RENDER_MODE_GROUP_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Visualization")};
// The shortcut is only described here, not bound. If the key changes, this wording has to change
// too, and so has NAVIGATION_ZOOM_TO_FIT_TOOLTIP, which names the same key.
constexpr Text NAVIGATION_TOOLS_GROUP_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Navigation tools<br>Shortcut: Home")};
constexpr Text SELECTION_TOOL_GROUP_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Selection")};
constexpr Text ENQUIRE_GROUP_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Analyze")};
constexpr Text MESH_DIAGNOSTICS_WIDGET_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Diagnostics")};
constexpr Text MESH_DIAGNOSTICS_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Diagnostics")};
constexpr Text MESH_DIAGNOSTICS_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Detect and fix model issues")};
constexpr Text MESH_DIAGNOSTICS_DETECT_ISSUES_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Detect issues")};
constexpr Text MESH_DIAGNOSTICS_DETECT_ISSUES_NO_DEFECTS_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Detect issues (no defects)")};
constexpr Text MESH_MEASURE_DISTANCE_WIDGET_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Measure")};
constexpr Text MESH_MEASURE_DISTANCE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Measure distance")};
constexpr Text MESH_MEASURE_DISTANCE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Measure distance")};
constexpr Text MESH_REPORT_WIDGET_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh report")};
constexpr Text MESH_REPORT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh report")};
constexpr Text MESH_REPORT_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh report")};
constexpr Text NAVIGATION_ZOOM_TO_FIT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Home")};
constexpr Text NAVIGATION_ZOOM_TO_FIT_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Fit to view<br>Shortcut: Home")};
constexpr Text NAVIGATION_ZOOM_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Zoom")};
// This tooltip and those for pan and orbit describe a key held during a left drag: Z, X and C in
// turn. A rebinding that misses them leaves the user with wrong instructions.
constexpr Text NAVIGATION_ZOOM_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Zoom<br>Shortcut: Z held + left drag")};
constexpr Text NAVIGATION_PAN_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Pan")};
constexpr Text NAVIGATION_PAN_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Pan<br>Shortcut: X held + left drag")};
constexpr Text NAVIGATION_ORBIT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Orbit")};
constexpr Text NAVIGATION_ORBIT_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Orbit<br>Shortcut: C held + left drag")};
// The button says "First Person" and the tooltip "First person": the capital makes them two keys,
// so both need a translation, while the pair for the default mode below is identical and needs
// one.
constexpr Text NAVIGATION_FPSNAV_BUTTON_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "First Person navigation mode")};
constexpr Text NAVIGATION_FPSNAV_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "First person navigation mode")};
constexpr Text NAVIGATION_DEFNAV_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Default navigation mode")};
constexpr Text NAVIGATION_DEFNAV_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Default navigation mode")};
constexpr Text NAVIGATION_GIMBAL_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Orbit gimbal")};
constexpr Text NAVIGATION_GIMBAL_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Orbit gimbal<br>Shortcut: G")};

constexpr Text NOTHINGNESS_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "No environment")};
// The key B appears in the tooltips of the four environment choices and of the toggle, so one
// changed binding means five texts to edit.
constexpr Text NOTHINGNESS_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "No environment<br>Shortcut: B")};
constexpr Text BOUNDING_BOX_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Model bounds")};
constexpr Text BOUNDING_BOX_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Model bounds<br>Shortcut: B")};
constexpr Text COORDINATE_GRID_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Coordinate grid")};
constexpr Text COORDINATE_GRID_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Coordinate grid<br>Shortcut: B")};
constexpr Text GROUND_SHADOW_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Ground plane")};
constexpr Text GROUND_SHADOW_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Ground plane<br>Shortcut: B")};
constexpr Text ENVIRONMENT_TOGGLE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Environment toggle")};
constexpr Text ENVIRONMENT_TOGGLE_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Environment toggle<br>Shortcut: B")};
const QString TAG_VISUALIZATION = QStringLiteral("visualization"); // a command tag: a lookup key, never translated
constexpr Text RENDER_SOLID_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Solid")};
// "\\" in the code is a single backslash on screen, the key named by the five render-mode tooltips
// here. The lookup uses the compiled string, so the translation files hold the single backslash as
// well.
constexpr Text RENDER_SOLID_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Solid<br>Shortcut: \\")};
constexpr Text RENDER_SOLIDWIREFRAME_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Solid with wireframe")};
constexpr Text RENDER_SOLIDWIREFRAME_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Solid with wireframe<br>Shortcut: \\")};
constexpr Text RENDER_TEXTURE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Texture")};
constexpr Text RENDER_TEXTURE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Textured<br>Shortcut: \\")};
constexpr Text RENDER_TEXTUREWIREFRAME_BUTTON_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Texture with wireframe")};
constexpr Text RENDER_TEXTUREWIREFRAME_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Textured with wireframe<br>Shortcut: \\")};
constexpr Text RENDER_XRAY_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "X-ray")};
constexpr Text RENDER_XRAY_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "X-ray<br>Shortcut: \\")};
constexpr Text SHOWSTATUSMSG_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Display status Message")};
constexpr Text SHOWSTATUSMSG_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Display status message")};
constexpr Text TURNTABLE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Turntable")};
constexpr Text TURNTABLE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Turntable")};
constexpr Text ORTHOGRAPHIC_PROJECTION_BUTTON_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Orthographic projection")};
constexpr Text ORTHOGRAPHIC_PROJECTION_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Orthographic projection<br>Shortcut: O")};
constexpr Text SETORIENTATION_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Ortho views")};
constexpr Text SETORIENTATION_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Ortho views")};
constexpr Text CAMERA_POSITION_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Camera Positions")};
constexpr Text CAMERA_POSITION_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Camera positions<br>Shortcut: K<br>Change size: +/-")};
constexpr Text CAMERA_POSITION_NOT_AVAILABLE_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Camera positions not available.<br>Please reconstruct model.")};
constexpr Text SEETHROUGH_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "See through")};
constexpr Text SEETHROUGH_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "See through a model")};
constexpr Text SETBRUSHSIZE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Set brush Size")};
constexpr Text SETBRUSHSIZE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Set brush size")};
constexpr Text SETTHEME_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Set theme")};
constexpr Text SETTHEME_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Set theme")};

constexpr Text MESH_DIFF_ANALYSIS_LABEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Difference analysis")};
constexpr Text MESH_DIFF_ANALYSIS_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Difference analysis")};
constexpr Text MESH_DIFF_ANALYSIS_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Compare two models")};
// Start, finish, fail and cancelled texts mark the stages of a run. Cancelling has its own
// wording, which keeps a stop by the user from being reported as a failure; the alignment texts
// below have no such fourth case.
constexpr Text MESH_DIFF_ANALYSIS_START_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Analyzing the difference...")};
constexpr Text MESH_DIFF_ANALYSIS_FINISH_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Difference analysis completed")};
constexpr Text MESH_DIFF_ANALYSIS_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Difference analysis failed")};
constexpr Text MESH_DIFF_ANALYSIS_CANCELLED_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Difference analysis cancelled")};
constexpr Text MESH_ALIGNMENT_START_INDICATOR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Aligning mesh...")};
constexpr Text MESH_ALIGNMENT_FINISH_INDICATOR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh alignment completed")};
constexpr Text MESH_ALIGNMENT_FAIL_INDICATOR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh alignment failed")};
constexpr Text MESH_DIFF_REPORT_DIALOG_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Save Diff Analysis Report")};
// Labels of this kind end in a colon and a space, so a value can follow directly: "Max Deviation:
// " and "0.4" give "Max Deviation: 0.4". A translation that drops the space runs label and value
// together.
constexpr Text MESH_DIFF_REPORT_BASE_MODEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Base Model: ")};
constexpr Text MESH_DIFF_REPORT_REF_MODEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Reference Model: ")};
constexpr Text MESH_DIFF_REPORT_DIMENSION_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Dimensions: ")};
constexpr Text MESH_DIFF_REPORT_MAX_DEVIATION_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Max Deviation: ")};
constexpr Text MESH_DIFF_REPORT_MIN_DEVIATION_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Min Deviation: ")};
constexpr Text MESH_DIFF_REPORT_OUT_OF_RANGE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Out of Range")};
constexpr Text MESH_DIFF_REPORT_NOT_SAVED_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The difference report could not be saved: %1")};
constexpr Text MESH_DIFF_REPORT_NO_RESULT_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "No report was written: the comparison did not succeed.")};
constexpr Text MESH_DIFF_REFERENCE_OPENING_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Opening model ...")};
// Written in ASCII letters; a translation can supply the µ sign. The same five unit sources return
// as the UNIT_..._LABEL_TEXT constants below, and each pair shares one translation entry.
constexpr Text UNIT_MICRON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "um")};
constexpr Text UNIT_MILLIMETER_SHORT_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "mm")};
constexpr Text UNIT_CENTIMETER_SHORT_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "cm")};
constexpr Text UNIT_METER_SHORT_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "m")};
constexpr Text UNIT_INCH_SHORT_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "in")};
const QString MESH_DIFF_REPORT_DEFAULT_NAME = QStringLiteral("_Diff_Report.png");
// Fonts::RegisterApplicationFonts registers "Liberation Sans" as the substitute for this family,
// with matching widths, so a layout measured with one fits the other. Another family here needs
// its own entry in that table to get the same treatment.
const QString MESH_DIFF_REPORT_FONT = QStringLiteral("Arial");
// Pieces for a line of dimensions, with their spaces built in: joined in turn with the values 12,
// 8 and 5 they read "(w) 12 mm, (h) 8 mm, (d) 5 mm", the last one using the form without a comma.
// The unit is fixed, so the values have to be in millimetres already.
const QString MESH_DIFF_REPORT_DIMENSION_WIDTH = QStringLiteral("(w) ");
const QString MESH_DIFF_REPORT_DIMENSION_HEIGHT = QStringLiteral("(h) ");
const QString MESH_DIFF_REPORT_DIMENSION_DEPTH = QStringLiteral("(d) ");
const QString MESH_DIFF_REPORT_MM_WITH_COMMA = QStringLiteral(" mm, ");
const QString MESH_DIFF_REPORT_MM_WITHOUT_COMMA = QStringLiteral(" mm");
const QString FILE_EXTENSION_PNG = QStringLiteral("png");

constexpr Text FULL_SCREEN_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Full screen")};
constexpr Text EXIT_FULL_SCREEN_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Exit full screen")};
constexpr Text LEAVE_FULL_SCREEN_KEY_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Leave full screen")};
constexpr Text MINIMIZE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Minimize")};
constexpr Text MAXIMIZE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Maximize")};
constexpr Text RESTORE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Restore")};

constexpr Text SELECTION_WINDOW_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Window")};
constexpr Text SELECTION_WINDOW_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Window<br>Shortcut: Tab")};
constexpr Text SELECTION_LASSO_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Lasso")};
constexpr Text SELECTION_LASSO_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Lasso / Fence<br>Shortcut: Tab")};
constexpr Text SELECTION_BRUSH_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Brush")};
constexpr Text SELECTION_BRUSH_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Brush<br>Shortcut: Ctrl+Wheel or [ and ]")};
constexpr Text SELECTION_ADDITIVE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Additive")};
constexpr Text SELECTION_ADDITIVE_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Add to selection<br>Shortcut: Shift")};
constexpr Text SELECTION_SUBTRACTIVE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Subtractive")};
constexpr Text SELECTION_SUBTRACTIVE_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Remove from selection<br>Shortcut: Alt")};
constexpr Text SELECTION_INVERT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Invert selection")};
// Built from the button's source, so a new wording above changes both. source() is evaluated at
// compile time and needs that definition first. Tooltips that add a shortcut line, like the one
// for isolating below, are separate sources and have to be edited by hand.
constexpr Text SELECTION_INVERT_TOOLTIP{SELECTION_INVERT_BUTTON_TEXT.source()};
constexpr Text SELECTION_ISOLATE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Isolate selection")};
constexpr Text SELECTION_ISOLATE_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Isolate selection<br>Shortcut: I")};
constexpr Text SELECTION_ISOLATE_OUTSIDE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Hide selection")};
constexpr Text SELECTION_ISOLATE_OUTSIDE_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Hide selection<br>Shortcut: Shift+I")};
constexpr Text SELECTION_END_ISOLATE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Show everything")};
constexpr Text SELECTION_END_ISOLATE_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Exit isolation mode<br>Shortcut: Ctrl+I")};

constexpr Text UNIT_MILLIMETER_LABEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "mm")};
constexpr Text UNIT_CENTIMETER_LABEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "cm")};
constexpr Text UNIT_METER_LABEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "m")};
constexpr Text UNIT_MICROMETER_LABEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "um")};
constexpr Text UNIT_INCH_LABEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "in")};

const QString COMMAND_TOOLPANEL_GROUP_UNDOREDO = QStringLiteral("undoredo"); // a lookup key, never translated
const QString COMMAND_ACTIONPANEL_GROUP_EDIT = QStringLiteral("edit");       // a lookup key, never translated
const QString COMMAND_ACTIONPANEL_GROUP_TOPO = QStringLiteral("topo");       // a lookup key, never translated
const QString TAG_SELECTION_BASED = QStringLiteral("selectionbased");        // a lookup key, never translated
constexpr Text MESH_TOOLS_GROUP_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Edit")};
constexpr Text TOPO_TOOLS_GROUP_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Retopologize")};
constexpr Text UNDO_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Undo")};
constexpr Text UNDO_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Undo<br>Shortcut: Ctrl+Z")};
constexpr Text REDO_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Redo")};
constexpr Text REDO_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Redo<br>Shortcut: Ctrl+Y")};
constexpr Text UNDO_FAILED_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "The edit could not be undone")};
constexpr Text REDO_FAILED_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "The edit could not be redone")};

const QString COMMAND_ACTIONPANEL_GROUP_SETTINGS = QStringLiteral("settings"); // a lookup key, never translated
constexpr Text SETTINGS_GROUP_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Model settings")};
constexpr Text SET_SCENE_UP_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Set scene upright")};
// Tooltip and widget title both take the button's source, so the three show the same words. To
// give one its own wording, put a new QT_TRANSLATE_NOOP literal in place of source() rather than
// editing the button text.
constexpr Text SET_SCENE_UP_TOOLTIP{SET_SCENE_UP_BUTTON_TEXT.source()};
constexpr Text SET_SCENE_UP_WIDGET_TITLE{SET_SCENE_UP_BUTTON_TEXT.source()};
constexpr Text MESH_SET_DISTANCE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Set scale & units")};
constexpr Text MESH_SET_DISTANCE_TOOLTIP{MESH_SET_DISTANCE_BUTTON_TEXT.source()};
constexpr Text MESH_SET_DISTANCE_WIDGET_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Scale & units")};
constexpr Text MESH_SET_DISTANCE_FINISH_INDICATOR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Scale and units set")};
// The limits are typed into the sentence, not filled in through markers, so the check that refuses
// a scale has to use the same two numbers. "Finite" covers the division by zero: a factor computed
// from a zero length is no usable number.
constexpr Text MESH_SET_DISTANCE_REFUSED_TEXT{QT_TRANSLATE_NOOP(
    "Kvl::Resource::String", "Scale not set: the values give no finite scale factor between 0.000001 and 1000000")};
constexpr Text SURVEY_POINT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Set coordinate system")};
constexpr Text SURVEY_POINT_TOOLTIP{SURVEY_POINT_BUTTON_TEXT.source()};
constexpr Text SURVEY_POINT_APPLY_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Apply")};
constexpr Text SURVEY_POINT_ADD_HINT_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Click on the model to add a reference point.")};
constexpr Text SURVEY_POINT_RESET_QUESTION_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Do you want to reset the coordinate system?")};
constexpr Text SURVEY_POINT_RESET_DETAIL_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "This will clear all reference points.")};
constexpr Text SURVEY_POINT_NOT_A_NUMBER_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Not a number: the coordinate was left as it was")};
constexpr Text MESH_DELETE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Delete selection")};
constexpr Text MESH_DELETE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Delete selection<br>Shortcut: Del")};
constexpr Text MESH_DELETE_OUTSIDE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Delete unselected mesh")};
constexpr Text MESH_DELETE_OUTSIDE_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Delete unselected mesh<br>Shortcut: Shift+Del")};
constexpr Text MESH_DELETE_OPERATION_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to delete due to an error")};
constexpr Text MESH_REFINE_OPTION_SMOOTH_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Smooth")};
// The button says "Smooth", but this tooltip and the two result texts below speak of
// re-triangulating. Keep those three in step when rewording; the constant names do not reveal the
// difference.
constexpr Text MESH_REFINE_SMOOTH_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Re-triangulate selection")};
constexpr Text MESH_SMOOTH_OPERATION_FINISH_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh re-triangulated")};
constexpr Text MESH_SMOOTH_OPERATION_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to re-triangulate mesh due to an error")};
constexpr Text MESH_REFINE_OPTION_SUBDIVIDE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Subdivide")};
constexpr Text MESH_REFINE_SUBDIVIDE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Subdivide selection")};
constexpr Text MESH_SUBDIVIDE_OPERATION_FINISH_INDICATOR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Mesh subdivided")};
constexpr Text MESH_SUBDIVIDE_OPERATION_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to subdivide mesh due to an error")};
constexpr Text MESH_FILL_OPTION_FLYOUT_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Hole fill")};
constexpr Text MESH_FILL_OPTION_FLAT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Flat")};
// Shares the source of the refine option, so both read "Smooth" and have one translation. A
// language that wants different words for smoothing a mesh and for filling a hole smoothly needs a
// separate source here.
constexpr Text MESH_FILL_OPTION_SMOOTH_BUTTON_TEXT{MESH_REFINE_OPTION_SMOOTH_BUTTON_TEXT.source()};
constexpr Text MESH_FLATFILL_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Fill holes in flat mode")};
constexpr Text MESH_SMOOTHFILL_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Fill holes in smooth mode")};
// The count goes into %1: 12 gives "Hole of 12 edges". toString passes no number to translate(),
// so Qt selects no plural form and one wording has to serve for every count.
constexpr Text MESH_FILL_HOLE_ITEM_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Hole of %1 edges")};
constexpr Text MESH_FILL_NO_HOLE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "No hole borders the selection")};
constexpr Text MESH_FILL_OPERATION_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to fill the selected holes")};
constexpr Text MESH_BRIDGE_WIDGET_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Bridge")};
constexpr Text MESH_BRIDGE_BUTTON_TEXT{MESH_BRIDGE_WIDGET_TITLE.source()};
constexpr Text MESH_BRIDGE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Bridge gaps")};
constexpr Text MESH_BRIDGE_OPERATION_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Failed to create a bridge.")};
constexpr Text MESH_SMOOTH_BOUNDARY_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Smooth boundary")};
constexpr Text MESH_SMOOTHBOUNDARY_TOOLTIP{MESH_SMOOTH_BOUNDARY_BUTTON_TEXT.source()};
constexpr Text MESH_SMOOTH_BOUNDARY_OPERATION_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to smooth the selected boundary")};
// Tells the user that the new request was turned down, not queued: it has to be given again after
// the running edit ends. A caller that queued the edit would need other words.
constexpr Text EDIT_ALREADY_RUNNING_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Another edit is still running; try again when it has finished")};
constexpr Text MESH_SLICE_WIDGET_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Slice")};
constexpr Text MESH_SLICE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Slice")};
constexpr Text MESH_SLICE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Slice & fill")};
constexpr Text MESH_SLICE_OPERATION_START_INDICATOR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Slicing model")};
constexpr Text MESH_SLICE_OPERATION_FINISH_INDICATOR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Model sliced")};
constexpr Text MESH_SLICE_OPERATION_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to slice model due to an error")};
constexpr Text MESH_SLICE_PLANE_FLIP_NORMAL_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Flip")};
constexpr Text MESH_SLICE_PLANE_FLIP_NORMAL_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Flip slice direction")};
constexpr Text MESH_SLICE_SCOPE_SELECTION_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Selection")};
constexpr Text MESH_SLICE_SCOPE_WHOLE_MODEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Whole model")};
constexpr Text MESH_EXTRUDE_WIDGET_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Extrude selection")};
constexpr Text MESH_EXTRUDE_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Extrude")};
constexpr Text MESH_EXTRUDE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Extrude")};
constexpr Text MESH_EXTRUDE_STATE_LABEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Extrude")};
constexpr Text MESH_EXTRUDE_MAKE_SELECTION{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Select a boundary to extrude")};
constexpr Text MESH_EXTRUDE_OPERATION_START_INDICATOR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Extruding model")};
constexpr Text MESH_EXTRUDE_OPERATION_FINISH_INDICATOR{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Model extruded")};
constexpr Text MESH_EXTRUDE_OPERATION_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to extrude model due to an error")};
constexpr Text MESH_BRUSHOPS_WIDGET_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Surface tools")};
constexpr Text MESH_BRUSHOPS_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Surface tools")};
constexpr Text MESH_BRUSHOPS_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Surface tools")};
constexpr Text MESH_BRUSHOPS_KEEP_STROKES_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Keep the strokes?")};
// Spells out what "No" does, because the loss of the strokes cannot be guessed from a button. A
// translation has to quote the word that NO_BUTTON_TEXT has in that language, or the explanation
// points to a button the user does not see.
constexpr Text MESH_BRUSHOPS_KEEP_STROKES_TEXT{QT_TRANSLATE_NOOP(
    "Kvl::Resource::String", "Some strokes are not committed yet. Commit them? No throws them away.")};
constexpr Text MESH_BRUSHOPS_UNAVAILABLE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The surface tools cannot work on this model")};
constexpr Text MESH_CANVAS_CONTEXT_MENU_GROUP_SELECTIONS{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Select")};
constexpr Text MESH_CANVAS_CONTEXT_MENU_GROUP_VISUALIZATION{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Display")};
constexpr Text MESH_CANVAS_CONTEXT_MENU_GROUP_ACTIONS{ACTIONS_GROUP_TEXT.source()};
// The general refine tooltip is the one for subdividing, so rewording
// MESH_REFINE_SUBDIVIDE_TOOLTIP changes this one too, although "Smooth" is a refine option as
// well.
constexpr Text MESH_REFINE_TOOLTIP{MESH_REFINE_SUBDIVIDE_TOOLTIP.source()};
constexpr Text MESH_FILL_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Fill holes")};
constexpr Text MESH_REFINE_OPTION_GROUP_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Refine...")};
constexpr Text MESH_FILL_OPTION_GROUP_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Fill...")};
constexpr Text MESH_DECIMATION_WIDGET_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Decimate")};
constexpr Text MESH_DECIMATION_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Decimate")};
constexpr Text MESH_DECIMATION_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Decimate mesh")};
constexpr Text MESH_DECIMATION_OPERATION_START_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Decimating model")};
constexpr Text MESH_DECIMATION_OPERATION_FINISH_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Model decimated")};
constexpr Text MESH_DECIMATION_OPERATION_FAIL_INDICATOR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to decimate model due to an error")};
// The target has to be strictly below the present count: with 5000 faces, a target of 5000 ends
// here just as 6000 does. The check that leads to this text has to draw the line at the same
// place.
constexpr Text MESH_DECIMATION_NOTHING_TO_DO_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Nothing to decimate: the target is not below the current face count")};
constexpr Text FILE_MENU_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "File")};
constexpr Text HELP_MENU_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Help")};
constexpr Text FILE_MENU_ITEM_SHOWWELCOMESCREEN_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Startup Screen...")};
constexpr Text FILE_MENU_ITEM_DISCUSSIONFORUM_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Discussion Forum")};
constexpr Text FILE_MENU_ITEM_LEARNINGRES_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Learning Resources")};
constexpr Text FILE_MENU_ITEM_SAMPLEDATASET_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Sample Datasets")};
constexpr Text FILE_MENU_ITEM_CHECKFORUPDATES_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Check for Updates...")};
constexpr Text FILE_MENU_ITEM_CONTACTUS_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Contact Us")};
constexpr Text FILE_MENU_ITEM_ABOUT_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "About")};
constexpr Text DASHBOARD_WORKSPACE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Switch to Dashboard")};
constexpr Text FILE_MENU_ITEM_CREATE3D_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Create 3D using")};
constexpr Text FILE_MENU_ITEM_CORVANE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Corvane Program...")};
// Broken with "\n", while other tooltips here use <br>. Without a tag Qt takes a tooltip for plain
// text and honours the newline; adding a tag would turn it into rich text, where the newline
// counts as a space.
constexpr Text MESHEDITOR_WORKSPACE_NOACCESS_TOOLTIP{QT_TRANSLATE_NOOP(
    "Kvl::Resource::String", "You need to open a mesh file before\naccessing the mesh editing canvas.")};
const QString COMMAND_ACTIONPANEL_GROUP_EXPORT = QStringLiteral("export");
const QString COMMAND_ACTIONPANEL_GROUP_SECTION2 = QStringLiteral("section2");
// Despite the ending TEXT, this and the next constant are plain QStrings and are not translated.
// If data is stored under such a name, renaming it loses what was saved under the old one.
const QString EDIT_EXPORT_MODEL_FILE_TYPE_INDEX_TEXT = QStringLiteral("ExportModelFileTypeIndex");
const QString EDIT_EXPORT_TEMPLATE_FILE_TYPE_INDEX_TEXT = QStringLiteral("ExportTemplateFileTypeIndex");
constexpr Text MESH_EXPORT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Export")};
constexpr Text MESH_EXPORT_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Export")};
constexpr Text MESH_EXPORT_3D_MODEL_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Export model")};
constexpr Text MESH_EXPORT_OPTION_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Export model")};
constexpr Text MESH_EXPORT_TEMPLATE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Quick export")};
constexpr Text MESH_EXPORT_IMAGE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Export image")};
constexpr Text MESH_EXPORT_VIDEO_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Export video")};
constexpr Text MESH_EXPORT_TEMPLATE_EXPORT_AS_LABEL{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Optimize for:")};
constexpr Text MESH_CANVAS_BUSY_INDICATOR_MESH_EXPORT_STARTED_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Exporting model...")};
constexpr Text MESH_EXPORT_COMPLETE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Export complete")};
constexpr Text EXPORT_FILE_DIALOG_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Export File")};
// Matches *.obj just as FILE_FORMAT_OBJ_FILTER_TEXT does, so the file name cannot tell the two
// choices apart. Only the filter string differs, and that varies with the language, so it has to
// be compared with toString's result rather than with a literal.
constexpr Text FILE_FORMAT_OBJ_QUAD_FILTER_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "OBJ(Quad) Files"),
                                                " (*.obj)"};
// The description is written in place, as no description constant for this format stands above.
// The pattern is still the second argument and so outside the translation: "XYZ Files (*.xyz)".
constexpr Text FILE_FORMAT_XYZ_FILTER_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "XYZ Files"), " (*.xyz)"};
constexpr Text FILE_FORMAT_PTS_FILTER_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "PTS Files"), " (*.pts)"};
constexpr Text FILE_FORMAT_PNG_FILTER_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "PNG Images"), " (*.png)"};
constexpr Text FILE_FORMAT_AVI_FILTER_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "AVI Files"), " (*.avi)"};
constexpr Text FILE_FORMAT_MKV_FILTER_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "MKV Files"), " (*.mkv)"};
constexpr Text DASHBOARD_DELETE_MRU_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Delete this model from the list")};
constexpr Text DASHBOARD_PAUSE_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Pause file upload")};
constexpr Text DASHBOARD_RESUME_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Resume file upload")};
constexpr Text DASHBOARD_DELETE_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Delete this model or the entire project folder")};
constexpr Text DASHBOARD_CANCEL_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Cancel mesh creation of this project")};
constexpr Text DASHBOARD_DOWNLOAD_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Download the mesh file from cloud")};
constexpr Text DASHBOARD_MESHCREATION_CANCEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Cancel mesh creation?")};

// The 3D-print app.
constexpr Text MESH_PREPARE_3D_PRINT_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "3D Print")};
constexpr Text MESH_PREPARE_3D_PRINT_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "3D Print")};
const QString COMMAND_ACTIONPANEL_GROUP_PRINT = QStringLiteral("print");
constexpr Text ACTION_PANEL_3D_PRINT_SETTING{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Print settings")};
const QString ICON_3D_PRINT_SETTING = QStringLiteral("ap_3dpsettings");
constexpr Text ACTION_PANEL_3D_GROUP_NAME{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Print")};
// Follows the form of the mesh filters and gives "Ostrel Tyvo (*.tar.gz)".
// FILE_EXTENSION_WITH_DOT_TAR_GZ below repeats the ending, so the two have to change together.
constexpr Text SAVE_DIALOG_WIN_FILE_EXT_TYVO{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Ostrel Tyvo"), " (*.tar.gz)"};
const QString PRINTER_NAME_3D_TYVO = QStringLiteral("Tyvo");
// Translated, so the default name differs between languages; code cannot recognise an unnamed file
// by comparing with the literal "Untitled".
constexpr Text DEFAULT_3D_FILE_NAME{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Untitled")};
constexpr Text NOTIFICATION_3D_EXPORTING{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Exporting : ")};
constexpr Text WARNING_3D_OUT_OF_MEMORY{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Not enough system memory to complete computation. \nPlease try "
                                               "increasing the layer thickness and/or scaling the model down.")};
const QString RECENT_3D_PRINTER_MAKE = QStringLiteral("Recent3dPrinterMake");
const QString RECENT_3D_PRINTER_NAME = QStringLiteral("Recent3dPrinterName");
const QString RECENT_3D_PRINTER_MATERIAL = QStringLiteral("Recent3dPrinterMaterial");
// The default make and name go through translation, while PRINTER_NAME_3D_TYVO holds "Tyvo"
// untranslated. The two spellings of the printer agree only as long as a translation leaves the
// name as it is.
constexpr Text DEFAULT_3D_PRINTER_MAKE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Ostrel")};
constexpr Text DEFAULT_3D_PRINTER_NAME{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Tyvo")};
// Includes the leading dot, unlike the extension constants at the top, so it is appended as it
// stands: "part" becomes "part.tar.gz".
const QString FILE_EXTENSION_WITH_DOT_TAR_GZ = QStringLiteral(".tar.gz");
const QString DEFAULT_BSDTAR_EXE = QStringLiteral("bsdtar");
const QString DEFAULT_BSDTAR_DIR = QStringLiteral("bsdtar");
constexpr Text UNIT_INCHES_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Inches")};
constexpr Text PRINT_CHECK_QUESTION_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Do you want to check for print issues?")};
constexpr Text PRINT_CHECK_CANCEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Cancel")};
constexpr Text PRINT_CHECK_SKIP_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Skip")};
constexpr Text PRINT_CHECK_YES_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Yes")};
constexpr Text PRINT_UNPRINTABLE_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unable to 3D print!")};
constexpr Text PRINT_UNPRINTABLE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Use analysis tools to fix the model.")};
// Claims that the model was checked and is ready, so it fits only after a check that ran and found
// nothing. When the analysis cannot run, PRINT_NO_ANALYSIS_TEXT is the wording to use.
constexpr Text PRINT_CHECK_SOUND_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "No print issues found: the model is ready to print.")};
constexpr Text PRINT_NO_ANALYSIS_TEXT{QT_TRANSLATE_NOOP(
    "Kvl::Resource::String", "The model cannot be checked for print issues: the mesh analysis is not available.")};
constexpr Text PRINT_WRITTEN_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Print file written: %1")};
constexpr Text PRINT_FAILED_NO_MODEL_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "There is no model to print.")};
// Eight values fill nine places, because the unit, %4, occurs twice and arg() replaces every copy
// of a marker at once. In order they are the model's three sizes, the unit, the printer and the
// three sizes of its volume, as in "The model (300 x 200 x 100 mm) does not fit the build volume
// of Tyvo (150 x 80 x 200 mm)." Both sets of sizes have to be in the same unit.
constexpr Text PRINT_FAILED_TOO_LARGE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The model (%1 x %2 x %3 %4) does not fit the build volume of %5 (%6 x "
                                               "%7 x %8 %4). Scale it down or use \"Auto-fit\".")};
// The amount needed comes before the amount free. Rounding both to the nearest megabyte can make
// the message contradict itself: 12.4 needed and 11.9 free would both print as 12. Rounding the
// first up and the second down avoids that.
constexpr Text PRINT_FAILED_NO_ROOM_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Not enough free disk space in %1: %2 MB are needed, %3 MB are free.")};
// A file name may itself contain a percent sign and a digit. With chained arg() calls, the "%2" in
// a name like "a%2.stl" would be replaced by the second value; the overload arg(a, b) fills both
// in one pass and leaves the name whole. The same goes for other texts here that take a path
// together with further values.
constexpr Text PRINT_FAILED_STL_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The STL file %1 could not be written: %2")};
constexpr Text PRINT_FAILED_JOB_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The print job could not be written: %1")};
// Writes the program's name into the sentence, unlike the later archiver texts, which take it as
// %1. DEFAULT_BSDTAR_EXE above holds the same name and has to agree with it.
constexpr Text PRINT_FAILED_ARCHIVER_MISSING_TEXT{QT_TRANSLATE_NOOP(
    "Kvl::Resource::String", "The archive program bsdtar was not found beside the program or on the path.")};
constexpr Text PRINT_FAILED_ARCHIVER_NOT_STARTED_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The archive program %1 could not be started: %2")};
// An empty third value leaves the sentence ending in a bare colon, so the caller needs something
// to put there even when the program printed nothing.
constexpr Text PRINT_FAILED_ARCHIVER_EXIT_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The archive program %1 failed (exit code %2): %3")};
// %2 counts seconds, so a limit held in milliseconds has to be divided by 1000 first: 30000 gives
// "within 30 seconds". The wording also says that the program was stopped, so the process has to
// be ended before this is shown.
constexpr Text PRINT_FAILED_ARCHIVER_TIMEOUT_TEXT{QT_TRANSLATE_NOOP(
    "Kvl::Resource::String", "The archive program %1 did not finish within %2 seconds and was stopped.")};
// For a program that ended but left no good file, so its ending alone is no proof of success. It
// covers a missing file and one that is not gzip; PRINT_FAILED_ARCHIVE_UNREADABLE_TEXT is for an
// archive that exists but fails when read back.
constexpr Text PRINT_FAILED_ARCHIVE_MISSING_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The archive program ended, but %1 is missing or not a gzip archive.")};
constexpr Text PRINT_FAILED_ARCHIVE_UNREADABLE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The archive %1 was written but does not read back: %2")};
constexpr Text PRINT_CANCELLED_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "The print was cancelled.")};
constexpr Text PRINT_JOB_KEPT_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The print job's files were kept in %1.")};
// Hollowing needs an inside and an outside, which only a closed surface separates. The second
// remedy relies on a thickness of 0 meaning a solid print, so the code that reads the thickness
// has to keep that meaning.
constexpr Text PRINT_FAILED_HOLLOW_OPEN_TEXT{QT_TRANSLATE_NOOP(
    "Kvl::Resource::String", "The model cannot be hollowed: its surface is not closed. Repair it "
                             "with the analysis tools, or set the thickness to 0 to print it solid.")};
// Takes the same description as FILE_FORMAT_STL_FILTER_TEXT but offers *.stl alone. The two share
// a translation and differ only in the suffix.
constexpr Text SAVE_DIALOG_FILE_EXT_STL{FILE_FORMAT_STL_DESC_TEXT.source(), " (*.stl)"};

// The step texts share their first markers: %1 names the step, %2 is its position and %3 the
// number of steps, as in "(2 of 9)". A zero-based index needs 1 added to read correctly. %5
// follows the full stop and can be empty; the result then ends in a space.
constexpr Text LOCALRECON_STEP_FAILED_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The reconstruction step %1 (%2 of %3) failed with exit code %4. %5")};
constexpr Text LOCALRECON_STEP_NOT_STARTED_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The reconstruction step %1 (%2 of %3) could not be started: %4")};
// QProcess has no valid exit code for a process that crashed, which is why this text offers no
// place for one, unlike the text for a failed step.
constexpr Text LOCALRECON_STEP_CRASHED_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The reconstruction step %1 (%2 of %3) crashed.")};
// Names the grounds for refusing a name: it is empty, or it holds a path separator or "..". Such a
// name could lead out of the intended folder, as "../x" does. The quotes around %1 make an empty
// name visible as "". A check that refuses more than these cases needs a wider wording.
constexpr Text LOCALRECON_BAD_NAME_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String",
                      "The project name \"%1\" cannot name a file: it is empty or holds a path separator or \"..\".")};
constexpr Text LOCALRECON_NO_PHOTOS_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "The project has no photos.")};
constexpr Text LOCALRECON_NOT_AVAILABLE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Local reconstruction is not available!")};
constexpr Text LOCALRECON_WORKING_FOLDER_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Cannot create a working folder in %1.")};
constexpr Text LOCALRECON_PHOTO_LIST_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "None of the photos could be placed in the working folder.")};
constexpr Text LOCALRECON_NO_PACKAGE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The reconstruction ended without a model.")};
constexpr Text LOCALRECON_MOVE_FAILED_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The model could not be moved to %1.")};
constexpr Text LOCALRECON_NO_STITCH_RESULT_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The stitching left no readable result.")};
constexpr Text CREATE_PROGRESS_DEFAULT_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Processing in progress ...")};
constexpr Text CREATE_PROGRESS_CANCEL_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Cancel the process")};
constexpr Text CREATE_PROGRESS_CANCEL_QUESTION{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Do you really want to cancel the process?")};

constexpr Text DASHBOARD_PHOTOTOMESH_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Photos")};
constexpr Text DASHBOARD_PHOTOTOMESH_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Create a photo-to-mesh project")};
constexpr Text CREATE_PHOTO_LIMIT_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Beta feature")};
constexpr Text CREATE_PHOTO_LIMIT_TOOLTIP{CREATE_PHOTO_LIMIT_TEXT.source()};
constexpr Text REPROJECT_PHOTO_LIMIT_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Reproject Textures")};
constexpr Text REPROJECT_PHOTO_LIMIT_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Reproject Textures from photos")};
constexpr Text REPROJECT_SELECT_MODEL_CAPTION{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Select a QVM mesh model")};
constexpr Text REPROJECT_SELECT_PHOTOS_CAPTION{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Select a directory with images")};
constexpr Text REPROJECT_GENERATING_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Generating model...")};
constexpr Text REPROJECT_SUCCEEDED_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Model is successfully generated!")};
constexpr Text REPROJECT_FAILED_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Texture reprojection failed!")};
// This text and the two after it are refusals before any work is done: no model, no photo folder,
// or a run still going. REPROJECT_FAILED_TEXT is for a run that was started and failed.
constexpr Text REPROJECT_NO_MODEL_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Choose an existing model (.qvm) to project the photos onto.")};
constexpr Text REPROJECT_NO_PHOTO_FOLDER_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Choose an existing folder with the photos to project.")};
constexpr Text REPROJECT_RUNNING_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "A texture reprojection is still running.")};
// %1 is the model and %2 the reason. Projecting a photo needs the camera's position and direction
// to know which part of the surface each pixel falls on, so without cameras the photos cannot be
// placed.
constexpr Text LOCALRECON_NO_CAMERAS_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The model %1 keeps no cameras to project photos through: %2")};
constexpr Text LOCALRECON_CAMERAS_NOT_WRITTEN_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The model's cameras could not be written to %1.")};
constexpr Text LOCALRECON_UNSOUND_PACKAGE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The engine wrote no sound model at %1.")};

constexpr Text DASHBOARD_THUMBNAILACTION_DELETEPHOTO_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Remove this photo")};
constexpr Text DASHBOARD_THUMBNAILACTION_ADDEDPHOTO_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "This is a newly added photo from local drives")};
constexpr Text DASHBOARD_THUMBNAILACTION_ZOOM_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "View the image in more detail")};
constexpr Text DASHBOARD_THUMBNAILACTION_CHECK_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Select/Unselect this photo for model creation")};
constexpr Text DASHBOARD_BROWSE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Browse...")};
constexpr Text CREATE_ADD_PHOTOS_TO_UPLOAD_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Add photos to upload")};
// Starts in lower case and has no subject: it is a fragment to follow or stand beside a photo's
// name, not a sentence. CREATE_PHOTO_TOO_LARGE_TEXT and the two after it are written the same way,
// so translations need a form that works after a name.
constexpr Text CREATE_PHOTO_TO_BE_OVERWRITTEN_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "to be overwritten")};
constexpr Text CREATE_PHOTO_TASK_ERROR_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Error")};
// The markers are not in reading order: %2 stands last. With 12, "38 available" and 40 as first,
// second and third argument the result is "12 out of 40 photos selected / 38 available". Passing
// the total second would swap the two without an error.
constexpr Text CREATE_PHOTO_SELECTION_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "%1 out of %3 photos selected / %2")};
constexpr Text CREATE_PHOTO_AVAILABLE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "%1 available")};
// The colour is set by markup, so the widget has to show rich text, and so has any that shows a
// longer text with this one inserted. Translations have to keep the tags and the quotes of the
// attribute.
constexpr Text CREATE_PHOTO_OVER_LIMIT_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "<font color=\"red\">%1 over maximum limit</font>")};
constexpr Text CREATE_PHOTO_DELETE_CLOUD_QUESTION{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Do you really want to delete this photo from cloud storage?")};
constexpr Text OPERATION_NOT_REVERSIBLE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "This operation is not reversible.")};
constexpr Text CREATE_PHOTO_DELETE_CLOUD_FAILED{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "The photo could not be deleted from cloud storage.")};
// %1 and %2 are pixels but %3 is in millions, so a limit of 100000000 is passed as 100. A photo of
// 20000 x 10000 has 200 million pixels and exceeds it. A product such as 50000 x 50000 no longer
// fits a 32-bit int, so the check needs a wider type.
constexpr Text CREATE_PHOTO_TOO_LARGE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "is too large to show: %1 x %2 pixels, at most %3 million pixels")};
constexpr Text CREATE_PHOTO_FILE_TOO_LARGE_TEXT{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "is too large to show: %1 MB, at most %2 MB")};
constexpr Text CREATE_PHOTO_UNDECODABLE_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "cannot be decoded: %1")};
constexpr Text CREATE_CANNOT_PROCEED_TITLE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Can not proceed!")};
constexpr Text CREATE_VALIDATE_PHOTOS_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Validate photos")};
constexpr Text CREATE_VALIDATE_PHOTOS_TOOLTIP{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Check which of the chosen photos fit together")};

// TITLE texts head a message and the plain MSG texts carry its detail, as in the
// PREPARE_MODEL_ERROR pair below. The upload, update and unknown errors have a detail only, with
// no title of their own in this group.
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_TITLE_GENERAL_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Failed to publish model.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_TITLE_PREPARE_MODEL_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Failed to prepare model for publish.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_PREPARE_MODEL_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Error occurred during decimating and compressing model.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_TITLE_MODEL_EXCEEDS_UPLOAD_LIMIT_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Model exceeds upload size limit of %1 MB.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_MODEL_EXCEEDS_UPLOAD_LIMIT_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Please decimate model and retry.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_UPLOAD_IMAGE_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Error occurred when uploading images to gallery.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_UPLOAD_MODEL_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Error occurred when uploading models to gallery.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_UPDATE_PROJECT_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Error occurred when updating project in gallery.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_UNKNOWN_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Unknown error has occurred during publish.")};

// Categories are shown in the user's language, so what toString returns changes with it and makes
// a poor key for storing or sending a choice. That needs an untranslated value of its own.
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_ART{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Art")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_GAMES_FILM{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Games/Film")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_MUSEUM{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Museum")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_SCIENCE{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Science")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_HERITAGE{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Heritage")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_ARCHEOLOGY{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Archeology")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_DESIGN{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Design")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_FASHION{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Fashion")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_ENGINEERING{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Engineering")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_INSPECTION{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Inspection")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_MEDICAL{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Medical")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_TOURISM{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Tourism")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_ADVERTISING{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Advertising")};
constexpr Text MESH_PUBLISH_TO_GALLERY_PROJECT_CATEGORY_OTHER{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Other")};
// Blank is wider than empty: a title of spaces alone also counts as blank, and a test with
// isEmpty() misses it unless the text is trimmed first.
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_TITLE_NO_TITLE_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Project title cannot be blank.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_NO_TITLE_ERROR{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Please enter a project title in order to proceed.")};

constexpr Text MESH_PUBLISH_TO_GALLERY_BUTTON_TEXT{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Publish to gallery")};
constexpr Text MESH_PUBLISH_TO_GALLERY_TOOLTIP{MESH_PUBLISH_TO_GALLERY_BUTTON_TEXT.source()};
const QString COMMAND_ACTIONPANEL_GROUP_PUBLISH = QStringLiteral("publish");
constexpr Text PUBLISH_GROUP_TOOLTIP{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Publish")};
constexpr Text MSG_ERROR_SERVER_CONNECTION_LOST{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Server connection lost.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_TITLE_PUBLISH_SUCCEED{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Model has been published successfully.")};
constexpr Text MESH_PUBLISH_TO_GALLERY_BUTTON_LAUNCH{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Launch Gallery")};
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_TITLE_PUBLISH_CANCELLED{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Publication cancelled.")};
// States that nothing was published, which holds only if a cancelled run leaves nothing visible
// behind. A caller that stops after part of the upload has to make sure of that before showing
// this text.
constexpr Text MESH_PUBLISH_TO_GALLERY_MSG_PUBLISH_CANCELLED{
    QT_TRANSLATE_NOOP("Kvl::Resource::String", "Nothing was published.")};
constexpr Text MESH_PUBLISH_NOTIFICATION_CANCELLED{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Publish cancelled")};
constexpr Text MESH_PUBLISH_TO_VYZO_BUTTON_LAUNCH{QT_TRANSLATE_NOOP("Kvl::Resource::String", "Launch Vyzo")};

} // namespace String
} // namespace Resource
} // namespace Kvl
