#pragma once

#include <QDialog>
#include <QString>

namespace Qanto {

// The modal question whether usage records may be kept. Object names
// "qanto_dialog", "qanto_allow" and "qanto_deny" let automation find it.
class ConsentDialog : public QDialog {
    Q_OBJECT
public:
    enum EAnswer { eAnswerNone, eAnswerAllowed, eAnswerDenied };

    // Without a parent the dialog is centred on the primary screen.
    ConsentDialog(const QString& product, QWidget* parent);

    // eAnswerNone when the dialog was closed without a choice.
    EAnswer Answer() const;

private slots:
    void OnAllowClicked();
    void OnDenyClicked();

private:
    void CentreOnScreen();

    EAnswer m_answer = eAnswerNone;
};

} // namespace Qanto
