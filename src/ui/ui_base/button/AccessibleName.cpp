#include <ui_base/button/AccessibleName.h>

#include <QAction>
#include <QPointer>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QWidget>

namespace Kvl::UiBase {

namespace {

// "&Open" reads "Open", "Fish && Chips" reads "Fish & Chips".
QString WithoutMnemonics(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                plain += text.at(++i);
            continue;
        }
        plain += text.at(i);
    }
    return plain.trimmed();
}

QString FirstLineOf(const QString& toolTip)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>|</p>|\\n"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString firstLine = toolTip.section(lineBreak, 0, 0, QString::SectionSkipEmpty);
    return QTextDocumentFragment::fromHtml(firstLine).toPlainText().simplified();
}

} // namespace

QString AccessibleNameFor(const QString& text, const QString& toolTip)
{
    const QString name = WithoutMnemonics(text);
    return name.isEmpty() ? FirstLineOf(toolTip) : name;
}

void NameAfterAction(QWidget* widget, QAction* action)
{
    if (!widget || !action)
        return;
    const auto update = [widget, guarded = QPointer<QAction>(action)]() {
        if (guarded)
            widget->setAccessibleName(AccessibleNameFor(guarded->text(), guarded->toolTip()));
    };
    update();
    QObject::connect(action, &QAction::changed, widget, update);
}

} // namespace Kvl::UiBase
