#include "database/app/fusermodule.h"

#include "database/app/formwidgets.h"
#include "database/data/globals.h"
#include "database/data/guidelookups.h"
#include "common/prompts.h"
#include "tablekit/highlighter.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

namespace brv {

QString userModuleScriptOf(const QByteArray &moduleText)
{
    QString text = QString::fromUtf8(moduleText);
    QString script;
    QTextStream lines(&text, QIODevice::ReadOnly);
    while (!lines.atEnd())
        script += lines.readLine() + QLatin1Char('\n');
    return script;
}

} // namespace brv

namespace {
const int kModuleId = 1;
} // namespace

FUserModule::FUserModule() : QDialog(nullptr)
{
    brv::setFormLook(this, QStringLiteral("FUserModule"), QStringLiteral("Пользовательский модуль"), QSize(800, 600));
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    textEdit = new QTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setAcceptRichText(false);
    QFont font = textEdit->font();
    font.setPointSize(10);
    textEdit->setFont(font);
    layout->addWidget(textEdit);

    // Plain text as stored (a line that looks like markup stays as typed, and so do blank
    // lines at its end), and room to write below it: three empty lines, which a save does not
    // store. The editor shows a line break of "\r\n" as one: a save writes the module's own.
    QString text = QString::fromUtf8(brv::loadUserModule(kModuleId));
    // The module as stored now: a save over another window's newer one asks first.
    m_stored.read(brv::settingsDbPath(), {QStringLiteral("MacroData")});
    m_lineEnd = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    textEdit->setPlainText(text.isEmpty() ? QStringLiteral("\n\n") : text + QStringLiteral("\n\n\n"));
    m_highlighter = new Highlighter(textEdit->document());
    textEdit->document()->setModified(false);
}

FUserModule::~FUserModule()
{
    delete m_highlighter;
}

void FUserModule::closeEvent(QCloseEvent *event)
{
    if (!textEdit->document()->isModified()) {
        event->accept();
        return;
    }
    QMessageBox question(QMessageBox::Question, QStringLiteral("Сохранить изменения?"),
                         QStringLiteral("Сохранить изменения пользовательского модуля?"), QMessageBox::NoButton, this);
    QPushButton *yes = question.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
    question.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
    question.setDefaultButton(yes);
    question.setEscapeButton(static_cast<QAbstractButton *>(nullptr));
    question.exec();
    if (question.clickedButton() == yes) {
        // The empty lines at the end are the editor's room to write, not the module's; more
        // were typed.
        QString text = textEdit->toPlainText();
        for (int room = 0; room < 3 && text.endsWith(QLatin1Char('\n')); ++room)
            text.chop(1);
        if (m_lineEnd != QLatin1String("\n"))
            text.replace(QLatin1Char('\n'), m_lineEnd);
        const QByteArray bytes = text.toUtf8();
        // A failed or cancelled save has written nothing: the edits stay, and so does the
        // running program's module, which is still the stored one.
        brv::RowSave save;
        save.failure = QStringLiteral("Не смогли записать пользовательские макросы.");
        save.rows << m_stored.change({{QStringLiteral("MacroData"), bytes}},
                                     {{QStringLiteral("MacroData"), QStringLiteral("Текст модуля")}},
                                     QStringLiteral("Пользовательский модуль"));
        if (!m_stored.isThere()) {
            brv::tell(brv::PromptKind::Warning, QStringLiteral("Ошибка"), save.failure, this);
            event->ignore();
            return;
        }
        if (!brv::stored(brv::saveRows(brv::settingsDbPath(), save, this, QStringLiteral("пользовательский модуль")))) {
            event->ignore();
            return;
        }
        brv::setUserModuleScript(brv::userModuleScriptOf(brv::loadUserModule(kModuleId)));
        textEdit->document()->setModified(false);
    }
    event->accept();
}

void FUserModule::reject()
{
    // Escape closes like the window's close button, so unsaved edits are asked about.
    close();
}
