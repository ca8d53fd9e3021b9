#pragma once

#include "kvl_common_res_export.h"

#include <QString>
#include <QStringList>

// Texts shared by the libraries and apps: file-format names, command ids and
// tags, and the user-visible texts of the common dialogs and menus.
//
// Every constant is set once while the library loads. The user-visible ones go
// through QCoreApplication::translate (context "Kvl::Resource::String") at that
// moment; without a translator, or before any application object exists, they
// hold the English source text.
namespace Kvl {
namespace Resource {
namespace String {

// File extensions, without the dot.
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_QVM;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_QVP;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_OBJ;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_PLY;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_FBX;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_JPG;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_QVM_ZIP;
// "stl", "stlb", "stla", in this order: the first is the canonical one.
KVL_COMMON_RES_EXPORT extern const QStringList FILE_EXTENSION_STL;

// Names under which the file loaders are registered.
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_QVM;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_QVP;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_OBJ;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_PLY;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_FBX;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_JPG;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_STL;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_PHOTOSCENE;

// Format descriptions (translated).
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_QVM_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_QVP_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_OBJ_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_PLY_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_FBX_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_STL_DESC_TEXT;

// File-dialog filters, "<description> (*.<extension>)"; the STL filter lists
// all its extensions.
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_QVM_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_QVP_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_OBJ_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_PLY_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_FBX_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_FORMAT_STL_FILTER_TEXT;

// Command groups: ids and object names are fixed, tooltips are translated.
KVL_COMMON_RES_EXPORT extern const QString COMMAND_DEFAULT_GROUP;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_ACTIONPANEL_GROUP_ID;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_ID;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_DYNAMIC_TOOLPANEL_GROUP_ID;
KVL_COMMON_RES_EXPORT extern const QString ACTIONS_GROUP_TEXT;
KVL_COMMON_RES_EXPORT extern const QString TOOLS_GROUP_TEXT;
KVL_COMMON_RES_EXPORT extern const QString DYNAMIC_TOOLS_GROUP_TEXT;

// Command tags (translated).
KVL_COMMON_RES_EXPORT extern const QString TAG_FLYOUT;
KVL_COMMON_RES_EXPORT extern const QString TAG_MESH;
KVL_COMMON_RES_EXPORT extern const QString TAG_EDIT;
KVL_COMMON_RES_EXPORT extern const QString TAG_DOCUMENT;

// Name of the dynamic bool property marking a flyout and the widgets inside it.
KVL_COMMON_RES_EXPORT extern const QString WIDGET_PROPERTY_ISFLYOUT;

// Standard dialog buttons and labels (translated).
KVL_COMMON_RES_EXPORT extern const QString OK_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString CANCEL_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString YES_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString NO_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString CLOSE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString BACK_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString BACK_BUTTON_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const QString NOT_APPLICABLE_LABEL_TEXT;

// Organisation and product names (never translated: the organisation and
// application names also key the per-user settings).
KVL_COMMON_RES_EXPORT extern const QString COMPANY_NAME;
KVL_COMMON_RES_EXPORT extern const QString PROJECT_NAME;
KVL_COMMON_RES_EXPORT extern const QString PRODUCT_DISPLAY_NAME;
// The display name as rich text, for the title label.
KVL_COMMON_RES_EXPORT extern const QString PRODUCT_DISPLAY_STYLED_NAME;

// Application menu, sign-in menu and file dialogs (translated).
KVL_COMMON_RES_EXPORT extern const QString DASHBOARD_WORKSPACE_TEXT;
KVL_COMMON_RES_EXPORT extern const QString MESHEDITOR_WORKSPACE_TEXT;
KVL_COMMON_RES_EXPORT extern const QString NUBEO_SIGN_IN_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString NUBEO_SIGN_OUT_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_MENU_ITEM_EXIT_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_MENU_ITEM_OPEN_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_MENU_ITEM_OPEN_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const QString FILE_MENU_ITEM_CLOSE_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_MENU_ITEM_CLOSE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const QString FILE_MENU_ITEM_SAVE_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_MENU_ITEM_SAVE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const QString FILE_MENU_ITEM_SAVEAS_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FILE_MENU_ITEM_SAVEAS_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const QString OPEN_FILE_DIALOG_TITLE;
KVL_COMMON_RES_EXPORT extern const QString SHORTCUT_KEYS_DIALOG_TITLE;
KVL_COMMON_RES_EXPORT extern const QString PRODUCT_VERSION_LABEL_TEXT;
KVL_COMMON_RES_EXPORT extern const QString MSG_PHOTO_FILE_NOT_FOUND;

// Feedback dialog and its outcome messages (translated; some hold "<br>").
KVL_COMMON_RES_EXPORT extern const QString MSG_FEEDBACK_SENT_SUCCEED_HEADER;
KVL_COMMON_RES_EXPORT extern const QString MSG_FEEDBACK_SENT_SUCCEED_MESSAGE;
KVL_COMMON_RES_EXPORT extern const QString MSG_FEEDBACK_SENT_FAILED_HEADER;
KVL_COMMON_RES_EXPORT extern const QString MSG_FEEDBACK_SENT_FAILED_MESSAGE;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_TITLE;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_EMAIL_ADDR_PLACEHOLDER_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_PRODUCT_ISSUE_PLACEHOLDER_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_FEATURE_REQUEST_PLACEHOLDER_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_SUBMIT_OPTION_GROUP_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_SUBMIT_OPTION_PRODUCT_ISSUE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_SUBMIT_OPTION_FEATURE_REQUEST_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_SUBMIT_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_CONTACTABLE_CHECKBOX_TEXT;
KVL_COMMON_RES_EXPORT extern const QString FEEDBACK_DIALOG_PRODUCTNEWS_CHECKBOX_TEXT;
KVL_COMMON_RES_EXPORT extern const QString DYNAMIC_CLOSE_BUTTON_TOOLTIP;

// Opening, converting and closing mesh documents: messages, busy notices and
// the buttons of their questions (translated). MSG_IMPORTING_FORMAT takes the
// format's name, MSG_FILE_ALREADY_EXISTS the package's file name.
KVL_COMMON_RES_EXPORT extern const QString MSG_FILE_DOES_NOT_EXIST;
KVL_COMMON_RES_EXPORT extern const QString MSG_MESH_FORMAT_NOT_SUPPORTED;
KVL_COMMON_RES_EXPORT extern const QString MSG_FILE_NOT_READABLE;
KVL_COMMON_RES_EXPORT extern const QString MSG_FILE_NOT_WRITABLE;
KVL_COMMON_RES_EXPORT extern const QString MSG_FILE_NOT_WRITABLE_QVM_UPGRADE_FAILED;
KVL_COMMON_RES_EXPORT extern const QString MSG_QVM_UPGRADE_FAILED;
KVL_COMMON_RES_EXPORT extern const QString MSG_MESH_CONVERSION_FAILED;
KVL_COMMON_RES_EXPORT extern const QString MSG_MESH_VERSION_NOT_SUPPORTED;
KVL_COMMON_RES_EXPORT extern const QString MSG_MESH_UPDATE_REQUIRED;
KVL_COMMON_RES_EXPORT extern const QString MSG_UNABLE_TO_LOAD_MESH;
KVL_COMMON_RES_EXPORT extern const QString MSG_QVM_ISSUES_FOUND;
KVL_COMMON_RES_EXPORT extern const QString MSG_QVM_ATTEMPT_REPAIR;
KVL_COMMON_RES_EXPORT extern const QString MSG_QVM_REPAIR_FAILED;
KVL_COMMON_RES_EXPORT extern const QString MSG_IMPORTING_FORMAT;
KVL_COMMON_RES_EXPORT extern const QString MSG_FILE_ALREADY_EXISTS;
KVL_COMMON_RES_EXPORT extern const QString MSG_SAVE_CHANGES_BEFORE_LEAVING;
KVL_COMMON_RES_EXPORT extern const QString NOTICE_LOADING_MODEL;
KVL_COMMON_RES_EXPORT extern const QString NOTICE_CONVERTING_MESH;
KVL_COMMON_RES_EXPORT extern const QString NOTICE_OPTIMIZING_MESH;
KVL_COMMON_RES_EXPORT extern const QString OVERWRITE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString SAVE_AS_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString SAVE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString DONT_SAVE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const QString SAVE_FILE_AS_DIALOG_TITLE;

} // namespace String
} // namespace Resource
} // namespace Kvl
