/*
 * Fills a plain widget from its generated form; the destructor is defined here because unique_ptr
 * needs the complete form type.
 */
#include "PublishToGalleryTermsOfUse.h"

#include "ui_PublishToGalleryTermsOfUse.h"

namespace Kvl::AppEdit {

PublishToGalleryTermsOfUse::PublishToGalleryTermsOfUse(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::PublishToGalleryTermsOfUse>())
{
    m_ui->setupUi(this);
}

PublishToGalleryTermsOfUse::~PublishToGalleryTermsOfUse() = default;

} // namespace Kvl::AppEdit
