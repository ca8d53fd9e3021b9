#pragma once

#include "DashboardThumbnailBase.h"
#include <kvl_app_dashboard_export.h>

#include <app_service/service/config/IConfigManager.h>

namespace Kvl::AppDashboard {

// The cell of one local recent file: its preview (or the default picture),
// the file name, a "New" ribbon for entries flagged new, and while hovered a
// close control that asks to take the entry off the list. A file that is
// gone or damaged says so over its picture. The full path is the tool tip
// only while the pointer is over the name.
class KVL_APP_DASHBOARD_EXPORT DashboardThumbnail : public DashboardThumbnailBase {
    Q_OBJECT

public:
    // What the dashboard found when it read the file.
    enum EFileState { EFileState_Loading = 0, EFileState_Ready = 1, EFileState_Missing = 2, EFileState_Damaged = 3 };

    static const QString DEFAULT_PICTURE;
    static const QString CLOSE_ICON;

    DashboardThumbnail(Kvl::Services::MRUFile entry, QPixmap picture, QSize sizeHint = DEFAULT_THUMBNAIL_SIZE);
    ~DashboardThumbnail() override;

    QString FilePath() const;
    // After the file was renamed on disk.
    void SetFilePath(const QString& path);
    bool operator==(const DashboardThumbnailBase& other) const override;
    bool editorEvent(QEvent* event, const QStyleOptionViewItem& option, const QModelIndex& index) override;
    void SetPixmap(QPixmap pixmap) override;
    QString GetTooltip() const override;
    QString Name() const override;

    EFileState FileState() const;
    // A missing or damaged file shows the default picture under its state.
    void SetFileState(EFileState state);
    // The text drawn over the picture for the state; empty when there is none.
    QString FileStateText() const;
    QRect TextBounds() const;

signals:
    void TextBoundsChanged(QRect bounds);
    void TaskAction(const QModelIndex& index, Kvl::AppDashboard::ELocalTaskAction action);

public slots:
    void OnTextBoundsChanged(QRect bounds);

protected:
    void ScaleOriginalPixmap() override;
    void ScalePixmap() override;
    void DrawPixmap(QPainter* painter, const QRect& rect) const override;
    void DrawText(QPainter* painter, const QRect& rect) const override;
    void DrawHighlight(QPainter* painter, const QStyleOptionViewItem& option) const override;
    int GetRibbonWidth(const QRect& rect) const override;
    void DrawBorder(QPainter* painter, const QRect& rect) const override;
    void DrawCustomComponents(QPainter* painter, const QStyleOptionViewItem& option) const override;
    QString GetElidedText(const QRect& rect) const override;
    bool IsNew() const override;
    void ApplyActionControlRules() const override;
    void AddActionControls() const override;
    void OnActionControlClicked(EThumbnailAction action, const QModelIndex& index) override;

private:
    void UseDefaultPicture();

    QString m_path;
    bool m_new;
    bool m_pointerOverText = false;
    QRect m_textBounds;
    EFileState m_fileState = EFileState_Loading;
};

} // namespace Kvl::AppDashboard
