#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <memory>

namespace Ui {
class PublishToGalleryTermsOfUse;
}

namespace Kvl::AppEdit {

// The question asked before each publication, shown inside a task dialog
// with No and Yes: "Publish this model?" with the licence it goes out under.
class KVL_APP_EDIT_EXPORT PublishToGalleryTermsOfUse : public QWidget {
public:
    explicit PublishToGalleryTermsOfUse(QWidget* parent = nullptr);
    ~PublishToGalleryTermsOfUse() override;

private:
    std::unique_ptr<Ui::PublishToGalleryTermsOfUse> m_ui;
};

} // namespace Kvl::AppEdit
