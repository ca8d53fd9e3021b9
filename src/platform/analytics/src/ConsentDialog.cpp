/*
 * Asks the user whether usage may be recorded and remembers which button was pressed. The caller
 * runs the dialog modally and then reads Answer(). Closing it by Escape or the title bar touches
 * neither button slot, so the answer stays at its initial "none", distinct from a refusal.
 */
#include "ConsentDialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace Qanto {
namespace {

// The text promises 90 days in words, so it has to change together with ZfmFacade::kRetentionDays.
// The product name is escaped because the label renders rich text.
QString Explanation(const QString& product)
{
    return ConsentDialog::tr("<p>%1 can keep a record of how it is used: which features are opened and the "
                             "types and sizes of the files worked on. File names and contents are never recorded.</p>"
                             "<p>The record stays in files on this computer and is deleted after 90 days. "
                             "Nothing is sent anywhere.</p>"
                             "<p>You can change this answer later.</p>")
        .arg(product.toHtmlEscaped());
}

QPushButton* AnswerButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    // Enter alone must not answer for the user.
    button->setAutoDefault(false);
    return button;
}

} // namespace

ConsentDialog::ConsentDialog(const QString& product, QWidget* parent) : QDialog(parent)
{
    const QString shownProduct = product.isEmpty() ? tr("This application") : product;
    setObjectName(QStringLiteral("qanto_dialog"));
    setWindowTitle(tr("Usage data"));
    setWindowModality(Qt::ApplicationModal);

    auto* text = new QLabel(Explanation(shownProduct), this);
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);

    QPushButton* allow = AnswerButton(tr("Allow"), QStringLiteral("qanto_allow"), this);
    QPushButton* deny = AnswerButton(tr("Do not allow"), QStringLiteral("qanto_deny"), this);
    connect(allow, &QPushButton::clicked, this, &ConsentDialog::OnAllowClicked);
    connect(deny, &QPushButton::clicked, this, &ConsentDialog::OnDenyClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(allow);
    buttons->addWidget(deny);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    if (parent == nullptr)
        CentreOnScreen();
}

ConsentDialog::EAnswer ConsentDialog::Answer() const
{
    return m_answer;
}

void ConsentDialog::OnAllowClicked()
{
    // Set before accept(), which ends exec(), so the caller finds the answer in place.
    m_answer = eAnswerAllowed;
    accept();
}

void ConsentDialog::OnDenyClicked()
{
    m_answer = eAnswerDenied;
    reject();
}

// adjustSize() comes first because the dialog has not been laid out to its final size before it is
// shown. A 420 x 200 dialog on an available area of 1920 x 1040 at the origin lands at (750, 420).
void ConsentDialog::CentreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    adjustSize();
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

} // namespace Qanto
