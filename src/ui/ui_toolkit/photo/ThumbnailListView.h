#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QListView>

#include <memory>

namespace Kvl::UiToolkit {

class ThumbnailListViewPrivate;

// An icon grid of uniform thumbnails that tells its owner when the cursor
// leaves it, when the cursor may now lie over another item without a mouse
// event (the view scrolled or changed under it), and when it was resized.
class KVL_UI_TOOLKIT_EXPORT ThumbnailListView : public QListView {
    Q_OBJECT

public:
    explicit ThumbnailListView(QWidget* parent = nullptr);
    ~ThumbnailListView() override;

    QModelIndex GetModelIndexAtCursor() const;
    // False without a model or items; otherwise the item under the cursor,
    // or the first item with onItem false.
    bool FindHoveredModelIndex(bool& onItem, QModelIndex& index) const;

signals:
    void Unhighlight(QListView* view);
    void FakeMouseMove(QListView* view);
    void ViewResized(QListView* view);

protected:
    ThumbnailListView(ThumbnailListViewPrivate& dd, QWidget* parent);

    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    std::unique_ptr<ThumbnailListViewPrivate> d;

private:
    void Initialize();
};

} // namespace Kvl::UiToolkit
