#include "String.h"

#include <QCoreApplication>

// All constants live in this one translation unit, in dependency order: a
// constant defined from another (the loaders from the extensions, the filters
// from the descriptions) must be initialised after it, and C++ orders static
// initialisation only within a translation unit.
//
// The translation context is spelt out in every call so that the translation
// tools find the texts.

namespace {

QString FilterText(const QString& description, const QStringList& extensions)
{
    return QStringLiteral("%1 (*.%2)").arg(description, extensions.join(QStringLiteral(" *.")));
}

} // namespace

namespace Kvl {
namespace Resource {
namespace String {

const QString FILE_EXTENSION_QVM = QStringLiteral("qvm");
const QString FILE_EXTENSION_QVP = QStringLiteral("qvp");
const QString FILE_EXTENSION_OBJ = QStringLiteral("obj");
const QString FILE_EXTENSION_PLY = QStringLiteral("ply");
const QString FILE_EXTENSION_FBX = QStringLiteral("fbx");
const QString FILE_EXTENSION_JPG = QStringLiteral("jpg");
const QString FILE_EXTENSION_QVM_ZIP = QStringLiteral("qvm.zip");
const QStringList FILE_EXTENSION_STL = {QStringLiteral("stl"), QStringLiteral("stlb"), QStringLiteral("stla")};

const QString FILE_LOADER_QVM = FILE_EXTENSION_QVM;
const QString FILE_LOADER_QVP = FILE_EXTENSION_QVP;
const QString FILE_LOADER_OBJ = FILE_EXTENSION_OBJ;
const QString FILE_LOADER_PLY = FILE_EXTENSION_PLY;
const QString FILE_LOADER_FBX = FILE_EXTENSION_FBX;
const QString FILE_LOADER_JPG = FILE_EXTENSION_JPG;
const QString FILE_LOADER_STL = FILE_EXTENSION_STL.first();
const QString FILE_LOADER_PHOTOSCENE = QStringLiteral("photoscene");

const QString FILE_FORMAT_QVM_DESC_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Ostrel Kelvra Model");
const QString FILE_FORMAT_QVP_DESC_TEXT =
    QCoreApplication::translate("Kvl::Resource::String", "Ostrel Lidora Project Files");
const QString FILE_FORMAT_OBJ_DESC_TEXT = QCoreApplication::translate("Kvl::Resource::String", "OBJ Files");
const QString FILE_FORMAT_PLY_DESC_TEXT = QCoreApplication::translate("Kvl::Resource::String", "PLY Files - mesh only");
const QString FILE_FORMAT_FBX_DESC_TEXT = QCoreApplication::translate("Kvl::Resource::String", "FBX Files");
const QString FILE_FORMAT_STL_DESC_TEXT = QCoreApplication::translate("Kvl::Resource::String", "STL Files");

const QString FILE_FORMAT_QVM_FILTER_TEXT = FilterText(FILE_FORMAT_QVM_DESC_TEXT, {FILE_EXTENSION_QVM});
const QString FILE_FORMAT_QVP_FILTER_TEXT = FilterText(FILE_FORMAT_QVP_DESC_TEXT, {FILE_EXTENSION_QVP});
const QString FILE_FORMAT_OBJ_FILTER_TEXT = FilterText(FILE_FORMAT_OBJ_DESC_TEXT, {FILE_EXTENSION_OBJ});
const QString FILE_FORMAT_PLY_FILTER_TEXT = FilterText(FILE_FORMAT_PLY_DESC_TEXT, {FILE_EXTENSION_PLY});
const QString FILE_FORMAT_FBX_FILTER_TEXT = FilterText(FILE_FORMAT_FBX_DESC_TEXT, {FILE_EXTENSION_FBX});
const QString FILE_FORMAT_STL_FILTER_TEXT = FilterText(FILE_FORMAT_STL_DESC_TEXT, FILE_EXTENSION_STL);

const QString COMMAND_DEFAULT_GROUP = QStringLiteral("_default");
const QString COMMAND_ACTIONPANEL_GROUP_ID = QStringLiteral("actionpanel");
const QString COMMAND_TOOLPANEL_GROUP_ID = QStringLiteral("toolpanel");
const QString COMMAND_DYNAMIC_TOOLPANEL_GROUP_ID = QStringLiteral("dynamic_toolpanel");
const QString ACTIONS_GROUP_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Actions");
const QString TOOLS_GROUP_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Tools");
const QString DYNAMIC_TOOLS_GROUP_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Dynamic tools");

const QString TAG_FLYOUT = QCoreApplication::translate("Kvl::Resource::String", "flyout");
const QString TAG_MESH = QCoreApplication::translate("Kvl::Resource::String", "mesh");
const QString TAG_EDIT = QCoreApplication::translate("Kvl::Resource::String", "edit");
const QString TAG_DOCUMENT = QCoreApplication::translate("Kvl::Resource::String", "document");

const QString WIDGET_PROPERTY_ISFLYOUT = QStringLiteral("isFlyout");

const QString OK_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Ok");
const QString CANCEL_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Cancel");
const QString YES_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Yes");
const QString NO_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "No");
const QString CLOSE_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Close");
const QString BACK_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Back");
const QString BACK_BUTTON_TOOLTIP = QCoreApplication::translate("Kvl::Resource::String", "Back");
const QString NOT_APPLICABLE_LABEL_TEXT = QCoreApplication::translate("Kvl::Resource::String", "N/A");

const QString COMPANY_NAME = QStringLiteral("Ostrel");
const QString PROJECT_NAME = QStringLiteral("Ostrel Kelvra");
const QString PRODUCT_DISPLAY_NAME = QStringLiteral("Ostrel Kelvra");
// The maker's name set light, the product's name bold: the title label reads as
// one name with the product standing out.
const QString PRODUCT_DISPLAY_STYLED_NAME = QStringLiteral(
    "<span style=\"font-weight:300;\">Ostrel</span>&nbsp;<span style=\"font-weight:700;\">Kelvra</span>");

const QString DASHBOARD_WORKSPACE_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Dashboard");
const QString MESHEDITOR_WORKSPACE_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Editor");
const QString NUBEO_SIGN_IN_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Sign In");
const QString NUBEO_SIGN_OUT_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Sign Out");
const QString FILE_MENU_ITEM_EXIT_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Exit");
const QString FILE_MENU_ITEM_OPEN_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Open");
const QString FILE_MENU_ITEM_OPEN_TOOLTIP = QCoreApplication::translate("Kvl::Resource::String", "Open a model");
const QString FILE_MENU_ITEM_CLOSE_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Close");
const QString FILE_MENU_ITEM_CLOSE_TOOLTIP = QCoreApplication::translate("Kvl::Resource::String", "Close this model");
const QString FILE_MENU_ITEM_SAVE_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Save");
const QString FILE_MENU_ITEM_SAVE_TOOLTIP = QCoreApplication::translate("Kvl::Resource::String", "Save model");
const QString FILE_MENU_ITEM_SAVEAS_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Save As");
const QString FILE_MENU_ITEM_SAVEAS_TOOLTIP = QCoreApplication::translate("Kvl::Resource::String", "Save model as...");
const QString OPEN_FILE_DIALOG_TITLE = QCoreApplication::translate("Kvl::Resource::String", "Open File");
const QString SHORTCUT_KEYS_DIALOG_TITLE = QCoreApplication::translate("Kvl::Resource::String", "Shortcut Keys");
const QString PRODUCT_VERSION_LABEL_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Product Version: ");
const QString MSG_PHOTO_FILE_NOT_FOUND = QCoreApplication::translate("Kvl::Resource::String", "Photo file not found.");

const QString MSG_FEEDBACK_SENT_SUCCEED_HEADER =
    QCoreApplication::translate("Kvl::Resource::String", "Mission accomplished!");
const QString MSG_FEEDBACK_SENT_SUCCEED_MESSAGE = QCoreApplication::translate(
    "Kvl::Resource::String", "Your feedback has been sent, and we may be<br>in touch with followup questions. Thanks!");
const QString MSG_FEEDBACK_SENT_FAILED_HEADER =
    QCoreApplication::translate("Kvl::Resource::String", "Transmission error :(");
const QString MSG_FEEDBACK_SENT_FAILED_MESSAGE =
    QCoreApplication::translate("Kvl::Resource::String", "Try again when your connection returns");
const QString FEEDBACK_DIALOG_TITLE = QCoreApplication::translate("Kvl::Resource::String", "We love feedback!");
const QString FEEDBACK_DIALOG_EMAIL_ADDR_PLACEHOLDER_TEXT =
    QCoreApplication::translate("Kvl::Resource::String", "Email address");
const QString FEEDBACK_DIALOG_PRODUCT_ISSUE_PLACEHOLDER_TEXT = QCoreApplication::translate(
    "Kvl::Resource::String", "What did you encounter?<br>Tell us exactly what happened here...");
const QString FEEDBACK_DIALOG_FEATURE_REQUEST_PLACEHOLDER_TEXT = QCoreApplication::translate(
    "Kvl::Resource::String",
    "Tell us what you are using Ostrel Kelvra for,<br>and what more you would like to see in it!<br>"
    "(info like industry, workflow, etc is helpful also)");
const QString FEEDBACK_DIALOG_SUBMIT_OPTION_GROUP_TEXT =
    QCoreApplication::translate("Kvl::Resource::String", "Submit a: ");
const QString FEEDBACK_DIALOG_SUBMIT_OPTION_PRODUCT_ISSUE_BUTTON_TEXT =
    QCoreApplication::translate("Kvl::Resource::String", "Product Issue ");
const QString FEEDBACK_DIALOG_SUBMIT_OPTION_FEATURE_REQUEST_BUTTON_TEXT =
    QCoreApplication::translate("Kvl::Resource::String", "Feature Request ");
const QString FEEDBACK_DIALOG_SUBMIT_BUTTON_TEXT =
    QCoreApplication::translate("Kvl::Resource::String", "Send Feedback!");
const QString FEEDBACK_DIALOG_CONTACTABLE_CHECKBOX_TEXT = QCoreApplication::translate(
    "Kvl::Resource::String", "I agree that Ostrel may contact me regarding my feedback via email.");
const QString FEEDBACK_DIALOG_PRODUCTNEWS_CHECKBOX_TEXT =
    QCoreApplication::translate("Kvl::Resource::String", "I allow Ostrel to send me product news.");
const QString DYNAMIC_CLOSE_BUTTON_TOOLTIP =
    QCoreApplication::translate("Kvl::Resource::String", "Hide the Samples Panel");

const QString MSG_FILE_DOES_NOT_EXIST = QCoreApplication::translate("Kvl::Resource::String", "File does not exist.");
const QString MSG_MESH_FORMAT_NOT_SUPPORTED =
    QCoreApplication::translate("Kvl::Resource::String", "Mesh format is not supported.");
const QString MSG_FILE_NOT_READABLE = QCoreApplication::translate("Kvl::Resource::String", "File is not readable.");
const QString MSG_FILE_NOT_WRITABLE = QCoreApplication::translate("Kvl::Resource::String", "File is not writable.");
const QString MSG_FILE_NOT_WRITABLE_QVM_UPGRADE_FAILED =
    QCoreApplication::translate("Kvl::Resource::String", "File is not writable. \nQVM file version upgrade failed.");
const QString MSG_QVM_UPGRADE_FAILED =
    QCoreApplication::translate("Kvl::Resource::String", "QVM file version upgrade failed.");
const QString MSG_MESH_CONVERSION_FAILED =
    QCoreApplication::translate("Kvl::Resource::String", "Mesh conversion failed.");
const QString MSG_MESH_VERSION_NOT_SUPPORTED =
    QCoreApplication::translate("Kvl::Resource::String", "Mesh version not supported.");
const QString MSG_MESH_UPDATE_REQUIRED = QCoreApplication::translate(
    "Kvl::Resource::String", "This mesh requires an update to the latest version of Kelvra.");
const QString MSG_UNABLE_TO_LOAD_MESH = QCoreApplication::translate("Kvl::Resource::String", "Unable to load mesh.");
const QString MSG_QVM_ISSUES_FOUND =
    QCoreApplication::translate("Kvl::Resource::String", "Some issues were found with the qvm.");
const QString MSG_QVM_ATTEMPT_REPAIR = QCoreApplication::translate("Kvl::Resource::String", "Attempt to repair?");
const QString MSG_QVM_REPAIR_FAILED = QCoreApplication::translate("Kvl::Resource::String", "Failed to repair the qvm.");
const QString MSG_IMPORTING_FORMAT = QCoreApplication::translate("Kvl::Resource::String", "Importing the %1.");
const QString MSG_FILE_ALREADY_EXISTS = QCoreApplication::translate("Kvl::Resource::String", "%2 already exists.");
const QString MSG_SAVE_CHANGES_BEFORE_LEAVING =
    QCoreApplication::translate("Kvl::Resource::String", "Want to save changes before you leave?");
const QString NOTICE_LOADING_MODEL = QCoreApplication::translate("Kvl::Resource::String", "Loading model...");
const QString NOTICE_CONVERTING_MESH = QCoreApplication::translate("Kvl::Resource::String", "Converting mesh ...");
const QString NOTICE_OPTIMIZING_MESH = QCoreApplication::translate("Kvl::Resource::String", "Optimizing mesh ...");
const QString OVERWRITE_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Overwrite");
const QString SAVE_AS_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Save as");
const QString SAVE_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Save");
const QString DONT_SAVE_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Don't Save");
const QString SAVE_FILE_AS_DIALOG_TITLE = QCoreApplication::translate("Kvl::Resource::String", "Save File As");
const QString TAG_NAVIGATION = QCoreApplication::translate("Kvl::Resource::String", "navigation");
const QString TAG_SELECTION = QCoreApplication::translate("Kvl::Resource::String", "selection");
const QString COMMAND_TOOLPANEL_GROUP_OPTIONS = QStringLiteral("options");
const QString COMMAND_TOOLPANEL_GROUP_VISUALIZATION = QStringLiteral("visualization");
const QString COMMAND_TOOLPANEL_GROUP_NAVIGATION = QStringLiteral("navigation");
const QString COMMAND_TOOLPANEL_GROUP_SELECTION = QStringLiteral("selection");
const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_SELECTION = QStringLiteral("attached_selection");
const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_WRAPAROUNDBRUSHSIZE = QStringLiteral("attached_brushsize_wraparound");
const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_ISOLATION = QStringLiteral("attached_isolation");
const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_ENDISOLATION = QStringLiteral("attached_endisolation");
const QString COMMAND_ACTIONPANEL_GROUP_ANALYZE = QStringLiteral("analyze");
const QString OPTIONS_GROUP_TOOLTIP = QCoreApplication::translate("Kvl::Resource::String", "Options");
const QString RENDER_MODE_GROUP_TOOLTIP = QCoreApplication::translate("Kvl::Resource::String", "Visualization");
const QString NAVIGATION_TOOLS_GROUP_TOOLTIP =
    QCoreApplication::translate("Kvl::Resource::String", "Navigation tools<br>Shortcut: Home");
const QString SELECTION_TOOL_GROUP_TOOLTIP = QCoreApplication::translate("Kvl::Resource::String", "Selection");
const QString ENQUIRE_GROUP_TOOLTIP = QCoreApplication::translate("Kvl::Resource::String", "Analyze");
const QString NAVIGATION_ZOOM_TO_FIT_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Home");
const QString NAVIGATION_ZOOM_TO_FIT_TOOLTIP =
    QCoreApplication::translate("Kvl::Resource::String", "Fit to view<br>Shortcut: HOME");
const QString NAVIGATION_ZOOM_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Zoom");
const QString NAVIGATION_ZOOM_TOOLTIP =
    QCoreApplication::translate("Kvl::Resource::String", "Zoom<br>Shortcut: Z + Left Click");
const QString NAVIGATION_PAN_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Pan");
const QString NAVIGATION_PAN_TOOLTIP =
    QCoreApplication::translate("Kvl::Resource::String", "Pan<br>Shortcut: X + Left Click");
const QString NAVIGATION_ORBIT_BUTTON_TEXT = QCoreApplication::translate("Kvl::Resource::String", "Orbit");
const QString NAVIGATION_ORBIT_TOOLTIP =
    QCoreApplication::translate("Kvl::Resource::String", "Orbit<br>Shortcut: C + Left Click");
const QString NAVIGATION_FPSNAV_BUTTON_TEXT =
    QCoreApplication::translate("Kvl::Resource::String", "First Person navigation mode");
const QString NAVIGATION_FPSNAV_TOOLTIP =
    QCoreApplication::translate("Kvl::Resource::String", "First person navigation mode");
const QString NAVIGATION_DEFNAV_BUTTON_TEXT =
    QCoreApplication::translate("Kvl::Resource::String", "Default navigation mode");
const QString NAVIGATION_DEFNAV_TOOLTIP =
    QCoreApplication::translate("Kvl::Resource::String", "Default navigation mode");

} // namespace String
} // namespace Resource
} // namespace Kvl
