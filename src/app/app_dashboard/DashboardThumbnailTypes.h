#pragma once

#include <QMetaType>

namespace Kvl::AppDashboard {

// The id of a thumbnail's overlay control and of the click it reports.
enum EThumbnailAction : int {
    EThumbnailAction_None0 = 0,
    EThumbnailAction_Download = 1,
    EThumbnailAction_Reserved2 = 2,
    EThumbnailAction_Delete = 3,
    EThumbnailAction_Cancel = 4,
    EThumbnailAction_Reserved5 = 5,
    EThumbnailAction_Select = 6,
    EThumbnailAction_Pause = 8,
    EThumbnailAction_Resume = 9,
    EThumbnailAction_NoAction = 11
};

// Where a control is anchored in its thumbnail's picture area.
enum EThumbnailControlPosition : int {
    Center = 0,
    TopLeft = 1,
    Top = 2,
    TopRight = 3,
    Right = 4,
    BottomRight = 5,
    Bottom = 6,
    BottomLeft = 7,
    Left = 8,
    TopLeftAlias = 9
};

// What a cloud thumbnail asks its list to do.
enum ENubeoTaskAction : int {
    ENubeoTaskAction_Pause = 0,
    ENubeoTaskAction_Resume = 1,
    ENubeoTaskAction_CancelUpload = 2,
    ENubeoTaskAction_CancelProcessing = 3,
    ENubeoTaskAction_Delete = 4,
    ENubeoTaskAction_Retry = 5,
    ENubeoTaskAction_Download = 6
};

// What a local thumbnail asks its list to do.
enum ELocalTaskAction : int { ELocalTaskAction_Remove = 0 };

// The sort key of the project lists.
enum ESortModel : int { ESortModel_Name = 0, ESortModel_DateTime = 1, ESortModel_FileSize = 2 };

// Which cloud list a model is.
enum ETaskType : int { ETaskType_PhotoProjectDialog = 1, ETaskType_Dashboard = 2 };

} // namespace Kvl::AppDashboard

Q_DECLARE_METATYPE(Kvl::AppDashboard::ENubeoTaskAction)
Q_DECLARE_METATYPE(Kvl::AppDashboard::ELocalTaskAction)
