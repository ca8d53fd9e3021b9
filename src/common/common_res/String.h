#pragma once

#include "kvl_common_res_export.h"

#include <QString>
#include <QStringList>

#include <utility>

// Texts shared by the libraries and apps: file-format names, command ids and
// tags, and the user-visible texts of the common dialogs and menus.
//
// Ids, extensions and names are fixed QStrings. The user-visible texts are
// Texts: they hold the English source and are translated (context
// "Kvl::Resource::String") each time they are turned into a QString, so a
// translator installed after the library loaded is honoured. Without a
// translator they read as their English source.
namespace Kvl {
namespace Resource {

class KVL_COMMON_RES_EXPORT Text {
public:
    // source: a string literal marked with QT_TRANSLATE_NOOP for the
    // translation tools; suffix: fixed text appended after the translation
    // (a file filter's pattern), or null.
    constexpr explicit Text(const char* source, const char* suffix = nullptr) noexcept
        : m_source(source), m_suffix(suffix)
    {}

    // The text in the current language.
    QString toString() const;
    operator QString() const { return toString(); }

    // The English source, as the translation tools see it.
    constexpr const char* source() const noexcept { return m_source; }

    template<typename... Args>
    QString arg(Args&&... args) const
    {
        return toString().arg(std::forward<Args>(args)...);
    }

private:
    const char* m_source;
    const char* m_suffix;
};

inline bool operator==(const Text& lhs, const QString& rhs)
{
    return lhs.toString() == rhs;
}
inline bool operator==(const QString& lhs, const Text& rhs)
{
    return lhs == rhs.toString();
}
inline bool operator!=(const Text& lhs, const QString& rhs)
{
    return !(lhs == rhs);
}
inline bool operator!=(const QString& lhs, const Text& rhs)
{
    return !(lhs == rhs);
}
inline QString operator+(const Text& lhs, const QString& rhs)
{
    return lhs.toString() + rhs;
}
inline QString operator+(const QString& lhs, const Text& rhs)
{
    return lhs + rhs.toString();
}

namespace String {

// File extensions, without the dot.
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_QVM;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_QVP;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_OBJ;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_PLY;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_FBX;
KVL_COMMON_RES_EXPORT extern const QString FILE_EXTENSION_OFF;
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
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_OFF;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_JPG;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_STL;
KVL_COMMON_RES_EXPORT extern const QString FILE_LOADER_PHOTOSCENE;

// Format descriptions (translated).
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_QVM_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_QVP_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_OBJ_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_PLY_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_FBX_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_OFF_DESC_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_STL_DESC_TEXT;

// File-dialog filters, "<description> (*.<extension>)"; the STL filter lists
// all its extensions.
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_QVM_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_QVP_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_OBJ_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_PLY_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_FBX_FILTER_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_STL_FILTER_TEXT;
// "All Supported Files "; the caller appends the patterns in parentheses.
KVL_COMMON_RES_EXPORT extern const Text FILE_FORMAT_ALL_SUPPORTED_TEXT;

// Command groups: ids and object names are fixed, tooltips are translated.
KVL_COMMON_RES_EXPORT extern const QString COMMAND_DEFAULT_GROUP;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_ACTIONPANEL_GROUP_ID;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_ID;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_DYNAMIC_TOOLPANEL_GROUP_ID;
KVL_COMMON_RES_EXPORT extern const Text ACTIONS_GROUP_TEXT;
KVL_COMMON_RES_EXPORT extern const Text TOOLS_GROUP_TEXT;
KVL_COMMON_RES_EXPORT extern const Text DYNAMIC_TOOLS_GROUP_TEXT;

// Command tags (translated).
KVL_COMMON_RES_EXPORT extern const QString TAG_FLYOUT;
KVL_COMMON_RES_EXPORT extern const QString TAG_MESH;
KVL_COMMON_RES_EXPORT extern const QString TAG_EDIT;
KVL_COMMON_RES_EXPORT extern const QString TAG_DOCUMENT;
KVL_COMMON_RES_EXPORT extern const QString TAG_ENVIRONMENT;

// Name of the dynamic bool property marking a flyout and the widgets inside it.
KVL_COMMON_RES_EXPORT extern const QString WIDGET_PROPERTY_ISFLYOUT;

// Standard dialog buttons and labels (translated).
KVL_COMMON_RES_EXPORT extern const Text OK_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text CANCEL_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text YES_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NO_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text CLOSE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text BACK_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text BACK_BUTTON_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text NOT_APPLICABLE_LABEL_TEXT;

// Organisation and product names (never translated: the organisation and
// application names also key the per-user settings).
KVL_COMMON_RES_EXPORT extern const QString COMPANY_NAME;
KVL_COMMON_RES_EXPORT extern const QString PROJECT_NAME;
KVL_COMMON_RES_EXPORT extern const QString PRODUCT_DISPLAY_NAME;
// The display name as rich text, for the title label.
KVL_COMMON_RES_EXPORT extern const QString PRODUCT_DISPLAY_STYLED_NAME;

// Application menu, sign-in menu and file dialogs (translated).
KVL_COMMON_RES_EXPORT extern const Text DASHBOARD_WORKSPACE_TEXT;
KVL_COMMON_RES_EXPORT extern const Text MESHEDITOR_WORKSPACE_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NUBEO_SIGN_IN_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NUBEO_SIGN_OUT_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_MENU_ITEM_EXIT_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_MENU_ITEM_OPEN_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_MENU_ITEM_OPEN_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text FILE_MENU_ITEM_CLOSE_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_MENU_ITEM_CLOSE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text FILE_MENU_ITEM_SAVE_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_MENU_ITEM_SAVE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text FILE_MENU_ITEM_SAVEAS_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FILE_MENU_ITEM_SAVEAS_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text OPEN_FILE_DIALOG_TITLE;
KVL_COMMON_RES_EXPORT extern const Text SHORTCUT_KEYS_DIALOG_TITLE;
KVL_COMMON_RES_EXPORT extern const Text PRODUCT_VERSION_LABEL_TEXT;
KVL_COMMON_RES_EXPORT extern const Text MSG_PHOTO_FILE_NOT_FOUND;

// Feedback dialog and its outcome messages (translated; some hold "<br>").
KVL_COMMON_RES_EXPORT extern const Text MSG_FEEDBACK_SENT_SUCCEED_HEADER;
KVL_COMMON_RES_EXPORT extern const Text MSG_FEEDBACK_SENT_SUCCEED_MESSAGE;
KVL_COMMON_RES_EXPORT extern const Text MSG_FEEDBACK_SENT_FAILED_HEADER;
KVL_COMMON_RES_EXPORT extern const Text MSG_FEEDBACK_SENT_FAILED_MESSAGE;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_TITLE;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_EMAIL_ADDR_PLACEHOLDER_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_PRODUCT_ISSUE_PLACEHOLDER_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_FEATURE_REQUEST_PLACEHOLDER_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_SUBMIT_OPTION_GROUP_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_SUBMIT_OPTION_PRODUCT_ISSUE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_SUBMIT_OPTION_FEATURE_REQUEST_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_SUBMIT_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_CONTACTABLE_CHECKBOX_TEXT;
KVL_COMMON_RES_EXPORT extern const Text FEEDBACK_DIALOG_PRODUCTNEWS_CHECKBOX_TEXT;
KVL_COMMON_RES_EXPORT extern const Text DYNAMIC_CLOSE_BUTTON_TOOLTIP;

// Opening, converting and closing mesh documents: messages, busy notices and
// the buttons of their questions (translated). MSG_IMPORTING_FORMAT takes the
// format's name, MSG_FILE_ALREADY_EXISTS the package's file name.
KVL_COMMON_RES_EXPORT extern const Text MSG_FILE_DOES_NOT_EXIST;
KVL_COMMON_RES_EXPORT extern const Text MSG_MESH_FORMAT_NOT_SUPPORTED;
KVL_COMMON_RES_EXPORT extern const Text MSG_FILE_NOT_READABLE;
KVL_COMMON_RES_EXPORT extern const Text MSG_FILE_NOT_WRITABLE;
KVL_COMMON_RES_EXPORT extern const Text MSG_FILE_NOT_WRITABLE_QVM_UPGRADE_FAILED;
KVL_COMMON_RES_EXPORT extern const Text MSG_QVM_UPGRADE_FAILED;
KVL_COMMON_RES_EXPORT extern const Text MSG_MESH_CONVERSION_FAILED;
KVL_COMMON_RES_EXPORT extern const Text MSG_MESH_VERSION_NOT_SUPPORTED;
KVL_COMMON_RES_EXPORT extern const Text MSG_MESH_UPDATE_REQUIRED;
KVL_COMMON_RES_EXPORT extern const Text MSG_UNABLE_TO_LOAD_MESH;
KVL_COMMON_RES_EXPORT extern const Text MSG_QVM_ISSUES_FOUND;
KVL_COMMON_RES_EXPORT extern const Text MSG_QVM_ATTEMPT_REPAIR;
KVL_COMMON_RES_EXPORT extern const Text MSG_QVM_REPAIR_FAILED;
KVL_COMMON_RES_EXPORT extern const Text NOTICE_REPAIRING_PACKAGE;
KVL_COMMON_RES_EXPORT extern const Text MSG_IMPORTING_FORMAT;
KVL_COMMON_RES_EXPORT extern const Text MSG_FILE_ALREADY_EXISTS;
KVL_COMMON_RES_EXPORT extern const Text MSG_SAVE_CHANGES_BEFORE_LEAVING;
KVL_COMMON_RES_EXPORT extern const Text NOTICE_LOADING_MODEL;
KVL_COMMON_RES_EXPORT extern const Text NOTICE_CONVERTING_MESH;
KVL_COMMON_RES_EXPORT extern const Text NOTICE_OPTIMIZING_MESH;
KVL_COMMON_RES_EXPORT extern const Text OVERWRITE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SAVE_AS_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SAVE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text DONT_SAVE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SAVE_FILE_AS_DIALOG_TITLE;
KVL_COMMON_RES_EXPORT extern const Text MSG_NO_MODEL_TO_SAVE;
KVL_COMMON_RES_EXPORT extern const Text MSG_MESH_SAVE_FAILED;
KVL_COMMON_RES_EXPORT extern const Text NOTICE_SAVING_MESH;
KVL_COMMON_RES_EXPORT extern const Text NOTICE_MESH_SAVED;

// Tags of the navigation and selection commands (translated).
KVL_COMMON_RES_EXPORT extern const QString TAG_NAVIGATION;
KVL_COMMON_RES_EXPORT extern const QString TAG_SELECTION;

// Ids and base group names of the mesh view's command bars, and the tool tips
// of its tool-panel and action-panel bars (translated).
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_OPTIONS;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_VISUALIZATION;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_NAVIGATION;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_SELECTION;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_SELECTION;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_WRAPAROUNDBRUSHSIZE;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_ISOLATION;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_TOOLPANEL_GROUP_ATTACHED_ENDISOLATION;
KVL_COMMON_RES_EXPORT extern const QString COMMAND_ACTIONPANEL_GROUP_ANALYZE;
KVL_COMMON_RES_EXPORT extern const Text OPTIONS_GROUP_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text RENDER_MODE_GROUP_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_TOOLS_GROUP_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_TOOL_GROUP_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text ENQUIRE_GROUP_TOOLTIP;

// The analysis bar's commands: diagnostics, distance measurement and the mesh
// report (translated).
KVL_COMMON_RES_EXPORT extern const Text MESH_DIAGNOSTICS_WIDGET_TITLE;
KVL_COMMON_RES_EXPORT extern const Text MESH_DIAGNOSTICS_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text MESH_DIAGNOSTICS_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text MESH_DIAGNOSTICS_DETECT_ISSUES_TEXT;
KVL_COMMON_RES_EXPORT extern const Text MESH_DIAGNOSTICS_DETECT_ISSUES_NO_DEFECTS_TEXT;
KVL_COMMON_RES_EXPORT extern const Text MESH_MEASURE_DISTANCE_WIDGET_TITLE;
KVL_COMMON_RES_EXPORT extern const Text MESH_MEASURE_DISTANCE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text MESH_MEASURE_DISTANCE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text MESH_REPORT_WIDGET_TITLE;
KVL_COMMON_RES_EXPORT extern const Text MESH_REPORT_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text MESH_REPORT_TOOLTIP;

// Texts and tool tips of the navigation commands (translated).
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_ZOOM_TO_FIT_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_ZOOM_TO_FIT_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_ZOOM_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_ZOOM_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_PAN_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_PAN_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_ORBIT_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_ORBIT_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_FPSNAV_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_FPSNAV_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_DEFNAV_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_DEFNAV_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_GIMBAL_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NAVIGATION_GIMBAL_TOOLTIP;

// Texts and tool tips of the environment choices and their toggle (translated).
KVL_COMMON_RES_EXPORT extern const Text NOTHINGNESS_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text NOTHINGNESS_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text BOUNDING_BOX_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text BOUNDING_BOX_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text COORDINATE_GRID_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text COORDINATE_GRID_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text GROUND_SHADOW_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text GROUND_SHADOW_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text ENVIRONMENT_TOGGLE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text ENVIRONMENT_TOGGLE_TOOLTIP;
// Tag, texts and tool tips of the display commands: display modes, status
// message, turntable, orthographic view, orientation, camera positions,
// see-through, brush size and theme (translated but for the tag).
KVL_COMMON_RES_EXPORT extern const QString TAG_VISUALIZATION;
KVL_COMMON_RES_EXPORT extern const Text RENDER_SOLID_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text RENDER_SOLID_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text RENDER_SOLIDWIREFRAME_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text RENDER_SOLIDWIREFRAME_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text RENDER_TEXTURE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text RENDER_TEXTURE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text RENDER_TEXTUREWIREFRAME_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text RENDER_TEXTUREWIREFRAME_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text RENDER_XRAY_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text RENDER_XRAY_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SHOWSTATUSMSG_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SHOWSTATUSMSG_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text TURNTABLE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text TURNTABLE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text ORTHOGRAPHIC_PROJECTION_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text ORTHOGRAPHIC_PROJECTION_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SETORIENTATION_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SETORIENTATION_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text CAMERA_POSITION_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text CAMERA_POSITION_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text CAMERA_POSITION_NOT_AVAILABLE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SEETHROUGH_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SEETHROUGH_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SETBRUSHSIZE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SETBRUSHSIZE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SETTHEME_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SETTHEME_TOOLTIP;

// The window's system buttons: accessible names and the full-screen key's
// description (translated).
KVL_COMMON_RES_EXPORT extern const Text FULL_SCREEN_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text EXIT_FULL_SCREEN_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text LEAVE_FULL_SCREEN_KEY_TEXT;
KVL_COMMON_RES_EXPORT extern const Text MINIMIZE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text MAXIMIZE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text RESTORE_BUTTON_TEXT;

// Texts and tool tips of the selection bar's tools, modes and operations
// (translated).
KVL_COMMON_RES_EXPORT extern const Text SELECTION_WINDOW_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_WINDOW_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_LASSO_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_LASSO_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_BRUSH_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_BRUSH_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_ADDITIVE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_ADDITIVE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_SUBTRACTIVE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_SUBTRACTIVE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_INVERT_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_INVERT_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_ISOLATE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_ISOLATE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_ISOLATE_OUTSIDE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_ISOLATE_OUTSIDE_TOOLTIP;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_END_ISOLATE_BUTTON_TEXT;
KVL_COMMON_RES_EXPORT extern const Text SELECTION_END_ISOLATE_TOOLTIP;

// Unit labels of lengths shown in the view, as the dimension box writes them
// (translated).
KVL_COMMON_RES_EXPORT extern const Text UNIT_MILLIMETER_LABEL_TEXT;
KVL_COMMON_RES_EXPORT extern const Text UNIT_CENTIMETER_LABEL_TEXT;
KVL_COMMON_RES_EXPORT extern const Text UNIT_METER_LABEL_TEXT;
KVL_COMMON_RES_EXPORT extern const Text UNIT_MICROMETER_LABEL_TEXT;
KVL_COMMON_RES_EXPORT extern const Text UNIT_INCH_LABEL_TEXT;

} // namespace String
} // namespace Resource
} // namespace Kvl
