/*
 * Holds what the model-creation flyouts share: the name row with its key filter, the pair of
 * quality buttons and the Start that accepts the dialog. A derived form must call SetUpNameRow and
 * SetUpQualityButtons once its widgets exist, because the name check and ChooseQuality use the
 * stored pointers without a null test. Start moves the checked text into m_modelName and empties
 * the field, so the name is read from GetModelName afterwards. A change of quality runs the
 * OnQualityChanged hook first and then emits QualityOptionChanged.
 */
#include "CreateModelFlyout.h"

#include <app_create/pages/CreateMessages.h>
#include <ui_base/toolkit/QtUiToolkit.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace Kvl::AppCreate {

CreateModelFlyout::CreateModelFlyout(MainState* state, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_state(state)
{
    setWindowModality(Qt::WindowModal);
}

CreateModelFlyout::~CreateModelFlyout() = default;

QString CreateModelFlyout::GetModelName() const
{
    return m_modelName;
}

MainState* CreateModelFlyout::GetState() const
{
    return m_state;
}

bool CreateModelFlyout::IsValidModelName(const QString& name)
{
    // Plain ASCII ranges, since QChar's own letter test would also accept accented and non-Latin
    // letters. "part_2" passes; "part 2" fails at the space. An empty name skips the loop and is
    // refused by the last return.
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool allowed =
            (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '-';
        if (!allowed)
            return false;
    }
    return !name.isEmpty();
}

QString CreateModelFlyout::ModelNameRule()
{
    return tr("Model name may only contain letters(A-Z, a-z),\ndigits(0-9), dash(-) or underscore (_).");
}

void CreateModelFlyout::SetUpNameRow(QLineEdit* name, QWidget* info, QToolButton* close)
{
    m_name = name;
    m_close = close;
    name->setMaxLength(kMaximumNameLength);
    // Dropped text arrives without key presses and would bypass the event filter installed below.
    name->setAcceptDrops(false);
    name->installEventFilter(this);
    info->setToolTip(ModelNameRule());
    close->setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("sys_close")));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
}

void CreateModelFlyout::SetUpQualityButtons(QPushButton* standard, QPushButton* ultra)
{
    m_standard = standard;
    m_ultra = ultra;
    standard->setCheckable(true);
    ultra->setCheckable(true);
    // Set directly, not through ChooseQuality, so neither the hook nor the signal runs for the
    // initial Ultra; a derived form sets its matching state itself.
    standard->setChecked(false);
    ultra->setChecked(true);
}

void CreateModelFlyout::on_draft_button_clicked()
{
    (void)ChooseQuality(false);
}

void CreateModelFlyout::on_best_button_clicked()
{
    OnUltraClicked();
}

bool CreateModelFlyout::IsUltra() const
{
    return m_ultra != nullptr && m_ultra->isChecked();
}

bool CreateModelFlyout::ChooseQuality(bool ultra)
{
    QPushButton* chosen = ultra ? m_ultra : m_standard;
    QPushButton* other = ultra ? m_standard : m_ultra;
    // A click flips a checkable button before its slot runs, so clicking the selected Ultra has
    // just unchecked it and this line checks it again. Standard is unchecked then, and the method
    // returns false without a signal. Clicking Standard instead finds Ultra still checked,
    // unchecks it and reports Draft.
    chosen->setChecked(true);
    if (!other->isChecked())
        return false;
    other->setChecked(false);
    OnQualityChanged(ultra);
    emit QualityOptionChanged(ultra ? EMeshQuality::EMeshQuality_Best : EMeshQuality::EMeshQuality_Draft);
    return true;
}

void CreateModelFlyout::OnQualityChanged(bool) {}

void CreateModelFlyout::OnUltraClicked()
{
    (void)ChooseQuality(true);
}

bool CreateModelFlyout::on_modelname_lineedit_returnPressed()
{
    const QString name = m_name->text();
    CreateMessage message;
    message.kind = EMessageKind::eError;
    if (name.isEmpty()) {
        message.title = tr("The model name is empty!");
        (void)ShowCreateMessage(this, message);
        return false;
    }
    if (!IsValidModelName(name)) {
        message.title = tr("Model name is not valid.");
        message.text = ModelNameRule();
        (void)ShowCreateMessage(this, message);
        return false;
    }
    // Reached only by a name that passed, so a refused one leaves the name of the last good Start
    // in place.
    m_modelName = name;
    return true;
}

void CreateModelFlyout::Start()
{
    if (!on_modelname_lineedit_returnPressed())
        return;
    m_name->clear();
    accept();
}

// Letters pass in either case (their key code ignores Shift); digits only
// unshifted, since Shift turns them into punctuation.
bool CreateModelFlyout::IsNameKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    const bool mark = key == Qt::Key_Underscore || key == Qt::Key_Minus;
    // Digits from the numeric keypad carry KeypadModifier, so testing for NoModifier alone would
    // refuse them.
    if (modifiers == Qt::NoModifier || modifiers.testFlag(Qt::KeypadModifier))
        return letter || digit || mark;
    // An exact comparison: Ctrl+V or Ctrl+Shift+A matches neither test and is refused, which also
    // blocks pasting by keyboard.
    if (modifiers == Qt::ShiftModifier)
        return letter || mark;
    return false;
}

bool CreateModelFlyout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_name || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // These keys edit or move the cursor and pass whatever modifiers are held. Returning false
    // hands the event on to the name field; returning true further down ends it here, so Space or
    // Tab in the field only beeps.
    switch (key->key()) {
    case Qt::Key_Shift:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right: return false;
    default: break;
    }
    if (IsNameKey(key->key(), key->modifiers()))
        return false;
    QApplication::beep();
    return true;
}

void CreateModelFlyout::keyPressEvent(QKeyEvent* event)
{
    // QDialog answers Return by clicking its default push button; taking the key here runs Start
    // and its name check instead.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        Start();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The close button holds the focus, so Return right after opening starts.
void CreateModelFlyout::showEvent(QShowEvent* event)
{
    if (m_close != nullptr)
        m_close->setFocus();
    QDialog::showEvent(event);
}

} // namespace Kvl::AppCreate
