#pragma once
#include "database/data/rowsave.h"
#include <QDialog>

class QTextEdit;
class Highlighter;

// "Пользовательский модуль": the user macro module (guide database, row 1 of UserModule),
// the script that the item calculation evaluates before any formula. Saving also replaces
// the running program's copy of it.
class FUserModule : public QDialog
{
    Q_OBJECT
public:
    FUserModule();
    ~FUserModule() override;

    QTextEdit *textEdit = nullptr;

public slots:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    Highlighter *m_highlighter = nullptr;
    QString m_lineEnd; // the stored module's line breaks ("\r\n" where it was written so), kept by a save
    brv::FormRow m_stored{QStringLiteral("UserModule"), {QStringLiteral("UserModuleID")}, {1}};
};

namespace brv {
// The program-wide script of the stored module text: its lines, each followed by "\n".
QString userModuleScriptOf(const QByteArray &moduleText);
} // namespace brv
