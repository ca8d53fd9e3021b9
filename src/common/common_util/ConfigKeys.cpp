#include "ConfigKeys.h"

namespace Kvl::Utilities {

const QString GLOBAL_CFG_FILE = QStringLiteral("kelvra.cfg");
const QString DEFAULT_APP_CFG_FILE = QStringLiteral("kelvra_app.cfg");
// Program names keep their ".exe" on every platform so that one name finds them everywhere.
const QString DEFAULT_KEYSTRA_EXE = QStringLiteral("Keystra.exe");
const QString DEFAULT_CRASH_SENDER_EXE = QStringLiteral("KvlCrashSender.exe");
const QString DEFAULT_BSDTAR_DIR = QStringLiteral("bsdtar");
const QString DEFAULT_BSDTAR_EXE = QStringLiteral("bsdtar.exe");

const QString CFG_ELEM_GENERAL = QStringLiteral("General");
const QString SETTINGS_COLOR_THEME_INDEX = QStringLiteral("ColorTheme");
const QString CFG_ELEM_DONT_SHOW_WELCOME_SCREEN = QStringLiteral("DontShowWelcomeScreen");
const QString CFG_ELEM_LASTOPENEDMODEL_FOLDER_PATH = QStringLiteral("LastOpenedModelFolder");
const QString CFG_ELEM_LASTOPENEDIMAGE_FOLDER_PATH = QStringLiteral("LastOpenedImageFolder");
const QString CFG_ELEM_MRU = QStringLiteral("Recent File List");
const QString CFG_ELEM_WS_CREATE_CLOUD_TERM_AND_CONDITION_ACCEPTED = QStringLiteral("TermsAndConditionsAccepted");
const QString CFG_ELEM_PUBLISH_TO_VYZO_TOS = QStringLiteral("LicenseServiceAgreementAccepted");

const QString CFG_ELEM_ENABLE_DEBUG = QStringLiteral("debug");
const QString CFG_ELEM_QUAD_ENGINE = QStringLiteral("quadengine");
const QString CFG_ELEM_SERVER_CFG = QStringLiteral("serverconfig");

const QString CFG_ELEM_RENDER_WIDGET_EFFECTS = QStringLiteral("widgeteffects");
const QString CFG_ELEM_BRUSH_SELECTION_MAX_RINGS = QStringLiteral("maxbrushselectionrings");
const QString CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_FILL_COLOR = QStringLiteral("meshcanvasselectionpolygonfillcolor");
const QString CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_FILL_COLOR_DEFAULT_VALUE = QStringLiteral("149,196,228,180");
const QString CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_BORDER_COLOR =
    QStringLiteral("meshcanvasselectionpolygonbordercolor");
const QString CFG_ELEM_MESH_CANVAS_SELECTION_POLYGON_BORDER_COLOR_DEFAULT_VALUE = QStringLiteral("255,255,255,255");
const QString CFG_ELEM_MESH_CANVAS_SELECTION_TYPE = QStringLiteral("meshcanvasselectiontype");
const QString CFG_ELEM_MIN_FPS = QStringLiteral("minfps");
const QString CFG_ELEM_MAX_TEXTURE_SIZE = QStringLiteral("mipmapsize");
const QString CFG_ELEM_MAX_TEXTURE_SIZE_VALUE = QStringLiteral("AUTO");
const QString CFG_ELEM_MESH_SOLID_MATERIAL_COLOR = QStringLiteral("meshsolidmaterialcolor");
const QString CFG_ELEM_MESH_SOLID_MATERIAL_COLOR_DEFAULT_VALUE = QStringLiteral("204, 204, 204, 255");
const QString CFG_ELEM_RENDER_HIGHLIGHT_CLIPPING_BORDER = QStringLiteral("highlightclippingborder");
const QString CFG_ELEM_MESH_CANVAS_SHOW_PIVOT_WIDGET = QStringLiteral("meshcanvasshowpivotwidget");
const QString CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_CORE_COLOR = QStringLiteral("meshcanvaspivotwidgetcorecolor");
const QString CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_CORE_COLOR_DEFAULT_VALUE = QStringLiteral("0, 113, 188, 192");
const QString CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_SEAM_COLOR = QStringLiteral("meshcanvaspivotwidgetseamcolor");
const QString CFG_ELEM_MESH_CANVAS_PIVOT_WIDGET_SEAM_COLOR_DEFAULT_VALUE = QStringLiteral("170, 210, 255, 120");
const QString CFG_ELEM_MESH_CANVAS_DEFECT_HILITE_COLOR = QStringLiteral("meshcanvasdefecthilitecolor");
const QString CFG_ELEM_MESH_CANVAS_DEFECT_HILITE_COLOR_DEFAULT_VALUE = QStringLiteral("240,75,40,178");
const QString CFG_ELEM_MESH_CANVAS_TOOL_BUTTON = QStringLiteral("meshcanvastoolbutton");

const QString CFG_ELEM_ACTIONPANEL_BUTTON_SIZE = QStringLiteral("actionpanelbuttonsize");
const QString CFG_ELEM_TOOLPANEL_BUTTON_SIZE = QStringLiteral("toolpanelbuttonsize");

const QString CFG_ELEM_SPIKE_ANGLE = QStringLiteral("spikeangle");
const QString CFG_ELEM_TUNNEL_ANGLE = QStringLiteral("tunnelangle");
const QString CFG_ELEM_ISLAND_SIZE_FACTOR = QStringLiteral("islandsizefactor");
const QString CFG_ELEM_DECIMATION_THRESHOLD_FOR_TEXTURE_REBAKE = QStringLiteral("decimationthresholdfortexturerebake");

const QString CFG_ELEM_LIDORA_WEB_API_VERSION = QStringLiteral("lidorawebapiversion");
const QString CFG_ELEM_LIDORA_WEB_BETA = QStringLiteral("lidorawebbeta");
const QString CFG_ELEM_LIDORA_WEB_CLIENT_ID = QStringLiteral("lidorawebclientid");
const QString CFG_ELEM_PUBLISH_BASE_ADDR = QStringLiteral("publishbaseaddr");
const QString CFG_ELEM_VYZO_CLIENT_SECRET = QStringLiteral("vyzoclientsecret");
const QString CFG_ELEM_NUBEO_HISTORY_MAX_DAYS = QStringLiteral("nubeohistorymaxdays");
const QString CFG_ELEM_UPLOAD_CONNECTION_LIMIT = QStringLiteral("uploadconnectionlimit");
const QString CFG_ELEM_WS_CREATE_PHOTO_COUNT_UPPER_LIMIT = QStringLiteral("photocountupperlimit");
const QString CFG_ELEM_WS_CREATE_PHOTO_COUNT_LOWER_LIMIT = QStringLiteral("photocountlowerlimit");

const QString CFG_ELEM_UPDATE_INFO_PATH_WIN = QStringLiteral("versionupdateinfopathwin");
const QString CFG_ELEM_UPDATE_INFO_PATH_MAC = QStringLiteral("versionupdateinfopathmac");
const QString CFG_ELEM_UPDATE_INFO_PATH_DEFAULT_VALUE = QStringLiteral("");
const QString CFG_ELEM_UPDATE_LINK_PATH = QStringLiteral("versionupdatelink");
const QString CFG_ELEM_UPDATE_LINK_PATH_DEFAULT_VALUE = QStringLiteral("");

const QString CFG_ELEM_EXPORT_MODEL_UI_IS_CONSOLIDATED_NAME = QStringLiteral("exportmodeluiisconsolidated");
const QString CFG_ELEM_PUBLISH_TO_VYZO = QStringLiteral("publishtovyzo");

const QString CFG_ELEM_FEEDBACK_URL = QStringLiteral("feedbackurl");
const QString CFG_ELEM_FEEDBACK_KEY = QStringLiteral("feedbackkey");
const QString CFG_ELEM_FEEDBACK_TIMEOUT = QStringLiteral("feedbacktimeout");
const QString CFG_ELEM_UNDO_MEMORY_MB = QStringLiteral("undomemorymb");

} // namespace Kvl::Utilities
